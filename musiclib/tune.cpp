#include "musiclib/tune.h"

#include <libopenmpt/libopenmpt.hpp>

#include <ostream>

namespace musiclib {

namespace {

// libopenmpt reports every byte it does not recognise; garbage handed to the
// library is answered by its return value, not by noise on standard error.
class SilentLog : public std::ostream {
public:
  SilentLog() : std::ostream(nullptr) {}
};

constexpr int kLoopForEver = -1;

} // namespace

// libopenmpt writes to its log for as long as the module lives, so each tune
// carries its own; declared first, it is built first and destroyed last.
class Tune {
public:
  Tune(const void *data, std::size_t size) : module(data, size, log) {}

  SilentLog log;
  openmpt::module module;
};

void TuneDeleter::operator()(Tune *tune) const noexcept { delete tune; }

TunePtr decode_tune(const void *data, std::size_t size, bool loop) noexcept {
  try {
    TunePtr tune(new Tune(data, size));
    tune->module.set_repeat_count(loop ? kLoopForEver : 0);
    tune->module.ctl_set_integer("dither", 0);
    return tune;
  } catch (...) {
    return nullptr;
  }
}

std::size_t render_tune(Tune &tune, int rate, std::int16_t *stereo, std::size_t frames) noexcept {
  try {
    return tune.module.read_interleaved_stereo(rate, frames, stereo);
  } catch (...) {
    return 0;
  }
}

void rewind_tune(Tune &tune) noexcept {
  try {
    tune.module.set_position_order_row(0, 0);
  } catch (...) {
  }
}

} // namespace musiclib
