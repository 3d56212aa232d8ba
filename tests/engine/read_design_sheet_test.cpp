/*
 * Drives read_design_sheet over the main dialog. It reads twenty-one fields into state.sheet and
 * returns 1 when anything failed, 0 otherwise. Each empty or unusable input is reported in reading
 * order, then the consistency checks on R3+R4, R5, Vcc and the 555's current run, and one summary
 * closes any failing list. In generation mode empty output fields read 0 silently; verification
 * reports each of them. When the buffer cannot be allocated, one message is shown, no field is
 * read and the sheet keeps its earlier values.
 */
#include "engine/read_design_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/text_buffer.h"
#include "tests/engine/table_form.h"

namespace {

using Events = std::vector<std::string>;

const std::string kSummary =
    message("Corrigez toutes les erreurs avant de continuer", "Probleme ?");
const std::string kFixR3R4 = message("Fixe R3+R4 ! Idiot !", "Probleme ?");
const std::string kFixR5 = message("Fixe R5 ! Idiot !", "Probleme ?");
const std::string kR5TooBig = message("R5 doit être inferieur au potard (R3+R4)", "Probleme ?");
const std::string kBurnt =
    message("Avec un R5 et un Vcc pareil tu crammes le NE...", "Un fondu 555 ! un !");
const std::string kCapacitorTooSmall = message("Condensateur trop petit", "Stupide !");

std::string missing(const std::string &text) { return message(text, "Stupide !"); }

class ReadDesignSheet : public testing::Test {
protected:
  int read(ReadingMode mode) { return read_design_sheet(state, dialog, mode); }

