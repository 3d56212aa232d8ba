// The capture importer on any bytes, text or zip: it either reads a capture
// or refuses it with a sentence, without reading outside the bytes. What it
// reads must hold together: every channel as long as the others, explicit
// times one per point, a summary that can be written.
#include "capture/capture_summary.h"
#include "capture/read_capture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto result = capture::read_capture(std::span(data, size));
  if (const auto *refusal = std::get_if<capture::Refusal>(&result)) {
    if (refusal->message.empty()) {
      std::abort();
    }
    return 0;
  }
  const capture::Capture &capture = std::get<capture::Capture>(result);
  if (capture.channels.empty() || capture.points() < 2) {
    std::abort();
  }
  for (const capture::Channel &channel : capture.channels) {
    if (channel.samples.size() != capture.points() ||
        channel.clipped + channel.missing > channel.samples.size()) {
      std::abort();
    }
  }
  if (capture.time.kind == capture::TimeBase::Kind::explicit_times &&
      capture.time.times.size() != capture.points()) {
    std::abort();
  }
  if (capture.time.kind == capture::TimeBase::Kind::uniform && !(capture.time.interval > 0)) {
    std::abort();
  }
  if (capture_summary(capture).empty()) {
    std::abort();
  }
  return 0;
}
