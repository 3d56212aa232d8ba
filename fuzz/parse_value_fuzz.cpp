// parse_value on any bytes a field can hold. Besides not crashing, it must keep
// what the calculator relies on: the result is a finite number, never negative
// zero, and nothing past the 98th character changes it or is even read.
#include "engine/parse_value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kScanned = 98;

bool same_bits(Extended a, Extended b) {
  // Compare the 80 significant bits only; the padding of long double is noise.
  return std::memcmp(&a, &b, 10) == 0;
}

[[noreturn]] void fail(const char *what) {
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // A field's text ends at its first zero byte.
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::string field = text.substr(0, text.find('\0'));

  const Extended value = parse_value(field.c_str());
  if (std::isnan(value)) {
    fail("parse_value gave NaN");
  }
  if (std::isinf(value)) {
    fail("parse_value gave an infinity");
  }
  if (value == 0 && std::signbit(value)) {
    fail("parse_value gave negative zero");
  }

  if (field.size() >= kScanned) {
    // The first 98 characters alone, in a block with no terminator after them:
    // a read of the 99th is caught by the address sanitizer.
    const auto head = std::make_unique<char[]>(kScanned);
    std::memcpy(head.get(), field.data(), kScanned);
    if (!same_bits(parse_value(head.get()), value)) {
      fail("characters past the 98th changed the value");
    }
  }
  return 0;
}