  EngineState state;
  TableForm dialog = main_dialog_at_start();
};

TEST_F(ReadDesignSheet, UntouchedTemplateWhenGenerating) {
  // The template's R3+R4 text is not empty, so it reads 0 without a missing report and the R3+R4
  // check then fails. Generation reports none of the empty outputs.
  EXPECT_EQ(read(ReadingMode::generation), 1);
  EXPECT_EQ(dialog.events, (Events{kFixR3R4, kSummary}));

  const DesignSheet &s = state.sheet;
  EXPECT_EQ(s.vcc, 15);
  EXPECT_EQ(s.vd, 0.7);
  EXPECT_EQ(s.c, 9.999999999999999e-6);
  EXPECT_EQ(s.r3r4, 0); // "FixMe!" is not empty: it reads 0
  EXPECT_EQ(s.r5, 0);
  EXPECT_EQ(s.attack_min, 0.1);
  EXPECT_EQ(s.attack_max, 0.5);
  EXPECT_EQ(s.decay_min, 0.1);
  EXPECT_EQ(s.decay_max, 0.5);
  EXPECT_EQ(s.sustain_min, 5.5);
  EXPECT_EQ(s.sustain_max, 7.5);
  EXPECT_EQ(s.release_min, 0.2);
  EXPECT_EQ(s.release_max, 0.5);
  for (const double output : {s.r1_max, s.r2, s.r4_min, s.r4_max, s.r6_max, s.r7, s.r8_max, s.r9}) {
    EXPECT_EQ(output, 0);
  }
}

TEST_F(ReadDesignSheet, UntouchedTemplateWhenVerifying) {
  // Verification reports each empty output in reading order before the consistency check, then one
  // summary.
  EXPECT_EQ(read(ReadingMode::verification), 1);
  EXPECT_EQ(dialog.events, (Events{
                               missing("Merci d'entrer une valeur pour R1 Max"),
                               missing("Merci d'entrer une valeur pour R2"),
                               missing("Merci d'entrer une valeur pour R4 Min"),
                               missing("Merci d'entrer une valeur pour R4 Max"),
                               missing("Merci d'entrer une valeur pour R6 Max"),
                               missing("Merci d'entrer une valeur pour R7"),
                               missing("Merci d'entrer une valeur pour R8 Max"),
                               missing("Merci d'entrer une valeur pour R9"),
                               kFixR3R4,
                               kSummary,
                           }));
}

TEST_F(ReadDesignSheet, AnyModeButZeroVerifies) {
  // A mode value other than the two named ones behaves as verification: eight output reports plus
  // the two closing messages.
  EXPECT_EQ(read(static_cast<ReadingMode>(7)), 1);
  EXPECT_EQ(dialog.events.size(), 10u);
}

TEST_F(ReadDesignSheet, EveryFieldEmptyReportsEachInReadingOrder) {
  for (const int control : {204,  141,  49245, 45149, 229,  2645, 2650, 3557, 3562, 293, 298,
                            3669, 3674, 81,    82,    1345, 1354, 86,   87,   88,   89}) {
    dialog.type(control, "");
  }
  // Earlier values are planted to show which empty inputs reset and which keep: Vd and R5 default
  // to 0 and 500 without a report, while Vcc is reported and keeps 9.
  state.sheet.vd = 3;
  state.sheet.r5 = 3;
  state.sheet.vcc = 9;
  EXPECT_EQ(read(ReadingMode::verification), 1);
  // Twenty-one emptied fields give nineteen missing reports; the two silent ones are Vd and R5.
  EXPECT_EQ(dialog.events,
            (Events{
                missing("Merci d'entrer une valeur pour Vcc"),
                missing("Merci d'entrer une valeur pour le condensateur"),
                missing("Merci d'entrer une valeur pour R3+R4 (potard)"),
                missing("T'as oublié le cahier des charges (Valeur Min de l'attack !)"),
                missing("T'as oublié le cahier des charges (Valeur Max de l'attack !)"),
                missing("T'as oublié le cahier des charges (Valeur Min du Decay !)"),
                missing("T'as oublié le cahier des charges (Valeur Max du Decay !)"),
                missing("T'as oublié le cahier des charges (Valeur Min du sustain !)"),
                missing("T'as oublié le cahier des charges (Valeur Max du sustain !)"),
                missing("T'as oublié le cahier des charges (Valeur Min du Release !)"),
                missing("T'as oublié le cahier des charges (Valeur Max du Release !)"),
                missing("Merci d'entrer une valeur pour R1 Max"),
                missing("Merci d'entrer une valeur pour R2"),
                missing("Merci d'entrer une valeur pour R4 Min"),
                missing("Merci d'entrer une valeur pour R4 Max"),
                missing("Merci d'entrer une valeur pour R6 Max"),
                missing("Merci d'entrer une valeur pour R7"),
                missing("Merci d'entrer une valeur pour R8 Max"),
                missing("Merci d'entrer une valeur pour R9"),
                kFixR3R4,
                kSummary,
            }));
  EXPECT_EQ(state.sheet.vd, 0);   // defaulted
  EXPECT_EQ(state.sheet.r5, 500); // defaulted
  EXPECT_EQ(state.sheet.vcc, 9);  // kept
}

TEST_F(ReadDesignSheet, EmptyOutputsReadZeroWhenGenerating) {
  dialog.type(45149, "10k");
  dialog.type(229, "");
  // The planted r2 of 5 is replaced by 0, and the unparsable abc also reads 0, so generation still
  // succeeds.
  state.sheet.r2 = 5;
  dialog.type(81, "abc");
  dialog.type(89, "4k");
  EXPECT_EQ(read(ReadingMode::generation), 0);
  EXPECT_TRUE(dialog.events.empty());
  EXPECT_EQ(state.sheet.r5, 500); // about 1.43 mA: fine
  EXPECT_EQ(state.sheet.r1_max, 0);
  EXPECT_EQ(state.sheet.r2, 0);
  EXPECT_EQ(state.sheet.r9, 4000);
}

TEST_F(ReadDesignSheet, EveryReadUsesOneHundredBytes) {
  read(ReadingMode::generation);
  // Twenty-one fields, each read through a 100-byte buffer.
  EXPECT_EQ(dialog.read_sizes, std::vector<int>(21, 100));
}

TEST_F(ReadDesignSheet, FieldTextsBeyondNinetyNineCharactersAreCut) {
  // The text is 99 characters long, and the trailing 5 falls outside what the parser looks at,
  // leaving 1 followed by 97 zeros.
  dialog.type(45149, "1" + std::string(97, '0') + "5");
  read(ReadingMode::generation);
  EXPECT_EQ(state.sheet.r3r4, 1e97);
}

struct CheckCase {
  const char *vcc;
  const char *r3r4;
  const char *r5;
  std::vector<std::string> events;
};

TEST_F(ReadDesignSheet, ConsistencyChecksAndTheirBoundaries) {
  // R3+R4 and R5 must read nonzero, R5 may not exceed R3+R4, and Vcc above 16 V or a current Vcc /
  // (R3+R4 + R5) of 15 mA or more is refused. For 15 V over 500 + 500 ohms the current is exactly
  // 0.015 A and fails, while over 1001 ohms it passes. 1k- reads -1000, so R3+R4 + R5 is 0 in the
  // three division-by-zero cases.
  const CheckCase cases[] = {
      {"15", "10k", "FixMe!", {kFixR5, kSummary}},
      {"15", "10k", "", {}},
      {"15", "10k", "10k", {}},                      // R5 equal to R3+R4
      {"15", "10k", "10001", {kR5TooBig, kSummary}}, // one ohm above
      {"16", "10k", "", {}},                         // 16 V is allowed
      {"16,001", "10k", "", {kBurnt, kSummary}},
      {"15", "500", "500", {kBurnt, kSummary}}, // exactly 15 mA is too much
      {"15", "501", "500", {}},
      {"    ", "500", "500", {}},                      // spaces: Vcc reads 0 silently
      {"0", "1k", "1k-", {}},                          // 0 / 0 is not above the limit
      {"15", "1k", "1k-", {kBurnt, kSummary}},         // 15 / 0 is
      {"15-", "1k", "1k-", {}},                        // -15 / 0 is not
      {"15-", "10k", "", {}},                          // a negative supply passes
      {"15", "FixMe!", "10001", {kFixR3R4, kSummary}}, // only the first check speaks
  };
  // Each case uses a fresh state and form so that a value kept from an emptied field cannot leak
  // between cases.
  for (const CheckCase &c : cases) {
    EngineState fresh;
    TableForm form = main_dialog_at_start();
    form.type(204, c.vcc);
    form.type(45149, c.r3r4);
    form.type(229, c.r5);
    EXPECT_EQ(read_design_sheet(fresh, form, ReadingMode::generation), c.events.empty() ? 0 : 1)
        << c.vcc << " " << c.r3r4 << " " << c.r5;
    EXPECT_EQ(form.events, c.events) << c.vcc << " " << c.r3r4 << " " << c.r5;
  }
}

// The first reading stores Vcc 15. Emptying the field then reports it missing, but the checks
// still use 15, and 15 V over 1000 ohms is 15 mA, so the burnt check fails too.
TEST_F(ReadDesignSheet, EmptiedSupplyKeepsItsEarlierValueForTheChecks) {
  dialog.type(45149, "10k");
  dialog.type(229, "");
  ASSERT_EQ(read(ReadingMode::generation), 0);
  dialog.type(204, "");
  dialog.type(45149, "500");
  dialog.type(229, "500");
  EXPECT_EQ(read(ReadingMode::generation), 1);
  EXPECT_EQ(dialog.events,
            (Events{missing("Merci d'entrer une valeur pour Vcc"), kBurnt, kSummary}));
  EXPECT_EQ(state.sheet.vcc, 15);
}

struct CapacitorCase {
  std::string text;
  double stored;
  bool too_small;
};

// The sign test is made on the unrounded value: 10u- reads negative and fails, -10u reads positive
// because a leading minus is ignored, and 1e-360 passes though its stored double is 0.
TEST_F(ReadDesignSheet, CapacitorMustBePositiveBeforeRounding) {
  const CapacitorCase cases[] = {
      {"0", 0, true},
      {"FixMe!", 0, true},
      {"10u-", -9.999999999999999e-6, true},
      {"-10u", 9.999999999999999e-6, false},
      {"1" + std::string(40, 'n'), 0, false}, // 1e-360: positive, only its double is 0
  };
  for (const CapacitorCase &c : cases) {
    EngineState fresh;
    TableForm form = main_dialog_at_start();
    form.type(45149, "10k");
    form.type(229, "");
    form.type(49245, c.text);
    const int status = read_design_sheet(fresh, form, ReadingMode::generation);
    EXPECT_EQ(fresh.sheet.c, c.stored) << c.text;
    // A zero stored value must not be a negative zero.
    EXPECT_FALSE(std::signbit(fresh.sheet.c) && c.stored == 0) << c.text;
    if (c.too_small) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(form.events, (Events{kCapacitorTooSmall, kSummary})) << c.text;
    } else {
      EXPECT_EQ(status, 0) << c.text;
      EXPECT_TRUE(form.events.empty()) << c.text;
    }
  }
}

