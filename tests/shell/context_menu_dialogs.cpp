#include "tests/shell/context_menu_dialogs.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

ScratchFolder::ScratchFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("adsr555-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> found;
  for (const auto &entry : std::filesystem::directory_iterator(path_)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

QImage control_picture(const ScratchFolder &folder, const std::string &name, int dialog,
                       int control) {
  const std::string path = folder.file(name);
  const HWND window = platform_testing::find_dialog(dialog);
  platform_testing::grab_dialog(window, path);
  const platform_testing::Rect rect = platform_testing::control_rect(window, control);
  return QImage(QString::fromStdString(path)).copy(rect.x, rect.y, rect.width, rect.height);
}

int differing_pixels(const QImage &a, const QImage &b) {
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      count += a.pixel(x, y) != b.pixel(x, y);
    }
  }
  return count;
}
