// "Pièces normalisées": the parts to buy for the design, what they give
// against the cahier des charges, and how sure the build is.

#include "documents/parts_report.h"
#include "documents/robust_report.h"
#include "documents/semicolon_csv.h"
#include "resources/resource_ids.h"
#include "session/analysis_job.h"
#include "session/choices.h"
#include "session/limits.h"
#include "session/typed_number.h"
#include "shell/anchored_layout.h"
#include "shell/design_views.h"
#include "shell/dialog_procedures.h"
#include "shell/figure_drawing.h"
#include "shell/fixed_pitch_font.h"
#include "shell/kept_settings.h"
#include "shell/nested_dialogs.h"
#include "shell/open_dialogs.h"
#include "shell/program_state.h"
#include "shell/report_list.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/user_guide.h"
#include "shell/wide_text.h"
#include "shell/window_dpi.h"
#include "wording/engineering_text.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char *kPartsTitle = "Pièces normalisées";
// The "Conception" choice: the exact parts alone, or the robust ones beside them.
constexpr const char *kDesignChoices[] = {"exacte, pile-poil", "robuste, avec marges"};
constexpr int kRobustChoice = 1;

// The context menu's 555s: the builds are judged with the formulas' own
// (null) until the user picks a real one.
struct TimerChoice {
  UINT item;
  const char *model;
  const wchar_t *text;
};
constexpr TimerChoice kTimerChoices[] = {
    {IDM_PARTS_TIMER_IDEAL, "ideal", L"Juger avec le 555 des formules"},
    {IDM_PARTS_TIMER_NE555, "ne555", L"Juger avec un vrai NE555"},
    {IDM_PARTS_TIMER_CMOS, "cmos", L"Juger avec un vrai 555 CMOS"},
};
const TimerModel *judged_with(const TimerChoice &choice) {
  return judging_timer(named_timer(choice.model));
}

