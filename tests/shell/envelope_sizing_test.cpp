// The envelope dialog sized by the user: the plot grows both ways and is
// drawn at its new size, the rows under it move down, the buttons and the
// potentiometers' slider keep to the right edge; smaller than its template
// the window does not go.

#include "platform/win32_ui.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <array>

using namespace platform_testing;

namespace {
using EnvelopeSizing = ProgramRun;

TEST_F(EnvelopeSizing, ThePlotGrowsAndTheRowsUnderItFollowTheWindowsEdges) {
  constexpr int kWider = 100, kTaller = 80;
  struct Change {
    int control;
    int dx, dy, dw, dh;
  };
  const Change changes[] = {
      {IDC_ENVELOPE_PLOT, 0, 0, kWider, kTaller},   {IDC_GATE, 0, kTaller, 0, 0},
      {IDC_ENVELOPE_NOTE, 0, kTaller, kWider, 0},   {IDC_ENVELOPE_SAVE, kWider, kTaller, 0, 0},
      {IDC_ENVELOPE_LISTEN, kWider, kTaller, 0, 0}, {IDC_ENVELOPE_KEYBOARD, 0, kTaller, 0, 0},
      {IDC_ENVELOPE_TRAVEL, kWider, kTaller, 0, 0}, {IDC_ENVELOPE_WAVE, 0, kTaller, 0, 0},
  };
  std::vector<Rect> before, after;
  Rect client_before, client_small;
  RECT plot_client{};
  const auto rects = [&](HWND dialog) {
    std::vector<Rect> found;
    for (const Change &change : changes)
      found.push_back(control_rect(dialog, change.control));
    return found;
  };
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        const HWND dialog = find_dialog(IDD_ENVELOPE);
        before = rects(dialog);
        client_before = client_rect(dialog);
        RECT window{};
        GetWindowRect(dialog, &window);
        const int width = window.right - window.left, height = window.bottom - window.top;
        SetWindowPos(dialog, nullptr, window.left, window.top, width + kWider, height + kTaller,
                     SWP_NOZORDER);
        process_events();
        after = rects(dialog);
        GetClientRect(GetDlgItem(dialog, IDC_ENVELOPE_PLOT), &plot_client);
        SetWindowPos(dialog, nullptr, window.left, window.top, 10, 10, SWP_NOZORDER);
        process_events();
        client_small = client_rect(dialog);
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  ASSERT_EQ(after.size(), std::size(changes));
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    const Rect &was = before[i], &is = after[i];
    const Change &change = changes[i];
    EXPECT_EQ(
        (std::array{is.x - was.x, is.y - was.y, is.width - was.width, is.height - was.height}),
        (std::array{change.dx, change.dy, change.dw, change.dh}))
        << change.control;
  }
  // The plot's procedure draws in its client area, which is the new size.
  EXPECT_EQ(plot_client.right, before[0].width + kWider);
  EXPECT_EQ(plot_client.bottom, before[0].height + kTaller);
  EXPECT_EQ(std::pair(client_small.width, client_small.height),
            std::pair(client_before.width, client_before.height));
}

} // namespace
