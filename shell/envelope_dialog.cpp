// "Courbe de l'enveloppe": the envelope of the build in the chosen series at both ends of the
// potentiometers, for a note held as long as the user types; saved as SVG
// or PNG from the same figure the screen shows.

#include "documents/diagnosis_text.h"
#include "documents/envelope_figure.h"
#include "documents/envelope_notes.h"
#include "documents/measurement_figure.h"
#include "documents/svg_figure.h"
#include "resources/resource_ids.h"
#include "session/capture_measurement.h"
#include "session/envelope_study.h"
#include "session/limits.h"
#include "session/typed_number.h"
#include "shell/anchored_layout.h"
#include "shell/capture_files.h"
#include "shell/design_views.h"
#include "shell/dialog_procedures.h"
#include "shell/envelope_sound.h"
#include "shell/figure_drawing.h"
#include "shell/kept_settings.h"
#include "shell/key_marker.h"
#include "shell/keyboard_row.h"
#include "shell/nested_dialogs.h"
#include "shell/open_dialogs.h"
#include "shell/private_messages.h"
#include "shell/program_state.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/user_guide.h"
#include "shell/wide_text.h"
#include "shell/window_dpi.h"
#include "simulator/simulator.h"
#include "synth/note_recording.h"
#include "synth/pitch.h"
#include "wording/engineering_text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr const char *kEnvelopeTitle = "Courbe de l'enveloppe";
// While a note is heard, the plot shows where it is this often.
constexpr UINT_PTR kNoteTimer = 1;
constexpr UINT kNoteTimerMs = 40;

struct EnvelopeView {
  // The build, its curves for the note held, the simulation drawn dashed
  // over them (whose 555 the voices play, its circuit step by step), the
  // spread of the builds under them.
  NoteStudy study;
  KeyMarker keys;            // where the keyboard row's envelope stands
  bool requirements = false; // the cahier des charges drawn over the curves
  // The capture the session keeps, measured against the build shown, drawn
  // over the curves; worked out when either changes, not at each painting.
  std::optional<MeasuredBuild> measured;
  AnchoredLayout layout;
  // While "Écouter" plays: the note it put under the plot, and the one it
  // covered, which comes back when the sound ends.
  struct Listening {
    std::string said, covered;
  };
  std::optional<Listening> listening;
};

// As the user sizes the dialog: the plot grows, the rows under it move down
// and their texts widen; the buttons and the potentiometers keep to the right.
constexpr Anchor kEnvelopeAnchors[] = {
    {IDC_ENVELOPE_PLOT, kGrowsWider | kGrowsTaller},
    {IDC_GATE_LABEL, kMovesDown},
    {IDC_GATE, kMovesDown},
    {IDC_GATE_HINT, kMovesDown | kGrowsWider},
    {IDC_ENVELOPE_NOTE, kMovesDown | kGrowsWider},
    {IDC_ENVELOPE_SAVE, kMovesDown | kMovesRight},
    {IDC_ENVELOPE_WAVE_LABEL, kMovesDown},
    {IDC_ENVELOPE_WAVE, kMovesDown},
    {IDC_ENVELOPE_PITCH_LABEL, kMovesDown},
    {IDC_ENVELOPE_PITCH, kMovesDown},
    {IDC_ENVELOPE_PITCH_HINT, kMovesDown},
    {IDC_ENVELOPE_LISTEN, kMovesDown | kMovesRight},
    {IDC_ENVELOPE_KEYBOARD_LABEL, kMovesDown},
    {IDC_ENVELOPE_KEYBOARD, kMovesDown},
    {IDC_ENVELOPE_TRAVEL_LABEL, kMovesDown | kMovesRight},
    {IDC_ENVELOPE_TRAVEL, kMovesDown | kMovesRight},
    {IDC_ENVELOPE_TRAVEL_TEXT, kMovesDown | kMovesRight},
    {IDC_ENVELOPE_KEYBOARD_HINT, kMovesDown | kGrowsWider},
};

// Each open envelope dialog, by its window.
OpenDialogs<EnvelopeView> &views() {
  static OpenDialogs<EnvelopeView> open;
  return open;
}

