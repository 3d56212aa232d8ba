#include "shell/result_tooltips.h"

#include "documents/result_tooltip.h"
#include "shell/program_state.h"
#include "shell/wide_text.h"

namespace {

// A width makes the line breaks count: 280 dialog units, 420 pixels at
// 96 dpi, growing with the dialog on a scaled screen.
constexpr int kTipWidthUnits = 280;

// The text the last TTN_GETDISPINFOW gave out; the tooltip reads it at once.
std::wstring g_shown;

} // namespace

void add_result_tooltips(HWND dialog, HINSTANCE instance) {
  const INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&classes);
  const HWND tooltip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, instance, nullptr);
  if (!tooltip) {
    return;
  }
  RECT width = {0, 0, kTipWidthUnits, 0};
  MapDialogRect(dialog, &width);
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, width.right);
  for (const int control : result_field_controls()) {
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, control));
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

INT_PTR answer_notify_format(HWND dialog) {
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, NFR_UNICODE);
  return TRUE;
}

bool answer_result_tooltip(HWND dialog, LPARAM notification) {
  auto *asked = reinterpret_cast<NMTTDISPINFOW *>(notification);
  if (!asked || asked->hdr.code != TTN_GETDISPINFOW) {
    return false;
  }
  for (const int control : result_field_controls()) {
    if (reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, control)) != asked->hdr.idFrom) {
      continue;
    }
    char text[100];
    GetDlgItemTextA(dialog, control, text, sizeof text);
    // The design's parts in the session's series, or why there are none.
    const std::optional<RobustDesign> &robust = program_session().robust();
    g_shown = widen(result_tooltip(control, text, program_session().ratings(),
                                   program_session().parts(program_session().series()),
                                   robust ? &robust->parts : nullptr));
    asked->lpszText = g_shown.data();
    return true;
  }
  return false;
}
