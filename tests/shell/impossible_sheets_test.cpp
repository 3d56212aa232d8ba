// Sheets a circuit may not hold (a negative R2, a decay max below its min, a
// sustain above 2/3 Vcc or the wrong way round, a divider too weak) are
// generated as the student types them: whatever the specified boxes then
// say, no tooltip, table, shopping list or calculator line names a part to
// buy for a value that is negative, zero or out of its series.

#include "calc/parts_commands.h"
#include "documents/parts_report.h"
#include "documents/result_tooltip.h"
#include "documents/shopping_list.h"
#include "engine/display_round.h"
#include "engine/standard_values.h"
#include "resources/resource_ids.h"
#include "shell/result_tooltips.h"
#include "tests/engine/random_sheets.h"
#include "tests/shell/reachable_sheets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <regex>
#include <sstream>

namespace {

// What a student gets wrong: one figure each, which the generation takes
// and the circuit cannot hold.
using Spoil = void (*)(SoundFigures &, double);
constexpr Spoil kSpoils[] = {
    // The divider too small for the shortest decay: R2 negative.
    [](SoundFigures &f, double x) { f.r3r4 *= 0.02 + 0.2 * x; },
    [](SoundFigures &f, double x) { f.decay_max = f.decay_min * (0.3 + 0.6 * x); },
    [](SoundFigures &f, double x) { f.sustain_max = f.vcc * (0.67 + 0.3 * x); },
    [](SoundFigures &f, double x) { std::swap(f.sustain_min, f.sustain_max), f.r5 *= 1 + x; },
    [](SoundFigures &f, double x) { f.attack_max = f.attack_min * (0.2 + 0.7 * x); },
    [](SoundFigures &f, double x) { f.release_max = f.release_min * (0.2 + 0.7 * x); },
};

// Every part a text offers, with the series it is offered in: "E24 : 27 kΩ
// (+3,6 %)", "À acheter (E24) : 1,6 kΩ", "À acheter (conception robuste,
// E24) : 820 Ω".
struct Offer {
  double ohms;
  Series series;
};
std::vector<Offer> offered_in(const std::string &text) {
  static const std::regex kOffer(
      R"((?:À acheter \((?:[^)]*, )?(E[0-9]+)\)|^(E[0-9]+)) : ((?:−)?[0-9]+(?:,[0-9]+)?) ?([kM]?)Ω)",
      std::regex::multiline);
  std::vector<Offer> offers;
  for (std::sregex_iterator it(text.begin(), text.end(), kOffer), end; it != end; ++it) {
    const std::string series = (*it)[1].matched ? (*it)[1] : (*it)[2];
    std::string number = (*it)[3];
    const bool negative = number.rfind("−", 0) == 0;
    if (negative) {
      number = number.substr(std::string("−").size());
    }
    std::replace(number.begin(), number.end(), ',', '.');
    const std::string prefix = (*it)[4];
    const double scale = prefix == "k" ? 1e3 : prefix == "M" ? 1e6 : 1;
    offers.push_back({(negative ? -1 : 1) * std::stod(number) * scale, *series_named(series)});
  }
  return offers;
}

// Every "chosen": figure of the calculator's part lines.
std::vector<double> chosen_in(const std::string &out) {
  static const std::regex kChosen(R"("chosen":(-?[0-9.eE+-]+|"[^"]*"))");
  std::vector<double> values;
  for (std::sregex_iterator it(out.begin(), out.end(), kChosen), end; it != end; ++it) {
    const std::string text = (*it)[1];
    values.push_back(text.front() == '"' ? NAN : std::stod(text));
  }
  return values;
}

// A value a shop sells in the series: positive, finite, one of its values
// (to the four digits a tooltip shows).
bool sold(double ohms, Series series) {
  if (!(ohms > 0) || !std::isfinite(ohms)) {
    return false;
  }
  const double standard = standard_or_value(ohms, series);
  const auto lookup = look_up_standard(ohms, series);
  const auto *found = std::get_if<StandardLookup>(&lookup);
  return found && std::abs(found->nearest.ohms / ohms - 1) < 5e-4 && standard > 0;
}

TEST(ImpossibleSheets, NothingIsSoldForANegativeZeroOrNonStandardValue) {
  std::mt19937_64 random(37);
  constexpr int kResults[] = {IDC_R1_MAX, IDC_R2, IDC_R4_MIN, IDC_R4_MAX,
                              IDC_R6_MAX, IDC_R7, IDC_R8_MAX, IDC_R9};
  const PotRatings ratings{10000, 50000, 10000};
  int impossible = 0, sheets = 0, offered = 0;
  for (int draw = 0; draw < 3000; ++draw) {
    std::optional<SoundFigures> figures = draw_figures(random, kReachableSheet);
    if (!figures) {
      continue;
    }
    if (random() % 2) {
      kSpoils[random() % std::size(kSpoils)](*figures, between(random, 0, 1));
    }
    const GeneratedSheet generated = generate_sheet(*figures);
    const EngineState &state = generated.state;
    const Series series = kSeriesRows[random() % std::size(kSeriesRows)].series;
    ++sheets;
    const auto found = design_parts(state.sheet, true, ratings, series);
    const DesignParts *parts = std::get_if<DesignParts>(&found);
    const double results[] = {state.sheet.r1_max, state.sheet.r2,     state.sheet.r4_min,
                              state.sheet.r4_max, state.sheet.r6_max, state.sheet.r7,
                              state.sheet.r8_max, state.sheet.r9};
    impossible += std::any_of(std::begin(results), std::end(results),
                              [](double r) { return !(r > 0) || !std::isfinite(r); });
    const std::string where = "draw " + std::to_string(draw) + " in " +
                              std::string(series_row(series).name) + ": " + generated.last_event;

    for (std::size_t i = 0; i < std::size(kResults); ++i) {
      const std::string tip =
          result_tooltip(kResults[i], display_round(results[i]).c_str(), ratings, parts);
      for (const Offer &offer : offered_in(tip)) {
        ++offered;
        EXPECT_TRUE(sold(offer.ohms, offer.series)) << where << "\n" << tip;
      }
    }
    DesignSession session;
    session.state() = state;
    session.note_generated();
    session.choose_series(series);
    std::ostringstream calc;
    run_parts(session, PartsArguments{}, calc);
    for (const double chosen : chosen_in(calc.str())) {
      ++offered;
      EXPECT_TRUE(sold(chosen, series) || std::isinf(chosen)) << where << "\n" << calc.str();
    }
    if (parts) {
      for (const ShoppingItem &item : shopping_list(state.sheet, *parts, *timer_model("ne555"))) {
        // A resistor in the series it is bought in (the trigger's own are E24
        // whatever the design's).
        static const std::regex kSeries(R"(E[0-9]+)");
        std::smatch named;
        if (item.bands && std::regex_search(item.kind, named, kSeries)) {
          EXPECT_TRUE(sold(item.ohms, *series_named(named.str())))
              << where << " " << item.kind << " " << item.value;
        }
      }
    }
  }
  // Both kinds among the draws: a property of the impossible ones too.
  EXPECT_GT(impossible, 100);
  EXPECT_GT(sheets - impossible, 100);
  EXPECT_GT(offered, 1000) << "the tooltips and the calculator were read";
}

} // namespace
