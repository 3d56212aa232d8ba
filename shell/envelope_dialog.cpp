// "Courbe de l'enveloppe": the envelope of the build in the chosen series at both ends of the
// potentiometers, for a note held as long as the user types; saved as SVG
// or PNG from the same figure the screen shows.

#include "engine/engineering_text.h"
#include "engine/envelope.h"
#include "engine/envelope_figure.h"
#include "engine/parse_value.h"
#include "engine/svg_figure.h"
#include "resources/resource_ids.h"
#include "shell/design_session.h"
#include "shell/design_views.h"
#include "shell/dialog_procedures.h"
#include "shell/figure_drawing.h"
#include "shell/nested_dialogs.h"
#include "shell/save_file.h"
#include "shell/wide_text.h"

#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr const char *kEnvelopeTitle = "Courbe de l'enveloppe";
// The build the curve shows: the parts every shop has.
constexpr double kShortestGate = 1e-3;
constexpr double kLongestGate = 60;
// The files' picture, whatever the size of the window.
constexpr double kFileWidth = 800;
constexpr double kFileHeight = 450;
constexpr const char *kSvgTitle = "Enveloppe ADSR";

struct EnvelopeView {
  std::optional<BuildValues> build; // none while the sheet gives no parts
  std::optional<Envelope> envelope;
};

// Each open envelope dialog, by its window.
std::map<HWND, EnvelopeView> &views() {
  static std::map<HWND, EnvelopeView> table;
  return table;
}

EnvelopeView *view_of(HWND dialog) {
  const auto found = views().find(dialog);
  return found == views().end() ? nullptr : &found->second;
}

void say(HWND dialog, const std::string &note) {
  SetDlgItemTextW(dialog, IDC_ENVELOPE_NOTE, widen(note).c_str());
}

void redraw_plot(HWND dialog) {
  InvalidateRect(GetDlgItem(dialog, IDC_ENVELOPE_PLOT), nullptr, TRUE);
}

// The gate as typed, when it is one a curve can show.
std::optional<double> typed_gate(HWND dialog) {
  char text[100];
  if (GetDlgItemTextA(dialog, IDC_GATE, text, sizeof text) == 0)
    return std::nullopt;
  const double gate = static_cast<double>(parse_value(text));
  if (!std::isfinite(gate) || gate < kShortestGate || gate > kLongestGate)
    return std::nullopt;
  return gate;
}

void follow_gate(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view || !view->build)
    return;
  const std::optional<double> gate = typed_gate(dialog);
  if (!gate) {
    say(dialog, "Une note de combien ? Donne une durée entre 1 ms et 60 s (500m, 1,2…). La "
                "courbe garde la dernière bonne.");
    return;
  }
  view->envelope = envelope(*view->build, *gate);
  say(dialog, "Montage en " + std::string(series_row(design_series()).name) +
                  " (voir « Pièces normalisées »), note tenue " + format_seconds(*gate) + ".");
  redraw_plot(dialog);
}

// The design changed (or the dialog opened): a new build, and the gate the
// build suggests unless the user typed one.
void follow_design(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view)
    return;
  const auto parts = current_parts(design_series());
  if (const PartsRefusal *refusal = std::get_if<PartsRefusal>(&parts)) {
    view->build.reset();
    view->envelope.reset();
    say(dialog, refusal->message);
    EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_SAVE), FALSE);
    redraw_plot(dialog);
    return;
  }
  view->build = std::get<DesignParts>(parts).build;
  EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_SAVE), TRUE);
  if (!typed_gate(dialog)) {
    // Writing the field notifies EN_CHANGE, which draws the curve.
    SetDlgItemTextW(dialog, IDC_GATE, widen(format_decimal(default_gate(*view->build), 3)).c_str());
    if (typed_gate(dialog))
      return;
  }
  follow_gate(dialog);
}

constexpr FileType kPictureTypes[] = {{L"Image SVG (*.svg)", L"*.svg"},
                                      {L"Image PNG (*.png)", L"*.png"}};
constexpr int kPngType = 1;

void save_plot(HWND dialog) {
  const std::optional<SaveChoice> choice =
      ask_save_path(dialog, L"Enregistrer la courbe", L"enveloppe.svg", kPictureTypes);
  const EnvelopeView *view = view_of(dialog);
  if (!choice || !view || !view->envelope)
    return;
  const Figure figure = envelope_figure(*view->envelope, kFileWidth, kFileHeight);
  const bool png = choice->type == kPngType ||
                   (choice->path_utf8.size() >= 4 &&
                    choice->path_utf8.compare(choice->path_utf8.size() - 4, 4, ".png") == 0);
  if (png) {
    const std::vector<std::uint8_t> picture = figure_png(figure);
    if (picture.empty()) // nothing drawn: no empty file under the user's name
      MessageBoxA(dialog, ansi_of("L'image n'a pas pu être dessinée : rien n'a été écrit.").c_str(),
                  ansi_of("Raté !").c_str(), MB_OK);
    else
      save_or_say_why(dialog, choice->path_utf8, picture);
  } else
    save_or_say_why(dialog, choice->path_utf8, bytes_of(svg_document(figure, kSvgTitle)));
}

void on_envelope_command(HWND dialog, WORD control, WORD code) {
  if (control == IDC_GATE && code == EN_CHANGE)
    follow_gate(dialog);
  else if (control == IDC_ENVELOPE_SAVE && code == BN_CLICKED)
    save_plot(dialog);
}

// Paints the plot window: the curve of its dialog at the window's size, or
// an empty sheet while there is none.
LRESULT CALLBACK plot_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT)
    return DefWindowProcW(window, message, wparam, lparam);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const EnvelopeView *view = view_of(GetParent(window));
  if (view && view->envelope) {
    draw_figure(dc, envelope_figure(*view->envelope, client.right, client.bottom));
  } else {
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &client, white);
    DeleteObject(white);
  }
  EndPaint(window, &paint);
  return 0;
}

} // namespace

void register_envelope_plot_class(HINSTANCE instance) {
  static const std::wstring name = widen(ENVELOPE_PLOT_CLASS);
  WNDCLASSW plot{};
  plot.lpfnWndProc = plot_window_proc;
  plot.hInstance = instance;
  plot.lpszClassName = name.c_str();
  RegisterClassW(&plot); // a second registration fails, and the first stands
}

INT_PTR envelope_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kEnvelopeTitle).c_str());
    views()[dialog] = EnvelopeView{};
    add_design_view(dialog);
    follow_design(dialog);
    return TRUE;
  case WM_COMMAND:
    on_envelope_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_DESIGN_CHANGED:
    follow_design(dialog);
    return TRUE;
  case WM_CLOSE:
    remove_design_view(dialog);
    views().erase(dialog);
    redraw_plot(dialog);
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}
