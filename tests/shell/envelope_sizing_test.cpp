// The envelope dialog sized by the user: the plot grows both ways and is
// drawn at its new size, the rows under it move down, the buttons and the
// potentiometers' slider keep to the right edge; smaller than its template
// the window does not go.

#include "platform/win32_ui.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/program_run.h"
#include "tests/shell/window_sizing.h"
#include "tests/shell/worked_example.h"

using namespace platform_testing;

namespace {
using EnvelopeSizing = ProgramRun;

TEST_F(EnvelopeSizing, ThePlotGrowsAndTheRowsUnderItFollowTheWindowsEdges) {
  constexpr int kWider = 100, kTaller = 80;
  const SizeChange changes[] = {
      {IDC_ENVELOPE_PLOT, 0, 0, kWider, kTaller},   {IDC_GATE, 0, kTaller, 0, 0},
      {IDC_ENVELOPE_NOTE, 0, kTaller, kWider, 0},   {IDC_ENVELOPE_SAVE, kWider, kTaller, 0, 0},
      {IDC_ENVELOPE_LISTEN, kWider, kTaller, 0, 0}, {IDC_ENVELOPE_KEYBOARD, 0, kTaller, 0, 0},
      {IDC_ENVELOPE_TRAVEL, kWider, kTaller, 0, 0}, {IDC_ENVELOPE_WAVE, 0, kTaller, 0, 0},
  };
  std::vector<Rect> before, after;
  Rect client_before, client_small;
  RECT plot_client{};
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        const HWND dialog = find_dialog(IDD_ENVELOPE);
        before = rects_of(dialog, changes);
        client_before = client_rect(dialog);
        grow_window(dialog, kWider, kTaller);
        after = rects_of(dialog, changes);
        GetClientRect(GetDlgItem(dialog, IDC_ENVELOPE_PLOT), &plot_client);
        size_window(dialog, 10, 10);
        client_small = client_rect(dialog);
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  expect_changes(before, after, changes);
  // The plot's procedure draws in its client area, which is the new size.
  EXPECT_EQ(plot_client.right, before[0].width + kWider);
  EXPECT_EQ(plot_client.bottom, before[0].height + kTaller);
  EXPECT_EQ(std::pair(client_small.width, client_small.height),
            std::pair(client_before.width, client_before.height));
}

} // namespace
