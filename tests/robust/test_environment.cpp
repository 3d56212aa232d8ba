// No screen and no sound card are needed: Qt draws offscreen and SDL plays to
// its silent "dummy" driver, unless the environment already says otherwise.
// The program's settings go to a folder of this process's own, never to the
// user's.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {
const bool kChosen = [] {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string folder =
      (std::filesystem::temp_directory_path() / "adsr555-robust-settings-XXXXXX").string();
  if (mkdtemp(folder.data())) {
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  return true;
}();

// The folder goes with the process.
struct SettingsFolderRemoval {
  ~SettingsFolderRemoval() {
    if (const char *folder = std::getenv("XDG_CONFIG_HOME");
        folder && std::string(folder).find("adsr555-robust-settings-") != std::string::npos) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }
} kRemoval;
} // namespace
