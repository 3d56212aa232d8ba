#include "capture/time_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace capture {

namespace {
// Some scopes round their times to 7 significant digits, so that points
// closer than that share one time: a time is on the line within what such
// rounding moves it.
constexpr double kWrittenPrecision = 1e-6;
} // namespace

std::optional<TimeBase> fit_time_base(std::vector<double> times) {
  if (times.size() < 2) {
    return std::nullopt;
  }
  const double first = times.front();
  const double last = times.back();
  const double interval = (last - first) / static_cast<double>(times.size() - 1);
  if (!(interval > 0) || !std::isfinite(interval)) {
    return std::nullopt;
  }
  // A time nearer its point of the line than half an interval is that point.
  const double tolerance =
      0.5 * interval + kWrittenPrecision * std::max(std::fabs(first), std::fabs(last));
  bool even = true;
  bool rising = true;
  for (std::size_t i = 0; i < times.size(); ++i) {
    even = even && std::fabs(times[i] - (first + static_cast<double>(i) * interval)) <= tolerance;
    rising = rising && (i == 0 || times[i] >= times[i - 1]);
  }
  if (even) {
    return TimeBase{TimeBase::Kind::uniform, first, interval, {}};
  }
  if (!rising) {
    return std::nullopt;
  }
  return TimeBase{TimeBase::Kind::explicit_times, first, interval, std::move(times)};
}

} // namespace capture
