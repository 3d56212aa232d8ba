#include "shell/build_figure_window.h"

#include <algorithm>
#include <optional>

#include "documents/svg_figure.h"
#include "shell/design_views.h"
#include "shell/figure_drawing.h"
#include "shell/nested_dialogs.h"
#include "shell/open_dialogs.h"
#include "shell/private_messages.h"
#include "shell/program_state.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/wide_text.h"

namespace {

// Each open window's parts; none while the sheet gives no parts.
OpenDialogs<std::optional<DesignParts>> &builds() {
  static OpenDialogs<std::optional<DesignParts>> open;
  return open;
}

const DesignParts *build_of(HWND dialog) {
  const std::optional<DesignParts> *build = builds().find(dialog);
  return build && *build ? &**build : nullptr;
}

void follow_design(const BuildFigureWindow &kind, HWND dialog) {
  const DesignSession &session = program_session();
  const auto parts = session.build_parts();
  std::string note;
  if (const Refusal *refusal = std::get_if<Refusal>(&parts)) {
    if (std::optional<DesignParts> *build = builds().find(dialog))
      build->reset();
    note = refusal->message;
    EnableWindow(GetDlgItem(dialog, kind.save_control), FALSE);
  } else {
    if (std::optional<DesignParts> *build = builds().find(dialog))
      *build = std::get<DesignParts>(parts);
    note = (session.robust() ? std::string("Les pièces robustes")
                             : "Les pièces en " + std::string(series_row(session.series()).name)) +
           " (voir « Pièces normalisées »)" + kind.parts_words;
    EnableWindow(GetDlgItem(dialog, kind.save_control), TRUE);
  }
  SetDlgItemTextW(dialog, kind.note_control, widen(note).c_str());
  InvalidateRect(GetDlgItem(dialog, kind.plot_control), nullptr, TRUE);
}

constexpr FileType kPictureTypes[] = {{L"Image SVG (*.svg)", L"*.svg"},
                                      {L"Image PNG (*.png)", L"*.png"}};
constexpr int kPngType = 1;

void save(const BuildFigureWindow &kind, HWND dialog) {
  const std::optional<SaveChoice> choice =
      ask_save_path(dialog, kind.save_title, kind.default_file_name, kPictureTypes);
  const DesignParts *build = build_of(dialog);
  if (!choice || !build)
    return;
  save_figure(dialog, choice->path_utf8, choice->type == kPngType, kind.figure(*build), kind.title);
}

} // namespace

LRESULT build_figure_paint(const BuildFigureWindow &kind, HWND window, UINT message, WPARAM wparam,
                           LPARAM lparam) {
  if (message != WM_PAINT)
    return DefWindowProcW(window, message, wparam, lparam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &client, white);
  DeleteObject(white);
  if (const DesignParts *build = build_of(GetParent(window))) {
    const Figure figure = kind.figure(*build);
    const double factor = std::min(client.right / figure.width, client.bottom / figure.height);
    draw_figure(dc, scaled_figure(figure, factor));
  }
  EndPaint(window, &paint);
  return 0;
}

INT_PTR build_figure_dialog(const BuildFigureWindow &kind, HWND dialog, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kind.title).c_str());
    builds().open(dialog);
    add_design_view(dialog);
    follow_design(kind, dialog);
    return TRUE;
  case WM_COMMAND:
    if (LOWORD(wparam) == kind.save_control && HIWORD(wparam) == BN_CLICKED)
      save(kind, dialog);
    else if (LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == BN_CLICKED) // Escape
      DestroyWindow(dialog);
    return TRUE;
  case WM_DESIGN_CHANGED:
    follow_design(kind, dialog);
    return TRUE;
  case WM_CLOSE:
    return tool_window_frame(dialog, nullptr, message, lparam);
  case WM_DESTROY:
    remove_design_view(dialog);
    builds().close(dialog);
    tool_window_destroyed(dialog);
    return TRUE;
  }
  return FALSE;
}
