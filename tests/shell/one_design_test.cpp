// One design, seen the same everywhere. Random cahiers des charges go
// through random sequences of a user's steps (another sheet generated,
// another series, a robust design, a real 555 to judge with, the exact parts
// again, other tolerances), each carried out as the parts window carries it
// out; after every step, each view of the build in use names the same parts
// and the same figures: the parts window's tables, its clipboard text and
// CSV, the result tooltips' "À acheter" and its colour bands, adsr555-calc's
// `parts` and `tolerance` events, the schematic's labels, the lab sheet, the
// envelope window's curves, its note and what its voices play (a note held
// longer or shorter, a simulation with a real 555, the builds' spread).

#include "calc/json_lines.h"
#include "calc/parts_commands.h"
#include "documents/colour_bands.h"
#include "documents/envelope_notes.h"
#include "documents/lab_sheet.h"
#include "documents/parts_report.h"
#include "documents/report_text.h"
#include "documents/result_tooltip.h"
#include "documents/robust_report.h"
#include "documents/schematic_figure.h"
#include "documents/sheet_html.h"
#include "engine/display_round.h"
#include "engine/timer_ranges.h"
#include "resources/resource_ids.h"
#include "session/design_session.h"
#include "session/envelope_study.h"
#include "shell/result_tooltips.h"
#include "tests/engine/random_sheets.h"
#include "wording/engineering_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

