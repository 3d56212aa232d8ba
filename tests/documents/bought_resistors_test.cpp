// The resistors the parts window has the student buy, each with its bands:
// as a screen reader says them and as the row draws them.

#include <gtest/gtest.h>

#include <tuple>
#include <variant>

#include "documents/bought_resistors.h"
#include "engine/robust_design.h"
#include "tests/engine/worked_example_parts.h"
#include "wording/engineering_text.h"

namespace {

// The worked example's parts, exact in E24 (four bands) and E96 (five), and
// its robust design's: said in the table's order, each resistor bought with
// its value and its bands.
TEST(BoughtResistors, SaysEachResistorToBuyWithItsBands) {
  const EngineState state = generated_worked_example();
  const auto robust = robust_design(state.sheet, true, kTemplateRatings, RobustRequest{});
  ASSERT_TRUE(std::holds_alternative<RobustDesign>(robust));
  const struct {
    const char *what;
    DesignParts parts;
    std::string spoken;
  } cases[] = {
      {"E24", parts_of(state),
       "R2, 1,6 kΩ : marron, bleu, rouge, or. R7, 9,1 kΩ : blanc, marron, rouge, or. R9, 3,9 kΩ : "
       "orange, blanc, rouge, or. R1 ∥, 15 kΩ : marron, vert, orange, or. R6 ∥, 150 kΩ : "
       "marron, vert, jaune, or. R8 ∥, 16 kΩ : marron, bleu, orange, or."},
      {"E96", parts_of(state, Series::e96),
       "R2, 1,58 kΩ : marron, vert, gris, marron, marron. R7, 9,09 kΩ : blanc, noir, blanc, "
       "marron, marron. R9, 3,92 kΩ : orange, blanc, rouge, marron, marron. R1 ∥, 13,3 kΩ : "
       "marron, orange, orange, rouge, marron. R6 ∥, 137 kΩ : marron, orange, violet, orange, "
       "marron. R8 ∥, 15,8 kΩ : marron, vert, gris, rouge, marron."},
      {"robust E24", std::get<RobustDesign>(robust).parts,
       "R2, 910 Ω : blanc, marron, marron, or. R7, 7,5 kΩ : violet, vert, rouge, or. R9, "
       "3,3 kΩ : orange, orange, rouge, or. R1 ∥, 56 kΩ : vert, bleu, orange, or. R6 ∥, 110 kΩ "
       ": marron, marron, jaune, or. R8 ∥, 91 kΩ : blanc, marron, orange, or."},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(spoken_resistors(bought_resistors(c.parts)), c.spoken) << c.what;
  }
}

// The row draws each resistor where its words say: its name and value, its
// body and each of its bands in their colours, left to right in the
// table's order.
TEST(BoughtResistors, DrawsEachResistorWithItsBandsUnderItsName) {
  const std::vector<BoughtResistor> resistors =
      bought_resistors(parts_of(generated_worked_example()));
  const Figure figure = bought_resistors_figure(resistors);
  ASSERT_EQ(figure.texts.size(), resistors.size());
  std::size_t band = 0;
  double last_left = -1;
  for (std::size_t i = 0; i < resistors.size(); ++i) {
    EXPECT_EQ(figure.texts[i].text, resistors[i].name + "  " + format_ohms(resistors[i].ohms));
    // Its body, then its bands.
    const double body_left = figure.bands[band].from.x;
    EXPECT_GT(body_left, last_left);
    EXPECT_NEAR(figure.texts[i].at.x, body_left + 45, 1e-9) << resistors[i].name; // over its middle
    last_left = body_left;
    ++band;
    for (const ColourBand &painted : resistors[i].bands) {
      ASSERT_LT(band, figure.bands.size());
      const Colour fill = figure.bands[band].fill;
      EXPECT_EQ(std::tuple(fill.red, fill.green, fill.blue),
                std::tuple(painted.colour.red, painted.colour.green, painted.colour.blue))
          << resistors[i].name;
      ++band;
    }
  }
  EXPECT_EQ(band, figure.bands.size());
  EXPECT_LE(last_left + 90, figure.width); // the last body's right end
}

} // namespace
