// The program's own fields read one number and nothing else; digits may be
// grouped by threes, as the French write large numbers.

#include "session/typed_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TypedCase {
  const char *text;
  std::optional<double> number;
};

TEST(TypedNumber, ReadsOneNumberAndNothingElse) {
  const TypedCase cases[] = {
      {"10000", 10000},
      {"10 000", 10000},
      {"10\xA0"
       "000",
       10000}, // a no-break space, Windows-1252
      {"10\xC2\xA0"
       "000",
       10000}, // the same in UTF-8
      {"10\xE2\x80\xAF"
       "000",
       10000}, // a narrow no-break space, UTF-8
      {"1 000 000", 1000000},
      {" 2 000 ", 2000},
      {"500m", 0.5},
      {"1,2", 1.2},
      {"4,7k", 4700},
      {"95 %", 95},
      {"95\xA0%", 95},
      {"1 234,5", 1234.5},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"1jjjjjj,4", std::nullopt}, // the lenient reading makes it 1,4
      {"1kkkk", std::nullopt},     // and this 1000
      {"1 2", std::nullopt},       // a space that groups no three digits
      {"10 00", std::nullopt},
      {"1 0000", std::nullopt},
      {"1,234 567", std::nullopt}, // no groups after the decimal mark
      {"1 k 2", std::nullopt},
      {"-5", std::nullopt},
  };
  for (const TypedCase &c : cases) {
    EXPECT_EQ(typed_number(c.text), c.number) << "\"" << c.text << "\"";
  }
}

} // namespace
