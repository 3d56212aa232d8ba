#pragma once

// The three 555s the circuit can be simulated with, and the diode of a real
// build. Figures from the parts' public datasheets; the netlist writer and the
// realistic formulas both read them here.

#include <string>
#include <string_view>

struct TimerModel {
  std::string_view name;        // "ne555", for scripts
  std::string_view description; // in the program's French
  double output_high_drop;      // volts below Vcc when the output is high
  double output_resistance;     // ohms, in series with the output
  double discharge_resistance;  // ohms, pin 7 to ground when on
  double threshold_fraction;    // of Vcc, at pin 6: the control pin's divider, whose
                                // half is the trigger's (pin 2) level
  bool real_diodes; // false: the formulas' diodes (see kIdealDiode); true: kSmallSignalDiode
};

// ideal: what the formulas assume. ne555: a bipolar 555, whose output high
// level is typically 13.3 V from a 15 V supply at 100 mA (Vcc - 1.7 V) and
// whose discharge transistor saturates at 180 mV for 15 mA (12 ohms). cmos: a
// CMOS 555, whose output gives 14.2 V at 10 mA from 15 V (80 ohms to the rail)
// and whose discharge pin sinks 10 mA at 0.2 V (20 ohms).
inline constexpr TimerModel kTimerModels[] = {
    {"ideal", "555 idéal", 0, 1e-3, 1e-3, 2.0 / 3, false},
    {"ne555", "NE555 bipolaire", 1.7, 1, 12, 2.0 / 3, true},
    {"cmos", "555 CMOS", 0, 80, 20, 2.0 / 3, true},
};

// The model named, or nullptr.
const TimerModel *timer_model(std::string_view name);

// The models' names, space-separated, for error messages.
std::string timer_model_names();

// A 1N4148, the common small-signal diode, by its published SPICE parameters:
// saturation current, emission coefficient, series resistance.
struct DiodeModel {
  double saturation_current; // A
  double emission;
  double series_ohms;
  double junction_capacitance; // F
  double transit_time;         // s
};
inline constexpr DiodeModel kSmallSignalDiode{2.52e-9, 1.752, 0.568, 4e-12, 20e-9};

// The thermal voltage kT/q at 27 °C, the simulator's temperature.
inline constexpr double kThermalVolts = 0.025865;

// The forward drop of the small-signal diode carrying a current.
double diode_drop(double amperes);

// The current through the small-signal diode and a resistance in series, with
// `volts` across both (negative: the diode's reverse leakage, at most its
// saturation current), and how much more a volt more would drive: the path's
// conductance at that point.
struct DiodePathCurrent {
  double amperes;
  double siemens;
};
DiodePathCurrent diode_path_current(double volts, double ohms);