// A field's number, or nothing when it is empty; not a number (which every
// check refuses) when it holds anything else than one value.
std::optional<double> field_number(HWND dialog, int control) {
  char text[100];
  if (GetDlgItemTextA(dialog, control, text, sizeof text) == 0) {
    return std::nullopt;
  }
  return typed_number(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

// One tolerance field: its default when empty, the range it must lie in,
// what the program says otherwise (around the range's numbers).
struct ToleranceField {
  int control;
  const Limit &limit;
  const char *before;
  const char *after;
};

constexpr ToleranceField kResistorField = {IDC_TOLERANCE_R, kPartBelowPercent,
                                           "les résistances, c'est entre ", " %. Sois sérieux !"};
constexpr ToleranceField kPotField = {IDC_TOLERANCE_POT, kPartBelowPercent,
                                      "les potards, c'est entre ", " %. Sois sérieux !"};
constexpr ToleranceField kCapacitorMinusField = {IDC_TOLERANCE_C_MINUS, kPartBelowPercent,
                                                 "le condensateur perd entre ", " %, pas plus !"};
constexpr ToleranceField kCapacitorPlusField = {IDC_TOLERANCE_C_PLUS, kCapacitorAbovePercent,
                                                "le condensateur gagne entre ", " %, pas plus !"};

// "0 et 99,999": a limit's ends as the French write them.
std::string range_words(const Limit &limit) {
  return format_decimal(limit.lowest, 8) + " et " + format_decimal(limit.highest, 8);
}

std::optional<double> checked(HWND dialog, const ToleranceField &field, double fallback,
                              std::string &complaint) {
  const double value = field_number(dialog, field.control).value_or(fallback);
  if (!std::isfinite(value) || !field.limit.allows(value)) {
    complaint = field.before + range_words(field.limit) + field.after;
    return std::nullopt;
  }
  return value;
}

// The tolerances the fields ask for, or why they give none.
Result<ToleranceSettings> typed_tolerances(HWND dialog) {
  ToleranceSettings settings;
  std::string complaint;
  const std::optional<double> typed_r = field_number(dialog, IDC_TOLERANCE_R);
  if (typed_r && !checked(dialog, kResistorField, 0, complaint)) {
    return Refusal{complaint};
  }
  settings.resistor_percent = typed_r;
  const auto pot = checked(dialog, kPotField, settings.pot_percent, complaint);
  const auto minus = checked(dialog, kCapacitorMinusField, settings.capacitor.minus, complaint);
  const auto plus = checked(dialog, kCapacitorPlusField, settings.capacitor.plus, complaint);
  if (!pot || !minus || !plus) {
    return Refusal{complaint};
  }
  settings.pot_percent = *pot;
  settings.capacitor = Band{*minus, *plus};
  const double runs = field_number(dialog, IDC_MONTE_CARLO_RUNS).value_or(settings.runs);
  if (!kMonteCarloRuns.allows(runs) || runs != std::floor(runs)) {
    return Refusal{"les montages tirés au sort, c'est un nombre entier de " +
                   format_decimal(kMonteCarloRuns.lowest, 8) + " à " +
                   format_decimal(kMonteCarloRuns.highest, 8) + " !"};
  }
  settings.runs = int(runs);
  return settings;
}

using Analysis = DesignAnalysis;

// As the user sizes the dialog: the tables grow wider, the verdicts wider and
// taller, what stands under them moves down.
constexpr Anchor kPartsAnchors[] = {
    {IDC_PARTS_TABLE, kGrowsWider},
    {IDC_PARTS_STAGES, kGrowsWider},
    {IDC_PARTS_VERDICTS, kGrowsWider | kGrowsTaller},
    {IDC_PARTS_COPY, kMovesDown},
    {IDC_PARTS_SAVE, kMovesDown},
    {IDC_PARTS_CALM, kMovesDown | kGrowsWider},
    {IDC_PARTS_PROGRESS, kMovesDown | kGrowsWider},
    {IDC_ROBUST_LABEL, kMovesDown},
    {IDC_ROBUST_CHOICE, kMovesDown},
    {IDC_ROBUST_FOR, kMovesDown},
    {IDC_ROBUST_TARGET, kMovesDown},
    {IDC_ROBUST_TARGET_LABEL, kMovesDown | kGrowsWider},
};

// Narrower than its template, down to what a lab room's small screen leaves
// beside the main dialog: the introduction, the tolerances and the hint under
// them over several lines, the tables as wide as the window (they scroll
// sideways), the words under the buttons and the robust design's target
// under its row.
constexpr int kNarrowWidth = 240;
constexpr NarrowPlace kPartsNarrow[] = {
    {IDC_PARTS_INTRO, 5, 5, 230, 30, kGrowsWider},
    {IDC_PARTS_SERIES_LABEL, 5, 42, 25, 10, 0},
    {IDC_PARTS_SERIES, 32, 40, 45, 100, 0},
    {IDC_TOLERANCE_R_LABEL, 84, 42, 74, 10, 0},
    {IDC_TOLERANCE_R, 160, 42, 20, 10, 0},
    {IDC_TOLERANCE_POT_LABEL, 5, 56, 32, 10, 0},
    {IDC_TOLERANCE_POT, 39, 56, 20, 10, 0},
    {IDC_TOLERANCE_C_MINUS_LABEL, 66, 56, 19, 10, 0},
    {IDC_TOLERANCE_C_MINUS, 87, 56, 20, 10, 0},
    {IDC_TOLERANCE_C_PLUS_LABEL, 113, 56, 11, 10, 0},
    {IDC_TOLERANCE_C_PLUS, 126, 56, 20, 10, 0},
    {IDC_MONTE_CARLO_RUNS_LABEL, 154, 56, 34, 10, 0},
    {IDC_MONTE_CARLO_RUNS, 190, 56, 35, 10, 0},
    {IDC_TOLERANCE_HINT, 5, 70, 230, 20, kGrowsWider},
    {IDC_PARTS_TABLE, 5, 92, 230, 78, kGrowsWider},
    {IDC_PARTS_STAGES, 5, 174, 230, 60, kGrowsWider},
    {IDC_PARTS_VERDICTS, 5, 238, 230, 33, kGrowsWider | kGrowsTaller},
    {IDC_PARTS_COPY, 5, 275, 60, 15, kMovesDown},
    {IDC_PARTS_SAVE, 70, 275, 60, 15, kMovesDown},
    {IDC_PARTS_CALM, 5, 293, 230, 10, kMovesDown | kGrowsWider},
    {IDC_PARTS_PROGRESS, 5, 292, 230, 12, kMovesDown | kGrowsWider},
    {IDC_ROBUST_LABEL, 5, 309, 44, 10, kMovesDown},
    {IDC_ROBUST_CHOICE, 51, 307, 110, 60, kMovesDown},
    {IDC_ROBUST_FOR, 166, 309, 18, 10, kMovesDown},
    {IDC_ROBUST_TARGET, 186, 309, 20, 10, kMovesDown},
    {IDC_ROBUST_TARGET_LABEL, 5, 322, 230, 10, kMovesDown | kGrowsWider},
};

struct PartsView {
  AnchoredLayout layout;
  std::optional<Analysis> analysis; // none while the sheet gives no parts
  // The analysis being worked out for the fields as they stand, if it is
  // not shown yet, and those a later change stopped, until their threads end.
  std::unique_ptr<AnalysisJob> job;
  std::vector<std::unique_ptr<AnalysisJob>> stopping;
};

// Most analyses take less than this: waited for, they show at once, and a
// keystroke still never holds the window up for long. Longer ones show a
// progress bar, followed this often.
constexpr std::chrono::milliseconds kQuickAnalysis{30};
constexpr UINT_PTR kAnalysisTimer = 1;
constexpr UINT kAnalysisTimerMs = 40;
constexpr int kProgressSteps = 1000;

OpenDialogs<PartsView> &views() {
  static OpenDialogs<PartsView> open;
  return open;
}

bool robust_chosen(HWND dialog) {
  return SendDlgItemMessageW(dialog, IDC_ROBUST_CHOICE, CB_GETCURSEL, 0, 0) == kRobustChoice;
}

// The verdicts' text, left scrolled where the user put it.
void show_verdicts(HWND dialog, const std::string &text) {
  const HWND box = GetDlgItem(dialog, IDC_PARTS_VERDICTS);
  const LRESULT first_line = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
  SetWindowTextW(box, widen(text).c_str());
  SendMessageW(box, EM_LINESCROLL, 0, first_line);
}

// What the fields ask of the analysis; the robust design, when chosen,
// becomes the build every view shows.
AnalysisRequest request_of(HWND dialog, const TimerModel *timer) {
  AnalysisRequest request;
  request.tolerances = typed_tolerances(dialog);
  request.timer = timer;
  request.build =
      robust_chosen(dialog) ? AnalysisRequest::Build::robust : AnalysisRequest::Build::exact;
  request.robust_target = field_number(dialog, IDC_ROBUST_TARGET).value_or(95);
  return request;
}

// The robust design's rows, or why there is none; nothing when none was chosen.
std::string robust_part(const Analysis &analysis) {
  if (!analysis.robust) {
    return {};
  }
  const auto *why = std::get_if<Refusal>(&*analysis.robust);
  return why ? robust_refusal_table(why->message)
             : robust_table(std::get<RobustDesign>(*analysis.robust));
}

std::string table_of(const Analysis &analysis) {
  return parts_table(analysis.parts, analysis.tolerance) + robust_part(analysis);
}

// What the tables leave to read: the notes, then the robust design, if chosen.
std::string verdicts_of(const Analysis &analysis) {
  return parts_notes(analysis.parts, analysis.tolerance) + robust_part(analysis);
}

std::string csv_of(const Analysis &analysis) {
  std::string csv = parts_csv(analysis.parts, analysis.tolerance);
  if (analysis.robust) {
    const auto *why = std::get_if<Refusal>(&*analysis.robust);
    csv += why ? robust_refusal_csv(why->message)
               : robust_csv(std::get<RobustDesign>(*analysis.robust));
  }
  return csv;
}

// The analysis the dialog shows, if it shows one.
const Analysis *shown_analysis(HWND dialog) {
  const PartsView *view = views().find(dialog);
  return view && view->analysis ? &*view->analysis : nullptr;
}

void enable_exports(HWND dialog, bool enable) {
  EnableWindow(GetDlgItem(dialog, IDC_PARTS_COPY), enable);
  EnableWindow(GetDlgItem(dialog, IDC_PARTS_SAVE), enable);
}

// The analysis taken in and shown: the tables, the verdicts, or why the
// sheet gives no parts.
void show_analysis(HWND dialog, PartsView &view, AnalysisOutcome outcome) {
  auto analysis = take_in_analysis(dialog, std::move(outcome));
  if (const Refusal *refusal = std::get_if<Refusal>(&analysis)) {
    view.analysis.reset();
    show_list_rows(GetDlgItem(dialog, IDC_PARTS_TABLE), parts_headings(), {});
    show_list_rows(GetDlgItem(dialog, IDC_PARTS_STAGES), stage_headings(), {});
    show_verdicts(dialog, parts_refusal_text(*refusal, program_session().computed()));
  } else {
    view.analysis = std::get<Analysis>(std::move(analysis));
    const ReportTable parts = parts_rows(view.analysis->parts);
    const ReportTable stages = stage_rows(view.analysis->parts, view.analysis->tolerance);
    show_list_rows(GetDlgItem(dialog, IDC_PARTS_TABLE), parts.headings, parts.rows);
    show_list_rows(GetDlgItem(dialog, IDC_PARTS_STAGES), stages.headings, stages.rows);
    show_verdicts(dialog, verdicts_of(*view.analysis));
  }
  enable_exports(dialog, view.analysis.has_value());
}

// The analysis under way: once done, what it gives; until then its progress
// in the place of the calm words, and nothing to copy (what is shown is the
// last one's). The timer follows it, and the threads of stopped ones until
// they end.
void follow_analysis(HWND dialog) {
  PartsView *view = views().find(dialog);
  if (!view) {
    return;
  }
  if (view->job && view->job->wait_for(std::chrono::milliseconds(0))) {
    show_analysis(dialog, *view, std::exchange(view->job, nullptr)->take());
  }
  const bool working = view->job != nullptr;
  if (working) {
    enable_exports(dialog, false);
    SendDlgItemMessageW(dialog, IDC_PARTS_PROGRESS, PBM_SETPOS,
                        WPARAM(view->job->fraction() * kProgressSteps), 0);
  }
  ShowWindow(GetDlgItem(dialog, IDC_PARTS_CALM), working ? SW_HIDE : SW_SHOW);
  ShowWindow(GetDlgItem(dialog, IDC_PARTS_PROGRESS), working ? SW_SHOW : SW_HIDE);
  std::erase_if(view->stopping, [](const std::unique_ptr<AnalysisJob> &job) {
    return job->wait_for(std::chrono::milliseconds(0));
  });
  if (working || !view->stopping.empty()) {
    SetTimer(dialog, kAnalysisTimer, kAnalysisTimerMs, nullptr);
  } else {
    KillTimer(dialog, kAnalysisTimer);
  }
}

// A new analysis for the fields as they stand; the one under way, if any,
// is stopped. A quick one shows at once.
void refresh(HWND dialog) {
  PartsView *view = views().find(dialog);
  if (!view) {
    return;
  }
  if (view->job) {
    view->job->stop();
    view->stopping.push_back(std::move(view->job));
  }
  view->job = std::make_unique<AnalysisJob>(
      program_session().analysis_input(request_of(dialog, program_session().judge())));
  view->job->wait_for(kQuickAnalysis);
  follow_analysis(dialog);
}

// The series picked in the list becomes the session's: every view follows
// it, this one included, and so do the tooltips.
void series_picked(HWND dialog) {
  const LRESULT index = SendDlgItemMessageW(dialog, IDC_PARTS_SERIES, CB_GETCURSEL, 0, 0);
  if (index >= 0 && std::size_t(index) < std::size(kSeriesRows)) {
    program_session().choose_series(kSeriesRows[std::size_t(index)].series);
  }
  design_changed();
}

void copy_table(HWND dialog) {
  const Analysis *analysis = shown_analysis(dialog);
  if (!analysis || !OpenClipboard(dialog)) {
    return;
  }
  const std::wstring text = widen(table_of(*analysis));
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!SetClipboardData(CF_UNICODETEXT, memory)) {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
  MessageBoxA(dialog,
              ansi_of("Le tableau est dans le presse-papiers : colle-le où tu veux !").c_str(),
              ansi_of("Copié !").c_str(), MB_OK);
}

constexpr FileType kCsvTypes[] = {{L"Tableau CSV (*.csv)", L"*.csv"},
                                  {L"CSV (Excel, point-virgule) (*.csv)", L"*.csv"}};
constexpr int kSemicolonType = 1;

void save_table(HWND dialog) {
  const std::optional<SaveChoice> choice =
      ask_save_path(dialog, L"Enregistrer les pièces", L"pieces.csv", kCsvTypes);
  if (!choice) {
    return;
  }
  // Looked up after the file dialog: a change of the design while it was
  // open has refreshed the analysis, or taken it away.
  if (const Analysis *analysis = shown_analysis(dialog)) {
    const std::string csv = csv_of(*analysis);
    save_or_say_why(dialog, choice->path_utf8,
                    bytes_of(choice->type == kSemicolonType ? semicolon_csv(csv) : csv));
  }
}

void fill_series(HWND dialog) {
  for (const SeriesRow &row : kSeriesRows) {
    SendDlgItemMessageW(dialog, IDC_PARTS_SERIES, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(widen(row.name).c_str()));
  }
  for (std::size_t i = 0; i < std::size(kSeriesRows); ++i) {
    if (kSeriesRows[i].series == program_session().series()) {
      SendDlgItemMessageW(dialog, IDC_PARTS_SERIES, CB_SETCURSEL, i, 0);
    }
  }
}

void fill_design_choices(HWND dialog) {
  for (const char *choice : kDesignChoices) {
    SendDlgItemMessageW(dialog, IDC_ROBUST_CHOICE, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(widen(choice).c_str()));
  }
  SendDlgItemMessageW(dialog, IDC_ROBUST_CHOICE, CB_SETCURSEL, 0, 0);
}

// What the dialog keeps for the next run; the series is the session's, and
// follows the list when the dialog opens.
constexpr KeptField kKeptFields[] = {
    {IDC_TOLERANCE_R, "resistors", &kPartBelowPercent},
    {IDC_TOLERANCE_POT, "pots", &kPartBelowPercent},
    {IDC_TOLERANCE_C_MINUS, "capacitor_minus", &kPartBelowPercent},
    {IDC_TOLERANCE_C_PLUS, "capacitor_plus", &kCapacitorAbovePercent},
    {IDC_MONTE_CARLO_RUNS, "runs", &kMonteCarloRuns},
    {IDC_ROBUST_TARGET, "target", &kRobustTargetPercent},
};
constexpr KeptList kKeptLists[] = {
    {IDC_PARTS_SERIES, "series", [](std::size_t item) { return kSeriesRows[item].name; },
     std::size(kSeriesRows)},
    {IDC_ROBUST_CHOICE, "design",
     [](std::size_t item) { return std::string_view(kDesignChoices[item]); },
     std::size(kDesignChoices)},
};

// Escape and the close box.
void close_parts(HWND dialog) { DestroyWindow(dialog); }

struct PartsCommand {
  WORD control;
  WORD code;
  void (*action)(HWND dialog);
};

constexpr PartsCommand kPartsCommands[] = {
    {IDC_PARTS_SERIES, CBN_SELCHANGE, series_picked},
    {IDC_TOLERANCE_R, EN_CHANGE, refresh},
    {IDC_TOLERANCE_POT, EN_CHANGE, refresh},
    {IDC_TOLERANCE_C_MINUS, EN_CHANGE, refresh},
    {IDC_TOLERANCE_C_PLUS, EN_CHANGE, refresh},
    {IDC_MONTE_CARLO_RUNS, EN_CHANGE, refresh},
    {IDC_PARTS_COPY, BN_CLICKED, copy_table},
    {IDC_PARTS_SAVE, BN_CLICKED, save_table},
    {IDC_ROBUST_CHOICE, CBN_SELCHANGE, refresh},
    {IDC_ROBUST_TARGET, EN_CHANGE, refresh},
    {IDCANCEL, BN_CLICKED, close_parts},
};

// A right click on the dialog, the Menu key or Shift+F10: the 555 the
// tolerances and the robust design judge the builds with (the one in use is
// greyed), and the resistors to buy by their colours, in a window of their own.
void show_context_menu(HWND dialog, LPARAM where) {
  POINT at = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) { // from the keyboard: on the table
    at = POINT{40, 120};
    ClientToScreen(dialog, &at);
  }
  PartsView *view = views().find(dialog);
  if (!view) {
    return;
  }
  const HMENU menu = CreatePopupMenu();
  for (const TimerChoice &choice : kTimerChoices) {
    AppendMenuW(menu,
                MF_STRING | (judged_with(choice) == program_session().judge() ? MF_GRAYED : 0),
                choice.item, choice.text);
  }
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, IDM_PARTS_BANDS, L"Couleurs des résistances…");
  const UINT_PTR chosen = UINT_PTR(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog, nullptr));
  DestroyMenu(menu);
  if (chosen == IDM_PARTS_BANDS && views().find(dialog)) {
    open_tool_window(GetModuleHandleA(nullptr), dialog, ToolWindow::bands);
  }
  for (const TimerChoice &choice : kTimerChoices) {
    if (chosen == choice.item) {
      // The build every window shows is judged with it: a real 555's
      // sustain marks are its own.
      program_session().judge_with(judged_with(choice));
      design_changed(dialog);
      // Found again: the dialog may have closed while the menu was up.
      if (views().find(dialog)) {
        refresh(dialog);
      }
    }
  }
}

