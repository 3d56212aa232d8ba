#include "embedded.h"

// The compiled resource file is assembled straight into the read-only data:
// no conversion step, and the build recompiles this file whenever the .res
// changes.
__asm__(".pushsection .rodata\n"
        ".balign 16\n"
        "adsr555_res_begin:\n"
        ".incbin \"" ADSR555_RES_FILE "\"\n"
        "adsr555_res_end:\n"
        ".popsection\n");

extern "C" const std::uint8_t adsr555_res_begin[];
extern "C" const std::uint8_t adsr555_res_end[];

std::span<const std::uint8_t> embedded_resource_file() {
  return {adsr555_res_begin, adsr555_res_end};
}
