#pragma once

// Faults slipped under the real program by the test executable's link
// (--wrap): the program itself is unchanged. See resource_faults.cpp.

enum class ModuleFault {
  none,
  missing, // no resource of the type "RC_DATA" is found
  corrupt, // the two modules are found, but their bytes are garbage
};
void set_module_fault(ModuleFault fault);

// The audio device that the music library opened last; 0 before any.
unsigned last_audio_device();
