#include "documents/semicolon_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kMark = "\xEF\xBB\xBF";

TEST(SemicolonCsv, SeparatesBySemicolonsAndWritesDecimalCommasInNumbersOnly) {
  struct Case {
    const char *what;
    std::string comma;
    std::string semicolon;
  };
  const Case cases[] = {
      {"numbers", "R2,4000,-2.5,1.5e-06,.5\r\n", "R2;4000;-2,5;1,5e-06;,5\r\n"},
      {"words with points stay", "v1.2,e.g.,1.2.3\r\n", "v1.2;e.g.;1.2.3\r\n"},
      {"empty fields and sections", "a,,b,\r\n\r\nc\r\n", "a;;b;\r\n\r\nc\r\n"},
      {"quoted fields as they are", "x,\"un, deux; \"\"trois\"\"\",3.5\r\n",
       "x;\"un, deux; \"\"trois\"\"\";3,5\r\n"},
      {"a semicolon in a plain field gets quotes", "a;b,2\n", "\"a;b\";2\n"},
      {"no line end at the end", "1.25", "1,25"},
      {"nothing", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(semicolon_csv(c.comma), kMark + c.semicolon) << c.what;
  }
}

} // namespace
