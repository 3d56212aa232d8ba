#include "resources/embedded.h"

// The compiled resource file is assembled straight into the read-only data:
// no conversion step, and the build recompiles this file whenever the .res
// changes.
#if defined(_WIN32)
// Windows objects have no section stack: into the read-only data, then back
// to the code, where the compiler left off.
#define ADSR555_READ_ONLY_DATA ".section .rdata,\"dr\"\n"
#define ADSR555_BACK ".text\n"
#else
#define ADSR555_READ_ONLY_DATA ".pushsection .rodata\n"
#define ADSR555_BACK ".popsection\n"
#endif
__asm__(ADSR555_READ_ONLY_DATA ".balign 16\n"
                               "adsr555_res_begin:\n"
                               ".incbin \"" ADSR555_RES_FILE "\"\n"
                               "adsr555_res_end:\n" ADSR555_BACK);

extern "C" const std::uint8_t adsr555_res_begin[];
extern "C" const std::uint8_t adsr555_res_end[];

std::span<const std::uint8_t> embedded_resource_file() {
  return {adsr555_res_begin, adsr555_res_end};
}
