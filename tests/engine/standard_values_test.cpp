// Standard resistor values: the series as the standard lists them, and the
// parts found around a value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/standard_values.h"
#include "wording/engineering_text.h"

namespace {

std::vector<double> decade(Series series, double from) {
  std::vector<double> values;
  for (const double value : standard_values(series)) {
    if (value >= from && value < from * 10) {
      values.push_back(value);
    }
  }
  return values;
}

TEST(StandardSeries, EachSeriesIsEveryOtherValueOfTheNextOne) {
  const std::pair<Series, Series> pairs[] = {{Series::e6, Series::e12},
                                             {Series::e12, Series::e24},
                                             {Series::e48, Series::e96},
                                             {Series::e96, Series::e192}};
  for (const auto &[coarse, fine] : pairs) {
    const std::vector<double> coarse_decade = decade(coarse, 100);
    const std::vector<double> fine_decade = decade(fine, 100);
    ASSERT_EQ(fine_decade.size(), 2 * coarse_decade.size()) << series_row(fine).name;
    for (std::size_t i = 0; i < coarse_decade.size(); ++i) {
      // E192 keeps E96's values except where its own 9.20 sits between them.
      EXPECT_EQ(fine_decade[2 * i], coarse_decade[i]) << series_row(fine).name << " " << i;
    }
  }
}

TEST(StandardSeries, HoldTheStandardsOwnValuesNotTheFormula) {
  const std::vector<double> e24 = decade(Series::e24, 1000);
  for (const double irregular : {2700.0, 3000.0, 3300.0, 3600.0, 3900.0, 4300.0, 4700.0, 8200.0}) {
    EXPECT_NE(std::find(e24.begin(), e24.end(), irregular), e24.end()) << irregular;
  }
  const std::vector<double> e192 = decade(Series::e192, 100);
  EXPECT_NE(std::find(e192.begin(), e192.end(), 920.0), e192.end());
  EXPECT_EQ(std::find(e192.begin(), e192.end(), 919.0), e192.end());
}

TEST(StandardSeries, RunFromOneOhmToTenMegohmsInIncreasingOrder) {
  for (const SeriesRow &row : kSeriesRows) {
    const auto values = standard_values(row.series);
    EXPECT_EQ(values.front(), 1.0) << row.name;
    EXPECT_EQ(values.back(), 10e6) << row.name;
    EXPECT_EQ(values.size(), 7 * row.mantissas.size() + 1) << row.name;
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()) &&
                std::adjacent_find(values.begin(), values.end()) == values.end())
        << row.name;
  }
}

TEST(StandardSeries, AreNamedAsWritten) {
  EXPECT_EQ(series_named("E24"), Series::e24);
  EXPECT_EQ(series_named("e192"), Series::e192);
  EXPECT_EQ(series_named("E7"), std::nullopt);
  EXPECT_EQ(series_named("E24 "), std::nullopt);
}

struct LookupCase {
  const char *why;
  double value;
  Series series;
  double below, nearest, above;
};

TEST(StandardLookup, FindsBelowNearestByRatioAndAbove) {
  const LookupCase cases[] = {
      {"generated R2 of the worked example", 1606.4, Series::e24, 1600, 1600, 1800},
      {"across the decade", 9600, Series::e24, 9100, 10000, 10000},
      {"nearest by ratio, not by difference", 1049, Series::e24, 1000, 1100, 1100},
      {"an exact standard value", 1600, Series::e24, 1600, 1600, 1600},
      {"an irregular E24 value", 2900, Series::e24, 2700, 3000, 3000},
      {"E192's 9.20", 9190, Series::e192, 9090, 9200, 9200},
      {"the smallest value", 1, Series::e6, 1, 1, 1},
      {"the largest value", 10e6, Series::e96, 10e6, 10e6, 10e6},
      {"just under the largest", 9.9e6, Series::e6, 6.8e6, 10e6, 10e6},
      {"below 10 ohms", 1.17, Series::e12, 1.0, 1.2, 1.2},
  };
  for (const LookupCase &c : cases) {
    const auto result = look_up_standard(c.value, c.series);
    ASSERT_TRUE(std::holds_alternative<StandardLookup>(result)) << c.why;
    const StandardLookup &lookup = std::get<StandardLookup>(result);
    EXPECT_EQ(lookup.below.ohms, c.below) << c.why;
    EXPECT_EQ(lookup.nearest.ohms, c.nearest) << c.why;
    EXPECT_EQ(lookup.above.ohms, c.above) << c.why;
    EXPECT_DOUBLE_EQ(lookup.nearest.deviation_percent, (c.nearest - c.value) / c.value * 100)
        << c.why;
  }
}

TEST(StandardLookup, AnExactValueIsNoDeviation) {
  const auto lookup = std::get<StandardLookup>(look_up_standard(16000, Series::e24));
  EXPECT_EQ(lookup.below.deviation_percent, 0);
  EXPECT_EQ(lookup.nearest.deviation_percent, 0);
  EXPECT_EQ(lookup.above.deviation_percent, 0);
}

