/*
 * Checks the dialog-template and icon-group decoders against byte images built here with the
 * res_test helpers. put_template writes an extended dialog template: the fixed header, an optional
 * font block, then each control aligned to four bytes. The tests decode it with
 * res::decode_dialog_template and compare every field with what was written. Every prefix of the
 * image and a set of targeted byte corruptions must throw FormatError. icon_group builds an icon
 * directory the same way for res::decode_icon_group, checked for its fields, the zero-means-256
 * size rule and malformed input.
 */
#include "resfile/dialog_template.h"
#include "tests/resfile/res_builder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace res_test;
using res::FormatError;

namespace {

// One control as put_template writes it; an IdSpec with number 0 and no name is written as a
// single zero word, meaning absent.
struct ItemSpec {
  std::uint32_t style, ex_style;
  std::int16_t x, y, cx, cy;
  std::int32_t id;
  IdSpec window_class, text;
  Bytes creation_data;
};

// Offsets the corruptions rely on: version at 0, signature at 2, control count at 16, the class at
// 28 and the title from 32.
Bytes put_template(std::uint32_t style, const std::vector<ItemSpec> &items) {
  Bytes out;
  put16(out, 1);
  put16(out, 0xFFFF);
  put32(out, 7);    // help id
  put32(out, 0x20); // extended style
  put32(out, style);
  put16(out, static_cast<std::uint16_t>(items.size()));
  // Negative values go in as two's complement: -3 is written as 0xFFFD and must decode back to -3.
  for (std::int16_t v : {-3, 4, 185, 210}) {
    put16(out, static_cast<std::uint16_t>(v));
  }
  put16(out, 0);            // no menu
  put_id(out, {32770, {}}); // a class by number
  put_string(out, u"Titre é");
  // The 0x40 style bit alone decides whether the font block follows; its italic and charset fields
  // are single bytes.
  if (style & 0x40) {
    put16(out, 9);
    put16(out, 700);
    out.push_back(1);
    out.push_back(0);
    put_string(out, u"Tahoma");
  }
  for (const auto &item : items) {
    // Each control starts on a four-byte boundary, so padding may follow the title, the typeface
    // or the previous control.
    pad4(out);
    put32(out, 0);
    put32(out, item.ex_style);
    put32(out, item.style);
    for (std::int16_t v : {item.x, item.y, item.cx, item.cy}) {
      put16(out, static_cast<std::uint16_t>(v));
    }
    // An id of -1 is stored as 0xFFFFFFFF and must decode back to -1.
    put32(out, static_cast<std::uint32_t>(item.id));
    if (item.window_class.name.empty() && item.window_class.number == 0) {
      put16(out, 0);
    } else {
      put_id(out, item.window_class);
    }
    if (item.text.name.empty() && item.text.number == 0) {
      put16(out, 0);
    } else {
      put_id(out, item.text);
    }
    // A 16-bit byte count precedes the creation data; for the last control it sits five bytes from
    // the end, before its three data bytes.
    put16(out, static_cast<std::uint16_t>(item.creation_data.size()));
    out.insert(out.end(), item.creation_data.begin(), item.creation_data.end());
  }
  return out;
}

// Classes and texts by number, by name and absent; only the last control has creation data.
const std::vector<ItemSpec> kItems = {
    {0x50020000, 0, 5, 95, 180, 60, -1, {0x82, {}}, {0, u"Ligne\n"}, {}},
    {0x50010000, 0x200, 5, 175, 170, 15, 28246, {0, u"BUTTON"}, {0, u"Génére"}, {}},
    {0x5000010E, 0, 5, 5, 100, 100, 1638, {0, u"STATIC"}, {16, {}}, {}},
    {0x50000000, 0, 1, 2, 3, 4, 49329, {0x81, {}}, {}, {0xAB, 0xCD, 0xEF}},
};

TEST(DialogTemplate, DecodesTheHeaderAndFont) {
  // 0x00080840 has the 0x40 bit set, so the font fields are present.
  Bytes bytes = put_template(0x00080840, kItems);
  res::DialogTemplate dialog = res::decode_dialog_template(bytes);
  EXPECT_EQ(dialog.version, 1);
  EXPECT_EQ(dialog.signature, 0xFFFF);
  EXPECT_EQ(dialog.help_id, 7u);
  EXPECT_EQ(dialog.ex_style, 0x20u);
  EXPECT_EQ(dialog.style, 0x00080840u);
  EXPECT_EQ(dialog.x, -3);
  EXPECT_EQ(dialog.y, 4);
  EXPECT_EQ(dialog.cx, 185);
  EXPECT_EQ(dialog.cy, 210);
  EXPECT_FALSE(dialog.menu.present());
  EXPECT_EQ(dialog.window_class.number, 32770);
  EXPECT_EQ(dialog.title, u"Titre é");
  EXPECT_EQ(dialog.point_size, 9);
  EXPECT_EQ(dialog.weight, 700);
  EXPECT_EQ(dialog.italic, 1);
  EXPECT_EQ(dialog.charset, 0);
  EXPECT_EQ(dialog.typeface, u"Tahoma");
}

TEST(DialogTemplate, DecodesEveryControlInOrder) {
  Bytes bytes = put_template(0x00080840, kItems);
  auto items = res::decode_dialog_template(bytes).items;
  ASSERT_EQ(items.size(), kItems.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto &got = items[i];
    const auto &want = kItems[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.ex_style, want.ex_style);
    EXPECT_EQ((std::array{got.x, got.y, got.cx, got.cy}),
              (std::array{want.x, want.y, want.cx, want.cy}));
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.creation_data, want.creation_data);
  }
  // Classes and texts given by number and by name.
  EXPECT_EQ(items[0].window_class.number, 0x82);
  EXPECT_EQ(items[0].text.name, u"Ligne\n");
  EXPECT_EQ(items[1].window_class.name, u"BUTTON");
  EXPECT_EQ(items[1].text.name, u"Génére");
  EXPECT_EQ(items[2].text.number, 16);
  EXPECT_EQ(items[3].window_class.number, 0x81);
  EXPECT_FALSE(items[3].text.present());
}

