// Under Wine, in-process: the program's windows told that they now show on a
// screen of another scale (WM_DPICHANGED, as Windows tells them when they
// move to a monitor of 150 %), with the system's own controls, fonts and
// GDI: their font, their controls, the envelope's figure and the parts'
// verdicts in fixed pitch follow the scale, and a return to the scale they
// were made at finds them as they were. In a prefix at 96 dpi they grow to
// 144; in one at 144 dpi (the check runs it there too) the windows the system
// made at 144 shrink to 96, so that their text is compared with the same
// text at 96 dpi.

#include "resources/resource_ids.h"
#include "session/design_file.h"
#include "shell/dialog_procedures.h"
#include "shell/program_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct ToolWindowKind {
  int dialog_template;
  DLGPROC procedure;
  void (*register_classes)(HINSTANCE instance);
  int label; // a control in the dialog's own font
  // Controls whose text the program draws (their ink compared) or shows in
  // a font of its own (that font compared).
  std::vector<int> drawings;
};

const ToolWindowKind kWindows[] = {
    {IDD_MAIN, main_dialog_proc, nullptr, IDC_GENERATE, {}},
    {IDD_PARTS, parts_dialog_proc, register_parts_classes, IDC_ROBUST_LABEL, {IDC_PARTS_VERDICTS}},
    {IDD_ENVELOPE,
     envelope_dialog_proc,
     register_envelope_plot_class,
     IDC_ENVELOPE_KEYBOARD_LABEL,
     {IDC_ENVELOPE_PLOT, IDC_ENVELOPE_KEYBOARD}},
    {IDD_SCHEMATIC,
     schematic_dialog_proc,
     register_schematic_plot_class,
     IDC_SCHEMATIC_NOTE,
     {IDC_SCHEMATIC_PLOT}},
    {IDD_BREADBOARD,
     breadboard_dialog_proc,
     register_breadboard_plot_class,
     IDC_BREADBOARD_NOTE,
     {IDC_BREADBOARD_PLOT}},
};

// The main dialog as the engine's form, its boxes unshown: the worked
// example opened in it, so that the tool windows draw its build.
class QuietForm final : public Form {
public:
  explicit QuietForm(HWND dialog) : dialog_(dialog) {}
  int read_field(int control, char *buffer, int size) override {
    return int(GetDlgItemTextA(dialog_, control, buffer, size));
  }
  void write_field(int control, const char *text) override {
    SetDlgItemTextA(dialog_, control, text);
  }
  void show_message(const char *, const char *) override {}

private:
  HWND dialog_;
};

constexpr const char *kWorkedExample = "r3r4=10k\nr5=1k\ndecay_min=200m\ngenerate\n";

UINT system_dpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return UINT(dpi);
}

void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The height of the font a control shows its text in, in pixels.
LONG font_height(HWND control) {
  LOGFONTW font{};
  const auto shown = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  if (!shown || !GetObjectW(shown, sizeof font, &font)) {
    return 0;
  }
  return std::labs(font.lfHeight);
}

// Pixels of text and lines, darker than the grounds, as the control shows
// them (read back from its window).
int ink(HWND control) {
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  pump();
  RECT client{};
  GetClientRect(control, &client);
  const HDC shown = GetDC(control);
  const HDC copy = CreateCompatibleDC(shown);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = client.right;
  format.bmiHeader.biHeight = -client.bottom; // rows from the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
  GdiFlush();
  int count = 0;
  const auto *pixels = static_cast<const std::uint32_t *>(bits);
  for (LONG i = 0; bits && i < client.right * client.bottom; ++i) {
    const std::uint32_t p = pixels[i];
    count += ((p >> 16 & 0xFF) * 30 + (p >> 8 & 0xFF) * 59 + (p & 0xFF) * 11) / 100 < 110;
  }
  SelectObject(copy, previous);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(control, shown);
  return count;
}

LONG height_of(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  return rect.bottom - rect.top;
}

// What a control shows at one scale.
struct SeenControl {
  LONG height = 0, font = 0; // font: 0 where the control has none of its own
  int ink = 0;
  bool operator==(const SeenControl &) const = default;
};

