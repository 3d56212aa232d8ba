// The calls beyond the three dialogs that no dialog test sees whole: the
// wide-text conversions, GDI drawing into a bitmap, the clipboard and global
// memory, popup menus without an owner.

#include "platform/bitmap_png.h"
#include "platform/gdi.h"
#include "platform/qt_session.h"
#include "platform/testing.h"
#include "win32_ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One conversion case: bytes in code_page and the wide text they must equal. Each case is checked
// in both directions, so a case is only valid if the mapping round-trips exactly.
struct WideCase {
  UINT code_page;
  const char *bytes;
  const wchar_t *wide;
};

// The UTF-8 cases carry multi-byte characters, the 1252 case has one byte per character, and the
// empty case still converts to one unit, its ending zero.
const WideCase kWideCases[] = {
    {CP_UTF8,
     "1,6 k\xCE\xA9 (\xE2\x88\x92"
     "0,4 %)",
     L"1,6 kΩ (−0,4 %)"},
    {CP_UTF8,
     "Pi\xC3\xA8"
     "ces normalis\xC3\xA9"
     "es\xE2\x80\xA6",
     L"Pièces normalisées…"},
    {1252,
     "Pi\xE8"
     "ces \x80",
     L"Pièces €"},
    {CP_UTF8, "", L""},
};

TEST(WideText, ConvertsBothWaysAndCountsTheEndingZero) {
  ensure_qt_session();
  for (const WideCase &c : kWideCases) {
    wchar_t wide[64] = {};
    // Length -1 converts through the ending zero, and a null buffer asks only for the count. For
    // the empty case that count is 1.
    const int needed = MultiByteToWideChar(c.code_page, 0, c.bytes, -1, nullptr, 0);
    EXPECT_EQ(needed, int(std::wcslen(c.wide)) + 1) << c.bytes;
    // The same call with room for 64 units must return the same count and write the zero, so the
    // wstring below ends at the right place.
    EXPECT_EQ(MultiByteToWideChar(c.code_page, 0, c.bytes, -1, wide, 64), needed);
    EXPECT_EQ(std::wstring(wide), std::wstring(c.wide)) << c.bytes;
    char bytes[64] = {};
    // The reverse count is also the byte length plus the zero: 1 for the empty case.
    EXPECT_EQ(WideCharToMultiByte(c.code_page, 0, c.wide, -1, bytes, 64, nullptr, nullptr),
              int(std::strlen(c.bytes)) + 1);
    EXPECT_STREQ(bytes, c.bytes);
  }
}

TEST(WideText, RefusesABufferTooSmall) {
  // The buffer is filled with 'x' so the test can see that a refused call wrote nothing.
  wchar_t wide[3] = {L'x', L'x', L'x'};
  // "abcdef" needs 7 units with its zero, and only 3 are offered, so the answer is 0.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abcdef", -1, wide, 3), 0);
  EXPECT_EQ(wide[0], L'x');
}

TEST(Gdi, DrawsLinesPolylinesAndRectanglesIntoABitmap) {
  ensure_qt_session();
  // The memory context has no device; the bitmap only receives the drawing once it is selected
  // into it.
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 30);
  ASSERT_NE(bitmap, nullptr);
  SelectObject(dc, bitmap);
  const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  const RECT whole = {0, 0, 40, 30};
  // The whole bitmap is painted white first, so a pixel away from the lines can be expected to be
  // pure white.
  FillRect(dc, &whole, white);
  const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(dc, red);
  MoveToEx(dc, 0, 5, nullptr);
  LineTo(dc, 40, 5);
  const HPEN blue = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  SelectObject(dc, blue);
  // With the 3-pixel blue pen: down column 10 from row 10 to row 25, then along row 25 to column
  // 35. The pixels (10,18) and (22,25) lie on these two segments.
  const POINT corner[] = {{10, 10}, {10, 25}, {35, 25}};
  EXPECT_TRUE(Polyline(dc, corner, 3));
  EXPECT_FALSE(Polyline(dc, corner, 1)); // one point is no line
  // The context goes before the bitmap is read, as in the GDI+ fixture's picture(). The bitmap,
  // pens and brush outlive it.
  DeleteDC(dc);

  const QImage image = bitmap_image(bitmap);
  ASSERT_EQ(image.size(), QSize(40, 30));
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
  EXPECT_EQ(qRed(image.pixel(20, 5)), 255);
  EXPECT_EQ(qBlue(image.pixel(10, 18)), 255);
  EXPECT_EQ(qBlue(image.pixel(22, 25)), 255);

  // The PNG must start with the standard eight-byte signature and decode to the same picture in
  // RGB32.
  const std::vector<std::uint8_t> png = png_of_bitmap(bitmap);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(QImage::fromData(png.data(), int(png.size())),
            image.convertToFormat(QImage::Format_RGB32));
  // A second delete of the same handle fails, and a deleted bitmap gives an empty PNG.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap)); // gone
  EXPECT_TRUE(png_of_bitmap(bitmap).empty());
  for (HGDIOBJ object : {HGDIOBJ(white), HGDIOBJ(red), HGDIOBJ(blue)}) {
    EXPECT_TRUE(DeleteObject(object));
  }
}