// Every failing field is reported in reading order, the consistency check comes after them, and
// one summary closes the list.
TEST_F(ReadDesignSheet, SeveralFailuresAllReportedThenOneSummary) {
  dialog.type(204, "");
  dialog.type(49245, "0");
  dialog.type(45149, "");
  dialog.type(2645, "");
  dialog.type(229, "1k");
  dialog.type(3674, "");
  EXPECT_EQ(read(ReadingMode::generation), 1);
  EXPECT_EQ(dialog.events,
            (Events{
                missing("Merci d'entrer une valeur pour Vcc"),
                kCapacitorTooSmall,
                missing("Merci d'entrer une valeur pour R3+R4 (potard)"),
                missing("T'as oublié le cahier des charges (Valeur Min de l'attack !)"),
                missing("T'as oublié le cahier des charges (Valeur Max du Release !)"),
                kFixR3R4,
                kSummary,
            }));
  EXPECT_EQ(state.sheet.r5, 1000); // what was read stays
}

TEST_F(ReadDesignSheet, FailsCleanlyWithoutMemoryForItsBuffer) {
  void *(*const saved)(std::size_t) = text_buffer_allocate;
  // The allocator hook returns null, so the reading cannot get its buffer. It must report one
  // message, read no field, and leave earlier sheet values such as Vcc 12 unchanged.
  text_buffer_allocate = [](std::size_t) -> void * { return nullptr; };
  state.sheet.vcc = 12;
  const int status = read(ReadingMode::generation);
  text_buffer_allocate = saved;

  EXPECT_EQ(status, 1);
  EXPECT_EQ(dialog.events,
            (Events{message("Plus assez de mémoire pour lire tes valeurs... Ferme quelques "
                            "programmes et réessaie !",
                            "Probleme ?")}));
  EXPECT_TRUE(dialog.read_sizes.empty());
  EXPECT_EQ(state.sheet.vcc, 12);
}

} // namespace
