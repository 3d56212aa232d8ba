#include "documents/result_tooltip.h"

#include "documents/colour_bands.h"
#include "engine/display_round.h"
#include "engine/formulas.h"
#include "engine/parse_value.h"
#include "resources/resource_ids.h"
#include "wording/engineering_text.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr const char *kMenuHint = "Clic droit : pièces normalisées, courbe de l'enveloppe";
constexpr Series kShownSeries[] = {Series::e12, Series::e24, Series::e96};

struct ResultField {
  int control;
  const char *label;
  std::string_view part;    // the part of the design it shows: "r2", "r1" for "R1 Max"
  const Potentiometer *pot; // whose maximum the field is
  const char *note;         // what the value is, when it is no part to buy
};

constexpr ResultField kResultFields[] = {
    {IDC_R1_MAX, "R1 Max", kPotentiometers[0].name, &kPotentiometers[0], nullptr},
    {IDC_R2, "R2", kPotentiometers[0].fixed_name, nullptr, nullptr},
    {IDC_R4_MIN, "R4 Min", "", nullptr, "une position du potard R3+R4"},
    {IDC_R4_MAX, "R4 Max", "", nullptr, "une position du potard R3+R4"},
    {IDC_R6_MAX, "R6 Max", kPotentiometers[1].name, &kPotentiometers[1], nullptr},
    {IDC_R7, "R7", kPotentiometers[1].fixed_name, nullptr, nullptr},
    {IDC_R8_MAX, "R8 Max", kPotentiometers[2].name, &kPotentiometers[2], nullptr},
    {IDC_R9, "R9", kPotentiometers[2].fixed_name, nullptr, nullptr},
};

const ResultField *field_of(int control) {
  for (const ResultField &field : kResultFields) {
    if (field.control == control) {
      return &field;
    }
  }
  return nullptr;
}

// "E24 : 1,6 kΩ (−0,4 %)" for each shown series; nothing if a series refuses.
std::optional<std::string> standard_lines(double value) {
  std::string lines;
  for (Series series : kShownSeries) {
    const auto lookup = look_up_standard(value, series);
    const StandardLookup *found = std::get_if<StandardLookup>(&lookup);
    if (!found) {
      return std::nullopt;
    }
    lines += "\n" + std::string(series_row(series).name) + " : " +
             format_ohms(found->nearest.ohms) + " (" +
             format_percent(found->nearest.deviation_percent) + ")";
  }
  return lines;
}

// Whether a field showing `shown` shows the design's value.
bool shows(double value, double shown) {
  return shown == value || shown == static_cast<double>(parse_value(display_round(value).c_str()));
}

// The part of the design a field shows: its value as generated (the field
// shows it rounded) or as verified.
const FixedPart *fixed_part_shown(const DesignParts &parts, const ResultField &field,
                                  double shown) {
  for (const FixedPart &part : parts.fixed) {
    if (part.name == field.part && shows(part.value, shown)) {
      return &part;
    }
  }
  return nullptr;
}

const PotPart *pot_part_shown(const DesignParts &parts, const ResultField &field, double shown) {
  for (const PotPart &part : parts.pots) {
    if (part.name == field.part && shows(part.maximum, shown)) {
      return &part;
    }
  }
  return nullptr;
}

// " — marron, bleu, rouge, or": the bands the part to buy is found by in
// the drawer; nothing for a value the code cannot paint.
std::string bands_of(double ohms, Series series) {
  const auto bands = colour_bands(ohms, series);
  const auto *found = std::get_if<std::vector<ColourBand>>(&bands);
  return found ? " — " + spoken_bands(*found) : "";
}

std::string to_buy(const DesignParts &parts, double ohms, const char *what) {
  return "\nÀ acheter (" + std::string(series_row(parts.series).name) + ") : " + format_ohms(ohms) +
         what + bands_of(ohms, parts.series);
}

// What a robust design buys in the place of an exact part: the parts window,
// the schematic and the lab sheet show the same.
std::string robust_to_buy(const DesignParts &robust, const std::string &what) {
  return "\nÀ acheter (conception robuste, " + std::string(series_row(robust.series).name) +
         ") : " + what;
}

std::string robust_fixed_choice(const DesignParts &robust, const FixedPart &exact) {
  for (const FixedPart &part : robust.fixed) {
    if (part.name == exact.name) {
      return robust_to_buy(robust, format_ohms(part.chosen) + bands_of(part.chosen, robust.series));
    }
  }
  return {};
}

std::string robust_pot_choice(const DesignParts &robust, std::string_view name) {
  for (const PotPart &pot : robust.pots) {
    if (pot.name == name) {
      return robust_to_buy(robust, std::isinf(pot.chosen)
                                       ? "un potard de " + format_ohms(pot.pot) + " seul"
                                       : format_ohms(pot.chosen) + " en parallèle d'un potard de " +
                                             format_ohms(pot.pot) +
                                             bands_of(pot.chosen, robust.series));
    }
  }
  return {};
}

