#include "capture/capture_summary.h"

#include <cmath>
#include <cstdio>

namespace capture {

namespace {

struct Prefix {
  double scale;
  const char *unit;
};
constexpr Prefix kPrefixes[] = {
    {1, "s"}, {1e-3, "ms"}, {1e-6, "µs"}, {1e-9, "ns"}, {1e-12, "ps"},
};

std::string count_of(std::size_t count, const char *singular, const char *plural) {
  return std::to_string(count) + " " + (count > 1 ? plural : singular);
}

std::string time_base(const TimeBase &time) {
  switch (time.kind) {
  case TimeBase::Kind::uniform:
    return french_seconds(time.interval) + " par point";
  case TimeBase::Kind::explicit_times:
    return "pas irrégulier, " + french_seconds(time.interval) + " par point en moyenne";
  case TimeBase::Kind::unknown:
    break;
  }
  return "base de temps inconnue";
}

} // namespace

std::string french_seconds(double seconds) {
  const double size = std::fabs(seconds);
  const Prefix *chosen = &kPrefixes[std::size(kPrefixes) - 1];
  for (const Prefix &prefix : kPrefixes) {
    // 999.7 µs shown with three digits is 1 ms.
    if (size >= prefix.scale * 0.9995) {
      chosen = &prefix;
      break;
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", seconds / chosen->scale);
  std::string shown = text;
  for (char &c : shown) {
    if (c == '.') {
      c = ',';
    }
  }
  return shown + " " + chosen->unit;
}

std::string capture_summary(const Capture &capture) {
  std::string summary = capture.family + ", " + count_of(capture.channels.size(), "voie", "voies") +
                        ", " + count_of(capture.points(), "point", "points") + ", " +
                        time_base(capture.time);
  // What the scope could not measure is said, channel by channel.
  for (const Channel &channel : capture.channels) {
    if (channel.clipped > 0) {
      summary += " ; " + channel.name + " : " +
                 count_of(channel.clipped, "point écrêté", "points écrêtés");
    }
    if (channel.missing > 0) {
      summary += " ; " + channel.name + " : " +
                 count_of(channel.missing, "point manquant", "points manquants");
    }
  }
  return summary;
}

} // namespace capture