// A 32-bit top-down DIB section: what is drawn is in its bits, blue green red
// and a byte, row by row from the top.
TEST(Gdi, DrawsIntoADibSectionWhoseBitsAreThePicture) {
  ensure_qt_session();
  BITMAPINFO format{};
  // Width 6 and height -4: the negative height asks for top-down rows. One plane, 32 bits,
  // uncompressed.
  format.bmiHeader = {sizeof(BITMAPINFOHEADER), 6, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  const HDC dc = CreateCompatibleDC(nullptr);
  const HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  // Each pixel is one 32-bit word. Masking with 0xFFFFFF drops the fourth byte and keeps the
  // colour.
  const auto *pixels = static_cast<const std::uint32_t *>(bits);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u); // black at first
  SelectObject(dc, bitmap);
  const HBRUSH orange = CreateSolidBrush(RGB(255, 128, 0));
  // Right and bottom are exclusive, so this fills columns 3 to 5 of rows 2 and 3.
  const RECT bottom_right = {3, 2, 6, 4};
  FillRect(dc, &bottom_right, orange);
  DeleteDC(dc);
  // Index is row times 6 plus column: 3*6+5 = 23, inside the rectangle. RGB(255,128,0) is stored
  // as blue 0, green 0x80, red 0xFF, which reads as 0xFF8000 in a little-endian word.
  EXPECT_EQ(pixels[3 * 6 + 5] & 0xFFFFFF, 0xFF8000u); // row 3, column 5
  // Index 1*6+5 = 11 is above the rectangle, so it stays black.
  EXPECT_EQ(pixels[1 * 6 + 5] & 0xFFFFFF, 0u);
  EXPECT_EQ(bitmap_image(bitmap).size(), QSize(6, 4));
  EXPECT_TRUE(DeleteObject(bitmap));
  DeleteObject(orange);

  // What the layer does not make: bottom-up rows, fewer bits, no format.
  for (const auto &[height, bit_count] : {std::pair{4, 32}, std::pair{-4, 24}, std::pair{-4, 1}}) {
    format.bmiHeader.biHeight = height;
    format.bmiHeader.biBitCount = WORD(bit_count);
    EXPECT_EQ(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr)
        << height << " " << bit_count;
    // A refused call also sets the bits pointer back to null.
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Gdi, RefusesUnknownContextsAndObjects) {
  // A handle value the layer never handed out: every call on it is refused.
  const HDC unknown = reinterpret_cast<HDC>(0x1234);
  EXPECT_FALSE(LineTo(unknown, 1, 1));
  EXPECT_FALSE(TextOutW(unknown, 0, 0, L"x", 1));
  EXPECT_EQ(SelectObject(unknown, nullptr), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 10), nullptr);
}

TEST(Clipboard, TakesUnicodeTextFromGlobalMemoryWithTheHostsLineEnds) {
  ensure_qt_session();
  const std::wstring text = L"R2    1,6 kΩ (−0,4 %)\r\nR7    9,1 kΩ";
  // The byte count includes the ending zero.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text.c_str(), bytes);
  GlobalUnlock(memory);

  // Setting data fails until the clipboard is opened.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), nullptr); // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)); // once at a time
  EXPECT_TRUE(EmptyClipboard());
  // On success, the call returns the same handle it was given.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, memory), memory);
  EXPECT_TRUE(CloseClipboard());
  // The host clipboard receives "\n" where the text had "\r\n".
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString::fromWCharArray(L"R2    1,6 kΩ (−0,4 %)\nR7    9,1 kΩ"));
  EXPECT_EQ(GlobalLock(memory), nullptr); // the clipboard owns it now
}

TEST(PopupMenus, NeedAnOwnerDialogAndRefuseUnknownMenus) {
  const HMENU menu = CreatePopupMenu();
  EXPECT_TRUE(AppendMenuW(menu, MF_STRING, 7, L"Pièces normalisées…"));
  EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 8, nullptr));
  // With no owner dialog there is no menu to show, so no command comes back.
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr), FALSE);
  EXPECT_TRUE(DestroyMenu(menu));
  // A second destroy fails, and appending to a destroyed menu is refused.
  EXPECT_FALSE(DestroyMenu(menu));
  EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 7, L"x"));
}

} // namespace
