#pragma once

// An oscilloscope's capture as the importer reads it: whatever the maker's
// layout, one vector of samples per channel, in volts at the probe tip, and
// a time base rebuilt from its start and interval when the points are
// evenly spaced (as a scope samples them), kept point by point only when
// they are not.
//
// Texts (family, names, units, refusals) are UTF-8: a file's channel names
// may hold characters that the program's Windows-1252 lacks (the Greek μ of
// "μs"), so a front that shows them in the 8-bit text converts them itself.

#include "engine/refusal.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace capture {

// The project's one convention (engine/refusal.h): a result, or the French
// sentence that says why there is none, here with the line of the file.
using ::Refusal;
template <typename T> using Result = ::Result<T>;

struct Channel {
  std::string name;      // "CH1", "Channel A", "1"
  std::string unit;      // what the samples are in: "V" (the file's "mV" converted)
  std::string file_unit; // as the file wrote it: "mV", "Volt", "(V)"; empty if it said none
  // Single precision: a scope's converter gives 8 to 12 bits, and a million
  // points of four channels then fit in 16 MB. A clipped or missing sample
  // is a NaN, never a number, and is counted below.
  std::vector<float> samples;
  std::size_t clipped = 0; // over range: the file's inf, Infinity, -Infinity
  std::size_t missing = 0; // the file's NaN or an empty cell
};

struct TimeBase {
  enum class Kind {
    uniform,        // start + point × interval
    explicit_times, // one time per point, in times
    unknown,        // the file says nothing of time: the user has to
  };
  Kind kind = Kind::unknown;
  double start = 0;          // seconds; negative before the trigger
  double interval = 0;       // seconds between points (the mean when explicit)
  std::vector<double> times; // only when explicit
};

struct Capture {
  std::string family; // "Rigol", "Tektronix", "PicoScope", "sigrok"…
  std::vector<Channel> channels;
  TimeBase time;

  std::size_t points() const { return channels.empty() ? 0 : channels.front().samples.size(); }
  // The time of a point in seconds (its index when the time is unknown).
  double time_of(std::size_t point) const;
};

} // namespace capture
