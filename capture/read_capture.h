#pragma once

// An oscilloscope's capture file read, whatever its maker, its layout being
// told from its content, never from its name: a zip is a sigrok session,
// anything else a text of columns (see text_capture.h).

#include "capture/capture.h"

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>

namespace capture {

// Its refusals name the file in UTF-8.
Result<Capture> read_capture(const std::filesystem::path &path);
// A stream is read line by line; only a zip, which is read from its end, is
// held whole (within kMaxSamples floats).
Result<Capture> read_capture(std::istream &in);
Result<Capture> read_capture(std::span<const std::uint8_t> bytes);

} // namespace capture
