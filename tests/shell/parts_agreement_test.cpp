// Every front end names the same parts for the same design: the tooltips of
// the result fields (the chosen part with its colour bands), "Pièces
// normalisées" and adsr555-calc's `parts`; and the envelope's curves keep
// the times and levels of the achieved ranges. Over random sheets that a
// real circuit can hold.

#include "calc/json_lines.h"
#include "calc/parts_commands.h"
#include "documents/colour_bands.h"
#include "documents/parts_report.h"
#include "documents/result_tooltip.h"
#include "engine/display_round.h"
#include "engine/envelope.h"
#include "engine/generate_values.h"
#include "resources/resource_ids.h"
#include "shell/result_tooltips.h"
#include "tests/engine/random_sheets.h"
#include "tests/engine/table_form.h"
#include "tests/shell/reachable_sheets.h"
#include "wording/engineering_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

// The text of a column of a text table, found by its heading, on the line of a part.
std::string cell(const std::string &table, const std::string &heading, const std::string &part) {
  const auto columns_before = [](const std::string &line, std::size_t bytes) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      count += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    }
    return count;
  };
  const auto byte_at_column = [](const std::string &line, std::size_t column) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < line.size(); ++i) {
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 && seen++ == column) {
        break;
      }
    }
    return i;
  };
  std::istringstream lines(table);
  std::size_t column = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const std::size_t at = line.find(heading);
    if (at != std::string::npos && (line.rfind("  ", 0) == 0 || line.rfind("Étage", 0) == 0)) {
      column = columns_before(line, at);
    } else if (column != std::string::npos && line.rfind(part + " ", 0) == 0) {
      return line.substr(byte_at_column(line, column));
    }
  }
  return {};
}

// The "chosen" figure of a part's line in adsr555-calc's output.
std::string calc_chosen(const std::string &out, const std::string &part) {
  const std::size_t line = out.find("{\"part\":\"" + part + "\"");
  const std::size_t at = out.find("\"chosen\":", line);
  if (line == std::string::npos || at == std::string::npos) {
    return {};
  }
  const std::size_t start = at + 9;
  return out.substr(start, out.find_first_of(",}", start) - start);
}

// The colour bands of a standard part, or why it has none.
std::string band_names(double ohms, Series series) {
  const auto bands = colour_bands(ohms, series);
  if (const auto *found = std::get_if<std::vector<ColourBand>>(&bands)) {
    return spoken_bands(*found);
  }
  return "(" + std::get<Refusal>(bands).message + ")";
}

