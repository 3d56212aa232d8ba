#include "engine/circuit.h"

#include <algorithm>

namespace {

using B = BuildValues;

// Parts of the gate's edge detector. The current C2 passes while the gate
// rises is what turns Q1 on, so C2 sets the slowest edge that still fires
// the trigger: with a transistor of gain 100 or more, a gate rising from 0 to
// 5 V in 10 ms (20 ms at 15 V; ngspice, tests/simulator). Q1 then needs
// about 5 uA of base current (1 mA through R11 at 15 V) and R10 takes only
// 3 uA of C2's current. A fast edge charges C2 through R12 in tens of
// microseconds: the pulse lasts about 0.2 ms, which the shortest attack
// outlasts (a trigger held low holds the 555's output high).
constexpr double kEdgeCapacitor = 22e-9;
constexpr double kEdgeResistor = 220e3;
constexpr double kTriggerPullUp = 10e3;
// At key release C2's far side falls to about -Vcc: R12 and D4 hold Q1's
// base at one diode drop below ground, well inside its 6 V emitter-base
// rating, and R12 keeps D4's and the base's current under 15 mA.
constexpr double kBaseResistor = 1e3;
// The control pin's usual decoupling capacitor, and the supply's at the 555:
// its output's edges draw current spikes the supply's wires would pass on
// to the comparators.
constexpr double kControlCapacitor = 10e-9;
constexpr double kSupplyCapacitor = 100e-9;

} // namespace

const std::vector<CircuitPart> &circuit_parts() {
  static const std::vector<CircuitPart> parts = {
      {"V1",
       PartKind::supply,
       "vcc",
       "0",
       &B::vcc,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "alimentation"},
      {"C4",
       PartKind::capacitor,
       "vcc",
       "0",
       nullptr,
       kSupplyCapacitor,
       Knob::none,
       FormulaDrop::none,
       {},
       "découplage de Vcc"},
      {"V2",
       PartKind::gate_input,
       "gate",
       "0",
       &B::vcc,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "gate (touche)"},
      {"C2",
       PartKind::capacitor,
       "gate",
       "edge",
       nullptr,
       kEdgeCapacitor,
       Knob::none,
       FormulaDrop::none,
       {},
       "front du gate"},
      {"R10",
       PartKind::resistor,
       "edge",
       "0",
       nullptr,
       kEdgeResistor,
       Knob::none,
       FormulaDrop::none,
       {},
       "front du gate"},
      {"R11",
       PartKind::resistor,
       "vcc",
       "trig",
       nullptr,
       kTriggerPullUp,
       Knob::none,
       FormulaDrop::none,
       {},
       "rappel du trigger"},
      {"R12",
       PartKind::resistor,
       "edge",
       "base",
       nullptr,
       kBaseResistor,
       Knob::none,
       FormulaDrop::none,
       {},
       "base de Q1"},
      {"D4",
       PartKind::diode,
       "0",
       "base",
       nullptr,
       0,
       Knob::none,
       FormulaDrop::junction,
       {},
       "protège Q1"},
      {"Q1", PartKind::transistor, "trig", "0", nullptr, 0, Knob::none, FormulaDrop::none, "base",
       "impulsion de trigger"},
      {"C3",
       PartKind::capacitor,
       "cv",
       "0",
       nullptr,
       kControlCapacitor,
       Knob::none,
       FormulaDrop::none,
       {},
       "découplage"},
      {"D1",
       PartKind::diode,
       "out",
       "a1",
       nullptr,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "attaque"},
      {"R7",
       PartKind::resistor,
       "a1",
       "a2",
       &B::r7,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "attaque min"},
      {"R6",
       PartKind::knob,
       "a2",
       "env",
       &B::r6_effective,
       0,
       Knob::attack,
       FormulaDrop::none,
       {},
       "réglage attaque"},
      {"C1",
       PartKind::capacitor,
       "env",
       "0",
       &B::c,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "condensateur de timing"},
      {"R1",
       PartKind::knob,
       "env",
       "d1",
       &B::r1_effective,
       0,
       Knob::decay,
       FormulaDrop::none,
       {},
       "réglage decay"},
      {"R2",
       PartKind::resistor,
       "d1",
       "d2",
       &B::r2,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "decay min"},
      {"D2",
       PartKind::diode,
       "d2",
       "wiper",
       nullptr,
       0,
       Knob::none,
       FormulaDrop::sheet_vd,
       {},
       "decay"},
      {"R5",
       PartKind::resistor,
       "vcc",
       "top",
       &B::r5,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "pont du sustain"},
      {"R3",
       PartKind::knob,
       "top",
       "wiper",
       &B::r3r4,
       0,
       Knob::sustain_top,
       FormulaDrop::none,
       {},
       "réglage sustain"},
      {"R4",
       PartKind::knob,
       "wiper",
       "dis",
       &B::r3r4,
       0,
       Knob::sustain_bottom,
       FormulaDrop::none,
       {},
       "réglage sustain"},
      {"R9",
       PartKind::resistor,
       "env",
       "l1",
       &B::r9,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "release min"},
      {"R8",
       PartKind::knob,
       "l1",
       "l2",
       &B::r8_effective,
       0,
       Knob::release,
       FormulaDrop::none,
       {},
       "réglage release"},
      {"D3",
       PartKind::diode,
       "l2",
       "gate",
       nullptr,
       0,
       Knob::none,
       FormulaDrop::none,
       {},
       "release"},
  };
  return parts;
}

KnobSetting knob_setting(const BuildValues &build, bool at_max) {
  const double knob = at_max ? 1 : 0;
  return {knob, knob, knob, at_max ? build.r4_max_position : build.r4_min_position};
}

KnobSetting knob_travel(const BuildValues &build, double travel) {
  const double t = std::clamp(travel, 0.0, 1.0);
  return {t, t, t, build.r4_min_position + t * (build.r4_max_position - build.r4_min_position)};
}

double series_ohms(const BuildValues &build, const KnobSetting &setting,
                   std::initializer_list<std::string_view> names) {
  double ohms = 0;
  for (const CircuitPart &part : circuit_parts()) {
    for (const std::string_view name : names) {
      if (part.name == name) {
        ohms += part_value(part, build, setting);
      }
    }
  }
  return ohms;
}

double part_value(const CircuitPart &part, const BuildValues &build, const KnobSetting &setting) {
  const double value = part.value ? build.*part.value : part.fixed;
  switch (part.knob) {
  case Knob::none:
    return value;
  case Knob::attack:
    return value * setting.attack;
  case Knob::decay:
    return value * setting.decay;
  case Knob::release:
    return value * setting.release;
  case Knob::sustain_top:
    return value * (1 - setting.sustain_position);
  case Knob::sustain_bottom:
    return value * setting.sustain_position;
  }
  return value;
}