TEST(DialogTemplate, WithoutSetFontHasNoFont) {
  // 0x80000800 lacks the 0x40 bit, so no font block is written; reading the last control's id
  // shows the later offsets still line up.
  Bytes bytes = put_template(0x80000800, kItems);
  res::DialogTemplate dialog = res::decode_dialog_template(bytes);
  EXPECT_EQ(dialog.point_size, 0);
  EXPECT_TRUE(dialog.typeface.empty());
  ASSERT_EQ(dialog.items.size(), kItems.size());
  EXPECT_EQ(dialog.items[3].id, 49329);
}

TEST(DialogTemplate, RefusesEveryTruncation) {
  Bytes bytes = put_template(0x00080840, kItems);
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    // Every prefix, from empty to one byte short, must throw, since none is a whole template.
    Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_THROW(res::decode_dialog_template(part), FormatError) << "cut at " << cut;
  }
}

struct Corruption {
  const char *what;
  std::function<void(Bytes &)> damage;
};

// Offsets follow put_template: bytes 2-3 are the signature and 16-17 the control count, so 0xFFFF
// or 5 there promises controls that are not there.
const Corruption kCorruptions[] = {
    {"old-style template (no signature)", [](Bytes &b) { b[2] = b[3] = 0; }},
    {"version 2", [](Bytes &b) { b[0] = 2; }},
    {"more controls than bytes", [](Bytes &b) { b[16] = b[17] = 0xFF; }},
    {"one control too many", [](Bytes &b) { b[16] = 5; }},
    {"creation data past the end",
     [](Bytes &b) {
       // 0x10 claims 16 bytes of creation data where only 3 remain.
       b[b.size() - 5] = 0x10; // the last control's creation-data size
     }},
    {"title never terminated",
     [](Bytes &b) {
       // From offset 30 the class number and everything after it become 'x', so no zero word is
       // left to end the title.
       for (std::size_t i = 30; i < b.size(); ++i) {
         b[i] = 'x';
       }
     }},
};

TEST(DialogTemplate, RefusesCorruptedTemplates) {
  for (const auto &corruption : kCorruptions) {
    // A fresh image for each corruption, since every damage edits bytes in place.
    Bytes bytes = put_template(0x00080840, kItems);
    corruption.damage(bytes);
    EXPECT_THROW(res::decode_dialog_template(bytes), FormatError) << corruption.what;
  }
}

// Layout written here: a six-byte header of reserved 0, type 1 and count, then fourteen bytes per
// image.
Bytes icon_group(std::initializer_list<std::array<std::uint32_t, 6>> images) {
  // Each image: width, height, bits per pixel, size, number, colour count.
  Bytes out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<std::uint16_t>(images.size()));
  for (const auto &image : images) {
    out.push_back(static_cast<std::uint8_t>(image[0]));
    out.push_back(static_cast<std::uint8_t>(image[1]));
    // The colour count is the third byte of an entry although it is last in the parameter array.
    out.push_back(static_cast<std::uint8_t>(image[5]));
    out.push_back(0);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(image[2]));
    put32(out, image[3]);
    put16(out, static_cast<std::uint16_t>(image[4]));
  }
  return out;
}

TEST(IconGroup, DecodesEveryEntry) {
  Bytes bytes =
      icon_group({{64, 64, 32, 5681, 1, 0}, {32, 32, 8, 372, 2, 16}, {0, 0, 32, 9, 3, 0}});
  auto entries = res::decode_icon_group(bytes);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].width, 64);
  EXPECT_EQ(entries[0].height, 64);
  EXPECT_EQ(entries[0].bit_count, 32);
  EXPECT_EQ(entries[0].bytes_in_res, 5681u);
  EXPECT_EQ(entries[0].planes, 1);
  EXPECT_EQ(entries[0].id, 1);
  EXPECT_EQ(entries[1].bit_count, 8);
  EXPECT_EQ(entries[1].color_count, 16);
  EXPECT_EQ(entries[1].id, 2);
  // A zero size in the directory stands for 256.
  EXPECT_EQ(entries[2].width, 256);
  EXPECT_EQ(entries[2].height, 256);
}

TEST(IconGroup, RefusesMalformedDirectories) {
  Bytes good = icon_group({{64, 64, 32, 5681, 1, 0}, {16, 16, 32, 353, 3, 0}});
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    // Each prefix is a span view of good, so nothing is copied; every length short of the full
    // directory must throw.
    EXPECT_THROW(res::decode_icon_group(std::span(good).first(cut)), FormatError) << cut;
  }
  Bytes cursor = good;
  cursor[2] = 2; // a cursor group, not an icon group
  EXPECT_THROW(res::decode_icon_group(cursor), FormatError);
  Bytes too_many = good;
  // The count at bytes 4-5 claims three entries where only two are written.
  too_many[4] = 3;
  EXPECT_THROW(res::decode_icon_group(too_many), FormatError);
}

} // namespace
