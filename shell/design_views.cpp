#include "shell/design_views.h"

#include "shell/program_state.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<HWND> &views() {
  static std::vector<HWND> list;
  return list;
}

void send_to_views(UINT message, HWND sender) {
  // A copy: a view may close while it answers.
  const std::vector<HWND> open = views();
  for (HWND view : open)
    if (view != sender)
      SendMessageW(view, message, 0, 0);
}

bool same(const ToleranceSettings &a, const ToleranceSettings &b) {
  return a.resistor_percent == b.resistor_percent && a.pot_percent == b.pot_percent &&
         a.capacitor.minus == b.capacitor.minus && a.capacitor.plus == b.capacitor.plus &&
         a.runs == b.runs && a.seed == b.seed && a.timer == b.timer;
}

} // namespace

void add_design_view(HWND dialog) { views().push_back(dialog); }

void remove_design_view(HWND dialog) { std::erase(views(), dialog); }

void design_changed(HWND changed_by) { send_to_views(WM_DESIGN_CHANGED, changed_by); }

void tolerances_analysed(HWND analyser, const ToleranceSettings &settings) {
  const std::optional<ToleranceSettings> &kept = program_session().analysed_tolerances();
  if (kept && same(*kept, settings))
    return;
  program_session().note_tolerance_analysis(settings);
  send_to_views(WM_TOLERANCES_ANALYSED, analyser);
}
