#include "shell/design_views.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<HWND> &views() {
  static std::vector<HWND> list;
  return list;
}
} // namespace

void add_design_view(HWND dialog) { views().push_back(dialog); }

void remove_design_view(HWND dialog) { std::erase(views(), dialog); }

void design_changed(HWND changed_by) {
  // A copy: a view may close while it answers.
  const std::vector<HWND> open = views();
  for (HWND view : open)
    if (view != changed_by)
      SendMessageW(view, WM_DESIGN_CHANGED, 0, 0);
}
