#include "capture/capture.h"

namespace capture {

double Capture::time_of(std::size_t point) const {
  switch (time.kind) {
  case TimeBase::Kind::uniform:
    return time.start + static_cast<double>(point) * time.interval;
  case TimeBase::Kind::explicit_times:
    return time.times.at(point);
  case TimeBase::Kind::unknown:
    break;
  }
  return static_cast<double>(point);
}

} // namespace capture
