// The envelope a build gives for one gate, and its plot.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "documents/envelope_figure.h"
#include "documents/svg_figure.h"
#include "engine/design_parts.h"
#include "engine/envelope.h"
#include "engine/generate_values.h"
#include "tests/engine/table_form.h"
#include "tests/engine/worked_example_parts.h"

namespace {

class EnvelopeOfTheWorkedExample : public testing::Test {
protected:
  // The point of a curve at a time it was sampled at.
  static double volts_at(const EnvelopeCurve &curve, double seconds) {
    for (const EnvelopePoint &point : curve.points) {
      if (point.seconds == seconds) {
        return point.volts;
      }
    }
    ADD_FAILURE() << "no point at " << seconds;
    return NAN;
  }

  const Range &achieved(Stage stage) { return parts.ranges[stage]; }

  EngineState state = generated_worked_example();
  DesignParts parts = parts_of(state);
};

TEST_F(EnvelopeOfTheWorkedExample, BothCurvesShareTheirInstants) {
  const Envelope shape = envelope(parts.build, 1.3);
  ASSERT_GE(shape.at_min.points.size(), static_cast<std::size_t>(kEnvelopeSamples));
  ASSERT_EQ(shape.at_min.points.size(), shape.at_max.points.size());
  for (std::size_t i = 0; i < shape.at_min.points.size(); ++i) {
    EXPECT_EQ(shape.at_min.points[i].seconds, shape.at_max.points[i].seconds);
    if (i > 0) {
      EXPECT_LT(shape.at_min.points[i - 1].seconds, shape.at_min.points[i].seconds);
    }
  }
  EXPECT_EQ(shape.at_min.points.front().seconds, 0);
  EXPECT_EQ(shape.at_min.points.front().volts, 0);
  EXPECT_EQ(shape.at_min.points.back().seconds, shape.duration);
}

TEST_F(EnvelopeOfTheWorkedExample, StagesLastWhatTheFormulasSay) {
  const Envelope shape = envelope(parts.build, 1.3);
  EXPECT_EQ(shape.threshold, 10);
  EXPECT_EQ(shape.trigger, 5);
  // The attack reaches 2/3 Vcc after the achieved attack time, at each setting.
  EXPECT_NEAR(shape.at_min.attack_end, achieved(Stage::attack).min, 1e-12);
  EXPECT_NEAR(shape.at_max.attack_end, achieved(Stage::attack).max, 1e-12);
  EXPECT_NEAR(volts_at(shape.at_min, shape.at_min.attack_end), 10, 1e-6);
  EXPECT_NEAR(volts_at(shape.at_max, shape.at_max.attack_end), 10, 1e-6);
  // The decay has settled on the sustain level by the time the key is released.
  const Range sustain = achieved(Stage::sustain);
  EXPECT_NEAR(volts_at(shape.at_min, 1.3), sustain.min, 1e-3);
  EXPECT_NEAR(volts_at(shape.at_max, 1.3), sustain.max, 0.02);
  // Five time constants of release later, e^-5 of the level is left.
  const double release_end = 1.3 + achieved(Stage::release).max;
  Envelope later = envelope(parts.build, 1.3);
  double left = NAN;
  for (const EnvelopePoint &point : later.at_max.points) {
    if (point.seconds >= release_end) {
      left = point.volts;
      break;
    }
  }
  EXPECT_NEAR(left, volts_at(shape.at_max, 1.3) * std::exp(-5), 0.01);
}

TEST_F(EnvelopeOfTheWorkedExample, AShortGateReleasesDuringTheAttack) {
  const Envelope shape = envelope(parts.build, 0.05);
  EXPECT_EQ(shape.at_max.attack_end, 0.05);
  double peak = 0;
  for (const EnvelopePoint &point : shape.at_max.points) {
    peak = std::max(peak, point.volts);
  }
  EXPECT_LT(peak, 10 * 0.2);
  EXPECT_GT(peak, 0);
}

TEST_F(EnvelopeOfTheWorkedExample, TheDefaultGateShowsTheSustain) {
  const double gate = default_gate(parts.build);
  EXPECT_GT(gate, achieved(Stage::attack).max + achieved(Stage::decay).max);
  EXPECT_LT(gate, 2 * (achieved(Stage::attack).max + achieved(Stage::decay).max));
}

TEST_F(EnvelopeOfTheWorkedExample, ThePlotHoldsBothCurvesInsideItsFrame) {
  const Envelope shape = envelope(parts.build, 1.3);
  const Figure figure = envelope_figure(shape, 800, 450);
  ASSERT_EQ(figure.polylines.size(), 2u);
  for (const FigurePolyline &curve : figure.polylines) {
    EXPECT_EQ(curve.points.size(), shape.at_min.points.size());
    for (const FigurePoint &point : curve.points) {
      EXPECT_TRUE(point.x >= 0 && point.x <= 800 && point.y >= 0 && point.y <= 450)
          << point.x << "," << point.y;
    }
  }
  std::vector<std::string> words;
  for (const FigureText &text : figure.texts) {
    words.push_back(text.text);
  }
  for (const char *label : {"Temps (s)", "Tension (V)", "Seuil 2/3 Vcc = 10 V",
                            "Seuil 1/3 Vcc = 5 V", "Potards au minimum", "Potards au maximum",
                            "Note relâchée", "Enveloppe ADSR, note tenue 1,3 s"}) {
    EXPECT_NE(std::find(words.begin(), words.end(), label), words.end()) << label;
  }
}

// The labels of the thresholds and of the gate, at every gate a student may
// type and at the sizes the dialog and the saved picture use: inside the plot,
// crossing no curve, no line and no other label. A label's ink is taken as
// 0.6 of its size per letter (wider than the sans-serif faces that draw it),
// from 0.8 of its size above the baseline to 0.25 below.
TEST_F(EnvelopeOfTheWorkedExample, LabelsStayInsideThePlotAndCrossNothing) {
  struct Box {
    double left, top, right, bottom;
  };
  const auto box_of = [](const FigureText &text) {
    std::size_t letters = 0;
    for (const char c : text.text) {
      letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    const double width = double(letters) * 0.6 * text.size;
    const double left = text.anchor == TextAnchor::start    ? text.at.x
                        : text.anchor == TextAnchor::middle ? text.at.x - width / 2
                                                            : text.at.x - width;
    return Box{left, text.at.y - 0.8 * text.size, left + width, text.at.y + 0.25 * text.size};
  };
  // Whether the segment passes through the box, by sampling it finely.
  const auto crosses = [](const Box &box, FigurePoint from, FigurePoint to) {
    for (int i = 0; i <= 200; ++i) {
      const double x = from.x + (to.x - from.x) * i / 200, y = from.y + (to.y - from.y) * i / 200;
      if (x > box.left && x < box.right && y > box.top && y < box.bottom) {
        return true;
      }
    }
    return false;
  };
  const char *const labelled[] = {"Seuil 2/3", "Seuil 1/3", "Note relâchée"};
  for (const double gate : {0.3, 1.3, 2.0, 4.0, 5.0, 8.0}) {
    for (const auto &[width, height] : {std::pair{800.0, 450.0}, std::pair{556.0, 300.0}}) {
      const Figure figure = envelope_figure(envelope(parts.build, gate), width, height);
      // The plot's frame: its two axes.
      double left = width, right = 0, top = height, bottom = 0;
      for (const FigureLine &line : figure.lines) {
        if (line.stroke.colour.red == 32 && line.stroke.width == 1 && !line.stroke.dashed &&
            (line.to.x - line.from.x > width / 2 || line.to.y - line.from.y > height / 2)) {
          left = std::min(left, line.from.x);
          right = std::max(right, line.to.x);
          top = std::min(top, line.from.y);
          bottom = std::max(bottom, line.to.y);
        }
      }
      std::vector<Box> placed;
      for (const FigureText &text : figure.texts) {
        if (std::none_of(std::begin(labelled), std::end(labelled),
                         [&text](const char *start) { return text.text.rfind(start, 0) == 0; })) {
          continue;
        }
        const Box box = box_of(text);
        SCOPED_TRACE(text.text + " at gate " + std::to_string(gate) + " in " +
                     std::to_string(int(width)));
        EXPECT_GE(box.left, left);
        EXPECT_LE(box.right, right);
        EXPECT_GE(box.top, top - 2);
        EXPECT_LE(box.bottom, bottom);
        for (const FigurePolyline &curve : figure.polylines) {
          bool crossed = false;
          for (std::size_t i = 1; i < curve.points.size(); ++i) {
            crossed = crossed || crosses(box, curve.points[i - 1], curve.points[i]);
          }
          EXPECT_FALSE(crossed) << "a curve";
        }
        for (const FigureLine &line : figure.lines) {
          if (line.stroke.dashed) {
            EXPECT_FALSE(crosses(box, line.from, line.to)) << "a threshold's or the gate's line";
          }
        }
        for (const Box &other : placed) {
          EXPECT_FALSE(box.left < other.right && other.left < box.right && box.top < other.bottom &&
                       other.top < box.bottom)
              << "another label";
        }
        placed.push_back(box);
      }
      EXPECT_EQ(placed.size(), 3u);
    }
  }
}

// The cahier des charges over the plot: four pale windows inside the plot,
// under everything else, and the curves at the potentiometers' two ends
// frame the attack's: the design meets it, so the shortest attack peaks at or
// before its left edge and the longest at or after its right edge.
TEST_F(EnvelopeOfTheWorkedExample, TheCahierDesChargesIsFramedByTheCurves) {
  const Envelope shape = envelope(parts.build, 1.3);
  Figure figure = envelope_figure(shape, 800, 450);
  const Figure plain = figure;
  overlay_requirements(figure, shape, state.sheet);
  ASSERT_EQ(figure.bands.size(), 4u);
  EXPECT_EQ(figure.polylines.size(), plain.polylines.size());
  EXPECT_EQ(figure.lines.size(), plain.lines.size());
  for (const FigureBand &band : figure.bands) {
    for (const FigurePoint corner : {band.from, band.to}) {
      EXPECT_GE(corner.x, 58);
      EXPECT_LE(corner.x, 800 - 20);
      EXPECT_GE(corner.y, 34);
      EXPECT_LE(corner.y, 450 - 46);
    }
  }
  const auto peak_x = [](const FigurePolyline &curve) {
    return std::min_element(curve.points.begin(), curve.points.end(),
                            [](FigurePoint a, FigurePoint b) { return a.y < b.y; })
        ->x;
  };
  const FigureBand &attack = figure.bands.front();
  const double left = std::min(attack.from.x, attack.to.x),
               right = std::max(attack.from.x, attack.to.x);
  EXPECT_LE(peak_x(figure.polylines[1]), left + 1) << "pots at their minimum";
  EXPECT_GE(peak_x(figure.polylines[0]), right - 1) << "pots at their maximum";
  // The sustain window holds both settled levels.
  const FigureBand &sustain = figure.bands[2];
  for (const FigurePolyline &curve : figure.polylines) {
    const FigurePoint &before_release =
        *std::find_if(curve.points.rbegin(), curve.points.rend(), [&](FigurePoint p) {
          return p.x < std::max(sustain.from.x, sustain.to.x) - 2;
        });
    EXPECT_GE(before_release.y, std::min(sustain.from.y, sustain.to.y) - 1);
    EXPECT_LE(before_release.y, std::max(sustain.from.y, sustain.to.y) + 1);
  }
  std::vector<std::string> words;
  for (std::size_t i = plain.texts.size(); i < figure.texts.size(); ++i) {
    words.push_back(figure.texts[i].text);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"Zones pâles : le cahier des charges", "attaque",
                                             "décroissance", "maintien", "relâche"}));
}

