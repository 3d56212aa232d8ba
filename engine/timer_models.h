#pragma once

// The three 555s the circuit can be simulated with, and the diode of a real
// build. Figures from the parts' public datasheets; the netlist writer and the
// realistic formulas both read them here.

#include <string>
#include <string_view>

#include "engine/path_law.h"

// The thermal voltage kT/q at 27 °C, the simulator's temperature.
inline constexpr double kThermalVolts = 0.025865;

// What a 555's output drops below Vcc when high, with a current I: a bipolar
// one's Darlington (see DarlingtonDrop) and, in series, (ohms + ohm_volts/Vcc)·I.
struct OutputStage {
  DarlingtonDrop
      darlington;   // a bipolar output's two transistors and the resistor across the second
  double ohms;      // in series
  double ohm_volts; // a CMOS output's transistor conducts the better, the higher Vcc
};

struct TimerModel {
  std::string_view name;        // "ne555", for scripts
  std::string_view description; // in the program's French
  OutputStage output;           // when high
  double discharge_resistance;  // ohms, pin 7 to ground when on,
  double discharge_offset;      // after this many volts: a saturated bipolar transistor's own
  double threshold_fraction;    // of Vcc, at pin 6: the control pin's divider, whose
                                // half is the trigger's (pin 2) level
  double threshold_limit;       // the farthest a chip's threshold strays from it
  bool real_diodes; // false: the formulas' diodes (see kIdealDiode); true: kSmallSignalDiode
};

// ideal: what the formulas assume. ne555: a bipolar 555, whose output is a
// Darlington with 3.9 kilohms across the output transistor's base and
// emitter, as the datasheets' equivalent schematic draws it: up to a few
// tenths of a milliampere the current goes through the driver and that
// resistor, above it through the output transistor. Its junctions fitted to
// a transistor-level simulation of that schematic at the currents this
// circuit draws, 0.99 V below Vcc at 0.09 mA and 1.32 V at 0.9 mA (the same
// at 9, 12 and 15 V), and 2.07 V at 100 mA through the resistance in series
// (the datasheets give 1.7 V typical, 2.25 V at most, at 100 mA). Its
// discharge transistor, saturated, stands at 20 mV and 10.8 ohms: 180 mV
// for 15 mA as the datasheets give it, 31 mV at the milliampere of the
// sustain's divider (a resistance alone would say 12 mV there). cmos: a CMOS 555, whose output
// transistor is about 100 ohms at 1 mA from 15 V and 200 ohms from 5 V, and whose discharge pin
// sinks 10 mA at 0.2 V (20 ohms).
//
// A chip's threshold strays from 2/3 Vcc: both kinds' datasheets give a
// monostable's initial timing error (ln 3 RC) as 1 % typical, 3 % at most,
// which is the threshold within 0.011 Vcc (the time moves by 3 / ln 3 of
// the threshold's move: 2.73 % per % of Vcc). Their threshold voltages'
// own limits (8.8 to 11.2 V at 15 V for the bipolar one) are far wider than
// that timing allows, and are not taken. The trigger's level plays no part
// here: Q1 pulls pin 2 to ground.
inline constexpr double kThresholdLimit = 0.03 / (3 / 1.0986122886681098);
inline constexpr TimerModel kTimerModels[] = {
    {"ideal", "555 idéal", {{}, 1e-3, 0}, 1e-3, 0, 2.0 / 3, 0, false},
    {"ne555",
     "NE555 bipolaire",
     {{{kThermalVolts, 1.7e-15}, 3900, {kThermalVolts, 6e-15}}, 6.23, 0},
     10.8,
     0.020,
     2.0 / 3,
     kThresholdLimit,
     true},
    {"cmos", "555 CMOS", {{}, 50, 750}, 20, 0, 2.0 / 3, kThresholdLimit, true},
};

// The threshold of a build's 555, volts.
inline double timer_threshold(const TimerModel &model, double vcc, double shift) {
  return (model.threshold_fraction + shift) * vcc;
}

// The output's high level below Vcc, carrying a current, and its resistance
// in series at a supply.
double output_drop(const TimerModel &model, double vcc, double amperes);
double output_ohms(const TimerModel &model, double vcc);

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

// The small-signal diode's junction in a path's law (its series resistance
// goes with the path's ohms).
inline constexpr LogDrop kSmallSignalJunction{kSmallSignalDiode.emission * kThermalVolts,
                                              kSmallSignalDiode.saturation_current};

// The forward drop of the small-signal diode carrying a current.
double diode_drop(double amperes);
