#include "capture/header_keys.h"

#include "capture/text_fields.h"
#include "capture/units.h"

namespace capture {

namespace {

enum class Setting { interval, rate, record_length, source, vertical_units };

// Each maker's key for a setting; the key is compared without case, and a
// quoted "Key =" of the older Rigols loses its " =".
struct SettingKey {
  std::string_view key;
  Setting setting;
};
constexpr SettingKey kSettingKeys[] = {
    {"Sample Interval", Setting::interval},      // Siglent ("CH1:1.0E-06"), Tektronix
    {"CLOCK", Setting::interval},                // Owon, Hantek ("# CLOCK=20.0uS")
    {"Sample rate", Setting::rate},              // Digilent WaveForms ("#Sample rate: 1.5e+06Hz")
    {"Samplerate", Setting::rate},               // sigrok ("; Samplerate: 500 kHz")
    {"Record Length", Setting::record_length},   // Siglent ("Analog:1200"), Tektronix
    {"Samples", Setting::record_length},         // Digilent WaveForms
    {"SIZE", Setting::record_length},            // Owon, Hantek
    {"Source", Setting::source},                 // Siglent, Tektronix TDS
    {"Vertical Units", Setting::vertical_units}, // Tektronix ("V"), Siglent ("CH1:V")
    {"UNITS", Setting::vertical_units},          // Owon, Hantek ("# UNITS:V")
};

// Siglent puts the channel before each value: "CH1:1.0E-06", "Analog:1200".
std::string_view after_channel(std::string_view value) {
  const auto colon = value.find(':');
  return colon == std::string_view::npos ? value : trimmed(value.substr(colon + 1));
}

std::string_view key_of(std::string_view key) {
  key = trimmed(key);
  if (key.ends_with('=')) {
    key = trimmed(key.substr(0, key.size() - 1));
  }
  return key;
}

void take(Setting setting, std::string_view value, Settings &settings) {
  value = after_channel(trimmed(value));
  switch (setting) {
  case Setting::interval:
    if (const auto seconds = quantity_of(value, "s");
        seconds && seconds->base == "s" && seconds->value > 0) {
      settings.interval = seconds->value;
    }
    break;
  case Setting::rate:
    if (const auto rate = quantity_of(value, "Hz"); rate && rate->base == "Hz" && rate->value > 0) {
      settings.interval = 1 / rate->value;
    }
    break;
  case Setting::record_length:
    if (const auto points = quantity_of(value, "");
        points && points->value >= 1 && points->value < 1e12) {
      settings.record_length = static_cast<std::size_t>(points->value);
    }
    break;
  case Setting::source:
    settings.source = as_utf8(value);
    break;
  case Setting::vertical_units:
    settings.vertical_units = as_utf8(value);
    break;
  }
}

// A family's clue: the first cell of a line (and the start of the second,
// when given), on a comment line of that marker or an ordinary line (0).
// "*" at the end of a text matches any rest.
struct Clue {
  const char *family;
  char marker;
  std::string_view first;
  std::string_view second;
};
constexpr std::string_view kAny = "*";
constexpr Clue kClues[] = {
    {"LeCroy", 0, "LECROY*", kAny},
    {"Tektronix", 0, "Waveform Type", kAny},
    {"Tektronix", 0, "Firmware Version", kAny},
    {"Siglent", 0, "Record Length", "Analog*"},
    {"Siglent", 0, "Sample Interval", "CH*"},
    {"Keysight", 0, "x-axis", kAny},
    {"PicoScope", 0, "Time", "Channel A*"},
    {"Digilent WaveForms", '#', "Sample rate", kAny},
    {"Digilent WaveForms", 0, "Time (s)", "Channel 1*"},
    {"sigrok", ';', "Samplerate", kAny},
    {"Rohde & Schwarz", 0, "in s", kAny},
    {"Rohde & Schwarz", 0, "[s]", kAny},
    {"Owon/Hantek", '#', "CLOCK", kAny},
    {"Owon/Hantek", 0, "#", "Time*"},
    {"Rigol", 0, "Sequence", "Volt*"},
    {"Rigol", 0, "X", "CH1"},
    {"Rigol", 0, "Time (s)", "Voltage (V)"},
};
constexpr const char *kColumns = "Texte en colonnes";
// Tektronix TDS has no words of its own above the data: its keys beside it.
constexpr std::size_t kKeysBesideData = std::size(kClues);
static_assert(kKeysBesideData < 32);

bool matches(std::string_view pattern, std::string_view text) {
  if (pattern == kAny) {
    return true;
  }
  if (pattern.ends_with('*')) {
    return starts_with_text(text, pattern.substr(0, pattern.size() - 1));
  }
  return same_text(text, pattern);
}

} // namespace

bool read_setting(std::string_view key, std::string_view value, Settings &settings) {
  for (const SettingKey &row : kSettingKeys) {
    if (same_text(key_of(key), row.key)) {
      take(row.setting, value, settings);
      return true;
    }
  }
  return false;
}

void FamilyClues::look(char marker, const std::vector<std::string_view> &cells) {
  if (cells.empty()) {
    return;
  }
  const std::string_view second = cells.size() > 1 ? cells[1] : std::string_view{};
  for (std::size_t i = 0; i < std::size(kClues); ++i) {
    const Clue &clue = kClues[i];
    if (clue.marker == marker && matches(clue.first, key_of(cells[0])) &&
        (clue.second == kAny || matches(clue.second, second))) {
      seen_.set(i);
    }
  }
}

void FamilyClues::saw_keys_beside_data() { seen_.set(kKeysBesideData); }

std::string FamilyClues::family() const {
  for (std::size_t i = 0; i < std::size(kClues); ++i) {
    if (seen_.test(i)) {
      return kClues[i].family;
    }
  }
  return seen_.test(kKeysBesideData) ? "Tektronix" : kColumns;
}

} // namespace capture
