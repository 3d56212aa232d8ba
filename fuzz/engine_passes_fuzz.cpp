// The engine's commands on whatever a user can type: the input's lines are the
// texts of the main dialog's 21 fields in reading order, then the level-2
// dialog's three ratings. Each command runs on them as the dialogs would run
// it. Every field text must stay within what a field read returns, so that a
// generated value reads back as written, and every message must be one of the
// program's texts (non-empty, with a caption).
#include "documents/envelope_figure.h"
#include "documents/svg_figure.h"
#include "engine/design_parts.h"
#include "engine/engine.h"
#include "engine/envelope.h"
#include "engine/field_table.h"
#include "engine/pot_fields.h"
#include "engine/sheet_fields.h"
#include "engine/standard_values.h"
#include "engine/tolerance.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kLongestFieldText = 99; // what a 100-byte read can return
constexpr std::size_t kLongestWrittenText = 98;

[[noreturn]] void fail(const char *what, const std::string &detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

class FuzzForm : public FieldTable {
public:
  using FieldTable::FieldTable;
  int read_field(int control, char *buffer, int size) override {
    if (buffer == nullptr || size <= 0) {
      fail("field read without a buffer", std::to_string(control));
    }
    return FieldTable::read_field(control, buffer, size);
  }
  void write_field(int control, const char *text) override {
    const std::size_t length = std::strlen(text);
    if (length > kLongestWrittenText) {
      fail("written text longer than a reading looks at", text);
    }
    FieldTable::write_field(control, text);
  }
  void show_message(const char *text, const char *caption) override {
    if (*text == '\0' || *caption == '\0') {
      fail("message without text or caption", std::string(text) + " | " + caption);
    }
  }
};

// Takes one line of the input for each control, each cut at a zero byte and to
// a field's length; the controls the input does not reach stay empty.
FieldTable::Texts typed_fields(const std::vector<int> &controls, std::string_view &rest) {
  FieldTable::Texts fields;
  for (const int control : controls) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    fields[control] = std::string(line.substr(0, line.find('\0')).substr(0, kLongestFieldText));
  }
  return fields;
}

// The parts of whatever the sheet holds now, in every series: a refusal, or
// parts that are standard values bracketing their exact values, and figures
// that are all finite.
void check_parts(const EngineState &state) {
  const PotRatings ratings = pot_ratings_for_parts(state.pots, {10000, 50000, 10000});
  for (const SeriesRow &row : kSeriesRows) {
    const auto found = design_parts(state.sheet, true, ratings, row.series);
    if (const Refusal *refusal = std::get_if<Refusal>(&found)) {
      if (refusal->message.empty()) {
        fail("refusal without a reason", row.name.data());
      }
      continue;
    }
    const DesignParts &parts = std::get<DesignParts>(found);
    // A value within the formulas' rounding of a standard value is that value.
    for (const FixedPart &fixed : parts.fixed) {
      if (!(fixed.lookup.below.ohms * (1 - kSameValueRelative) <= fixed.value &&
            fixed.value <= fixed.lookup.above.ohms * (1 + kSameValueRelative))) {
        fail("standard values do not bracket the value", std::string(fixed.name));
      }
    }
    for (const StageReport &stage : parts.stages) {
      if (!std::isfinite(stage.achieved.min) || !std::isfinite(stage.achieved.max)) {
        fail("an achieved range is not finite", row.name.data());
      }
    }
    if (row.series != Series::e24) {
      continue; // the tolerances and the envelope do not depend on the series' table
    }
    ToleranceSettings settings;
    settings.runs = 20;
    const MonteCarlo monte = monte_carlo(parts, state.sheet, settings);
    if (!(monte.covers_share >= 0 && monte.covers_share <= 1)) {
      fail("a share outside 0..1", row.name.data());
    }
    worst_case(parts, state.sheet, settings);
    const Envelope shape = envelope(parts.build, default_gate(parts.build));
    for (const EnvelopePoint &point : shape.at_max.points) {
      if (!std::isfinite(point.seconds) || !std::isfinite(point.volts)) {
        fail("an envelope point is not finite", row.name.data());
      }
    }
    const std::string svg = svg_document(envelope_figure(shape, 800, 450), "Enveloppe");
    if (svg.find("nan") != std::string::npos || svg.find("inf") != std::string::npos) {
      fail("the plot holds a non-finite number", row.name.data());
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::vector<int> main_controls;
  for (const SheetField &field : kSheetFields) {
    main_controls.push_back(field.control);
  }
  std::vector<int> rating_controls;
  for (const PotField &pot : kPotFields) {
    rating_controls.push_back(pot.control);
  }

  std::string_view rest(reinterpret_cast<const char *>(data), size);
  FuzzForm main_dialog(typed_fields(main_controls, rest));
  FieldTable::Texts level2_fields = typed_fields(rating_controls, rest);
  for (const PotField &pot : kPotFields) {
    level2_fields[pot.parallel_control] = "";
  }
  FuzzForm level2_dialog(std::move(level2_fields));

  EngineState state;
  // Verification first, as typed by hand, then a generation and a verification
  // of what it wrote, then the level-2 calculator on the results.
  state.values_generated = 0;
  verify_values(state, main_dialog);
  generate_values(state, main_dialog);
  state.values_generated = 0;
  verify_values(state, main_dialog);
  if (read_design_sheet(state, main_dialog, ReadingMode::verification) == 0) {
    compute_parallel_resistors(state, level2_dialog);
  }
  read_pot_values(state, level2_dialog);
  check_parts(state);
  return 0;
}
