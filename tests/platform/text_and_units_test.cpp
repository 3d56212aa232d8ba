// Windows-1252 text and dialog-unit arithmetic.

#include "platform/dialog_units.h"
#include "platform/qt_session.h"
#include "platform/text_1252.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// Pairs a Windows-1252 byte string with the UTF-16 text it must decode to; each pair is checked in
// both directions.
struct CodePageCase {
  const char *bytes;
  const char16_t *unicode;
};

const CodePageCase kRoundTrips[] = {
    {"G\xE9n\xE9rer !!!", u"Générer !!!"},
    {"\x80 \x8C\x9C \x85", u"€ Œœ …"},
    {"\x81\x8D\x8F\x90\x9D",
     u"\u0081\u008D\u008F\u0090\u009D"}, // undefined bytes keep their number
    {"Probl\xE8me ?\n2", u"Problème ?\n2"},
    {"", u""},
};

TEST(Windows1252, DecodesAndEncodesBackEveryByteOfTheTexts) {
  for (const CodePageCase &c : kRoundTrips) {
    // Streaming c.bytes names the failing case in the message; the empty case requires empty
    // output both ways.
    EXPECT_EQ(from_1252(c.bytes), QString::fromUtf16(c.unicode)) << c.bytes;
    EXPECT_EQ(to_1252(QString::fromUtf16(c.unicode)), QByteArray(c.bytes)) << c.bytes;
  }
}

TEST(Windows1252, EveryByteSurvivesTheRoundTrip) {
  QByteArray all;
  // Bytes 1 through 255, so the round trip covers every defined character and also the five
  // undefined bytes listed in the table above.
  for (int byte = 1; byte < 256; ++byte) {
    all.append(char(byte));
  }
  EXPECT_EQ(to_1252(from_1252(all)), all);
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  // U+1F600 is a surrogate pair in UTF-16 yet yields one question mark, so the encoder replaces
  // whole code points, not 16-bit units.
  EXPECT_EQ(to_1252(QString::fromUtf16(u"a\u4E2Db\U0001F600c\u0100")), QByteArray("a?b?c?"));
}

TEST(MulDiv, RoundsHalfAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  // Worked cases: 5*6/4 = 7.5 gives 8 and -7.5 gives -8; 300*13/8 = 487.5 gives 488; 105*13/8 =
  // 170.625 gives 171.
  const Case cases[] = {{5, 6, 4, 8},     {105, 13, 8, 171}, {15, 13, 8, 24}, {180, 6, 4, 270},
                        {-5, 6, 4, -8},   {5, -6, 4, -8},    {7, 13, 8, 11},  {0, 13, 8, 0},
                        {1, 1, 0, -1}, // no divisor: the system's failure value
                        {300, 13, 8, 488}};
  for (const Case &c : cases) {
    EXPECT_EQ(mul_div(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(DialogFont, Tahoma8GivesTheSystemsBaseUnits) {
  // At 96 dots per inch: 11-pixel Tahoma, 6 pixels of average letter width,
  // 13 pixels of character height.
  const DialogFont font = make_dialog_font("Tahoma", 8, 0, false);
  // 8 points at 96 dots per inch is 8*96/72, about 10.67, rounded to 11 pixels.
  EXPECT_EQ(font.font.pixelSize(), 11);
  EXPECT_EQ(font.base_x, 6);
  EXPECT_EQ(font.base_y, 13);
  // QFontInfo reports the family actually matched, so a substituted face fails here.
  EXPECT_EQ(QFontInfo(font.font).family(), "Tahoma");
}

TEST(DialogFont, UnknownFaceFallsBackToTheSystemFont) {
  const DialogFont font = make_dialog_font("No Such Face 123", 8, 0, false);
  // Fallback metrics differ between systems, so only positive bases are required.
  EXPECT_GT(font.base_x, 0);
  EXPECT_GT(font.base_y, 0);
}

TEST(DialogUnits, ConvertEachCoordinateOnItsOwn) {
  DialogFont font;
  font.base_x = 6;
  font.base_y = 13;
  // x and width scale by base_x/4, y and height by base_y/8, each rounded on its own: 5*6/4 = 7.5
  // gives 8, 180*13/8 = 292.5 gives 293, 170*6/4 = 255, 15*13/8 = 24.375 gives 24.
  EXPECT_EQ(dialog_units_to_pixels(5, 180, 170, 15, font), QRect(8, 293, 255, 24));
  EXPECT_EQ(dialog_units_to_pixels(30, 105, 30, 10, font), QRect(45, 171, 45, 16));
}

} // namespace