SeenControl look_at(HWND control) {
  return SeenControl{height_of(control), font_height(control), ink(control)};
}

// What a window shows at one scale.
struct Seen {
  RECT window{};
  SeenControl label;
  std::vector<SeenControl> drawings;
};

Seen look_at(HWND dialog, const ToolWindowKind &kind) {
  pump();
  Seen seen;
  GetWindowRect(dialog, &seen.window);
  seen.label = look_at(GetDlgItem(dialog, kind.label));
  for (int drawing : kind.drawings) {
    seen.drawings.push_back(look_at(GetDlgItem(dialog, drawing)));
  }
  return seen;
}

// As Windows sends it: the new scale, the window's rectangle at that scale,
// here with its frame as it is (Wine draws the frame at the system's scale,
// whatever the message says), so that the client area grows with the scale.
void change_scale(HWND dialog, UINT dpi, UINT from_dpi) {
  RECT now{}, client{};
  GetWindowRect(dialog, &now);
  GetClientRect(dialog, &client);
  const auto grown = [&](LONG length) {
    return LONG(std::lround(double(length) * dpi / from_dpi));
  };
  RECT suggested{now.left, now.top, now.right + grown(client.right) - client.right,
                 now.bottom + grown(client.bottom) - client.bottom};
  SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(WORD(dpi), WORD(dpi)),
               reinterpret_cast<LPARAM>(&suggested));
}

TEST(ScaleChange, EveryWindowFollowsTheScaleAndComesBack) {
  const UINT made = system_dpi();
  const UINT other = made == 96 ? 144 : 96;
  RecordProperty("made_at_dpi", int(made));
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HWND main =
      CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), nullptr, main_dialog_proc, 0);
  ASSERT_NE(main, nullptr);
  QuietForm form(main);
  ASSERT_TRUE(open_design(program_session(), form, read_design_file(kWorkedExample)));
  for (const ToolWindowKind &kind : kWindows) {
    SCOPED_TRACE("dialog " + std::to_string(kind.dialog_template));
    if (kind.register_classes) {
      kind.register_classes(instance);
    }
    const HWND dialog = kind.dialog_template == IDD_MAIN
                            ? main
                            : CreateDialogParamW(instance, MAKEINTRESOURCEW(kind.dialog_template),
                                                 main, kind.procedure, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
    const Seen at_made = look_at(dialog, kind);
    change_scale(dialog, other, made);
    const Seen at_other = look_at(dialog, kind);
    change_scale(dialog, made, other);
    const Seen back = look_at(dialog, kind);
    const Seen &large = made == 96 ? at_other : at_made, &small = made == 96 ? at_made : at_other;

    EXPECT_GE(large.label.font, 1.4 * small.label.font);
    EXPECT_NEAR(large.label.height, 1.5 * small.label.height, 1.5);
    EXPECT_GT(large.window.bottom - large.window.top,
              1.4 * (small.window.bottom - small.window.top));
    for (std::size_t i = 0; i < kind.drawings.size(); ++i) {
      SCOPED_TRACE("control " + std::to_string(kind.drawings[i]));
      const SeenControl &larger = large.drawings[i], &smaller = small.drawings[i];
      EXPECT_NEAR(larger.height, 1.5 * smaller.height, 1.5);
      if (smaller.font > 0) {
        EXPECT_GE(larger.font, 1.4 * smaller.font);
      } else {
        // Text and lines 1.5 times as high and as wide: 2.25 times the ink
        // (less where a thin line keeps its one pixel); lines only longer and
        // the text as it was would give about 1.5 times.
        ASSERT_GT(smaller.ink, 0);
        EXPECT_GE(larger.ink, 1.8 * smaller.ink);
      }
    }
    EXPECT_EQ(back.label, at_made.label);
    EXPECT_EQ(back.drawings, at_made.drawings);
    if (dialog != main) {
      DestroyWindow(dialog);
    }
  }
  DestroyWindow(main);
  program_session() = DesignSession{}; // the next tests start without a design
}

} // namespace