EnvelopeView *view_of(HWND dialog) { return views().find(dialog); }

void say(HWND dialog, const std::string &note) {
  SetDlgItemTextW(dialog, IDC_ENVELOPE_NOTE, widen(note).c_str());
}

// What the voices play: the build, with the simulated 555 if there is one.
synth::EnvelopeSource played_source(const EnvelopeView &view) {
  return {*view.study.build(), view.study.played_timer()};
}

// Which curve the voices follow, when it is not the formulas'.
std::string played_curve(const EnvelopeView &view) {
  return played_curve_sentence(view.study.played_timer());
}

// Repaints the plot, and keeps its window text, which a screen reader reads,
// saying what it shows.
void redraw_plot(HWND dialog) {
  const HWND plot = GetDlgItem(dialog, IDC_ENVELOPE_PLOT);
  if (const EnvelopeView *view = view_of(dialog)) {
    const NoteStudy &study = view->study;
    std::string words = study.envelope() ? envelope_words(*study.envelope()) : study.reason();
    if (study.envelope() && view->requirements) {
      words += std::string(" ") + kRequirementsLegend + ".";
    }
    if (study.envelope() && study.spread()) {
      words += " " + build_spread_legend(*study.spread()) + ".";
    }
    SetWindowTextW(plot, widen(words).c_str());
  }
  InvalidateRect(plot, nullptr, TRUE);
}

// The capture the session keeps, measured again against the build shown.
void follow_measurement(EnvelopeView &view) {
  view.measured.reset();
  if (view.study.build()) {
    view.measured = measured_kept_capture(program_session());
  }
}

// The gate as typed, when it is one a curve can show.
std::optional<double> typed_gate(HWND dialog) {
  char text[100];
  if (GetDlgItemTextA(dialog, IDC_GATE, text, sizeof text) == 0) {
    return std::nullopt;
  }
  const std::optional<double> gate = typed_number(text);
  if (!gate || !kGateSeconds.allows(*gate)) {
    return std::nullopt;
  }
  return gate;
}

void follow_gate(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view || !view->study.build()) {
    return;
  }
  const std::optional<double> gate = typed_gate(dialog);
  if (!gate) {
    say(dialog, "Une note de combien ? Donne une durée de plus de 0 s et jusqu'à " +
                    format_decimal(kGateSeconds.highest, 6) + " s" +
                    " (500m, 1,2…). La courbe garde la dernière bonne.");
    return;
  }
  view->study.hold(*gate, program_session());
  say(dialog, note_sentence(program_session().robust().has_value(), program_session().series(),
                            *gate, view->study.played_timer()));
  redraw_plot(dialog);
}

// The keys and the knob play the build: nothing to play without one.
void enable_keyboard_row(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_KEYBOARD), enable ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_TRAVEL), enable ? TRUE : FALSE);
}

// The design changed (or the dialog opened): a new build, and the gate the
// build suggests unless the user typed one.
void follow_design(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view) {
    return;
  }
  view->study.follow_design(program_session());
  if (!view->study.build()) {
    say(dialog, view->study.reason());
    EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_SAVE), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_LISTEN), FALSE);
    enable_keyboard_row(dialog, false);
    redraw_plot(dialog);
    return;
  }
  follow_measurement(*view);
  EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_SAVE), TRUE);
  EnableWindow(GetDlgItem(dialog, IDC_ENVELOPE_LISTEN), TRUE);
  enable_keyboard_row(dialog, true);
  if (!typed_gate(dialog)) {
    // Writing the field notifies EN_CHANGE, which draws the curve.
    SetDlgItemTextW(dialog, IDC_GATE,
                    widen(format_decimal(suggested_gate(*view->study.build()), 3)).c_str());
    if (typed_gate(dialog)) {
      return;
    }
  }
  follow_gate(dialog);
}