namespace {

// Sheets whose sustain the decay can reach, with times a robust design can
// widen: under the 555's threshold, with room above Vd.
constexpr SheetDraw kSoundSheet{
    .vcc = {8, 16},
    .vd = {0.3, 0.8},
    .r3r4 = {2e3, 5e4},
    .r5_share = {0.05, 1},
    .sustain_ceiling = [](double vcc) { return 0.6 * vcc; },
    .least_window = 0.5,
    .sustain_floor = 0.2,
    .attack = {0.01, 0.5},
    .decay = {0.05, 0.5},
    .release = {0.05, 0.5},
    .c = {1e-6, 2e-5},
    .attack_ratio = {2, 8},
    .decay_ratio = {2, 8},
    .release_ratio = {2, 8},
};

// What the parts window asks for, as its fields and menu leave it.
struct Window {
  DesignSession session;
  AnalysisRequest request;
  // The envelope window beside it: its study, the note it holds, and what
  // it says under the plot.
  NoteStudy envelope;
  double gate = 1;
  std::string note;
  std::string steps; // what happened, for a failure's message
};

void hold_note(Window &w) {
  w.envelope.hold(w.gate, w.session);
  w.note = note_sentence(w.session.robust().has_value(), w.session.series(), w.gate,
                         w.envelope.played_timer());
}

// What the envelope window does when told that the design changed.
void follow_design(Window &w) {
  w.envelope.follow_design(w.session);
  hold_note(w);
}

bool same_build(const BuildValues *a, const BuildValues *b) {
  return (a != nullptr) == (b != nullptr) && (!a || std::memcmp(a, b, sizeof *a) == 0);
}

ToleranceSettings &tolerances(Window &window) {
  return std::get<ToleranceSettings>(window.request.tolerances);
}

struct Step {
  const char *name;
  void (*take)(Window &window, std::mt19937_64 &random);
};

const TimerModel *const kJudges[] = {nullptr, timer_model("ne555"), timer_model("cmos")};

const Step kSteps[] = {
    {"generate",
     [](Window &w, std::mt19937_64 &random) {
       // Sheets the parts window has parts for: a decay the divider alone
       // makes too long gives a negative R2, which the window refuses.
       for (bool parts = false; !parts;) {
         if (const auto state = random_sound_sheet(random, kSoundSheet)) {
           w.session.state() = *state;
           w.session.note_generated();
           // Potentiometers above their maximum, as the level-2 dialog leaves them.
           PotSheet &pots = w.session.state().pots;
           pots.pot_r1 = state->sheet.r1_max * between(random, 1.2, 3);
           pots.pot_r6 = state->sheet.r6_max * between(random, 1.2, 3);
           pots.pot_r8 = state->sheet.r8_max * between(random, 1.2, 3);
           parts = std::holds_alternative<DesignParts>(w.session.parts(w.session.series()));
         }
       }
     }},
    {"series",
     [](Window &w, std::mt19937_64 &random) {
       w.session.choose_series(kSeriesRows[random() % std::size(kSeriesRows)].series);
     }},
    {"robust",
     [](Window &w, std::mt19937_64 &random) {
       w.request.build = AnalysisRequest::Build::robust;
       w.request.robust_target = between(random, 60, 97);
     }},
    {"exact",
     [](Window &w, std::mt19937_64 &) { w.request.build = AnalysisRequest::Build::exact; }},
    {"judge",
     [](Window &w, std::mt19937_64 &random) {
       w.session.judge_with(kJudges[random() % std::size(kJudges)]);
       w.request.timer = w.session.judge();
     }},
    {"runs",
     [](Window &w, std::mt19937_64 &random) { tolerances(w).runs = 200 + int(random() % 400); }},
    {"gate",
     [](Window &w, std::mt19937_64 &random) {
       w.gate = between(random, 0.05, 3);
       hold_note(w);
     }},
    {"simulate",
     [](Window &w, std::mt19937_64 &random) {
       const char *const timers[] = {"ne555", "cmos", "ideal"};
       const auto result = w.envelope.simulate(timers[random() % std::size(timers)]);
       if (const auto *note = std::get_if<SimulatedNote>(&result)) {
         w.note = simulation_sentence(*w.envelope.envelope(), note->curves.at_min, *note->timer);
       } else {
         w.note = std::get<Refusal>(result).message;
       }
     }},
    {"builds",
     [](Window &w, std::mt19937_64 &) {
       w.envelope.show_builds(!w.envelope.builds_shown(), w.session);
     }},
};

// The JSON figure a part's line of adsr555-calc's `parts` gives for a member.
std::string calc_member(const std::string &out, const std::string &part, const std::string &name) {
  const std::size_t line = out.find("{\"part\":\"" + part + "\"");
  const std::size_t at = out.find("\"" + name + "\":", line);
  if (line == std::string::npos || at == std::string::npos) {
    return "(none)";
  }
  const std::size_t start = at + name.size() + 3;
  return out.substr(start, out.find_first_of(",}", start) - start);
}

bool contains(const std::string &text, const std::string &words) {
  return text.find(words) != std::string::npos;
}

// What a tooltip's "À acheter" line says to buy, and the colour bands it
// names after the dash ("1,6 kΩ — marron, bleu, rouge, or").
struct Bought {
  std::string part, bands;
};
Bought bought(const std::string &tip) {
  const std::size_t line = tip.find("À acheter");
  const std::size_t at = tip.find(") : ", line);
  if (line == std::string::npos || at == std::string::npos) {
    return {"(nothing)", ""};
  }
  const std::string said = tip.substr(at + 4, tip.find('\n', at) - at - 4);
  constexpr std::string_view kDash = " — ";
  const std::size_t dash = said.find(kDash);
  if (dash == std::string::npos) {
    return {said, ""};
  }
  return {said.substr(0, dash), said.substr(dash + kDash.size())};
}

// The bands of a standard part, as the tooltip names them.
std::string band_names(double ohms, Series series) {
  const auto bands = colour_bands(ohms, series);
  if (const auto *found = std::get_if<std::vector<ColourBand>>(&bands)) {
    return spoken_bands(*found);
  }
  return "(" + std::get<Refusal>(bands).message + ")";
}

std::string json_or_null(double value) {
  return std::isfinite(value) ? json_number(value) : "null";
}

// Every view of the analysis names its parts and figures.
void check_views(Window &w, const DesignAnalysis &analysis) {
  const DesignParts &parts = analysis.parts;
  const DesignSheet &sheet = w.session.state().sheet;
  SCOPED_TRACE(w.steps);

  // The parts window's tables, its clipboard text and its CSV.
  const ReportTable rows = parts_rows(parts);
  const std::string table = parts_table(parts, analysis.tolerance);
  const std::string csv = parts_csv(parts, analysis.tolerance);
  for (std::size_t i = 0; i < parts.fixed.size(); ++i) {
    const FixedPart &part = parts.fixed[i];
    EXPECT_EQ(rows.rows[i][8].rfind(format_ohms(part.chosen) + " (", 0), 0u) << rows.rows[i][8];
    EXPECT_TRUE(contains(table, format_ohms(part.chosen) + " (")) << part.name;
    EXPECT_TRUE(contains(csv, "," + plain_number(part.chosen) + ",")) << part.name;
  }
  for (std::size_t i = 0; i < parts.pots.size(); ++i) {
    const PotPart &pot = parts.pots[i];
    EXPECT_EQ(rows.rows[3 + i][5], format_ohms(pot.pot)) << pot.name;
    EXPECT_EQ(rows.rows[3 + i][9].rfind(format_ohms(pot.effective_max), 0), 0u) << pot.name;
  }
  // The stages' "Obtenu" is the judging 555's, as its worst case and Monte Carlo.
  const BuildRanges judged = timer_build_ranges(parts.build, w.request.timer, parts.note);
  for (const StageName &name : kStageNames) {
    const StageReport &stage = parts.stages[int(name.stage)];
    EXPECT_EQ(stage.achieved.min, judged[name.stage].min) << name.name;
    EXPECT_EQ(stage.achieved.max, judged[name.stage].max) << name.name;
  }
  if (const ToleranceOutcome *outcome = std::get_if<ToleranceOutcome>(&analysis.tolerance)) {
    EXPECT_EQ(outcome->settings.timer, w.request.timer);
  }

  // The robust design's shares: none good is 0 %, all good 100 %, exactly.
  if (analysis.robust) {
    if (const RobustDesign *design = std::get_if<RobustDesign>(&*analysis.robust)) {
      for (const Share &share : {design->before, design->after}) {
        EXPECT_EQ(share.low == 0, share.good == 0);
        EXPECT_EQ(share.high == 1, share.good == share.runs);
        EXPECT_FALSE(contains(robust_table(*design), "×10^-")) << robust_table(*design);
      }
    }
  }

  // adsr555-calc, on the same session: `parts`, then `tolerance`.
  std::ostringstream calc;
  run_parts(w.session, PartsArguments{}, calc);
  for (const FixedPart &part : parts.fixed) {
    EXPECT_EQ(calc_member(calc.str(), std::string(part.name), "chosen"), json_number(part.chosen))
        << calc.str();
  }
  for (const PotPart &pot : parts.pots) {
    EXPECT_EQ(calc_member(calc.str(), std::string(pot.name), "pot"), json_number(pot.pot));
    EXPECT_EQ(calc_member(calc.str(), std::string(pot.name), "chosen"), json_or_null(pot.chosen));
  }
  if (const ToleranceOutcome *outcome = std::get_if<ToleranceOutcome>(&analysis.tolerance)) {
    std::ostringstream events;
    run_tolerance(w.session, outcome->settings, events);
    EXPECT_TRUE(contains(events.str(),
                         "\"covers_share\":" + json_number(outcome->monte.covers_share) + ","))
        << events.str();
  }

  // The schematic's labels and the lab sheet, of the same build.
  const Figure schematic = schematic_figure(parts);
  const auto labelled = [&](double ohms) {
    for (const FigureText &text : schematic.texts) {
      if (text.text == format_ohms(ohms, 3)) {
        return true;
      }
    }
    return false;
  };
  for (const double ohms : {parts.build.r2, parts.build.r7, parts.build.r9}) {
    EXPECT_TRUE(labelled(ohms)) << format_ohms(ohms, 3);
  }
  const bool robust = w.session.robust().has_value();
  const std::string sheet_html =
      lab_sheet_of(sheet, parts, "test", "1er janvier", robust, {}, w.session.build_judge());
  for (const FixedPart &part : parts.fixed) { // as the page prints it, joined to its unit
    EXPECT_TRUE(contains(sheet_html, units_joined(format_ohms(part.chosen)))) << part.name;
  }

  // The envelope window: the curves are the build's; its note and its
  // voices name the same 555 as the dashed curves, or none; the spread is
  // of the last tolerance analysis' builds.
  ASSERT_TRUE(w.envelope.build());
  EXPECT_TRUE(same_build(w.envelope.build(), &parts.build));
  ASSERT_TRUE(w.envelope.envelope());
  EXPECT_EQ(w.envelope.envelope()->gate, w.gate);
  const TimerModel *played = w.envelope.played_timer();
  EXPECT_EQ(played, w.envelope.simulated() ? w.envelope.simulated()->timer : nullptr);
  const std::string played_words = played ? std::string(played->description) : "(none)";
  const bool names_a_timer = contains(w.note, "Avec un ") || contains(w.note, "suit la simulation");
  EXPECT_EQ(names_a_timer, played != nullptr) << w.note;
  if (played) {
    EXPECT_TRUE(contains(w.note, played_words)) << w.note;
  }
  if (contains(w.note, "Montage ")) {
    EXPECT_EQ(contains(w.note, "Montage robuste"), robust) << w.note;
  }
  if (w.envelope.spread()) {
    // The first of the analysis' builds (the spread draws a few hundred at most).
    EXPECT_LE(w.envelope.spread()->builds, w.session.analysed_tolerances()->runs);
    EXPECT_GT(w.envelope.spread()->builds, 0);
  }
  EXPECT_EQ(w.envelope.spread().has_value(),
            w.envelope.builds_shown() && w.session.analysed_tolerances().has_value());

  // The result tooltips: what to buy is the build in use's.
  const auto exact = w.session.parts(w.session.series());
  const DesignParts *exact_parts = std::get_if<DesignParts>(&exact);
  const struct {
    int control;
    const FixedPart &part;
  } fields[] = {{IDC_R2, parts.fixed[0]}, {IDC_R7, parts.fixed[1]}, {IDC_R9, parts.fixed[2]}};
  for (const auto &field : fields) {
    const std::string tip =
        result_tooltip(field.control, display_round(field.part.value).c_str(), w.session.ratings(),
                       exact_parts, robust ? &parts : nullptr);
    if (!tip.empty()) { // a field whose value no series holds shows no tooltip at all
      const Bought said = bought(tip);
      EXPECT_EQ(said.part, format_ohms(field.part.chosen)) << tip;
      EXPECT_EQ(said.bands, band_names(field.part.chosen, parts.series)) << tip;
    }
  }
}

TEST(OneDesign, EveryViewNamesTheSamePartsAndFiguresAfterEveryStep) {
  std::mt19937_64 random(34);
  int checked = 0, robust = 0, judged = 0;
  for (int design = 0; design < 12; ++design) {
    Window w;
    w.request.tolerances = ToleranceSettings{};
    tolerances(w).runs = 400;
    kSteps[0].take(w, random);
    w.steps = "generate";
    for (int step = 0; step < 8; ++step) {
      const Step &taken = kSteps[random() % std::size(kSteps)];
      taken.take(w, random);
      w.steps += std::string(", ") + taken.name;
      const bool robust_before = w.session.robust().has_value();
      const auto result = w.session.analyse(w.request);
      // The other windows are told when the build in use changed, or a
      // robust design was kept or dropped.
      const auto in_use = w.session.build_parts();
      const DesignParts *using_parts = std::get_if<DesignParts>(&in_use);
      if (!same_build(using_parts ? &using_parts->build : nullptr, w.envelope.build()) ||
          robust_before != w.session.robust().has_value()) {
        follow_design(w);
      } else if (w.envelope.builds_shown()) {
        w.envelope.follow_tolerances(w.session); // told that the analysis ran
      }
      if (const Refusal *refusal = std::get_if<Refusal>(&result)) {
        std::ostringstream calc;
        run_parts(w.session, PartsArguments{}, calc);
        EXPECT_EQ(calc.str(), "{\"error\":" + json_string(refusal->message) + "}\n") << w.steps;
        continue;
      }
      const DesignAnalysis &analysis = std::get<DesignAnalysis>(result);
      check_views(w, analysis);
      ++checked;
      robust += w.session.robust().has_value();
      judged += w.request.timer != nullptr;
    }
  }
  // The steps reach each kind of build: enough of them for the test to mean something.
  EXPECT_GT(checked, 60);
  EXPECT_GT(robust, 10);
  EXPECT_GT(judged, 20);
}

} // namespace
