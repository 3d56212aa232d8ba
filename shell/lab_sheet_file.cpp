#include "shell/lab_sheet_file.h"
#include "session/capture_measurement.h"

#include "documents/lab_sheet.h"
#include "platform/win32_ui.h"
#include "shell/program_state.h"
#include "shell/save_file.h"
#include "shell/wide_text.h"

#include "simulator/simulator.h"

#include <iterator>
#include <utility>
#include <variant>

namespace {
// The sheet's two editions, chosen as the file's type in the save dialog:
// the corrigé first, the sheet as it always was.
struct SheetType {
  FileType type;
  SheetEdition edition;
};
constexpr SheetType kSheetTypes[] = {
    {{L"Corrigé, page web (*.html)", L"*.html"}, SheetEdition::answer_key},
    {{L"Fiche élève, page web (*.html)", L"*.html"}, SheetEdition::student},
};
constexpr FileType kPageTypes[] = {kSheetTypes[0].type, kSheetTypes[1].type};
static_assert(std::size(kPageTypes) == std::size(kSheetTypes));

// The sheet's plot shows a real NE555 simulated, when ngspice is there.
SimulationOutcome ngspice_curves(const NetlistRequest &request) {
  auto result = simulate(request);
  if (const Refusal *failure = std::get_if<Refusal>(&result)) {
    return *failure;
  }
  SimulatedEnvelope &curves = std::get<SimulatedEnvelope>(result);
  return SimulatedCurves{std::move(curves.at_min), std::move(curves.at_max)};
}
} // namespace

void save_and_open_lab_sheet(HWND dialog) {
  // The parts the analysis speaks of: the robust design's while "Pièces
  // normalisées" keeps one, as the calculator's report.
  const DesignSession &session = program_session();
  const auto parts = session.build_parts();
  if (const Refusal *refusal = std::get_if<Refusal>(&parts)) {
    MessageBoxA(dialog, ansi_of(refusal->message).c_str(), ansi_of("Pas de fiche !").c_str(),
                MB_OK);
    return;
  }
  const std::optional<SaveChoice> choice =
      ask_save_path(dialog, L"Enregistrer la fiche de TP", L"fiche-tp.html", kPageTypes);
  if (!choice) {
    return;
  }
  // A capture measured before: the student's own bench, at the sheet's end.
  const std::optional<MeasuredBuild> measured = measured_kept_capture(session);
  std::optional<MeasurementOnSheet> measurement;
  if (measured) {
    measurement.emplace(MeasurementOnSheet{session.kept_capture()->name, measured->summary,
                                           measured->trace, measured->found, measured->parts,
                                           measured->design});
  }
  const SheetEdition edition =
      kSheetTypes[std::size_t(choice->type) < std::size(kSheetTypes) ? choice->type : 0].edition;
  const std::string html = lab_sheet_of(
      session.state().sheet, std::get<DesignParts>(parts), ADSR555_VERSION, lab_sheet_date(),
      session.robust().has_value(), ngspice_curves, session.build_judge(), edition,
      session.robust() ? &*session.robust() : nullptr, measurement ? &*measurement : nullptr);
  if (!save_or_say_why(dialog, choice->path_utf8, bytes_of(html))) {
    return;
  }
  if (reinterpret_cast<std::intptr_t>(ShellExecuteW(dialog, L"open",
                                                    widen(choice->path_utf8).c_str(), nullptr,
                                                    nullptr, SW_SHOWNORMAL)) <= 32) {
    MessageBoxA(dialog,
                ansi_of("La fiche est enregistrée, mais aucun navigateur ne veut l'ouvrir : "
                        "ouvre-la toi-même, jeune padawan.")
                    .c_str(),
                ansi_of("Fiche enregistrée").c_str(), MB_OK);
  }
}
