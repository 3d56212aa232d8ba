#include "shell/music_choice.h"

#include "shell/kept_settings.h"
#include "shell/music_resource.h"

#include <optional>
#include <string>

namespace {
constexpr const char *kSection = "Programme";
constexpr const char *kKey = "musique";
constexpr const char *kOn = "oui";
constexpr const char *kOff = "non";
} // namespace

void restore_music_choice() {
  const std::optional<std::string> kept = kept_setting(kSection, kKey);
  start_music_on(!(kept && *kept == kOff));
}

void toggle_music() {
  set_music_on(!music_on());
  keep_setting(kSection, kKey, std::string(music_on() ? kOn : kOff));
}
