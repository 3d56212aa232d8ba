/*
 * Gives the simulator the ngspice calls linked into the program, as one static table that is
 * always there. The reason string is never set.
 */
#include "simulator/ngspice_library.h"
#include "simulator/ngspice_reach.h"

// Built with the program (tools/build-windows.sh): always there.
std::string ngspice_library_file() { return "libngspice, linked into the program"; }

const NgspiceCalls *reach_ngspice(std::string &) {
  static const NgspiceCalls calls{&ngSpice_Init, &ngSpice_Circ, &ngSpice_Command, &ngGet_Vec_Info};
  return &calls;
}
