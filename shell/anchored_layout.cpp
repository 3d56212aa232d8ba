#include "shell/anchored_layout.h"

#include <algorithm>

namespace {

RECT client_place(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT top_left{rect.left, rect.top};
  POINT bottom_right{rect.right, rect.bottom};
  ScreenToClient(dialog, &top_left);
  ScreenToClient(dialog, &bottom_right);
  return RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
}

} // namespace

void AnchoredLayout::record(HWND dialog, std::span<const Anchor> anchors, SIZE least_units) {
  places_.clear();
  GetClientRect(dialog, &client_);
  RECT window{};
  GetWindowRect(dialog, &window);
  smallest_ = POINT{window.right - window.left, window.bottom - window.top};
  shrink_ = POINT{0, 0};
  if (least_units.cx > 0 && least_units.cy > 0) {
    RECT least{0, 0, least_units.cx, least_units.cy};
    MapDialogRect(dialog, &least);
    shrink_ = POINT{std::max(LONG{0}, client_.right - client_.left - least.right),
                    std::max(LONG{0}, client_.bottom - client_.top - least.bottom)};
    smallest_.x -= shrink_.x;
    smallest_.y -= shrink_.y;
  }
  for (const Anchor &anchor : anchors)
    if (const HWND control = GetDlgItem(dialog, anchor.control))
      places_.push_back({anchor.control, anchor.follow, client_place(dialog, control)});
  recorded_ = true;
}

void AnchoredLayout::apply(HWND dialog, int width, int height) const {
  if (!recorded_)
    return; // the system sizes the dialog before WM_INITDIALOG
  // Negative when the dialog is smaller than its template, as far as its
  // least size lets it be.
  const int wider = std::max(-int(shrink_.x), width - int(client_.right - client_.left));
  const int taller = std::max(-int(shrink_.y), height - int(client_.bottom - client_.top));
  for (const Place &place : places_) {
    RECT rect = place.rect;
    if (place.follow & kMovesRight) {
      rect.left += wider;
      rect.right += wider;
    }
    if (place.follow & kMovesDown) {
      rect.top += taller;
      rect.bottom += taller;
    }
    if (place.follow & kGrowsWider)
      rect.right += wider;
    if (place.follow & kGrowsTaller)
      rect.bottom += taller;
    SetWindowPos(GetDlgItem(dialog, place.control), nullptr, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(dialog, nullptr, TRUE);
}

void AnchoredLayout::limit(MINMAXINFO &limits) const {
  if (recorded_)
    limits.ptMinTrackSize = smallest_;
}
