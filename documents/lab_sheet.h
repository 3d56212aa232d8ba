#pragma once

// The lab sheet ("fiche de TP"): the whole design on one self-contained HTML
// page that prints on A4 — the cahier des charges, the calculation step by
// step with its formulas as MathML, the parts to buy, what they give and how
// sure a build is, the envelope, and a table for the bench measurements.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "documents/measurement_section.h"
#include "engine/design_parts.h"
#include "engine/envelope.h"
#include "engine/robust_design.h"
#include "engine/spice_netlist.h"
#include "engine/tolerance.h"

// A real 555's curves at both settings, simulated by whoever can run the
// simulator (the engine cannot), or why there are none, in French.
struct SimulatedCurves {
  std::vector<EnvelopePoint> at_min;
  std::vector<EnvelopePoint> at_max;
};
using SimulationOutcome = Result<SimulatedCurves>;
using SimulationRunner = std::function<SimulationOutcome(const NetlistRequest &)>;

// Who the sheet is for: the teacher's corrigé holds everything; the student's
// sheet the cahier des charges, room for the working, the schematic, the parts
// to buy and the measurements to fill in, under fields for a name.
enum class SheetEdition { answer_key, student };

struct SheetEditionRow {
  SheetEdition edition;
  std::string_view word;  // as a script names it: "corrige"
  std::string_view title; // as the sheet and the save dialog name it
};
inline constexpr SheetEditionRow kSheetEditions[] = {
    {SheetEdition::answer_key, "corrige", "Corrigé"},
    {SheetEdition::student, "eleve", "Fiche élève"},
};

struct LabSheet {
  const DesignSheet &sheet;
  const DesignParts &parts;
  const ToleranceSettings &settings;
  const WorstCase &worst;
  const MonteCarlo &monte;
  const Envelope &envelope;
  std::string version; // "0.0.42"
  std::string date;    // "13/12/2026"
  bool robust = false; // the parts of a robust design, with margins
  // The NE555's simulated curves for the envelope plot, or why there are
  // none; null when none was asked for (the sheet then says nothing of it).
  const SimulationOutcome *simulation = nullptr;
  // The bench: the 555 the student builds with (the one the design was made
  // for, or a bipolar NE555) and the Monte Carlo of real builds with it, by
  // the stages' definitions, whose windows the measurements are judged by;
  // beside them, what the formulas' 555 would give.
  const TimerModel *bench_timer = nullptr;
  const MonteCarlo *bench = nullptr;
  const MonteCarlo *formulas = nullptr;
  const DesignParts *bench_parts = nullptr; // its sustain marks
  SheetEdition edition = SheetEdition::answer_key;
  // The robust design whose parts these are, when the front keeps one: the
  // working then gives the margin behind each part.
  const RobustDesign *kept = nullptr;
  // When exact parts make fewer than half of the builds good: the robust
  // design made for them with the program's defaults, offered at the top as
  // the one to build, or why there is none.
  const Result<RobustDesign> *offered = nullptr;
  // The student's capture compared with the build before the sheet was
  // written, if any: a section of its own at the end.
  const MeasurementOnSheet *measurement = nullptr;
};

// Parts that make fewer good builds than this share are not the ones to
// build: the sheet says so first.
inline constexpr double kFewestGoodBuilds = 0.5;

// One line of the calculation: the formula, the numbers put in, the result
// as the program shows it; as plain text and as MathML.
struct CalculationStep {
  std::string text; // "R9 = Release min / (5 C) = 0,2 s / (5 × 10 µF) = 4000 Ω"
  std::string mathml;
  // After "Vérifier", a value the student typed that is not the formula's,
  // with the verification's verdict; empty otherwise.
  std::string typed;
};

std::vector<CalculationStep> calculation_steps(const DesignSheet &sheet, PotRatings ratings);

// What to measure on the bench and the window a measurement should fall in:
// the 5th to 95th percentiles of the Monte Carlo's builds, real ones on the
// bench's 555, beside the formulas'.
struct Measurement {
  std::string what; // "Attack, potards au minimum"
  Stage stage;
  bool at_max; // the knobs' full travel, or the R4 Max mark
  Percentiles window;
  Percentiles formulas;
};

std::vector<Measurement> bench_measurements(const MonteCarlo &bench, const MonteCarlo &formulas);

std::string lab_sheet_html(const LabSheet &lab);

// The sheet of a design's parts at the default tolerances, with the envelope
// at the gate that shows its sustain: what the calculator's `report` and the
// program's "Fiche de TP…" write. With `simulate`, the same build with a
// bipolar NE555 is simulated and drawn dashed over the envelope; without it
// (the fuzzers, which keep the simulator out) the sheet does not speak of it.
// A robust design made for a real 555 (`timer`) is judged with that 555;
// `kept` is that design, when the front has it. Exact parts that make fewer
// than half of the builds good get a robust design offered at the top.
std::string lab_sheet_of(const DesignSheet &sheet, const DesignParts &parts,
                         const std::string &version, const std::string &date, bool robust = false,
                         const SimulationRunner &simulate = {}, const TimerModel *timer = nullptr,
                         SheetEdition edition = SheetEdition::answer_key,
                         const RobustDesign *kept = nullptr,
                         const MeasurementOnSheet *measurement = nullptr);

// Today as a French date, or the day SOURCE_DATE_EPOCH names when it is set,
// so that a build or a test gets the same sheet every day.
std::string lab_sheet_date();
