#include "shell/kept_settings.h"

#include "session/typed_number.h"
#include "shell/wide_text.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

constexpr const wchar_t *kSettingsFolder = L"adsr555";
constexpr const wchar_t *kSettingsFile = L"adsr555.ini";
// Longer than any setting of ours: what is cut is no setting.
constexpr DWORD kLongestSetting = 256;

// The settings file, its folder made when it is missing; none when the user
// has no settings folder. Put together as text: the standard library's wide
// paths follow the C locale on Linux, which knows no accents.
std::optional<std::wstring> settings_file() {
  wchar_t folder[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK) {
    return std::nullopt;
  }
  const wchar_t separator = wchar_t(std::filesystem::path::preferred_separator);
  const std::wstring ours = folder + (separator + std::wstring(kSettingsFolder));
  const std::string ours_utf8 = utf8_of(ours);
  std::error_code error;
  std::filesystem::create_directories(
      std::filesystem::path(std::u8string(ours_utf8.begin(), ours_utf8.end())), error);
  return ours + separator + kSettingsFile;
}

// A field's text is kept when it reads as one number that the limit allows.
bool keepable(const std::string &text, const Limit *limit) {
  const std::optional<double> value = typed_number(text);
  return value && (!limit || limit->allows(*value));
}

std::string field_text(HWND dialog, int control) {
  wchar_t text[kLongestSetting];
  GetDlgItemTextW(dialog, control, text, int(kLongestSetting));
  return utf8_of(text);
}

} // namespace

std::optional<std::string> kept_setting(const char *section, const char *key) {
  const std::optional<std::wstring> file = settings_file();
  if (!file) {
    return std::nullopt;
  }
  wchar_t value[kLongestSetting];
  const DWORD length = GetPrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), L"",
                                                value, kLongestSetting, file->c_str());
  if (length == 0 || length >= kLongestSetting - 1) {
    return std::nullopt;
  }
  return utf8_of(std::wstring_view(value, length));
}

void keep_setting(const char *section, const char *key, const std::optional<std::string> &value) {
  const std::optional<std::wstring> file = settings_file();
  if (!file) {
    return;
  }
  // A settings file that cannot be written costs the user the next run's
  // places and choices, nothing else: no message for it.
  WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(),
                             value ? widen(*value).c_str() : nullptr, file->c_str());
}

void restore_fields(HWND dialog, const char *section, std::span<const KeptField> fields) {
  for (const KeptField &field : fields) {
    if (const std::optional<std::string> text = kept_setting(section, field.key);
        text && keepable(*text, field.limit)) {
      SetDlgItemTextW(dialog, field.control, widen(*text).c_str());
    }
  }
}

void keep_fields(HWND dialog, const char *section, std::span<const KeptField> fields) {
  for (const KeptField &field : fields) {
    const std::string text = field_text(dialog, field.control);
    keep_setting(section, field.key,
                 keepable(text, field.limit) ? std::optional<std::string>(text) : std::nullopt);
  }
}

void restore_lists(HWND dialog, const char *section, std::span<const KeptList> lists) {
  for (const KeptList &list : lists) {
    const std::optional<std::string> name = kept_setting(section, list.key);
    for (std::size_t item = 0; name && item < list.items; ++item) {
      if (list.name_of(item) == *name) {
        SendDlgItemMessageW(dialog, list.control, CB_SETCURSEL, item, 0);
      }
    }
  }
}

void keep_lists(HWND dialog, const char *section, std::span<const KeptList> lists) {
  for (const KeptList &list : lists) {
    const LRESULT item = SendDlgItemMessageW(dialog, list.control, CB_GETCURSEL, 0, 0);
    keep_setting(section, list.key,
                 item >= 0 && std::size_t(item) < list.items
                     ? std::optional<std::string>(list.name_of(std::size_t(item)))
                     : std::nullopt);
  }
}

std::optional<int> kept_number(const char *section, const char *key, int lowest, int highest) {
  const std::optional<std::string> text = kept_setting(section, key);
  int value = 0;
  if (!text) {
    return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size() || value < lowest ||
      value > highest) {
    return std::nullopt;
  }
  return value;
}
