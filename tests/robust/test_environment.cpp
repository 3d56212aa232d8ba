// No screen and no sound card are needed: Qt draws offscreen and SDL plays to
// its silent "dummy" driver, unless the environment already says otherwise.
#include <cstdlib>

namespace {
const bool kChosen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
} // namespace