void on_parts_command(HWND dialog, WORD control, WORD code) {
  for (const PartsCommand &command : kPartsCommands) {
    if (command.control == control && command.code == code) {
      command.action(dialog);
      return;
    }
  }
}

// The verdicts' table in fixed pitch, at the window's scale.
void set_verdicts_font(HWND dialog) {
  SendDlgItemMessageW(dialog, IDC_PARTS_VERDICTS, WM_SETFONT,
                      reinterpret_cast<WPARAM>(fixed_pitch_font(window_dpi(dialog))), TRUE);
}

void start(HWND dialog) {
  show_icon_and_title(dialog, GetModuleHandleA(nullptr), ansi_of(kPartsTitle).c_str());
  set_verdicts_font(dialog);
  make_list_columns(GetDlgItem(dialog, IDC_PARTS_TABLE), parts_headings());
  make_list_columns(GetDlgItem(dialog, IDC_PARTS_STAGES), stage_headings());
  SendDlgItemMessageW(dialog, IDC_PARTS_PROGRESS, PBM_SETRANGE32, 0, kProgressSteps);
  fill_series(dialog);
  fill_design_choices(dialog);
  const char *section = tool_window_section(ToolWindow::parts);
  restore_lists(dialog, section, kKeptLists);
  restore_fields(dialog, section, kKeptFields);
  views().open(dialog);
  views().find(dialog)->layout.record(dialog, kPartsAnchors);
  views().find(dialog)->layout.record_narrow(dialog, kPartsNarrow, kNarrowWidth);
  add_design_view(dialog);
  // A kept series other than the session's becomes the session's: every
  // view follows, this one too.
  const LRESULT listed = SendDlgItemMessageW(dialog, IDC_PARTS_SERIES, CB_GETCURSEL, 0, 0);
  if (listed >= 0 && std::size_t(listed) < std::size(kSeriesRows) &&
      kSeriesRows[std::size_t(listed)].series != program_session().series()) {
    series_picked(dialog);
  } else {
    refresh(dialog);
  }
}

