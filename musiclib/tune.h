#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace musiclib {

// One decoded module, ready to render. Opaque so that libopenmpt stays inside
// tune.cpp.
class Tune;

struct TuneDeleter {
  void operator()(Tune *tune) const noexcept;
};
using TunePtr = std::unique_ptr<Tune, TuneDeleter>;

// Decodes a module from memory; null for bytes that are not a module libopenmpt
// can play. The bytes may be discarded afterwards. A looping tune never ends.
TunePtr decode_tune(const void *data, std::size_t size, bool loop) noexcept;

// Renders up to `frames` stereo frames of 16-bit samples at `rate`, without
// dither so that the same tune always gives the same samples. Returns the
// number of frames written; fewer than asked means the tune has ended.
std::size_t render_tune(Tune &tune, int rate, std::int16_t *stereo, std::size_t frames) noexcept;

// Goes back to the first row of the first pattern.
void rewind_tune(Tune &tune) noexcept;

} // namespace musiclib