// With no curve, the plot says so and gives the reason whole, in lines that
// fit its width, inside the figure, its punctuation kept to its words.
TEST(NoCurveFigure, SaysWhyInLinesThatFit) {
  const std::string reason = "Pas de valeurs, pas de pièces ! Clique d'abord sur « Générer !!! » "
                             "(ou fais vérifier tes valeurs par « Vérifier »), jeune padawan.";
  for (const double width : {495.0, 300.0, 800.0}) {
    const Figure figure = no_curve_figure(width, 325, reason);
    ASSERT_GE(figure.texts.size(), 2u);
    EXPECT_EQ(figure.texts.front().text, "Pas de courbe à tracer");
    std::string joined;
    for (std::size_t i = 1; i < figure.texts.size(); ++i) {
      const FigureText &line = figure.texts[i];
      joined += (i > 1 ? " " : "") + line.text;
      const double half = estimated_text_width(line.text, line.size) / 2;
      EXPECT_GE(line.at.x - half, 0) << line.text;
      EXPECT_LE(line.at.x + half, width) << line.text;
      EXPECT_GT(line.at.y, figure.texts[i - 1].at.y);
      EXPECT_LT(line.at.y, 325);
      EXPECT_NE(line.text.rfind("»", 0), 0u) << "a line opening on a closing guillemet";
      EXPECT_NE(line.text.front(), '!') << line.text;
      EXPECT_FALSE(line.text.ends_with("«")) << line.text;
    }
    EXPECT_EQ(joined, reason);
    EXPECT_GT(figure.texts.size(), width < 400 ? 3u : 2u) << "broken into lines";
  }
}

