#pragma once

// How the simulator reaches ngspice's library, the one part that differs
// between systems: on Linux Debian's shared library, loaded at run time
// (ngspice_loaded.cpp), so that the program runs without it; on Windows the
// library built from the same sources, linked into the program
// (ngspice_linked.cpp). Private to this folder.

#include <string>

#ifdef SHARED_MODULE
// Linked in (Windows): the header then declares the calls as the library's
// own rather than a DLL's, and spells its booleans as C's _Bool, which is
// C++'s bool in GCC's ABI (one byte, 0 or 1).
#define _Bool bool
#include <ngspice/sharedspice.h>
#undef _Bool
#else
#include <ngspice/sharedspice.h>
#endif

struct NgspiceCalls {
  decltype(&ngSpice_Init) init = nullptr;
  decltype(&ngSpice_Circ) circ = nullptr;
  decltype(&ngSpice_Command) command = nullptr;
  decltype(&ngGet_Vec_Info) vector = nullptr;
};

// The library's calls, or null with `why` saying what is missing. Not yet
// started (ngSpice_Init is the caller's).
const NgspiceCalls *reach_ngspice(std::string &why);
