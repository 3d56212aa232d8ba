#include "codepage/cp1252.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(Cp1252, ProgramTextsAreStoredAsWindows1252) {
  EXPECT_STREQ("Générer !!!"_cp1252, "G\xE9n\xE9rer !!!");
  EXPECT_STREQ("Rêgles les problèmes"_cp1252, "R\xEAgles les probl\xE8mes");
  EXPECT_STREQ("€ … œ Ÿ"_cp1252, "\x80 \x85 \x9C \x9F");
}

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) {
    all += static_cast<char>(byte);
  }
  const Cp1252Conversion back = utf8_to_cp1252(cp1252_to_utf8(all));
  ASSERT_EQ(back.error, Cp1252Conversion::Error::none);
  EXPECT_EQ(back.text, all);
}

TEST(Cp1252, MapsTheHighRangeAsWindowsDoes) {
  EXPECT_EQ(cp1252_to_utf8("\x80"), "€");
  EXPECT_EQ(cp1252_to_utf8("\x8A\x8E\x9A\x9E"), "ŠŽšž");
  EXPECT_EQ(cp1252_to_utf8("\x93\x94\x96\x97\x99"), "“”–—™");
  EXPECT_EQ(cp1252_to_utf8("\xE9\xFF\xA0"), "éÿ\u00A0");
  // The five undefined bytes stand for the C1 controls of the same number.
  EXPECT_EQ(cp1252_to_utf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
}

TEST(Cp1252, RefusesWhatWindows1252CannotHold) {
  const Cp1252Conversion arrow = utf8_to_cp1252("10k \u2192 R1");
  EXPECT_EQ(arrow.error, Cp1252Conversion::Error::not_in_cp1252);
  EXPECT_EQ(arrow.offset, 4u);
  EXPECT_EQ(arrow.code_point, U'\u2192');

  // U+0080 is a C1 control whose byte holds the euro sign.
  EXPECT_EQ(utf8_to_cp1252("\u0080").error, Cp1252Conversion::Error::not_in_cp1252);
  EXPECT_EQ(utf8_to_cp1252("\U0001F600").error, Cp1252Conversion::Error::not_in_cp1252);
}

TEST(Cp1252, RefusesMalformedUtf8) {
  const std::string malformed[] = {
      "\xE9t\xE9",        // Windows-1252 itself, not UTF-8
      "\xC3",             // cut short
      "\xC0\xA9",         // overlong
      "\xE0\x80\xAF",     // overlong
      "\xED\xA0\x80",     // surrogate
      "\xF4\x90\x80\x80", // above U+10FFFF
      "\xC3\x28",         // bad continuation
      "\x80",             // lone continuation
      "\xFF",
  };
  for (const std::string &text : malformed) {
    const Cp1252Conversion converted = utf8_to_cp1252("ok" + text);
    EXPECT_EQ(converted.error, Cp1252Conversion::Error::invalid_utf8)
        << testing::PrintToString(text);
    EXPECT_EQ(converted.offset, 2u);
  }
}

// Each character of a text alone in a block of exactly its size, as the
// script reader meets them, and the place just past the end: a read beyond
// the block is caught by the address sanitizer.
TEST(Cp1252, DecodesWithinTheTextOnly) {
  struct Case {
    std::string text;
    std::size_t at;
    char32_t code_point;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", 0, U'a', 1},
      {"\xC3\xA9", 0, U'\u00e9', 2},
      {"\xE2\x82\xAC", 0, U'\u20ac', 3},
      {"\xF0\x9F\x98\x80", 0, U'\U0001F600', 4},
      {"\xF0\x9F\x98", 0, 0, 0},
      {"a", 1, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case &c : cases) {
    const std::vector<char> block(c.text.begin(), c.text.end());
    const cp1252::Utf8Char decoded =
        cp1252::decode_utf8(std::string_view(block.data(), block.size()), c.at);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.text) << " at " << c.at;
    EXPECT_EQ(decoded.code_point, c.code_point) << testing::PrintToString(c.text);
  }
}

// A text written in pieces goes out in whole characters: a character cut at
// the end waits for its last bytes; anything else goes, malformed or not.
TEST(WholeCharacters, AFinalCutCharacterWaits) {
  struct Case {
    std::string_view text;
    std::size_t whole;
  };
  const Case cases[] = {
      {"", 0},
      {"Voil", 4},
      {"Voil\xC3", 4},           // à cut after its first byte
      {"Voil\xC3\xA0", 6},       // whole
      {"\xE2\x82", 0},           // € cut
      {"x\xE2\x82\xAC", 4},      // whole
      {"\xF0\x9F\x8E", 0},       // a 4-byte character cut
      {"\xF0\x9F\x8E\xB5", 4},   // whole
      {"ab\x80\x80\x80\x80", 6}, // stray continuation bytes: nothing to wait for
  };
  for (const Case &c : cases) {
    EXPECT_EQ(whole_characters_length(c.text), c.whole) << testing::PrintToString(c.text);
  }
}

} // namespace
