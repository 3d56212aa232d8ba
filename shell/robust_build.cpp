#include "shell/robust_build.h"

#include "shell/design_views.h"

#include <cstring>

namespace {

std::optional<BuildValues> &current() {
  static std::optional<BuildValues> build;
  return build;
}

// The values are plain doubles: the same bytes, the same build.
bool same(const std::optional<BuildValues> &a, const std::optional<BuildValues> &b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(BuildValues)) == 0);
}

} // namespace

const std::optional<BuildValues> &robust_build() { return current(); }

void show_robust_build(const std::optional<BuildValues> &build) {
  if (same(current(), build))
    return;
  current() = build;
  design_changed();
}
