#include "shell/robust_build.h"

#include "engine/build_ranges.h"
#include "shell/design_views.h"
#include "shell/program_state.h"

#include <cstring>

namespace {

// The values are plain doubles: the same bytes, the same build.
bool same(const std::optional<BuildValues> &a, const std::optional<BuildValues> &b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(BuildValues)) == 0);
}

std::optional<BuildValues> robust_build() {
  const std::optional<RobustDesign> &design = program_session().robust();
  if (!design)
    return std::nullopt;
  return design->parts.build;
}

} // namespace

void keep_robust_design(HWND keeper, std::optional<RobustDesign> design) {
  const std::optional<BuildValues> before = robust_build();
  program_session().keep_robust(std::move(design));
  if (!same(before, robust_build()))
    design_changed(keeper);
}