// The part to buy for a fixed resistor, and why not the nearest value when
// they differ: the one below keeps the stage's shortest time in reach.
std::string fixed_choice(const DesignParts &parts, const FixedPart &part) {
  std::string lines = to_buy(parts, part.chosen, "");
  if (part.lookup.nearest.ohms != part.chosen) {
    lines += "\n" + format_ohms(part.lookup.nearest.ohms) + ", plus proche, ne descend pas à " +
             format_seconds(parts.stages[int(part.stage)].required.min);
  }
  return lines;
}

// The resistor to put beside the potentiometer, and why not the nearest
// value when it is smaller: the stage would fall short of its longest time.
std::string pot_choice(const DesignParts &parts, const PotPart &part) {
  const Stage stage = part.stage;
  if (!part.reaches) {
    return "\nÀ acheter (" + std::string(series_row(parts.series).name) + ") : rien ne suffit. " +
           parts.stages[int(stage)].reason;
  }
  std::string lines = to_buy(parts, part.chosen, " en parallèle");
  if (part.lookup.nearest.ohms < part.chosen) {
    lines += "\n" + format_ohms(part.lookup.nearest.ohms) + " ne suffit pas pour atteindre " +
             format_seconds(parts.stages[int(stage)].required.max);
  }
  return lines;
}

std::string pot_tip(const ResultField &field, double maximum, PotRatings ratings,
                    const PotPart *part, const DesignParts *parts, const DesignParts *robust) {
  const double pot = ratings.*field.pot->rating_for_parts;
  const std::string head = std::string(field.label) + " = " + format_ohms(maximum);
  if (!(pot > maximum)) {
    return head + "\nLe potard de " + format_ohms(pot) +
           " est trop petit : prends-en un plus gros au « Niveau 2 ! »\n" + kMenuHint;
  }
  const double parallel = static_cast<double>(parallel_for(maximum, pot));
  const std::optional<std::string> lines = standard_lines(parallel);
  if (!lines) {
    return {};
  }
  return head + "\nAvec le potard de " + format_ohms(pot) +
         " (Niveau 2 !) : " + format_ohms(parallel) + " en parallèle" +
         (part ? robust ? robust_pot_choice(*robust, part->name) : pot_choice(*parts, *part) : "") +
         *lines + "\n" + kMenuHint;
}

// Whether a field's text starts with a minus, before any digit.
bool shows_a_minus(const char *text) {
  while (*text == ' ') {
    ++text;
  }
  return *text == '-';
}

std::optional<std::string> refused_for(const ResultField &field, const Result<DesignParts> &parts) {
  const Refusal *refusal = std::get_if<Refusal>(&parts);
  if (!refusal || refusal->message.rfind(std::string(field.label) + " vaut ", 0) != 0) {
    return std::nullopt;
  }
  return refusal->message + "\n" + kMenuHint;
}

// The fields' controls, in the table's order.
constexpr auto kResultControls = [] {
  std::array<int, std::size(kResultFields)> controls{};
  for (std::size_t i = 0; i < controls.size(); ++i) {
    controls[i] = kResultFields[i].control;
  }
  return controls;
}();

} // namespace

std::span<const int> result_field_controls() { return kResultControls; }

std::string result_tooltip(int control, const char *field_text, PotRatings ratings,
                           const DesignParts *parts, const DesignParts *robust) {
  const ResultField *field = field_of(control);
  if (!field || !field_text || !*field_text) {
    return {};
  }
  const double value = static_cast<double>(parse_value(field_text));
  if (!std::isfinite(value) || !(value > 0)) {
    return {};
  }
  // The fields' reading skips a leading minus; a result the formulas made
  // negative is no part, whatever the shops sell near its size.
  if (shows_a_minus(field_text)) {
    return std::string(field->label) + " = " + format_ohms(-value) +
           " : une résistance négative, ça ne s'achète pas !\n" + kMenuHint;
  }
  if (field->pot) {
    return pot_tip(*field, value, ratings, parts ? pot_part_shown(*parts, *field, value) : nullptr,
                   parts, robust);
  }
  const std::optional<std::string> lines = standard_lines(value);
  if (!lines) {
    return {};
  }
  std::string tip = std::string(field->label) + " = " + format_ohms(value);
  if (field->note) {
    tip += " (" + std::string(field->note) + ")";
  }
  if (const FixedPart *part = parts ? fixed_part_shown(*parts, *field, value) : nullptr) {
    tip += robust ? robust_fixed_choice(*robust, *part) : fixed_choice(*parts, *part);
  }
  return tip + *lines + "\n" + kMenuHint;
}

std::string result_tooltip(int control, const char *field_text, PotRatings ratings,
                           const Result<DesignParts> &parts, const DesignParts *robust) {
  const ResultField *field = field_of(control);
  if (!field) {
    return {};
  }
  if (const std::optional<std::string> refused = refused_for(*field, parts)) {
    return *refused;
  }
  return result_tooltip(control, field_text, ratings, std::get_if<DesignParts>(&parts), robust);
}
