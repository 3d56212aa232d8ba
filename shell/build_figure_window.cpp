#include "shell/build_figure_window.h"

#include <algorithm>
#include <optional>

#include "documents/svg_figure.h"
#include "session/choices.h"
#include "shell/anchored_layout.h"
#include "shell/design_views.h"
#include "shell/figure_drawing.h"
#include "shell/figure_view.h"
#include "shell/nested_dialogs.h"
#include "shell/open_dialogs.h"
#include "shell/private_messages.h"
#include "shell/program_state.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/user_guide.h"
#include "shell/wide_text.h"

namespace {

// What each open window keeps: the build's parts (none while the sheet gives
// none), the part of the drawing in view, a drag's last point, its layout.
struct FigureWindowState {
  std::optional<DesignParts> build;
  FigureView view;
  std::optional<POINT> dragged_from;
  AnchoredLayout layout;
};

OpenDialogs<FigureWindowState> &windows() {
  static OpenDialogs<FigureWindowState> open;
  return open;
}

const DesignParts *build_of(HWND dialog) {
  const FigureWindowState *state = windows().find(dialog);
  return state && state->build ? &*state->build : nullptr;
}

// The least client size, in dialog units: the note still holds its longest
// text, and the window fits beside the main dialog on a 1280-pixel screen.
constexpr SIZE kLeastUnits{330, 200};

// The drawing follows the window's size; the note and the buttons stay below
// it, the buttons at its right.
void record_layout(const BuildFigureWindow &kind, HWND dialog, FigureWindowState &state) {
  const Anchor anchors[] = {
      {kind.plot_control, kGrowsWider | kGrowsTaller},
      {kind.note_control, kMovesDown | kGrowsWider},
      {kind.fit_control, kMovesRight | kMovesDown},
      {kind.save_control, kMovesRight | kMovesDown},
  };
  state.layout.record(dialog, anchors, kLeastUnits);
}

void follow_design(const BuildFigureWindow &kind, HWND dialog) {
  const DesignSession &session = program_session();
  const auto parts = session.build_parts();
  std::string note;
  if (const Refusal *refusal = std::get_if<Refusal>(&parts)) {
    if (FigureWindowState *state = windows().find(dialog)) {
      state->build.reset();
    }
    if (kind.words) {
      SetDlgItemTextW(dialog, kind.plot_control, L"");
    }
    note = refusal->message;
    EnableWindow(GetDlgItem(dialog, kind.save_control), FALSE);
  } else {
    if (FigureWindowState *state = windows().find(dialog)) {
      state->build = std::get<DesignParts>(parts);
    }
    if (kind.words) {
      SetDlgItemTextW(dialog, kind.plot_control,
                      widen(kind.words(std::get<DesignParts>(parts))).c_str());
    }
    note = (session.robust() ? std::string("Les pièces robustes")
                             : "Les pièces en " + std::string(series_name(session.series()))) +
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
  if (!choice || !build) {
    return;
  }
  save_figure(dialog, choice->path_utf8, choice->type == kPngType, kind.figure(*build), kind.title);
}

} // namespace

namespace {

void paint(const BuildFigureWindow &kind, HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &client, white);
  DeleteObject(white);
  const HWND dialog = GetParent(window);
  const FigureWindowState *state = windows().find(dialog);
  if (const DesignParts *build = build_of(dialog); build && state) {
    draw_figure(dc, viewed_figure(kind.shown(*build), state->view, client.right, client.bottom));
  }
  EndPaint(window, &paint);
}

// The view changed by the mouse over the drawing; false for other messages.
bool follow_mouse(const BuildFigureWindow &kind, HWND window, UINT message, WPARAM wparam,
                  LPARAM lparam) {
  FigureWindowState *state = windows().find(GetParent(window));
  const DesignParts *build = build_of(GetParent(window));
  if (!state || !build) {
    return false;
  }
  RECT client;
  GetClientRect(window, &client);
  const Figure figure = kind.shown(*build);
  const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  switch (message) {
  case WM_MOUSEWHEEL: {
    const double notches = double(GET_WHEEL_DELTA_WPARAM(wparam)) / WHEEL_DELTA;
    const WORD keys = GET_KEYSTATE_WPARAM(wparam);
    POINT pointer = at; // on the screen
    ScreenToClient(window, &pointer);
    if (keys & MK_CONTROL) {
      state->view.zoom_at(notches, pointer.x, pointer.y, client.right, client.bottom, figure);
    } else if (keys & MK_SHIFT) {
      state->view.move_by(notches * 40, 0, client.right, client.bottom, figure);
    } else {
      state->view.move_by(0, notches * 40, client.right, client.bottom, figure);
    }
    break;
  }
  case WM_LBUTTONDOWN:
    SetFocus(window);
    state->dragged_from = at;
    return true;
  case WM_MOUSEMOVE:
    if (!state->dragged_from || !(GET_KEYSTATE_WPARAM(wparam) & MK_LBUTTON)) {
      return true;
    }
    state->view.move_by(at.x - state->dragged_from->x, at.y - state->dragged_from->y, client.right,
                        client.bottom, figure);
    state->dragged_from = at;
    break;
  case WM_LBUTTONUP:
    state->dragged_from.reset();
    return true;
  default:
    return false;
  }
  InvalidateRect(window, nullptr, TRUE);
  return true;
}

void fit(const BuildFigureWindow &kind, HWND dialog) {
  if (FigureWindowState *state = windows().find(dialog)) {
    state->view.fit();
  }
  InvalidateRect(GetDlgItem(dialog, kind.plot_control), nullptr, TRUE);
}

} // namespace

LRESULT build_figure_paint(const BuildFigureWindow &kind, HWND window, UINT message, WPARAM wparam,
                           LPARAM lparam) {
  if (message == WM_PAINT) {
    paint(kind, window);
    return 0;
  }
  if (follow_mouse(kind, window, message, wparam, lparam)) {
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

INT_PTR build_figure_dialog(const BuildFigureWindow &kind, HWND dialog, UINT message, WPARAM wparam,
                            LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kind.title).c_str());
    record_layout(kind, dialog, windows().open(dialog));
    add_design_view(dialog);
    follow_design(kind, dialog);
    return TRUE;
  case WM_COMMAND:
    if (LOWORD(wparam) == kind.save_control && HIWORD(wparam) == BN_CLICKED) {
      save(kind, dialog);
    } else if (LOWORD(wparam) == kind.fit_control && HIWORD(wparam) == BN_CLICKED) {
      fit(kind, dialog);
    } else if (LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == BN_CLICKED) { // Escape
      DestroyWindow(dialog);
    }
    return TRUE;
  case WM_DESIGN_CHANGED:
    follow_design(kind, dialog);
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, kind.help);
    return TRUE;
  case WM_SIZE:
  case WM_GETMINMAXINFO:
  case WM_CLOSE: {
    const FigureWindowState *state = windows().find(dialog);
    return tool_window_frame(dialog, state ? &state->layout : nullptr, message, lparam);
  }
  case WM_DPICHANGED: {
    FigureWindowState *state = windows().find(dialog);
    tool_window_dpi_changed(dialog, state ? &state->layout : nullptr, wparam, lparam);
    return TRUE;
  }
  case WM_DESTROY:
    remove_design_view(dialog);
    windows().close(dialog);
    tool_window_destroyed(dialog);
    return TRUE;
  }
  return FALSE;
}
