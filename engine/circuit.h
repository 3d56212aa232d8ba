#pragma once

// The envelope generator itself, as data: every component, the nodes it joins
// and where its value comes from. The schematic, the SPICE netlist and the
// simulation are all drawn from this one description.
//
// How it works. The gate (a key held down) holds the 555's reset pin high
// while it lasts; its rising edge, through C2, R10 and R12, turns Q1 on for a
// fraction of a millisecond and pulls the trigger pin low, which sets the
// 555 (D4 keeps Q1's base from going negative when the gate falls). Attack: the
// output pin (3) charges C1 through D1, R7 and R6 until pin 6 sees 2/3 Vcc.
// The 555 then resets: its output falls (D1 blocks) and its discharge pin (7)
// grounds the foot of the sustain divider R5, R3+R4. Decay: C1 discharges
// through R1, R2 and D2 into the divider's wiper, seen through its Thevenin
// resistance, and settles at the wiper's voltage plus D2's drop: the sustain.
// While the 555 is set, pin 7 is open, the wiper rises to Vcc and D2 blocks.
// Release: when the gate falls, the 555 is held reset and C1 discharges
// through R9, R8 and D3 into the gate input, now at 0 V. C3 and C4 decouple
// the control pin and the supply.

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/build_ranges.h"

enum class PartKind {
  timer,      // the 555: its pins in kTimerPins
  resistor,   // fixed
  knob,       // one potentiometer (with its parallel resistor) as one variable resistor
  capacitor,  //
  diode,      // from the first node (anode) to the second (cathode)
  transistor, // Q1: an NPN used as a switch, collector, emitter; its base is `control`
  supply,     // Vcc, + then -
  gate_input, // the key: a pulse of Vcc while held
};

// Which setting of a knob a variable resistor follows.
enum class Knob { none, attack, decay, release, sustain_top, sustain_bottom };

// Where a diode's drop is taken in the formulas: they count the sheet's Vd in
// the decay path (the sustain level is the wiper's plus Vd) and no drop in the
// attack and release paths. A diode outside every path of the formulas (Q1's
// clamp) keeps a silicon junction's drop with the formulas' 555 too: it rests
// at 0 V, where a switch of no drop would sit on its own kink and stall the
// simulator's time steps.
enum class FormulaDrop { none, sheet_vd, junction };

// The drop of a diode the formulas do not see.
inline constexpr double kJunctionDrop = 0.65;

struct CircuitPart {
  std::string_view name; // "R7"
  PartKind kind;
  std::string_view from, to;  // nodes; "0" is ground
  double BuildValues::*value; // from the build (sheet or parts); nullptr: `fixed`
  double fixed;               // ohms, farads
  Knob knob = Knob::none;     // a knob's share of `value`
  FormulaDrop drop = FormulaDrop::none;
  std::string_view control{}; // a transistor's base node
  std::string_view role{};    // what it is for, in the program's French
};

// The 555's pins, numbered as on the package, and the nodes they join.
struct TimerPin {
  int number;
  std::string_view name; // "THR"
  std::string_view node;
};
inline constexpr std::array<TimerPin, 8> kTimerPins{{
    {1, "GND", "0"},
    {2, "TRIG", "trig"},
    {3, "OUT", "out"},
    {4, "RESET", "gate"},
    {5, "CV", "cv"},
    {6, "THR", "env"},
    {7, "DIS", "dis"},
    {8, "VCC", "vcc"},
}};

// The envelope comes out across C1.
inline constexpr std::string_view kEnvelopeNode = "env";

// Every component but the 555.
const std::vector<CircuitPart> &circuit_parts();

// The positions of the knobs for one curve: 0 is the knob at zero, 1 at full
// travel; the sustain knob as a fraction of R3+R4 below the wiper.
struct KnobSetting {
  double attack;
  double decay;
  double release;
  double sustain_position;
};

// As the envelope plot draws them: every knob at zero with the sustain at the
// R4 Min mark, or every knob at full travel with the sustain at the R4 Max mark.
KnobSetting knob_setting(const BuildValues &build, bool at_max);

// Every knob that fraction of the way from its zero to its full travel, and the
// sustain knob as far from the R4 Min mark to the R4 Max mark: between the
// plot's two settings, as the envelope dialog's slider sets them (0 and 1 are
// those settings).
KnobSetting knob_travel(const BuildValues &build, double travel);

// A part's value in a build at a setting: ohms, farads.
double part_value(const CircuitPart &part, const BuildValues &build, const KnobSetting &setting);

// The resistance of the named parts in series, at a setting.
double series_ohms(const BuildValues &build, const KnobSetting &setting,
                   std::initializer_list<std::string_view> names);
