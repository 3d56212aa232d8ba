// The note under the envelope's plot, whole: every line of the longest
// things it says (a simulation, the potentiometers' travel with the sound
// that follows the simulation, the builds' bands, a capture's verdict,
// "Écouter", the refusals of a gate or a note) within its height, with the
// window at its least size; the hints around it too. CTest runs it at 96, 144 and 192 dpi.

#include "tests/diagnosis/example_captures.h"
#include "tests/shell/envelope_steps.h"
#include "tests/shell/program_run.h"
#include "tests/shell/window_sizing.h"

#include <fstream>

using namespace platform_testing;

namespace {

using EnvelopeNote = ProgramRun;

struct Said {
  std::string note;
  bool whole;
};

TEST_F(EnvelopeNote, IsShownWholeAtTheWindowsLeastSize) {
  ScratchFolder folder;
  const std::string capture = folder.file("mesure.csv");
  std::ofstream(capture) << worked_example_capture(12000);
  std::vector<Said> said;
  const auto note = [&] {
    process_events();
    said.push_back(
        {envelope_note(), text_shown_whole(find_dialog(IDD_ENVELOPE), IDC_ENVELOPE_NOTE)});
  };
  QImage before;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .then([&] {
        size_window(find_dialog(IDD_ENVELOPE), 10, 10);
        note();
        // The labels that never change, under it, whole as well.
        for (const int label : {IDC_GATE_HINT, IDC_ENVELOPE_PITCH_HINT, IDC_ENVELOPE_TRAVEL_LABEL,
                                IDC_ENVELOPE_KEYBOARD_HINT}) {
          said.push_back({dialog_text(IDD_ENVELOPE, label),
                          text_shown_whole(find_dialog(IDD_ENVELOPE), label)});
        }
      })
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Simuler avec un NE555")
      .then(note)
      .then([&] {
        slide_to(find_dialog(IDD_ENVELOPE), IDC_ENVELOPE_TRAVEL, 37);
        note();
      })
      .click(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)
      .then(note)
      .click(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)
      .type(IDD_ENVELOPE, IDC_ENVELOPE_PITCH, "H9")
      .click(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)
      .then(note)
      .type(IDD_ENVELOPE, IDC_GATE, "x")
      .then(note)
      .type(IDD_ENVELOPE, IDC_GATE, "1,3");
  open_from_menu(script, kPartsItem)
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Montrer les montages tirés au sort (5 à 95 %)")
      .then(note)
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Comparer avec une mesure…")
      .open_file(capture)
      .then(note)
      .close(IDD_MEASURE)
      .close(IDD_PARTS)
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(said.size(), 12u);
  for (const Said &s : said) {
    EXPECT_TRUE(s.whole) << "cut: " << s.note;
  }
}

} // namespace
