// "Plan de câblage": the circuit placed on a breadboard with the parts of the
// build in the chosen series, drawn to scale and fitted to the window; saved
// as SVG or PNG at its full size.

#include "documents/breadboard_figure.h"
#include "documents/svg_figure.h"
#include "resources/resource_ids.h"
#include "shell/design_views.h"
#include "shell/dialog_procedures.h"
#include "shell/figure_drawing.h"
#include "shell/nested_dialogs.h"
#include "shell/open_dialogs.h"
#include "shell/private_messages.h"
#include "shell/program_state.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/wide_text.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char *kBreadboardTitle = "Plan de câblage";

// Each open breadboard dialog's parts; none while the sheet gives no parts.
OpenDialogs<std::optional<DesignParts>> &builds() {
  static OpenDialogs<std::optional<DesignParts>> open;
  return open;
}

const DesignParts *build_of(HWND dialog) {
  const std::optional<DesignParts> *build = builds().find(dialog);
  return build && *build ? &**build : nullptr;
}

void say(HWND dialog, const std::string &note) {
  SetDlgItemTextW(dialog, IDC_BREADBOARD_NOTE, widen(note).c_str());
}

void follow_design(HWND dialog) {
  const DesignSession &session = program_session();
  const auto parts = session.build_parts();
  if (const Refusal *refusal = std::get_if<Refusal>(&parts)) {
    if (std::optional<DesignParts> *build = builds().find(dialog))
      build->reset();
    say(dialog, refusal->message);
    EnableWindow(GetDlgItem(dialog, IDC_BREADBOARD_SAVE), FALSE);
  } else {
    if (std::optional<DesignParts> *build = builds().find(dialog))
      *build = std::get<DesignParts>(parts);
    say(dialog,
        (session.robust() ? std::string("Les pièces robustes")
                          : "Les pièces en " + std::string(series_row(session.series()).name)) +
            " (voir « Pièces normalisées »), chaque patte dans son trou, à l'échelle. "
            "Débranche l'alim avant de câbler, et vérifie deux fois le sens des diodes !");
    EnableWindow(GetDlgItem(dialog, IDC_BREADBOARD_SAVE), TRUE);
  }
  InvalidateRect(GetDlgItem(dialog, IDC_BREADBOARD_PLOT), nullptr, TRUE);
}

constexpr FileType kPictureTypes[] = {{L"Image SVG (*.svg)", L"*.svg"},
                                      {L"Image PNG (*.png)", L"*.png"}};
constexpr int kPngType = 1;

void save_breadboard(HWND dialog) {
  const std::optional<SaveChoice> choice =
      ask_save_path(dialog, L"Enregistrer le plan de câblage", L"cablage.svg", kPictureTypes);
  const DesignParts *build = build_of(dialog);
  if (!choice || !build)
    return;
  save_figure(dialog, choice->path_utf8, choice->type == kPngType, breadboard_figure(*build),
              kBreadboardTitle);
}

// Paints the drawing window: the plan scaled to fit, or an empty sheet.
LRESULT CALLBACK breadboard_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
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
    const Figure figure = breadboard_figure(*build);
    const double factor = std::min(client.right / figure.width, client.bottom / figure.height);
    draw_figure(dc, scaled_figure(figure, factor));
  }
  EndPaint(window, &paint);
  return 0;
}

} // namespace

void register_breadboard_plot_class(HINSTANCE instance) {
  register_window_class(instance, BREADBOARD_PLOT_CLASS, breadboard_window_proc);
}

INT_PTR breadboard_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kBreadboardTitle).c_str());
    builds().open(dialog);
    add_design_view(dialog);
    follow_design(dialog);
    return TRUE;
  case WM_COMMAND:
    if (LOWORD(wparam) == IDC_BREADBOARD_SAVE && HIWORD(wparam) == BN_CLICKED)
      save_breadboard(dialog);
    else if (LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == BN_CLICKED) // Escape
      DestroyWindow(dialog);
    return TRUE;
  case WM_DESIGN_CHANGED:
    follow_design(dialog);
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