// The plot at a size, with the simulation over it when there is one.
Figure plot_figure(const EnvelopeView &view, double width, double height) {
  const NoteStudy &study = view.study;
  const Envelope &envelope = *study.envelope();
  Figure figure = envelope_figure(envelope, width, height);
  if (view.requirements) {
    overlay_requirements(figure, envelope, program_session().state().sheet);
  }
  if (const std::optional<SimulatedNote> &simulated = study.simulated()) {
    overlay_simulation(figure, envelope, simulated->curves.at_min, simulated->curves.at_max,
                       *simulated->timer);
  }
  if (study.spread()) {
    overlay_build_spread(figure, envelope, *study.spread());
  }
  if (view.measured) {
    overlay_capture(figure, envelope, view.measured->trace, view.measured->found.fit,
                    *study.build(), view.measured->summary);
  }
  return figure;
}

constexpr int kSimulateNe555 = IDM_ENVELOPE_SIMULATE_NE555;
constexpr int kSimulateCmos = IDM_ENVELOPE_SIMULATE_CMOS;
constexpr int kSimulateIdeal = IDM_ENVELOPE_SIMULATE_IDEAL;
constexpr int kForgetSimulation = IDM_ENVELOPE_FORGET_SIMULATION;
constexpr int kShowRequirements = IDM_ENVELOPE_REQUIREMENTS;
constexpr int kShowBuilds = IDM_ENVELOPE_BUILDS;
constexpr int kCompareMeasure = IDM_ENVELOPE_MEASURE;
constexpr int kForgetMeasure = IDM_ENVELOPE_FORGET_MEASURE;

// The builds' item: ticked while the bands are shown; greyed, with what to
// do, until a tolerance analysis has run.
void append_builds_item(HMENU menu, const EnvelopeView *view) {
  if (!program_session().analysed_tolerances()) {
    AppendMenuW(menu, MF_STRING | MF_GRAYED, kShowBuilds,
                L"Montrer les montages tirés au sort (ouvre d'abord « Pièces normalisées… »)");
    return;
  }
  AppendMenuW(menu, MF_STRING | (view && view->study.builds_shown() ? MF_CHECKED : 0), kShowBuilds,
              L"Montrer les montages tirés au sort (5 à 95 %)");
}

void toggle_builds(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view) {
    return;
  }
  NoteStudy &study = view->study;
  study.show_builds(!study.builds_shown(), program_session());
  if (study.spread()) {
    say(dialog, builds_sentence(*study.spread(), *program_session().analysed_tolerances(),
                                program_session().series()));
  } else if (!study.builds_shown() && study.envelope()) {
    say(dialog, "Plus de bandes : retour aux courbes des formules.");
  }
  redraw_plot(dialog);
}

void simulate_envelope(HWND dialog, std::string_view model_name) {
  EnvelopeView *view = view_of(dialog);
  if (!view) {
    return;
  }
  const auto result = view->study.simulate(model_name);
  if (const Refusal *failure = std::get_if<Refusal>(&result)) {
    say(dialog, failure->message);
  } else {
    say(dialog,
        simulation_sentence(*view->study.envelope(), std::get<SimulatedNote>(result).curves.at_min,
                            *std::get<SimulatedNote>(result).timer));
  }
  redraw_plot(dialog);
}

// The capture the session keeps, over the curves, and the verdict in one
// line under them (the diagnosis window says the rest).
void show_measurement(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view) {
    return;
  }
  follow_measurement(*view);
  if (view->measured) {
    say(dialog, "En violet, la mesure : " + diagnosis_headline(view->measured->found) +
                    " (détails dans « Diagnostic du montage »).");
  } else if (program_session().kept_capture()) {
    say(dialog, "La mesure ne se laisse pas comparer : voir « Diagnostic du montage ».");
  }
  redraw_plot(dialog);
}

