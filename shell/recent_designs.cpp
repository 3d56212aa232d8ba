#include "shell/recent_designs.h"

#include "shell/kept_settings.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char *kSection = "Cahiers des charges";

std::string key_of(std::size_t place) { return "recent" + std::to_string(place + 1); }

void keep(const std::vector<std::string> &paths) {
  for (std::size_t place = 0; place < kRecentDesigns; ++place) {
    keep_setting(kSection, key_of(place).c_str(),
                 place < paths.size() ? std::optional<std::string>(paths[place]) : std::nullopt);
  }
}

} // namespace

std::vector<std::string> recent_designs() {
  std::vector<std::string> paths;
  for (std::size_t place = 0; place < kRecentDesigns; ++place) {
    if (std::optional<std::string> path = kept_setting(kSection, key_of(place).c_str());
        path && std::find(paths.begin(), paths.end(), *path) == paths.end()) {
      paths.push_back(std::move(*path));
    }
  }
  return paths;
}

void note_recent_design(const std::string &path_utf8) {
  std::vector<std::string> paths = recent_designs();
  std::erase(paths, path_utf8);
  paths.insert(paths.begin(), path_utf8);
  if (paths.size() > kRecentDesigns) {
    paths.resize(kRecentDesigns);
  }
  keep(paths);
}

void forget_recent_design(const std::string &path_utf8) {
  std::vector<std::string> paths = recent_designs();
  std::erase(paths, path_utf8);
  keep(paths);
}