void finish(HWND dialog) {
  KillTimer(dialog, kAnalysisTimer);
  const char *section = tool_window_section(ToolWindow::parts);
  keep_lists(dialog, section, kKeptLists);
  keep_fields(dialog, section, kKeptFields);
  remove_design_view(dialog);
  views().close(dialog);
  drop_robust_design(dialog); // the envelope and the schematic go back to the exact build
  tool_window_destroyed(dialog);
}

} // namespace

void register_parts_classes(HINSTANCE) {
  const INITCOMMONCONTROLSEX lists{sizeof(INITCOMMONCONTROLSEX),
                                   ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&lists);
}

INT_PTR parts_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
  case WM_INITDIALOG:
    start(dialog);
    return TRUE;
  case WM_COMMAND:
    on_parts_command(dialog, LOWORD(wparam), HIWORD(wparam));
    return TRUE;
  case WM_DESIGN_CHANGED:
    refresh(dialog);
    return TRUE;
  case WM_TIMER:
    if (wparam == kAnalysisTimer) {
      follow_analysis(dialog);
    }
    return TRUE;
  case WM_CONTEXTMENU:
    show_context_menu(dialog, lparam);
    return TRUE;
  case WM_HELP:
    open_user_guide(dialog, GuideSection::parts);
    return TRUE;
  case WM_SIZE:
  case WM_GETMINMAXINFO:
  case WM_CLOSE: {
    const PartsView *view = views().find(dialog);
    tool_window_frame(dialog, view ? &view->layout : nullptr, message, lparam);
    if (message == WM_SIZE && view) { // the lists' last columns reach their new edge
      fit_list_columns(GetDlgItem(dialog, IDC_PARTS_TABLE), parts_headings());
      fit_list_columns(GetDlgItem(dialog, IDC_PARTS_STAGES), stage_headings());
    }
    return TRUE;
  }
  case WM_DPICHANGED: {
    PartsView *view = views().find(dialog);
    tool_window_dpi_changed(dialog, view ? &view->layout : nullptr, wparam, lparam);
    set_verdicts_font(dialog);
    return TRUE;
  }
  case WM_DESTROY:
    finish(dialog);
    return TRUE;
  }
  return FALSE;
}