// The plot's menu (the simulations, the cahier des charges): a right click on
// the dialog, the Menu key or Shift+F10.
void show_plot_menu(HWND dialog, LPARAM where) {
  POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) { // from the keyboard: on the plot
    at = POINT{40, 40};
    ClientToScreen(dialog, &at);
  }
  const EnvelopeView *view = view_of(dialog);
  const HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kSimulateNe555, L"Simuler avec un NE555");
  AppendMenuW(menu, MF_STRING, kSimulateCmos, L"Simuler avec un 555 CMOS");
  AppendMenuW(menu, MF_STRING, kSimulateIdeal, L"Simuler avec le 555 des formules");
  AppendMenuW(menu, MF_STRING | (view && view->study.simulated() ? 0 : MF_GRAYED),
              kForgetSimulation, L"Effacer la simulation");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | (view && view->requirements ? MF_CHECKED : 0), kShowRequirements,
              L"Montrer le cahier des charges sur la courbe");
  append_builds_item(menu, view);
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kCompareMeasure, L"Comparer avec une mesure…");
  AppendMenuW(menu, MF_STRING | (program_session().kept_capture() ? 0 : MF_GRAYED), kForgetMeasure,
              L"Oublier la mesure");
  const UINT_PTR chosen = UINT_PTR(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr));
  DestroyMenu(menu);
  if (chosen == kSimulateNe555) {
    simulate_envelope(dialog, "ne555");
  } else if (chosen == kSimulateCmos) {
    simulate_envelope(dialog, "cmos");
  } else if (chosen == kSimulateIdeal) {
    simulate_envelope(dialog, "ideal");
  } else if (chosen == kForgetSimulation && view_of(dialog)) {
    view_of(dialog)->study.forget_simulation();
    follow_gate(dialog);
  } else if (chosen == kShowRequirements && view_of(dialog)) {
    view_of(dialog)->requirements = !view_of(dialog)->requirements;
    redraw_plot(dialog);
  } else if (chosen == kShowBuilds) {
    toggle_builds(dialog);
  } else if (chosen == kCompareMeasure) {
    ask_and_open_capture(dialog);
  } else if (chosen == kForgetMeasure) {
    forget_capture(dialog);
    show_measurement(dialog);
  }
}

constexpr FileType kPictureTypes[] = {{L"Image SVG (*.svg)", L"*.svg"},
                                      {L"Image PNG (*.png)", L"*.png"},
                                      {L"Son WAV, 16 bits, 48 kHz (*.wav)", L"*.wav"}};
constexpr int kPngType = 1;
constexpr int kWavType = 2;

bool ends_with(const std::string &path, const char *suffix) {
  const std::string end(suffix);
  return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
}

// The wave the list shows, saw when nothing is picked.
synth::Wave chosen_wave(HWND dialog) {
  const LRESULT index = SendDlgItemMessageW(dialog, IDC_ENVELOPE_WAVE, CB_GETCURSEL, 0, 0);
  if (index < 0 || index >= static_cast<LRESULT>(std::size(synth::kWaveNames))) {
    return synth::Wave::saw;
  }
  return synth::kWaveNames[index].wave;
}

void fill_wave_list(HWND dialog) {
  for (const synth::WaveName &row : synth::kWaveNames) {
    SendDlgItemMessageW(dialog, IDC_ENVELOPE_WAVE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(widen(std::string(row.label)).c_str()));
  }
  SendDlgItemMessageW(dialog, IDC_ENVELOPE_WAVE, CB_SETCURSEL, 0, 0);
}

// The note the dialog plays, when the gate and the note typed are good ones;
// otherwise says why under the plot.
std::optional<synth::NoteRequest> typed_note(HWND dialog) {
  const std::optional<double> gate = typed_gate(dialog);
  char text[100];
  GetDlgItemTextA(dialog, IDC_ENVELOPE_PITCH, text, sizeof text);
  const std::optional<int> number = synth::note_number(text);
  if (!gate) {
    say(dialog, "Une note de combien ? Donne une durée entre 1 ms et 60 s (500m, 1,2…).");
    return std::nullopt;
  }
  if (!number) {
    say(dialog, "Cette note, je ne la connais pas : une lettre de A à G, un # ou un b si tu veux, "
                "une octave (A3, C#4, Bb2…), de A0 à C8.");
    return std::nullopt;
  }
  return synth::NoteRequest{*gate, synth::note_frequency(*number), chosen_wave(dialog)};
}