// A curve is one position of the knobs: its decay falls through the divider
// at the very R4 mark whose level it settles to, even where the divider's
// resistance shrinks as R4 grows (marks beyond half of R3+R4+R5).
TEST(EnvelopeCurves, EachCurveDecaysThroughTheDividerOfItsOwnMark) {
  struct Marks {
    const char *why;
    double r4_min, r4_max; // of a 10k R3+R4 with a 1k R5
  };
  const Marks cases[] = {
      {"both marks below half: the divider grows with R4", 3520, 4987},
      {"both marks beyond half: the divider shrinks as R4 grows", 5720, 6453},
      {"one on each side of half", 4000, 6500},
  };
  for (const Marks &c : cases) {
    EngineState state = generated_worked_example();
    state.sheet.r4_min = c.r4_min;
    state.sheet.r4_max = c.r4_max;
    const DesignParts parts = parts_of(state);
    const BuildValues &b = parts.build;
    const Envelope shape = envelope(b, 3);
    const Range sustain = parts.ranges[Stage::sustain];
    struct Curve {
      const EnvelopeCurve &curve;
      double position, decay_ohms, level;
    };
    const Curve curves[] = {
        {shape.at_min, b.r4_min_position, b.r2, sustain.min},
        {shape.at_max, b.r4_max_position, b.r2 + b.r1_effective, sustain.max},
    };
    for (const Curve &curve : curves) {
      const double tau =
          static_cast<double>((curve.decay_ohms + divider_resistance(b, curve.position)) * b.c);
      for (const EnvelopePoint &point : curve.curve.points) {
        if (point.seconds > curve.curve.attack_end && point.seconds < shape.gate) {
          const double expected =
              curve.level + (shape.threshold - curve.level) *
                                std::exp(-(point.seconds - curve.curve.attack_end) / tau);
          ASSERT_NEAR(point.volts, expected, 1e-9) << c.why << " at " << point.seconds;
        }
      }
    }
  }
}

