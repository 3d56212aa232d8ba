// The standard parts' window narrower than its template, down to what a lab
// room's small screen leaves beside the main dialog: every control within
// the window, none over another, every label's lines whole; back at the
// template's width, every control at its place there. CTest runs it at 96,
// 144 and 192 dpi.

#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/program_run.h"
#include "tests/shell/window_sizing.h"
#include "tests/shell/worked_example.h"

using namespace platform_testing;

namespace {

using PartsNarrow = ProgramRun;

// Every control of the window but the progress bar, which takes the calm
// words' place while they are hidden.
constexpr int kControls[] = {
    IDC_PARTS_INTRO,         IDC_PARTS_SERIES_LABEL,
    IDC_PARTS_SERIES,        IDC_TOLERANCE_R_LABEL,
    IDC_TOLERANCE_R,         IDC_TOLERANCE_POT_LABEL,
    IDC_TOLERANCE_POT,       IDC_TOLERANCE_C_MINUS_LABEL,
    IDC_TOLERANCE_C_MINUS,   IDC_TOLERANCE_C_PLUS_LABEL,
    IDC_TOLERANCE_C_PLUS,    IDC_MONTE_CARLO_RUNS_LABEL,
    IDC_MONTE_CARLO_RUNS,    IDC_TOLERANCE_HINT,
    IDC_PARTS_TABLE,         IDC_PARTS_STAGES,
    IDC_PARTS_VERDICTS,      IDC_PARTS_COPY,
    IDC_PARTS_SAVE,          IDC_PARTS_CALM,
    IDC_ROBUST_LABEL,        IDC_ROBUST_CHOICE,
    IDC_ROBUST_FOR,          IDC_ROBUST_TARGET,
    IDC_ROBUST_TARGET_LABEL,
};
constexpr int kLabels[] = {IDC_PARTS_INTRO,
                           IDC_PARTS_SERIES_LABEL,
                           IDC_TOLERANCE_R_LABEL,
                           IDC_TOLERANCE_POT_LABEL,
                           IDC_TOLERANCE_C_MINUS_LABEL,
                           IDC_TOLERANCE_C_PLUS_LABEL,
                           IDC_MONTE_CARLO_RUNS_LABEL,
                           IDC_TOLERANCE_HINT,
                           IDC_PARTS_CALM,
                           IDC_ROBUST_LABEL,
                           IDC_ROBUST_FOR,
                           IDC_ROBUST_TARGET_LABEL};

bool overlap(const Rect &a, const Rect &b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What is wrong with the window as it stands: controls off it or over
// another, labels cut.
std::vector<std::string> faults(HWND dialog) {
  std::vector<std::string> found;
  const Rect client = client_rect(dialog);
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const Rect a = control_rect(dialog, kControls[i]);
    if (a.x < 0 || a.y < 0 || a.x + a.width > client.width || a.y + a.height > client.height) {
      found.push_back(std::to_string(kControls[i]) + " off the window");
    }
    for (std::size_t j = i + 1; j < std::size(kControls); ++j) {
      if (overlap(a, control_rect(dialog, kControls[j]))) {
        found.push_back(std::to_string(kControls[i]) + " over " + std::to_string(kControls[j]));
      }
    }
  }
  for (const int label : kLabels) {
    if (!text_shown_whole(dialog, label)) {
      found.push_back(control_text_utf8(dialog, label) + " cut");
    }
  }
  return found;
}

TEST_F(PartsNarrow, EveryControlWholeAndApartAtTheLeastWidthAndBackInPlaceAtTheTemplates) {
  std::vector<std::string> at_template, at_least, between;
  std::vector<Rect> before, after;
  Rect client_before, client_least;
  RECT least_units{0, 0, 240, 0};
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .then([&] {
        const HWND dialog = find_dialog(IDD_PARTS);
        MapDialogRect(dialog, &least_units);
        // Opened as wide as the room beside the main dialog: sized to the
        // template's client area first.
        RECT template_size{0, 0, 500, 336};
        MapDialogRect(dialog, &template_size);
        const Rect opened = client_rect(dialog);
        grow_window(dialog, template_size.right - opened.width,
                    template_size.bottom - opened.height);
        client_before = client_rect(dialog);
        for (const int control : kControls) {
          before.push_back(control_rect(dialog, control));
        }
        at_template = faults(dialog);
        const RECT window = size_window(dialog, 10, 10);
        client_least = client_rect(dialog);
        at_least = faults(dialog);
        grow_window(dialog, (client_before.width - client_least.width) / 2, 0);
        between = faults(dialog);
        size_window(dialog, window.right - window.left, window.bottom - window.top);
        for (const int control : kControls) {
          after.push_back(control_rect(dialog, control));
        }
      })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(at_template, std::vector<std::string>{});
  EXPECT_EQ(std::pair(client_least.width, client_least.height),
            std::pair(int(least_units.right), client_before.height));
  EXPECT_EQ(at_least, std::vector<std::string>{});
  EXPECT_EQ(between, std::vector<std::string>{});
  EXPECT_EQ(after, before);
}

} // namespace