std::string said_now(HWND dialog) {
  wchar_t text[2048];
  const UINT length = GetDlgItemTextW(dialog, IDC_ENVELOPE_NOTE, text, int(std::size(text)));
  return utf8_of(std::wstring_view(text, length));
}

constexpr const char *kListen = "Écouter";
constexpr const char *kStop = "Arrêter";

// The note is over, or stopped: "Écouter" again, and the note under the plot
// back to what it was, unless something else was said meanwhile.
void end_listening(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (!view || !view->listening) {
    return;
  }
  if (said_now(dialog) == view->listening->said) {
    say(dialog, view->listening->covered);
  }
  view->listening.reset();
  SetDlgItemTextW(dialog, IDC_ENVELOPE_LISTEN, widen(kListen).c_str());
}

void listen(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  if (view && view->listening) { // "Arrêter"
    stop_listening(dialog);
    end_listening(dialog);
    return;
  }
  if (!view || !view->study.envelope()) {
    return;
  }
  const std::optional<synth::NoteRequest> note = typed_note(dialog);
  if (!note) {
    return;
  }
  if (!play_note_in_turn(dialog, played_source(*view), *view->study.envelope(), *note)) {
    say(dialog, "Pas de son : aucune sortie audio n'a pu être ouverte. Le fichier WAV, lui, "
                "marche toujours (« Enregistrer… »).");
    return;
  }
  const std::string said =
      std::string(view->study.played_timer()
                      ? "Écoute de la simulation avec un " +
                            std::string(view->study.played_timer()->description) + " : "
                      : "Écoute : ") +
      "potards au minimum, puis au maximum. Pendant ce temps, la musique se fait discrète.";
  view->listening = EnvelopeView::Listening{said, said_now(dialog)};
  say(dialog, said);
  SetDlgItemTextW(dialog, IDC_ENVELOPE_LISTEN, widen(kStop).c_str());
  SetTimer(dialog, kNoteTimer, kNoteTimerMs, nullptr);
}

// The potentiometers' travel the slider gives, from 0 (minimum) to 1.
constexpr int kTravelSteps = 100;

double chosen_travel(HWND dialog) {
  const LRESULT position = SendDlgItemMessageW(dialog, IDC_ENVELOPE_TRAVEL, TBM_GETPOS, 0, 0);
  return std::clamp(static_cast<double>(position) / kTravelSteps, 0.0, 1.0);
}

void show_travel(HWND dialog) {
  const std::string percent = std::to_string(std::lround(chosen_travel(dialog) * 100)) + " %";
  SetDlgItemTextW(dialog, IDC_ENVELOPE_TRAVEL_TEXT, widen(percent).c_str());
}

// Between the ends the keys play an interpolation of the two settings the
// plot shows, not what a real knob gives at that angle.
void say_travel(HWND dialog) {
  const EnvelopeView *view = view_of(dialog);
  say(dialog, "Potards à " + std::to_string(std::lround(chosen_travel(dialog) * 100)) +
                  " % pour le clavier, entre les deux courbes (j'interpole : avec sa résistance "
                  "en parallèle, un vrai potard n'est pas linéaire)." +
                  (view ? played_curve(*view) : ""));
}

void set_up_travel(HWND dialog) {
  SendDlgItemMessageW(dialog, IDC_ENVELOPE_TRAVEL, TBM_SETRANGE, TRUE, MAKELPARAM(0, kTravelSteps));
  SendDlgItemMessageW(dialog, IDC_ENVELOPE_TRAVEL, TBM_SETPAGESIZE, 0, kTravelSteps / 10);
  SendDlgItemMessageW(dialog, IDC_ENVELOPE_TRAVEL, TBM_SETPOS, TRUE, kTravelSteps / 2);
  show_travel(dialog);
}

