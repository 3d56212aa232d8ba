/*
 * Looks up the names a user types and lists the valid ones, forwarding to the engine's tables of
 * 555 models, resistor series and potentiometer series.
 */
#include "session/choices.h"

#include "engine/standard_values.h"

const TimerModel *named_timer(std::string_view name) { return timer_model(name); }

const TimerModel *judging_timer(const TimerModel *named) {
  // The "ideal" model is recognised by pointer identity with the table's entry and becomes null,
  // so its builds are judged by the formulas alone.
  return named == timer_model("ideal") ? nullptr : named;
}

std::string timer_names() { return timer_model_names(); }

std::optional<Series> named_series(std::string_view name) { return series_named(name); }

std::string_view series_name(Series series) { return series_row(series).name; }

std::string series_names() {
  std::string names;
  for (const SeriesRow &row : kSeriesRows) {
    // A space goes only between names, in table order; an empty table gives an empty string.
    names += (names.empty() ? "" : " ") + std::string(row.name);
  }
  return names;
}

double resistor_percent(const ToleranceSettings &settings, Series series) {
  return resistor_tolerance(settings, series);
}

std::optional<PotSeries> named_pot_series(std::string_view name) { return pot_series_named(name); }

std::string_view pot_series_name(PotSeries series) { return pot_series_row(series).name; }
