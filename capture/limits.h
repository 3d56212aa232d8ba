#pragma once

// How much of a file the importer agrees to read. A scope saves a few
// thousand points, some millions; beyond these a file is not a capture (or
// is a hostile one), and it is refused before anything is allocated for it.

#include <cstddef>

namespace capture {

// A row of 64 channels of 20 characters is 1.3 kB; a header line is shorter.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;
inline constexpr std::size_t kMaxColumns = 64;
inline constexpr std::size_t kMaxChannels = 64;
// Per channel: the deepest memories saved as text hold a few million points.
inline constexpr std::size_t kMaxPoints = 16'000'000;
// All channels together: 256 MB of samples.
inline constexpr std::size_t kMaxSamples = 64'000'000;
// A sigrok session's metadata is a few hundred bytes.
inline constexpr std::size_t kMaxMetadataBytes = 64 * 1024;

} // namespace capture