// A key of the row goes down (`note`, a MIDI number) or up (kKeyUp).
void play_key(HWND dialog, int key, LPARAM note) {
  EnvelopeView *view = view_of(dialog);
  if (!view) {
    return;
  }
  const auto now = KeyMarker::Clock::now();
  if (note == kKeyUp) {
    release_key(dialog, key);
    view->keys.release(key, now);
    return;
  }
  if (!view->study.build()) {
    return;
  }
  const synth::KeyboardSetup setup{played_source(*view), chosen_travel(dialog), chosen_wave(dialog),
                                   keyboard_rate()};
  const double frequency = synth::note_frequency(static_cast<int>(note));
  if (!press_key(dialog, setup, key, frequency)) {
    say(dialog, "Pas de son : aucune sortie audio n'a pu être ouverte. Le fichier WAV, lui, "
                "marche toujours (« Enregistrer… »).");
    return;
  }
  view->keys.press(setup, key, frequency, now);
  SetTimer(dialog, kNoteTimer, kNoteTimerMs, nullptr);
}

// Where the keys' envelope stands, while they sound.
std::optional<KeyMarker::Place> keys_place(HWND dialog) {
  EnvelopeView *view = view_of(dialog);
  return view ? view->keys.place(KeyMarker::Clock::now()) : std::nullopt;
}

// Follows the note and the keys on the plot; once both are over, the plot
// is left clean and the timer stops.
void follow_note(HWND dialog) {
  const bool note_sounds = note_place(dialog).has_value();
  if (!note_sounds) {
    end_listening(dialog);
  }
  if (!note_sounds && !keys_place(dialog)) {
    KillTimer(dialog, kNoteTimer);
  }
  redraw_plot(dialog);
}

void save_note(HWND dialog, const EnvelopeView &view, const std::string &path) {
  const std::optional<synth::NoteRequest> note = typed_note(dialog);
  if (!note) {
    return;
  }
  if (!synth::fits_recording(*view.study.envelope(), *note)) {
    MessageBoxA(dialog,
                ansi_of("Une note de plus de 10 minutes ? Le fichier serait énorme : rien n'a été "
                        "écrit.")
                    .c_str(),
                ansi_of("Raté !").c_str(), MB_OK);
    return;
  }
  save_or_say_why(dialog, path,
                  bytes_of(synth::note_wav(played_source(view), *view.study.envelope(), *note)));
}

void save_plot(HWND dialog) {
  const std::optional<SaveChoice> choice =
      ask_save_path(dialog, L"Enregistrer la courbe", L"enveloppe.svg", kPictureTypes);
  const EnvelopeView *view = view_of(dialog);
  if (!choice || !view || !view->study.envelope()) {
    return;
  }
  if (choice->type == kWavType || ends_with(choice->path_utf8, ".wav")) {
    save_note(dialog, *view, choice->path_utf8);
    return;
  }
  save_figure(dialog, choice->path_utf8, choice->type == kPngType,
              plot_figure(*view, kEnvelopeFile.width, kEnvelopeFile.height), kEnvelopeFile.title);
}

// What the dialog keeps for the next run, beside the slider's position.
constexpr KeptField kKeptFields[] = {{IDC_GATE, "gate", &kGateSeconds}};
constexpr KeptList kKeptLists[] = {{IDC_ENVELOPE_WAVE, "wave",
                                    [](std::size_t item) { return synth::kWaveNames[item].name; },
                                    std::size(synth::kWaveNames)}};
constexpr const char *kKeptTravel = "pots";

void restore_settings(HWND dialog) {
  const char *section = tool_window_section(ToolWindow::envelope);
  restore_fields(dialog, section, kKeptFields);
  restore_lists(dialog, section, kKeptLists);
  if (const std::optional<int> travel = kept_number(section, kKeptTravel, 0, kTravelSteps)) {
    SendDlgItemMessageW(dialog, IDC_ENVELOPE_TRAVEL, TBM_SETPOS, TRUE, *travel);
    show_travel(dialog);
  }
}

void keep_settings(HWND dialog) {
  const char *section = tool_window_section(ToolWindow::envelope);
  keep_fields(dialog, section, kKeptFields);
  keep_lists(dialog, section, kKeptLists);
  const LRESULT travel = SendDlgItemMessageW(dialog, IDC_ENVELOPE_TRAVEL, TBM_GETPOS, 0, 0);
  keep_setting(section, kKeptTravel, std::to_string(std::clamp<LRESULT>(travel, 0, kTravelSteps)));
}