// A value the formulas put one or a few units in the last place off a
// standard value is that value: the part chosen never moves a whole step.
TEST(StandardLookup, AValueWithinRoundingOfAStandardValueIsThatValue) {
  struct KnifeEdge {
    const char *why;
    double value;
    Series series;
    double standard;
  };
  const KnifeEdge cases[] = {
      {"R9 for release_min 0.0215 s with 10 µF", 0.0215 / (5 * 0.00001), Series::e24, 430},
      {"one unit in the last place below", std::nextafter(430.0, 0.0), Series::e24, 430},
      {"one unit in the last place above", std::nextafter(15000.0, 1e9), Series::e24, 15000},
      {"R8's needed resistor for release_max 0.495 s", 15000.000000000005, Series::e24, 15000},
      {"relative 1e-10 under E96's 1.58 k", 1580 * (1 - 1e-10), Series::e96, 1580},
      {"relative 1e-10 over the smallest value", 1 + 1e-10, Series::e6, 1},
      {"relative 1e-10 under the smallest value", 1 - 1e-10, Series::e6, 1},
      {"relative 1e-10 over the largest value", 10e6 * (1 + 1e-10), Series::e12, 10e6},
  };
  for (const KnifeEdge &c : cases) {
    const auto result = look_up_standard(c.value, c.series);
    ASSERT_TRUE(std::holds_alternative<StandardLookup>(result)) << c.why;
    const StandardLookup &lookup = std::get<StandardLookup>(result);
    for (const StandardPart &part : {lookup.below, lookup.nearest, lookup.above}) {
      EXPECT_EQ(part.ohms, c.standard) << c.why;
      EXPECT_EQ(part.deviation_percent, 0) << c.why;
    }
    EXPECT_EQ(standard_at_or_above(c.value, c.series), c.standard) << c.why;
    EXPECT_EQ(standard_or_value(c.value, c.series), c.standard) << c.why;
  }
  // Beyond the formulas' rounding, a value is its own: a relative 1e-8 is not 430.
  const auto apart = std::get<StandardLookup>(look_up_standard(430 * (1 - 1e-8), Series::e24));
  EXPECT_EQ(apart.below.ohms, 390);
  EXPECT_EQ(apart.above.ohms, 430);
  EXPECT_EQ(standard_or_value(430 * (1 - 1e-8), Series::e24), 430 * (1 - 1e-8));
  // 430 is no E12 value: nothing to stand for there.
  EXPECT_EQ(std::get<StandardLookup>(look_up_standard(429.99999999999994, Series::e12)).below.ohms,
            390);
}

TEST(StandardLookup, TheRatioMidpointDecidesBetweenNeighbours) {
  // 1000 and 1100 are equally far by ratio from √(1.1e6) ≈ 1048.809.
  EXPECT_EQ(std::get<StandardLookup>(look_up_standard(1048.80, Series::e24)).nearest.ohms, 1000);
  EXPECT_EQ(std::get<StandardLookup>(look_up_standard(1048.81, Series::e24)).nearest.ohms, 1100);
}

TEST(StandardLookup, RefusesWhatNoPartCanBe) {
  const std::pair<double, ValueRefusal::Reason> refusals[] = {
      {0, ValueRefusal::Reason::not_positive},
      {-0.0, ValueRefusal::Reason::not_positive},
      {-393.6, ValueRefusal::Reason::not_positive},
      {std::nan(""), ValueRefusal::Reason::not_a_number},
      {0.99, ValueRefusal::Reason::out_of_range},
      {10.1e6, ValueRefusal::Reason::out_of_range},
      {std::numeric_limits<double>::infinity(), ValueRefusal::Reason::out_of_range},
  };
  for (const auto &[value, reason] : refusals) {
    const auto result = look_up_standard(value, Series::e24);
    ASSERT_TRUE(std::holds_alternative<ValueRefusal>(result)) << value;
    EXPECT_EQ(std::get<ValueRefusal>(result).reason, reason) << value;
  }
  EXPECT_EQ(refusal_message({ValueRefusal::Reason::not_positive, -393.6}, "R2"),
            "R2 vaut \u2212393,6 \u03a9 : une résistance nulle ou négative, ça ne s'achète pas !");
  // Each side of the range in its own words, with the digits that show the
  // value is not the limit itself.
  const std::pair<double, std::string> out_of_range[] = {
      {4e10,
       "R9 vaut 40 G\u03a9 : les séries normalisées vont de 1 \u03a9 à 10 M\u03a9, pas plus !"},
      {10.0001e6, "R9 vaut 10,0001 M\u03a9 : les séries normalisées vont de 1 \u03a9 à "
                  "10 M\u03a9, pas plus !"},
      {0.99998, "R9 vaut 999,98 m\u03a9 : moins de 1 \u03a9, la plus petite valeur des séries "
                "normalisées. Trop petit !"},
      {0.25, "R9 vaut 250 m\u03a9 : moins de 1 \u03a9, la plus petite valeur des séries "
             "normalisées. Trop petit !"},
  };
  for (const auto &[value, message] : out_of_range) {
    EXPECT_EQ(refusal_message({ValueRefusal::Reason::out_of_range, value}, "R9"), message);
  }
}

TEST(EngineeringText, WritesValuesTheFrenchWay) {
  const std::pair<std::string, std::string> cases[] = {
      {format_ohms(1600), "1,6 k\u03a9"},
      {format_ohms(36409.569), "36,41 k\u03a9"},
      {format_ohms(820), "820 \u03a9"},
      {format_ohms(10e6), "10 M\u03a9"},
      {format_ohms(999.96), "1 k\u03a9"},
      {format_ohms(0), "0 \u03a9"},
      {format_ohms(1.02), "1,02 \u03a9"},
      {format_percent(-0.398), "\u22120,4 %"},
      {format_percent(12.0518), "+12,1 %"},
      {format_percent(0.04), "0 %"},
      {format_seconds(0.5026923), "0,503 s"},
      {format_volts(10), "10 V"},
      {format_farads(9.999999999999999e-6), "10 \u00b5F"},
  };
  for (const auto &[written, expected] : cases) {
    EXPECT_EQ(written, expected);
  }
}

} // namespace
