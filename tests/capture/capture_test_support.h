#pragma once

// Reading a file the test wrote, from its bytes.
#include "capture/read_capture.h"

#include <cstdint>
#include <span>
#include <string>

inline capture::Result<capture::Capture> read_text(const std::string &text) {
  return capture::read_capture(
      std::span(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

// The refusal's sentence, or what was read in its place.
inline std::string refusal_of(const capture::Result<capture::Capture> &result) {
  if (const auto *refusal = std::get_if<capture::Refusal>(&result)) {
    return refusal->message;
  }
  return "read: " + std::get<capture::Capture>(result).family;
}
