#pragma once

// What every view of the design shows, computed in one place: the build in
// use (the exact parts in the chosen series, or the kept robust design's),
// its stages judged with the 555 that judges it, and what the tolerances
// make of it. The parts window, the envelope, the schematic, the lab sheet
// and adsr555-calc render this; none of them assembles its own.

#include "engine/design_parts.h"
#include "engine/robust_design.h"
#include "engine/tolerance.h"

#include <optional>
#include <string>
#include <variant>

// What the user asks of the analysis beside the sheet and the series.
struct AnalysisRequest {
  // The tolerances, or why the ones typed are refused (in French).
  Result<ToleranceSettings> tolerances = ToleranceSettings{};
  // The 555 the build is judged with: null for the formulas' own.
  const TimerModel *timer = nullptr;
  // The build analysed: the one the session keeps (the robust design made
  // before, else the exact parts), the exact parts (a kept robust design
  // goes), or a robust design made now for `robust_target` and kept.
  enum class Build { kept, exact, robust };
  Build build = Build::kept;
  double robust_target = 95; // percent of the builds; any number, checked by the design
};

// The robust design asked for, or why there is none (in French).
using RobustResult = Result<RobustDesign>;

struct DesignAnalysis {
  // The build in use, its stages judged with the request's 555: the robust
  // design's parts while one is made, else the exact parts in the session's
  // series.
  DesignParts parts;
  ToleranceResult tolerance;          // of `parts`
  std::optional<RobustResult> robust; // when one was asked for
};

// What an analysis needs of the session, copied out of it, so that another
// thread may work it out while the user goes on.
struct AnalysisInput {
  AnalysisRequest request;
  DesignSheet sheet;
  bool computed = false;
  PotRatings ratings{};
  Series series = Series::e24;
  Result<DesignParts> exact;        // the exact parts in the series
  std::optional<RobustDesign> kept; // the robust design the session keeps
};

// What the work gives: the analysis, or why the sheet gives no parts, and
// the robust design the session is to keep from then on.
struct AnalysisOutcome {
  Result<DesignAnalysis> analysis;
  std::optional<RobustDesign> keep;
};

// The work itself, on any thread: it touches nothing but its input. Followed
// and stoppable through `progress` (none: nobody follows); a stopped work's
// outcome means nothing.
AnalysisOutcome work_out_analysis(const AnalysisInput &input, WorkProgress *progress = nullptr);
