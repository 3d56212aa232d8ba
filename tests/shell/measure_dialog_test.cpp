// A scope's capture compared with the design, from the envelope window: its
// menu or a file dropped on it opens "Diagnostic du montage", which measures
// the capture stage by stage and names the part that is off; the envelope
// draws the capture over its curves; the knobs' setting the student names
// brings the lab sheet's windows; forgetting the capture leaves the plot as
// it was; the measured envelope is heard through the voice of "Écouter".

#include "shell/envelope_sound.h"
#include "tests/diagnosis/example_captures.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/envelope_steps.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"

#include <QImage>
#include <cstdlib>
#include <fstream>

using namespace platform_testing;

namespace {
using MeasureDialog = ProgramRun;

std::string report() { return dialog_text(IDD_MEASURE, IDC_MEASURE_REPORT); }

void write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(MeasureDialog, NamesTheResistorThatIsOffAndDrawsTheCaptureOverTheCurves) {
  ScratchFolder folder;
  const std::string capture = folder.file("mesure.csv");
  write(capture, worked_example_capture(12000));
  std::string unknown, at_min, summary, said;
  std::optional<NotePlace> heard;
  QImage before, measured, forgotten;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Comparer avec une mesure…")
      .open_file(capture)
      .then([&] {
        process_events();
        unknown = report();
        summary = dialog_text(IDD_MEASURE, IDC_MEASURE_SUMMARY);
        said = envelope_note();
        measured = envelope_plot(folder, "measured.png");
        // Both windows as the user sees them, kept where asked.
        if (const char *keep = std::getenv("ADSR555_KEEP_MEASURE_SCREENSHOTS")) {
          grab_dialog(find_dialog(IDD_ENVELOPE), std::string(keep) + "/envelope-mesure.png");
          grab_dialog(find_dialog(IDD_MEASURE), std::string(keep) + "/diagnostic.png");
        }
      })
      .select(IDD_MEASURE, IDC_MEASURE_SETTING, 0)
      .then([&] { at_min = report(); })
      .click(IDD_MEASURE, IDC_MEASURE_LISTEN)
      .then([&] { heard = note_place(find_dialog(IDD_MEASURE)); })
      .click(IDD_MEASURE, IDC_MEASURE_FORGET)
      .then([&] {
        process_events();
        forgotten = envelope_plot(folder, "forgotten.png");
      })
      .close(IDD_MEASURE)
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(summary.rfind("mesure.csv : Rigol, 2 voies, 1200 points, ", 0), 0u) << summary;
  EXPECT_NE(unknown.find("R7 semble valoir 12 kΩ au lieu de 9,1 kΩ : une 12 kΩ (marron, rouge, "
                         "orange, or) ? Vérifie ses anneaux."),
            std::string::npos)
      << unknown;
  EXPECT_EQ(said, "En violet, la mesure : R7 semble valoir 12 kΩ au lieu de 9,1 kΩ (détails "
                  "dans « Diagnostic du montage »).");
  // Named at zero, the knobs bring the lab sheet's windows: the attack is
  // out of its own.
  EXPECT_NE(at_min.find("Fenêtre"), std::string::npos);
  EXPECT_NE(at_min.find("HORS FENÊTRE"), std::string::npos) << at_min;
  EXPECT_TRUE(heard) << "the measured note plays";
  EXPECT_GT(differing_pixels(before, measured), 500); // the capture and its fit
  EXPECT_EQ(differing_pixels(before, forgotten), 0);
}

TEST_F(MeasureDialog, ADroppedFileThatIsNoCaptureIsRefusedInWordsAndACaptureIsTaken) {
  ScratchFolder folder;
  const std::string text = folder.file("notes.txt"), capture = folder.file("scope.csv");
  write(text, "Bonjour,\nceci n'est pas une mesure.\n");
  write(capture, worked_example_capture(9100));
  std::string verdict;
  QImage before;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .drop(IDD_ENVELOPE, IDC_ENVELOPE_PLOT, text)
      .dismiss()
      .drop(IDD_ENVELOPE, IDC_ENVELOPE_PLOT, capture)
      .then([&] {
        process_events();
        verdict = report();
      })
      .close(IDD_MEASURE)
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  const std::vector<std::string> boxes = journal_entries("message to 2555");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Raté ! | Cette mesure, je ne sais pas la lire : "), std::string::npos)
      << boxes[0];
  EXPECT_NE(verdict.find("Le montage se comporte comme le calcul le dit : rien à reprendre."),
            std::string::npos)
      << verdict;
}
} // namespace
