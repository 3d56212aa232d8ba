#pragma once

// What the user set in a tool window, kept across runs in the program's
// settings file: adsr555.ini in the folder "adsr555" of the user's settings
// folder (%APPDATA% on Windows, $XDG_CONFIG_HOME or ~/.config elsewhere), one
// section per window. A missing, unreadable or damaged file, or a value that
// the window would refuse, gives the window's defaults.

#include "platform/win32_ui.h"
#include "session/limits.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The setting's text, when the file has one.
std::optional<std::string> kept_setting(const char *section, const char *key);
// Writes the setting (UTF-8), or removes it when there is none; the file is
// rewritten whole or not at all.
void keep_setting(const char *section, const char *key, const std::optional<std::string> &value);

// An edit field kept as its text, when it reads as one number (within the
// limit, when there is one; the dialog judges the rest and says why).
struct KeptField {
  int control;
  const char *key;
  const Limit *limit;
};

// A drop-down list kept as the name of its chosen item.
struct KeptList {
  int control;
  const char *key;
  std::string_view (*name_of)(std::size_t item);
  std::size_t items;
};

// Puts the kept texts and choices back into the dialog's controls; what is
// not kept stays as the dialog set it.
void restore_fields(HWND dialog, const char *section, std::span<const KeptField> fields);
void restore_lists(HWND dialog, const char *section, std::span<const KeptList> lists);
// Keeps what the controls show now.
void keep_fields(HWND dialog, const char *section, std::span<const KeptField> fields);
void keep_lists(HWND dialog, const char *section, std::span<const KeptList> lists);

// A whole number within [lowest, highest], when the setting holds one.
std::optional<int> kept_number(const char *section, const char *key, int lowest, int highest);
