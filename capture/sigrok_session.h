#pragma once

// A sigrok session (.sr, as PulseView saves it): a zip holding a "metadata"
// file (an INI: the sample rate, the analog channels' names) and each
// channel's samples as little-endian float32 in numbered chunks
// ("analog-1-<channel>-<chunk>"). The zip is read by libzip; every size it
// announces is checked before anything is allocated for it.
//
// Only the first device's analog channels are read: a logic channel is no
// voltage.

#include "capture/capture.h"

#include <cstdint>
#include <span>
#include <string>

namespace capture {

// `path` in UTF-8, as libzip takes it on every system.
Result<Capture> read_sigrok_session_file(const std::string &path);
Result<Capture> read_sigrok_session_bytes(std::span<const std::uint8_t> bytes);

} // namespace capture