// A sustain at or above the threshold cannot be reached by a decay that starts
// there: the plot holds the threshold instead of climbing to it.
TEST(EnvelopeCurves, NoDecayRisesTowardsALevelOutOfReach) {
  EngineState state = generated_worked_example();
  state.sheet.r4_max = 9000; // 0.7 V + 9k / 11k × 15 V = 12.97 V
  const DesignParts parts = parts_of(state);
  EXPECT_EQ(parts.stages[static_cast<int>(Stage::sustain)].verdict, Verdict::out_of_reach);
  const Envelope shape = envelope(parts.build, 2);
  double highest = 0;
  for (const EnvelopePoint &point : shape.at_max.points) {
    highest = std::max(highest, point.volts);
    if (point.seconds >= shape.at_max.attack_end && point.seconds <= shape.gate) {
      EXPECT_NEAR(point.volts, shape.threshold, 1e-9) << point.seconds;
    }
  }
  EXPECT_LE(highest, shape.threshold + 1e-9);
}

TEST(SvgFigure, WritesEveryShapeAndEscapesText) {
  Figure figure{100, 50, {255, 255, 255}, {}, {}, {}, {}, {}};
  figure.lines.push_back({{0, 0}, {10, 10}, {{1, 2, 3}, 1, true}});
  figure.polylines.push_back({{{0, 0}, {5, 5}, {10, 0}}, {{255, 0, 0}, 2, false}});
  figure.texts.push_back({{5, 5}, "R < 1 & \"2\"", {0, 0, 0}, TextAnchor::end, 12, true});
  const std::string svg = svg_document(figure, "Courbe & co");
  EXPECT_NE(svg.find("<title>Courbe &amp; co</title>"), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#010203\" stroke-width=\"1.00\" stroke-dasharray=\"6 4\""),
            std::string::npos);
  EXPECT_NE(svg.find("points=\"0.00,0.00 5.00,5.00 10.00,0.00\""), std::string::npos);
  EXPECT_NE(svg.find(">R &lt; 1 &amp; &quot;2&quot;</text>"), std::string::npos);
  EXPECT_NE(svg.find("text-anchor=\"end\" transform=\"rotate(-90 5.00 5.00)\""), std::string::npos);
  EXPECT_EQ(svg.find("<polygon"), std::string::npos) << "no area, no polygon";

  figure.areas.push_back({{{1, 2}, {30, 2}, {30, 20}}, {0, 90, 200}, 0.25});
  EXPECT_NE(svg_document(figure, "Courbe")
                .find("<polygon points=\"1.00,2.00 30.00,2.00 30.00,20.00\" fill=\"#005ac8\" "
                      "fill-opacity=\"0.25\" stroke=\"none\"/>"),
            std::string::npos);
}

} // namespace