TEST(PartsAgreement, TooltipsPartsDialogAndCalculatorNameTheSamePartsAndTheEnvelopeKeepsTheRanges) {
  std::mt19937_64 random(1555);
  constexpr struct {
    int control;
    const char *label; // as the dialog's table and the calculator name the part
    const char *name;
  } kFields[] = {{IDC_R2, "R2", "r2"},     {IDC_R7, "R7", "r7"},     {IDC_R9, "R9", "r9"},
                 {IDC_R1_MAX, "R1", "r1"}, {IDC_R6_MAX, "R6", "r6"}, {IDC_R8_MAX, "R8", "r8"}};
  int checked = 0;
  for (int draw = 0; draw < 16000; ++draw) {
    const std::optional<EngineState> state = random_sound_sheet(random, kReachableSheet);
    if (!state) {
      continue;
    }
    const Series series = kSeriesRows[random() % std::size(kSeriesRows)].series;
    // Potentiometers from just above their maximum (which a rounded-down fixed
    // resistor may leave too weak) to three times it.
    const auto rating = [&](double maximum) {
      return maximum * std::uniform_real_distribution<double>(1.001, 3)(random);
    };
    const PotRatings ratings{rating(state->sheet.r1_max), rating(state->sheet.r6_max),
                             rating(state->sheet.r8_max)};
    const auto found = design_parts(state->sheet, true, ratings, series);
    if (!std::holds_alternative<DesignParts>(found)) {
      continue;
    }
    ++checked;
    const DesignParts &parts = std::get<DesignParts>(found);
    const std::string table = parts_table(parts, Refusal{"pas de tolérances"});
    DesignSession session;
    session.state() = *state;
    session.note_generated();
    session.choose_series(series);
    // The ratings as the level-2 dialog leaves them.
    session.state().pots.pot_r1 = ratings.r1;
    session.state().pots.pot_r6 = ratings.r6;
    session.state().pots.pot_r8 = ratings.r8;
    std::ostringstream calc;
    run_parts(session, PartsArguments{}, calc);
    const std::string where = "draw " + std::to_string(draw) + " in " +
                              std::string(series_row(series).name) + "\n" + table;

    for (const auto &field : kFields) {
      double chosen = 0, shown = 0;
      bool reaches = true;
      const char *beside_pot = "";
      for (const FixedPart &part : parts.fixed) {
        if (part.name == field.name) {
          chosen = part.chosen, shown = part.value;
        }
      }
      for (const PotPart &part : parts.pots) {
        if (part.name == field.name) {
          chosen = part.chosen, shown = part.maximum, reaches = part.reaches,
          beside_pot = " en parallèle";
        }
      }
      const std::string tip =
          result_tooltip(field.control, display_round(shown).c_str(), ratings, &parts);
      // The whole line: the part chosen, and the bands it is found by.
      const std::string buy =
          "À acheter (" + std::string(series_row(series).name) + ") : " +
          (reaches ? format_ohms(chosen) + beside_pot + " — " + band_names(chosen, series) + "\n"
                   : "rien ne suffit");
      if (!tip.empty()) { // a field whose value no series holds shows no tooltip at all
        EXPECT_NE(tip.find(buy), std::string::npos) << field.label << " " << where << tip;
      }
      EXPECT_EQ(cell(table, "Choisie", field.label).rfind(format_ohms(chosen), 0), 0u)
          << field.label << " " << where;
      EXPECT_EQ(calc_chosen(calc.str(), field.name), json_number(chosen))
          << field.label << " " << where << calc.str();
    }

    // The envelope, with a gate long enough for every stage to settle.
    const BuildValues &b = parts.build;
    const Range attack = parts.ranges[Stage::attack], decay = parts.ranges[Stage::decay];
    const Range sustain = parts.ranges[Stage::sustain], release = parts.ranges[Stage::release];
    const double gate = 2 * (attack.max + 4 * decay.max);
    const Envelope shape = envelope(b, gate);
    EXPECT_NEAR(shape.at_min.attack_end, attack.min, 1e-12 * attack.min) << where;
    EXPECT_NEAR(shape.at_max.attack_end, attack.max, 1e-12 * attack.max) << where;
    const struct {
      const EnvelopeCurve &curve;
      double level, decay_ohms, position, release_time;
    } curves[] = {
        {shape.at_min, sustain.min, b.r2, b.r4_min_position, release.min},
        {shape.at_max, sustain.max, b.r2 + b.r1_effective, b.r4_max_position, release.max}};
    for (const auto &c : curves) {
      const double decay_time =
          static_cast<double>(5 * b.c * (c.decay_ohms + divider_resistance(b, c.position)));
      EXPECT_GE(decay_time, decay.min * (1 - 1e-12)) << where;
      EXPECT_LE(decay_time, decay.max * (1 + 1e-12)) << where;
      double held = NAN;
      for (const EnvelopePoint &point : c.curve.points) {
        if (point.seconds == gate) {
          held = point.volts;
        }
        if (point.seconds > c.curve.attack_end && point.seconds < gate) {
          const double expected =
              c.level + (shape.threshold - c.level) *
                            std::exp(-5 * (point.seconds - c.curve.attack_end) / decay_time);
          ASSERT_NEAR(point.volts, expected, 1e-9 * shape.vcc) << where << point.seconds;
        } else if (point.seconds > gate) {
          ASSERT_NEAR(point.volts, held * std::exp(-5 * (point.seconds - gate) / c.release_time),
                      1e-9 * shape.vcc)
              << where << point.seconds;
        }
      }
      EXPECT_NEAR(held, c.level, 1e-6 * shape.vcc) << where;
    }
  }
  EXPECT_GT(checked, 2000); // thousands of sound sheets among the draws
}

// What no part can mend, said in the table with its reason, as the
// calculator says it in its events.
TEST(PartsAgreement, TheTableSaysWhatNoPartCanMendAndWhy) {
  struct Case {
    const char *why;
    double DesignSheet::*field;
    double value;
    PotRatings ratings;
    std::string row;    // the stage's row, from its verdict on
    std::string reason; // the line after the table
  };
  const Case cases[] = {
      {"a sustain above 2/3 Vcc",
       &DesignSheet::r4_max,
       9000,
       {10e3, 50e3, 10e3},
       "IMPOSSIBLE",
       "Sustain : Un sustain de 13 V est hors de portée : la décroissance part du seuil du 555 "
       "(2/3 Vcc = 10 V) et, par sa diode, ne peut que descendre. Vise en dessous !"},
      {"a potentiometer too weak",
       &DesignSheet::r8_max,
       6000,
       {10e3, 50e3, 6050},
       "POTARD TROP FAIBLE",
       "Release : Le potard R8 de 6,05 kΩ est trop faible : pour atteindre 0,5 s, il faudrait "
       "6,1 kΩ au potard seul, sans rien en parallèle. Prends-en un plus gros au « Niveau 2 ! »"},
  };
  for (const Case &c : cases) {
    TableForm dialog = main_dialog_with_worked_example();
    EngineState state;
    generate_values(state, dialog);
    state.sheet.*c.field = c.value;
    const DesignParts parts =
        std::get<DesignParts>(design_parts(state.sheet, true, c.ratings, Series::e24));
    const std::string table = parts_table(parts, Refusal{"pas de tolérances"});
    const std::string stage = c.row == "IMPOSSIBLE" ? "Sustain" : "Release";
    EXPECT_EQ(cell(table, "Verdict", stage), c.row) << c.why << "\n" << table;
    EXPECT_NE(table.find("\r\n" + c.reason + "\r\n"), std::string::npos) << c.why << "\n" << table;
  }
}

} // namespace
