// The tool windows of the main dialog (standard parts, envelope, schematic):
// modeless, each opened once, closed by Escape and with the main dialog,
// opened where the user left them, and their settings kept from one run to
// the next in the settings file, whatever state that file is in.

#include "platform/win32_ui.h"
#include "shell/program_state.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <tuple>

using namespace platform_testing;

namespace {
using ToolWindows = ProgramRun;

// Counts the visible dialogs made from one template; each match adds a bool, so it counts 0 or 1.
// A hidden window is not counted, so a window closed by Escape counts 0 whether it was hidden or
// destroyed.
int count_of(int dialog_template) {
  int count = 0;
  for (const OpenDialog &dialog : open_dialogs()) {
    count += dialog.template_number == dialog_template && dialog.visible;
  }
  return count;
}

RECT window_rect(int dialog) {
  RECT rect{};
  GetWindowRect(find_dialog(dialog), &rect);
  return rect;
}

// The work area (the screen less its task bars) of the monitor nearest the dialog;
// MONITOR_DEFAULTTONEAREST gives a monitor even for a window that lies off every screen.
RECT work_area_of(int dialog) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(find_dialog(dialog), MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// True when the window lies wholly within the work area; its edges may touch the area's edges.
bool inside(const RECT &window, const RECT &work) {
  return window.left >= work.left && window.top >= work.top && window.right <= work.right &&
         window.bottom <= work.bottom;
}

// The settings a user sets in the two dialogs, by dialog and control, as
// the dialogs show them.
using Shown = std::map<std::pair<int, int>, std::string>;
// The controls whose text is compared from one run to the next; the envelope's travel is compared
// through its text label, "30 %" in the test below.
const std::pair<int, int> kKeptControls[] = {
    {IDD_PARTS, IDC_PARTS_SERIES},     {IDD_PARTS, IDC_TOLERANCE_R},
    {IDD_PARTS, IDC_TOLERANCE_POT},    {IDD_PARTS, IDC_TOLERANCE_C_MINUS},
    {IDD_PARTS, IDC_TOLERANCE_C_PLUS}, {IDD_PARTS, IDC_MONTE_CARLO_RUNS},
    {IDD_PARTS, IDC_ROBUST_TARGET},    {IDD_ENVELOPE, IDC_GATE},
    {IDD_ENVELOPE, IDC_ENVELOPE_WAVE}, {IDD_ENVELOPE, IDC_ENVELOPE_TRAVEL_TEXT},
};

// Reads each kept control's text into a map keyed by dialog and control, so two runs compare with
// one equality and a failure prints every entry that differs.
Shown shown_settings() {
  Shown shown;
  for (const auto &[dialog, control] : kKeptControls) {
    shown[{dialog, control}] = dialog_text(dialog, control);
  }
  return shown;
}

// Opens both tool windows, notes what they show, and quits with them open.
void note_settings_at_opening(UserScript &script, Shown &shown) {
  // Both windows stay open, so the settings read after the second opening are the ones each window
  // loaded when it opened.
  open_from_menu(script, kPartsItem);
  open_from_menu(script, kEnvelopeItem)
      .then([&shown] { shown = shown_settings(); })
      .click(IDD_MAIN, IDC_QUIT);
}

// Creates the folder first so the file can be written under a fresh config folder; binary mode
// writes the bytes exactly as given, NUL included.
void write_settings(const std::filesystem::path &file, const std::string &content) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

TEST_F(ToolWindows, OpenOnceComeToTheFrontAndCloseWithEscape) {
  int parts_after_second = 0, envelope_after_second = 0;
  int parts_after_escape = -1, envelope_after_escape = -1, parts_reopened = 0;
  bool main_takes_input = false;
  UserScript script;
  open_from_menu(script, kPartsItem);
  open_from_menu(script, kEnvelopeItem);
  // Asking for each window a second time must bring the existing one forward rather than make
  // another: the counts taken next are 1.
  open_from_menu(script, kPartsItem);
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        parts_after_second = count_of(IDD_PARTS);
        envelope_after_second = count_of(IDD_ENVELOPE);
        // Taken while both tool windows are open; a modal dialog would disable the main one.
        main_takes_input = accepts_input(find_dialog(IDD_MAIN)); // modeless: not blocked
      })
      .press(IDD_PARTS, Key::escape)
      .press(IDD_ENVELOPE, Key::escape)
      .then([&] {
        parts_after_escape = count_of(IDD_PARTS);
        envelope_after_escape = count_of(IDD_ENVELOPE);
      });
  // After Escape, the menu opens the parts window again, once.
  open_from_menu(script, kPartsItem)
      .then([&] { parts_reopened = count_of(IDD_PARTS); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(parts_after_second, 1);
  EXPECT_EQ(envelope_after_second, 1);
  EXPECT_TRUE(main_takes_input);
  EXPECT_EQ(parts_after_escape, 0);
  EXPECT_EQ(envelope_after_escape, 0);
  EXPECT_EQ(parts_reopened, 1);
}

TEST_F(ToolWindows, QuitterEndsTheProgramWithEveryToolWindowOpen) {
  std::vector<int> before_quitting;
  UserScript script;
  open_from_menu(script, kPartsItem);
  open_from_menu(script, kEnvelopeItem);
  open_from_menu(script, kSchematicItem)
      .then([&] { before_quitting = visible_dialogs(); })
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // Every tool window is still visible at the moment of quitting, listed after the main dialog in
  // the order they were opened.
  EXPECT_EQ(before_quitting, (std::vector<int>{IDD_MAIN, IDD_PARTS, IDD_ENVELOPE, IDD_SCHEMATIC}));
  // Once run returns, no dialog of that run is left open.
  EXPECT_TRUE(open_dialogs().empty());
  EXPECT_EQ(journal_entries("MUSIC_"), music_of_run({})); // nothing left playing after the end
}

TEST_F(ToolWindows, KeepTheirSettingsAndPlacesForTheNextRun) {
  Shown defaults, changed, next_run;
  RECT moved_to{}, reopened_at{};
  {
    UserScript script;
    note_settings_at_opening(script, defaults);
    EXPECT_EQ(run(script), 57005);
  }
  // The session in memory is reset and the settings file removed between runs, so the second run
  // starts from the defaults and only what it writes reaches the third.
  program_session() = DesignSession{};
  std::filesystem::remove(settings_file());
  {
    UserScript script;
    // A design first: the slider plays a build, and waits for one.
    type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
    open_from_menu(script, kPartsItem)
        .select(IDD_PARTS, IDC_PARTS_SERIES, 4) // E96
        .type(IDD_PARTS, IDC_TOLERANCE_R, "2")
        .type(IDD_PARTS, IDC_TOLERANCE_C_PLUS, "80")
        .type(IDD_PARTS, IDC_MONTE_CARLO_RUNS, "500")
        .type(IDD_PARTS, IDC_ROBUST_TARGET, "90")
        .then([] {
          // Moves the window to 12,34 without changing its size or its z-order; the place read
          // next is the one the third run must restore.
          SetWindowPos(find_dialog(IDD_PARTS), HWND_TOP, 12, 34, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        })
        .then([&] { moved_to = window_rect(IDD_PARTS); })
        .press(IDD_PARTS, Key::escape);
    open_from_menu(script, kEnvelopeItem)
        .type(IDD_ENVELOPE, IDC_GATE, "1,5")
        .select(IDD_ENVELOPE, IDC_ENVELOPE_WAVE, 2)
        .then([] { slide_to(find_dialog(IDD_ENVELOPE), IDC_ENVELOPE_TRAVEL, 30); })
        .click(IDD_MAIN, IDC_QUIT); // the envelope keeps its own as it closes with the program
    EXPECT_EQ(run(script), 57005);
  }
  // Only the session is reset this time: the file the second run wrote must stay for the third.
  program_session() = DesignSession{};
  {
    UserScript script;
    open_from_menu(script, kPartsItem);
    open_from_menu(script, kEnvelopeItem)
        .then([&] {
          next_run = shown_settings();
          reopened_at = window_rect(IDD_PARTS);
        })
        .click(IDD_MAIN, IDC_QUIT);
    EXPECT_EQ(run(script), 57005);
  }

  // Starting from the defaults makes the untouched controls (the pot and C-minus tolerances) part
  // of the check as well.
  Shown expected = defaults;
  expected[{IDD_PARTS, IDC_PARTS_SERIES}] = "E96";
  expected[{IDD_PARTS, IDC_TOLERANCE_R}] = "2";
  expected[{IDD_PARTS, IDC_TOLERANCE_C_PLUS}] = "80";
  expected[{IDD_PARTS, IDC_MONTE_CARLO_RUNS}] = "500";
  expected[{IDD_PARTS, IDC_ROBUST_TARGET}] = "90";
  expected[{IDD_ENVELOPE, IDC_GATE}] = "1,5";
  expected[{IDD_ENVELOPE, IDC_ENVELOPE_WAVE}] = "Triangle";
  expected[{IDD_ENVELOPE, IDC_ENVELOPE_TRAVEL_TEXT}] = "30 %";
  EXPECT_EQ(next_run, expected);
  // Only the top-left corner is compared.
  EXPECT_EQ(reopened_at.left, moved_to.left);
  EXPECT_EQ(reopened_at.top, moved_to.top);
}

TEST_F(ToolWindows, ADamagedSettingsFileGivesTheDefaultsAndIsRepairedOnClosing) {
  Shown defaults, damaged;
  RECT parts_at{}, work{};
  {
    UserScript script;
    note_settings_at_opening(script, defaults);
    EXPECT_EQ(run(script), 57005);
  }
  program_session() = DesignSession{};
  // Values no dialog takes, a place far off every screen, and bytes that are
  // no text at all.
  write_settings(settings_file(),
                 std::string("[parts]\nseries=E7\nresistors=abc\npots=-3\ncapacitor_plus=1e9\n"
                             "runs=0\ntarget=150\nx=-90000\ny=99999999999999\n[envelope\ngate=1,2\n"
                             "[envelope]\ngate=-1\nwave=flute\npots=101\n=\n\xff\xfe\x00\x01[") +
                     std::string(1, '\0') + "\n[parts]\nrunning=12\n");
  {
    UserScript script;
    // The parts window opens first under the damaged file; its rectangle and its monitor's work
    // area are read while it is open.
    open_from_menu(script, kPartsItem).then([&] {
      parts_at = window_rect(IDD_PARTS);
      work = work_area_of(IDD_PARTS);
    });
    // This opens the parts again, which is already open, and the envelope, then reads both and
    // quits with them open, so both write on closing.
    note_settings_at_opening(script, damaged);
    EXPECT_EQ(run(script), 57005);
  }

  // Every bad value gives way to its default: the damaged file shows exactly what a first run
  // shows.
  EXPECT_EQ(damaged, defaults);
  // The place stored far off every screen must still give a window wholly on a screen.
  EXPECT_TRUE(inside(parts_at, work))
      << parts_at.left << "," << parts_at.top << "," << parts_at.right << "," << parts_at.bottom
      << " in " << work.left << "," << work.top << "," << work.right << "," << work.bottom;
  // Closed with the program, the dialogs wrote what they showed over the bad values.
  const std::string repaired = read_file(settings_file().string());
  // The rewritten file no longer holds the bad resistor tolerance, and it names the default
  // series, E24.
  EXPECT_EQ(repaired.find("abc"), std::string::npos) << repaired;
  EXPECT_NE(repaired.find("series=E24"), std::string::npos) << repaired;
}

TEST_F(ToolWindows, AnUnusableSettingsFolderCostsOnlyTheSettings) {
  // The settings file's place is taken by a folder: nothing can be read or
  // written there, and the dialogs work as on a first run.
  std::filesystem::create_directories(settings_file());
  Shown shown, defaults;
  {
    UserScript script;
    note_settings_at_opening(script, shown);
    EXPECT_EQ(run(script), 57005);
  }
  program_session() = DesignSession{};
  // A plain file can take the folder's place again, so this run gives the true defaults to compare
  // with.
  std::filesystem::remove_all(settings_file());
  {
    UserScript script;
    note_settings_at_opening(script, defaults);
    EXPECT_EQ(run(script), 57005);
  }
  // With the file unusable, the dialogs showed what a first run shows.
  EXPECT_EQ(shown, defaults);
}

TEST_F(ToolWindows, ASizedWindowOpensAtItsSizeAndTwoDamagedPlacesNeverCoincide) {
  RECT sized{}, reopened{}, envelope_at{}, schematic_at{};
  {
    UserScript script;
    open_from_menu(script, kSchematicItem)
        .then([&] {
          const HWND dialog = find_dialog(IDD_SCHEMATIC);
          // Moves the window to 5,15 and sizes it to 560 by 430; closing it and reopening it in
          // the same run must give back that whole rectangle.
          SetWindowPos(dialog, nullptr, 5, 15, 560, 430, SWP_NOZORDER);
          sized = window_rect(IDD_SCHEMATIC);
        })
        .close(IDD_SCHEMATIC);
    open_from_menu(script, kSchematicItem)
        .then([&] { reopened = window_rect(IDD_SCHEMATIC); })
        .click(IDD_MAIN, IDC_QUIT);
    EXPECT_EQ(run(script), 57005);
  }
  program_session() = DesignSession{};
  // A file that keeps the envelope and the schematic at one place.
  write_settings(settings_file(), "[envelope]\nx=5\ny=15\n[schematic]\nx=5\ny=15\n");
  {
    UserScript script;
    open_from_menu(script, kEnvelopeItem);
    open_from_menu(script, kSchematicItem)
        .then([&] {
          envelope_at = window_rect(IDD_ENVELOPE);
          schematic_at = window_rect(IDD_SCHEMATIC);
        })
        .click(IDD_MAIN, IDC_QUIT);
    EXPECT_EQ(run(script), 57005);
  }

  // The whole rectangle is compared, so the size is kept as well as the place.
  EXPECT_EQ(std::tuple(reopened.left, reopened.top, reopened.right, reopened.bottom),
            std::tuple(sized.left, sized.top, sized.right, sized.bottom));
  // The envelope, opened first, gets its stored place exactly.
  EXPECT_EQ(std::tuple(envelope_at.left, envelope_at.top), std::tuple(5, 15));
  // The schematic, stored at the same place, must open at least 32 pixels away from the envelope
  // along at least one axis.
  EXPECT_FALSE(std::abs(schematic_at.left - envelope_at.left) < 32 &&
               std::abs(schematic_at.top - envelope_at.top) < 32)
      << "the schematic opened on the envelope, at " << schematic_at.left << ","
      << schematic_at.top;
}

} // namespace
