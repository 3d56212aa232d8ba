#include "session/choices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> words(const std::string &text) {
  std::istringstream in(text);
  std::vector<std::string> list;
  for (std::string word; in >> word;) {
    list.push_back(word);
  }
  return list;
}

TEST(Choices, EveryNameListedForAnErrorNamesA555) {
  const std::vector<std::string> names = words(timer_names());
  ASSERT_EQ(names, (std::vector<std::string>{"ideal", "ne555", "cmos"}));
  for (const std::string &name : names) {
    const TimerModel *timer = named_timer(name);
    ASSERT_NE(timer, nullptr) << name;
    EXPECT_EQ(timer->name, name);
  }
}

TEST(Choices, A555JudgesABuildUnlessItIsTheFormulasOwn) {
  struct Case {
    const char *word;
    bool named;
    bool judges; // a real 555, not the formulas' own
  };
  const Case cases[] = {
      {"ideal", true, false},  {"ne555", true, true}, {"cmos", true, true},
      {"NE555", false, false}, {"555", false, false}, {"", false, false},
  };
  for (const Case &c : cases) {
    const TimerModel *named = named_timer(c.word);
    EXPECT_EQ(named != nullptr, c.named) << c.word;
    if (named) {
      EXPECT_EQ(judging_timer(named), c.judges ? named : nullptr) << c.word;
    }
  }
  EXPECT_EQ(judging_timer(nullptr), nullptr) << "no 555 named: the formulas judge";
}

TEST(Choices, ASeriesIsNamedAsItsListSaysInEitherCase) {
  const std::vector<std::string> names = words(series_names());
  ASSERT_EQ(names, (std::vector<std::string>{"E6", "E12", "E24", "E48", "E96", "E192"}));
  for (const std::string &name : names) {
    const std::optional<Series> series = named_series(name);
    ASSERT_TRUE(series) << name;
    EXPECT_EQ(series_name(*series), name);
  }
  struct Case {
    const char *word;
    std::optional<Series> series;
  };
  const Case cases[] = {
      {"e24", Series::e24}, {"E96", Series::e96}, {"E7", std::nullopt},
      {"E3", std::nullopt}, {"", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(named_series(c.word), c.series) << c.word;
  }
}

TEST(Choices, TheResistorsComeWithTheToleranceTypedElseTheirSeries) {
  struct Case {
    std::optional<double> typed;
    Series series;
    double percent;
  };
  const Case cases[] = {
      {std::nullopt, Series::e6, 20},
      {std::nullopt, Series::e96, 1},
      {std::nullopt, Series::e192, 0.5},
      {2.0, Series::e6, 2},
      {0.0, Series::e24, 0},
  };
  for (const Case &c : cases) {
    ToleranceSettings settings;
    settings.resistor_percent = c.typed;
    EXPECT_EQ(resistor_percent(settings, c.series), c.percent) << series_name(c.series);
  }
}

TEST(Choices, APotentiometerSeriesIsNamedApartFromTheResistors) {
  struct Case {
    const char *word;
    std::optional<PotSeries> series;
  };
  const Case cases[] = {
      {"E3", PotSeries::e3},
      {"e6", PotSeries::e6},
      {"E12", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(named_pot_series(c.word), c.series) << c.word;
  }
  EXPECT_EQ(pot_series_name(PotSeries::e3), "E3");
  EXPECT_EQ(pot_series_name(PotSeries::e6), "E6");
}

} // namespace
