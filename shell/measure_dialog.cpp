// "Diagnostic du montage": the capture of the student's build the session
// keeps, measured against the build in use at the knobs' setting the student
// names: each stage beside the design and the lab sheet's window, then the
// part most likely off, with its bands. The envelope window draws the same
// capture over its curves.

#include "capture/capture_summary.h"
#include "documents/diagnosis_text.h"
#include "resources/resource_ids.h"
#include "session/capture_measurement.h"
#include "shell/anchored_layout.h"
#include "shell/capture_files.h"
#include "shell/design_views.h"
#include "shell/dialog_procedures.h"
#include "shell/envelope_sound.h"
#include "shell/fixed_pitch_font.h"
#include "shell/nested_dialogs.h"
#include "shell/open_dialogs.h"
#include "shell/program_state.h"
#include "shell/tool_windows.h"
#include "shell/user_guide.h"
#include "shell/wide_text.h"
#include "shell/window_dpi.h"
#include "synth/pitch.h"

namespace {

constexpr const char *kMeasureTitle = "Diagnostic du montage";

// The setting's list, in the order of its items.
struct SettingItem {
  diagnosis::KnobGuess guess;
  const char *label;
};
constexpr SettingItem kSettingItems[] = {
    {diagnosis::KnobGuess::at_min, "au minimum (R4 Min)"},
    {diagnosis::KnobGuess::at_max, "au maximum (R4 Max)"},
    {diagnosis::KnobGuess::unknown, "je ne sais pas"},
};

// How to take a capture the diagnosis can read, said while there is none.
constexpr const char *kHowToCapture =
    "Aucune mesure pour l'instant. Pour en faire une :\r\n"
    "  - sonde de la voie 1 sur C1 (broche 6 du 555), masse à la masse ;\r\n"
    "  - voie 2 sur la gate (l'entrée de la touche), si tu peux ;\r\n"
    "  - couplage DC, 2 V par division, déclenchement sur la montée de la gate,\r\n"
    "    avec un peu de pré-déclenchement ;\r\n"
    "  - une base de temps assez longue pour voir toute la note et toute la release ;\r\n"
    "  - enregistre en CSV (ou en session sigrok), puis « Ouvrir une mesure… »,\r\n"
    "    ou dépose le fichier sur « Courbe de l'enveloppe ».";

struct MeasureView {
  AnchoredLayout layout;
};

constexpr Anchor kMeasureAnchors[] = {
    {IDC_MEASURE_SUMMARY, kGrowsWider},
    {IDC_MEASURE_REPORT, kGrowsWider | kGrowsTaller},
    {IDC_MEASURE_OPEN, kMovesDown},
    {IDC_MEASURE_FORGET, kMovesDown},
    {IDC_MEASURE_LISTEN, kMovesDown | kMovesRight},
};

OpenDialogs<MeasureView> &views() {
  static OpenDialogs<MeasureView> open;
  return open;
}

void set_text(HWND dialog, int control, const std::string &utf8) {
  SetDlgItemTextW(dialog, control, widen(utf8).c_str());
}

void show_guess(HWND dialog, diagnosis::KnobGuess guess) {
  for (std::size_t i = 0; i < std::size(kSettingItems); ++i) {
    if (kSettingItems[i].guess == guess) {
      SendDlgItemMessageW(dialog, IDC_MEASURE_SETTING, CB_SETCURSEL, i, 0);
    }
  }
}

// The capture against the build in use, or why there is nothing to show.
void show_measurement(HWND dialog) {
  const std::optional<KeptCapture> &kept = program_session().kept_capture();
  EnableWindow(GetDlgItem(dialog, IDC_MEASURE_FORGET), kept ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_MEASURE_LISTEN), FALSE);
  if (!kept) {
    set_text(dialog, IDC_MEASURE_SUMMARY, "Compare le montage avec ce que montre le scope.");
    set_text(dialog, IDC_MEASURE_REPORT, kHowToCapture);
    return;
  }
  show_guess(dialog, kept->request.guess);
  const auto measured = measure_build(program_session(), kept->capture, kept->request);
  set_text(dialog, IDC_MEASURE_SUMMARY,
           kept->name + " : " + capture::capture_summary(kept->capture) + ".");
  if (const Refusal *refusal = std::get_if<Refusal>(&measured)) {
    set_text(dialog, IDC_MEASURE_REPORT, refusal->message);
    return;
  }
  const MeasuredBuild &m = std::get<MeasuredBuild>(measured);
  EnableWindow(GetDlgItem(dialog, IDC_MEASURE_LISTEN), TRUE);
  set_text(dialog, IDC_MEASURE_REPORT,
           measurement_text(measurement_rows(m.found, m.design),
                            diagnosis_sentences(m.found, m.parts.series)));
}