void on_envelope_command(HWND dialog, WORD control, WORD code) {
  if (control == IDCANCEL && code == BN_CLICKED) { // Escape
    DestroyWindow(dialog);
  } else if (control == IDC_GATE && code == EN_CHANGE) {
    follow_gate(dialog);
  } else if (control == IDC_ENVELOPE_SAVE && code == BN_CLICKED) {
    save_plot(dialog);
  } else if (control == IDC_ENVELOPE_LISTEN && code == BN_CLICKED) {
    listen(dialog);
  }
}

// Paints the plot window: the curve of its dialog at the window's size, or
// while there is none, why and what to do.
LRESULT CALLBACK plot_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const EnvelopeView *view = view_of(GetParent(window));
  // Laid out at 96 dpi and scaled to the screen: its text grows as the
  // dialog's does.
  const double scale = window_scale(window);
  const double width = client.right / scale, height = client.bottom / scale;
  if (view && view->study.envelope()) {
    Figure figure = plot_figure(*view, width, height);
    if (const std::optional<NotePlace> place = note_place(GetParent(window))) {
      mark_note_place(figure, *view->study.envelope(), place->seconds, place->volts,
                      place->setting == 1);
    }
    if (const std::optional<KeyMarker::Place> keys = keys_place(GetParent(window))) {
      mark_key_place(figure, *view->study.envelope(), keys->seconds, keys->volts);
    }
    draw_figure(dc, scaled_figure(figure, scale));
  } else if (view) {
    draw_figure(dc, scaled_figure(no_curve_figure(width, height, view->study.reason()), scale));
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
  register_window_class(instance, ENVELOPE_PLOT_CLASS, plot_window_proc);
  register_keyboard_row_class(instance);
  // The potentiometers' slider is the system's trackbar.
  const INITCOMMONCONTROLSEX bars{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&bars);
}

INT_PTR envelope_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kEnvelopeTitle).c_str());
    views().open(dialog);
    view_of(dialog)->layout.record(dialog, kEnvelopeAnchors);
    fill_wave_list(dialog);
    set_up_travel(dialog);
    restore_settings(dialog);
    add_design_view(dialog);
    DragAcceptFiles(dialog, TRUE);
    follow_design(dialog);
    return TRUE;
  case WM_COMMAND:
    on_envelope_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_DESIGN_CHANGED:
    follow_design(dialog);
    return TRUE;
  case WM_TOLERANCES_ANALYSED:
    if (EnvelopeView *view = view_of(dialog); view && view->study.builds_shown()) {
      view->study.follow_tolerances(program_session());
      redraw_plot(dialog);
    }
    return TRUE;
  case WM_CONTEXTMENU:
    show_plot_menu(dialog, lparam);
    return TRUE;
  case WM_DROPFILES:
    open_dropped_capture(dialog, reinterpret_cast<HDROP>(wparam));
    return TRUE;
  case WM_MEASUREMENT_CHANGED:
    show_measurement(dialog);
    return TRUE;
  case WM_TIMER:
    follow_note(dialog);
    return TRUE;
  case WM_HSCROLL:
    show_travel(dialog);
    say_travel(dialog);
    return TRUE;
  case WM_PLAY_KEY:
    play_key(dialog, static_cast<int>(wparam), lparam);
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, GuideSection::envelope);
    return TRUE;
  case WM_SIZE:
  case WM_GETMINMAXINFO:
  case WM_CLOSE: {
    const EnvelopeView *view = view_of(dialog);
    return tool_window_frame(dialog, view ? &view->layout : nullptr, message, lparam);
  }
  case WM_DPICHANGED: {
    EnvelopeView *view = view_of(dialog);
    tool_window_dpi_changed(dialog, view ? &view->layout : nullptr, wparam, lparam);
    return TRUE;
  }
  case WM_DESTROY:
    keep_settings(dialog);
    KillTimer(dialog, kNoteTimer);
    stop_note(dialog);
    remove_design_view(dialog);
    views().close(dialog);
    tool_window_destroyed(dialog);
    return TRUE;
  }
  return FALSE;
}
