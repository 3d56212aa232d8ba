#pragma once

#include <limits>

// Every intermediate result of the calculator is carried in the x87 80-bit
// format (64-bit significand, rounding to nearest) and rounded to double only
// when it is stored into a record. The boundaries the students meet depend on
// it: a current of exactly 15 mA is rejected, "10u" reads as the double just
// below 1e-5. On x86-64 GCC and Clang, long double is that format.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the calculator needs long double with a 64-bit significand (x87 extended)");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "record values are IEEE 754 doubles");
