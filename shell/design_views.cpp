#include "shell/design_views.h"

#include "shell/program_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
std::vector<HWND> &views() {
  static std::vector<HWND> list;
  return list;
}

void send_to_views(UINT message, HWND sender) {
  // A copy: a view may close while it answers.
  const std::vector<HWND> open = views();
  for (HWND view : open) {
    if (view != sender) {
      SendMessageW(view, message, 0, 0);
    }
  }
}

// The build in use: the values are plain doubles, the same bytes the same build.
std::optional<BuildValues> robust_build() {
  const std::optional<RobustDesign> &design = program_session().robust();
  return design ? std::optional(design->parts.build) : std::nullopt;
}

bool same(const std::optional<BuildValues> &a, const std::optional<BuildValues> &b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(BuildValues)) == 0);
}

} // namespace

void add_design_view(HWND dialog) { views().push_back(dialog); }

void remove_design_view(HWND dialog) { std::erase(views(), dialog); }

void design_changed(HWND changed_by) { send_to_views(WM_DESIGN_CHANGED, changed_by); }

void measurement_changed(HWND changed_by) { send_to_views(WM_MEASUREMENT_CHANGED, changed_by); }

Result<DesignAnalysis> take_in_analysis(HWND analyser, AnalysisOutcome outcome) {
  const std::optional<BuildValues> build_before = robust_build();
  const std::optional<ToleranceSettings> tolerances_before =
      program_session().analysed_tolerances();
  auto analysis = program_session().take_in(std::move(outcome));
  if (!same(build_before, robust_build())) {
    design_changed(analyser);
  }
  if (tolerances_before != program_session().analysed_tolerances()) {
    send_to_views(WM_TOLERANCES_ANALYSED, analyser);
  }
  return analysis;
}

void drop_robust_design(HWND keeper) {
  const std::optional<BuildValues> before = robust_build();
  program_session().keep_robust(std::nullopt);
  if (!same(before, robust_build())) {
    design_changed(keeper);
  }
}
