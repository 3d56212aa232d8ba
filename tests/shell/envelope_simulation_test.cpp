// The envelope dialog's context menu runs the circuit in ngspice: the
// simulated curves are drawn dashed over the formulas', and a sentence says
// what a real 555 changes.

#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/envelope_steps.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"

#include <QImage>

using namespace platform_testing;

namespace {
using EnvelopeSimulation = ProgramRun;

TEST_F(EnvelopeSimulation, ABipolar555IsDrawnDashedAndSaidInWords) {
  ScratchFolder folder;
  std::string bipolar, ideal, forgotten;
  QImage before, simulated, after;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Simuler avec un NE555")
      .then([&] {
        process_events();
        bipolar = envelope_note();
        simulated = envelope_plot(folder, "simulated.png");
      })
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Simuler avec le 555 des formules")
      .then([&] { ideal = envelope_note(); })
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Effacer la simulation")
      .then([&] {
        process_events();
        forgotten = envelope_note();
        after = envelope_plot(folder, "after.png");
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // The worked example in E24 at 15 V: 30 % longer (the Darlington's and
  // D1's drops); D3 leaves 0.41 V when the release is over.
  EXPECT_EQ(bipolar, "Avec un NE555 bipolaire, l'attaque dure 30 % de plus que prévu, et au bout "
                     "de la release D3 laisse encore 0,41 V au lieu de 0 V. Les tirets, c'est la "
                     "simulation.");
  EXPECT_EQ(ideal, "Avec un 555 idéal, l'attaque dure ce que disent les formules. Les tirets, "
                   "c'est la simulation.");
  EXPECT_EQ(forgotten, "Montage en E24 (voir « Pièces normalisées »), note tenue 1,3 s.");
  EXPECT_GT(differing_pixels(before, simulated), 500); // the dashed curves
  EXPECT_EQ(differing_pixels(before, after), 0);
}

// A note typed again is not the note simulated: the dashed curves go, and so
// do the words that said the sound follows them.
TEST_F(EnvelopeSimulation, ANoteTypedAgainWipesTheSimulationAndWhatTheNoteSaidOfIt) {
  ScratchFolder folder;
  std::string retyped;
  QImage before, after;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Simuler avec un NE555")
      .type(IDD_ENVELOPE, IDC_GATE, "1,3")
      .then([&] {
        process_events();
        retyped = envelope_note();
        after = envelope_plot(folder, "retyped.png");
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(retyped, "Montage en E24 (voir « Pièces normalisées »), note tenue 1,3 s.");
  EXPECT_EQ(differing_pixels(before, after), 0);
}
} // namespace