void fill_settings(HWND dialog) {
  for (const SettingItem &item : kSettingItems) {
    SendDlgItemMessageW(dialog, IDC_MEASURE_SETTING, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(widen(item.label).c_str()));
  }
  show_guess(dialog, diagnosis::KnobGuess::unknown);
}

void follow_setting(HWND dialog) {
  const LRESULT index = SendDlgItemMessageW(dialog, IDC_MEASURE_SETTING, CB_GETCURSEL, 0, 0);
  const std::optional<KeptCapture> &kept = program_session().kept_capture();
  if (!kept || index < 0 || index >= static_cast<LRESULT>(std::size(kSettingItems))) {
    return;
  }
  KeptCapture changed = *kept;
  changed.request.guess = kSettingItems[index].guess;
  program_session().keep_capture(std::move(changed));
  show_measurement(dialog);
  measurement_changed(dialog);
}

// The envelope as the scope recorded it, through the voice of "Écouter":
// A3, a saw, the key held as long as the recording's was.
void listen(HWND dialog) {
  const std::optional<MeasuredBuild> m = measured_kept_capture(program_session());
  if (!m) {
    return;
  }
  MeasuredNote heard =
      measured_note(*m, synth::note_frequency(synth::kDefaultNote), synth::Wave::saw);
  if (!play_note_in_turn(dialog, heard.source, heard.span, heard.note)) {
    MessageBoxA(dialog, ansi_of("Pas de son : aucune sortie audio n'a pu être ouverte.").c_str(),
                ansi_of("Raté !").c_str(), MB_OK);
  }
}

void on_measure_command(HWND dialog, WORD control, WORD code) {
  if (control == IDCANCEL && code == BN_CLICKED) { // Escape
    DestroyWindow(dialog);
  } else if (control == IDC_MEASURE_OPEN && code == BN_CLICKED) {
    ask_and_open_capture(dialog);
  } else if (control == IDC_MEASURE_FORGET && code == BN_CLICKED) {
    forget_capture(dialog);
    show_measurement(dialog);
  } else if (control == IDC_MEASURE_SETTING && code == CBN_SELCHANGE) {
    follow_setting(dialog);
  } else if (control == IDC_MEASURE_LISTEN && code == BN_CLICKED) {
    listen(dialog);
  }
}

// The stages' table in fixed pitch, at the window's scale.
void set_report_font(HWND dialog) {
  SendDlgItemMessageW(dialog, IDC_MEASURE_REPORT, WM_SETFONT,
                      reinterpret_cast<WPARAM>(fixed_pitch_font(window_dpi(dialog))), TRUE);
}

} // namespace

INT_PTR measure_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kMeasureTitle).c_str());
    views().open(dialog);
    views().find(dialog)->layout.record(dialog, kMeasureAnchors);
    set_report_font(dialog);
    fill_settings(dialog);
    add_design_view(dialog);
    show_measurement(dialog);
    return TRUE;
  case WM_COMMAND:
    on_measure_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_DESIGN_CHANGED:
  case WM_MEASUREMENT_CHANGED:
    show_measurement(dialog);
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, GuideSection::measure);
    return TRUE;
  case WM_SIZE:
  case WM_GETMINMAXINFO:
  case WM_CLOSE: {
    const MeasureView *view = views().find(dialog);
    return tool_window_frame(dialog, view ? &view->layout : nullptr, message, lparam);
  }
  case WM_DPICHANGED: {
    MeasureView *view = views().find(dialog);
    tool_window_dpi_changed(dialog, view ? &view->layout : nullptr, wparam, lparam);
    set_report_font(dialog);
    return TRUE;
  }
  case WM_DESTROY:
    stop_note(dialog);
    remove_design_view(dialog);
    views().close(dialog);
    tool_window_destroyed(dialog);
    return TRUE;
  }
  return FALSE;
}
