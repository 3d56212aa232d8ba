#include "simulator.h"

// A build without ngspice's library (the Windows build, for now).
std::variant<SimulatedEnvelope, SimulationFailure> simulate(const NetlistRequest &) {
  return SimulationFailure{"Simulation non disponible dans cette version"};
}
