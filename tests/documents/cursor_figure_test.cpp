// The drawing of where the cursors go: on the design's own curve, at the
// instants the stages' definitions read.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "documents/cursor_figure.h"
#include "engine/stage_definitions.h"
#include "engine/stage_measure.h"
#include "tests/engine/worked_example_parts.h"

namespace {

std::vector<double> time_cursors(const Figure &figure) {
  std::vector<double> xs;
  for (const FigureLine &line : figure.lines) {
    if (line.stroke.dashed && line.from.x == line.to.x) {
      xs.push_back(line.from.x);
    }
  }
  std::sort(xs.begin(), xs.end());
  return xs;
}

// Two designs whose stages differ: the cursors follow each one's curve.
TEST(CursorFigure, PutsEachCursorWhereItsStageIsRead) {
  for (const double attack_max : {0.5, 1.0}) {
    const EngineState state = generated_worked_example();
    DesignParts parts = parts_of(state);
    parts.build.r6_effective *= attack_max / 0.5; // a slower attack, the rest as the example
    const Envelope shape = envelope(parts.build, default_gate(parts.build));
    const MeasuredStages read = measure_stages(shape.at_max.points, shape.gate, shape.threshold);
    ASSERT_TRUE(read.attack && read.decay && read.release);
    const std::vector<double> expected = {
        0, *read.attack, *read.attack + *read.decay / kFiveTimeConstantsPerHalfLife, shape.gate,
        shape.gate + *read.release / kFiveTimeConstantsPerHalfLife};
    const std::vector<double> xs = time_cursors(cursor_figure(shape, 800, 250));
    ASSERT_EQ(xs.size(), expected.size());
    // The scale from the gate's two edges; each cursor at its instant.
    const double per_second = (xs[3] - xs[0]) / shape.gate;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_NEAR(xs[i], xs[0] + expected[i] * per_second, 0.5) << i;
    }
  }
}

TEST(CursorFigure, NamesTheFourSpans) {
  const EngineState state = generated_worked_example();
  const DesignParts parts = parts_of(state);
  const Figure figure = cursor_figure(envelope(parts.build, default_gate(parts.build)), 800, 250);
  std::set<std::string> names;
  for (const FigureText &text : figure.texts) {
    names.insert(text.text);
  }
  for (const char *name :
       {"attack", "decay : ½ descente", "sustain", "release : ½ descente", "gate"}) {
    EXPECT_TRUE(names.count(name)) << name;
  }
}

} // namespace
