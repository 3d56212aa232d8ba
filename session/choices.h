#pragma once

// What a user names when choosing: the 555 a build is judged with, the
// series its resistors are bought in (and the tolerance they come with), the
// series of its potentiometers.
// Both front ends read a user's word through here and list the same names
// when the word is none of them.

#include <optional>
#include <string>
#include <string_view>

#include "engine/standard_pots.h"
#include "engine/standard_series.h"
#include "engine/timer_models.h"
#include "engine/tolerance.h"

// The 555 named ("ideal", "ne555", "cmos"), or null for a name that is none.
const TimerModel *named_timer(std::string_view name);
// The 555 a build is judged with: null for the formulas' own ("ideal"),
// whose figures stay the formulas'.
const TimerModel *judging_timer(const TimerModel *named);
// The 555s' names, space-separated, for error messages.
std::string timer_names();

// The resistor series named ("E24", "e24"), if it is one.
std::optional<Series> named_series(std::string_view name);
std::string_view series_name(Series series);
// The resistor series' names, space-separated, from the coarsest.
std::string series_names();
// The resistors' tolerance, in percent, that the chosen tolerances give to
// parts bought in a series: the one typed, else the series' own.
double resistor_percent(const ToleranceSettings &settings, Series series);

// The potentiometer series named ("E3", "e6"), if it is one.
std::optional<PotSeries> named_pot_series(std::string_view name);
std::string_view pot_series_name(PotSeries series);
