// The lab sheet's text: a number and its unit never parted at a line's end.

#include <gtest/gtest.h>

#include "documents/sheet_html.h"

namespace {

TEST(PageText, JoinsANumberToTheUnitAfterItAndNothingElse) {
  const struct {
    const char *text, *printed;
  } cases[] = {
      {"= 4000 Ω", "= 4000\u00a0Ω"},
      {"0,2 s / (5 × 10 µF)", "0,2\u00a0s / (5 × 10\u00a0µF)"},
      {"la note tenue 1,3 s.", "la note tenue 1,3\u00a0s."},
      {"1,07 % tiennent", "1,07\u00a0% tiennent"},
      {"R4 = 3,846 kΩ)", "R4 = 3,846\u00a0kΩ)"},
      {"1/4 W, 63 V", "1/4\u00a0W, 63\u00a0V"},
      {"9 montages sur 10 y tombent", "9 montages sur 10 y tombent"}, // no unit
      {"2 sur 3, 15 Vcc", "2 sur 3, 15 Vcc"},                         // words that start as units
      {"R3 + R5", "R3 + R5"},
      {"a < b & \"c\"", "a &lt; b &amp; &quot;c&quot;"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(page_text(c.text), c.printed) << c.text;
  }
}

} // namespace
