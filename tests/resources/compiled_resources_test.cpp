// The compiled resource file as a whole: which resources it holds, and the
// bitmap, icons, modules and version block in it.

#include "resfile/dialog_template.h"
#include "resfile/resource_file.h"
#include "resources/embedded.h"
#include "tests/resources/version_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

using res::Id;

// Every resource is looked up under this language, and the first test checks that each entry
// carries it.
constexpr std::uint16_t kEnglishUs = 1033;
constexpr std::uint16_t kRtIcon = 3, kRtDialog = 5, kRtGroupIcon = 14, kRtVersion = 16;
constexpr std::uint16_t kRtBitmap = 2, kRtRcData = 10;
// The modules are stored under the named type "RC_DATA", not under numeric type 10;
// ModulesAreFoundByTypeNameOnly checks that the numeric lookup finds nothing.
const Id kModuleType = Id::of(u"RC_DATA");

// The file is parsed on the first call and then shared by every test.
const res::ResourceFile &compiled() {
  static const res::ResourceFile file(embedded_resource_file());
  return file;
}

// Throws rather than returning an empty span, so a test that asks for an absent resource fails
// with its number named instead of indexing nothing.
std::span<const std::uint8_t> resource(const Id &type, std::uint16_t number) {
  const res::Entry *entry = compiled().find(type, Id::of(number), kEnglishUs);
  if (!entry) {
    throw std::runtime_error("resource " + std::to_string(number) + " missing");
  }
  return entry->data;
}

// Little-endian read. The top byte is widened before its shift because a byte promoted to int and
// shifted by 24 would overflow int for values of 0x80 and above.
std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Big-endian read, the order PNG uses for the IHDR width and height.
std::uint32_t be32_at(std::span<const std::uint8_t> b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) |
         b[at + 3];
}

// A numbered id prints as decimal and a named one as its text, so type 5 with name 1555 gives
// "5/1555" and a module gives "RC_DATA/138".
std::string describe(const Id &id) {
  if (id.number) {
    return std::to_string(*id.number);
  }
  return std::string(id.name.begin(), id.name.end());
}

// Exactly these, every one under language 1033: three dialogs and the five of
// the standard parts, the envelope, the schematic, the breadboard plan and the
// diagnosis and the resistors' colours, the bitmap, two icon groups and
// their eight images, two modules, the version block.
TEST(CompiledResources, HoldExactlyTheProgramsResources) {
  // Keys are "type/name" as describe() prints them.
  std::set<std::string> want = {
      "5/1555", "5/2555", "5/3555", "5/4555", "5/5555",      "5/6555",       "5/3354", "5/32381",
      "5/2736", "2/16",   "14/448", "14/94",  "3/1",         "3/2",          "3/3",    "3/4",
      "3/5",    "3/6",    "3/7",    "3/8",    "RC_DATA/138", "RC_DATA/2210", "16/1"};
  std::set<std::string> got;
  for (const auto &entry : compiled().entries()) {
    EXPECT_EQ(entry.language, kEnglishUs) << describe(entry.type) << "/" << describe(entry.name);
    got.insert(describe(entry.type) + "/" + describe(entry.name));
  }
  // Equal sets alone would hide a resource stored twice, because the set keeps each key once; the
  // size check catches that.
  EXPECT_EQ(got, want);
  EXPECT_EQ(compiled().entries().size(), want.size());
}

TEST(CompiledResources, ModulesAreFoundByTypeNameOnly) {
  for (std::uint16_t number : {138, 2210}) {
    EXPECT_NE(compiled().find(kModuleType, Id::of(number), kEnglishUs), nullptr) << number;
    EXPECT_EQ(compiled().find(Id::of(kRtRcData), Id::of(number), kEnglishUs), nullptr) << number;
  }
}

TEST(CompiledResources, MainModuleIsAFourChannelProTrackerModule) {
  auto mod = resource(kModuleType, 138);
  // 1084 is the tag's offset 1080 plus its four bytes.
  ASSERT_GE(mod.size(), 1084u);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(mod.data()) + 1080, 4), "M.K.");
}

TEST(CompiledResources, Level2ModuleIsAnImpulseTrackerModule) {
  auto it = resource(kModuleType, 2210);
  // 0x2C is just enough to read the 16-bit field at 0x2A.
  ASSERT_GE(it.size(), 0x2Cu);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(it.data()), 4), "IMPM");
  EXPECT_EQ(u16_at(it, 0x2A), 0x0200); // compatible with version 2.00
}

TEST(CompiledResources, BitmapHasItsExactHeaderAndOpaquePixels) {
  auto bmp = resource(Id::of(kRtBitmap), 16);
  // 146920 is the 40-byte header plus 146880 pixel bytes: 255 pixels at 4 bytes make 1020 bytes a
  // row, already a multiple of 4 so there is no padding, and 144 rows of that give 146880.
  ASSERT_EQ(bmp.size(), 146920u);
  EXPECT_EQ(u32_at(bmp, 0), 40u);      // BITMAPINFOHEADER
  EXPECT_EQ(u32_at(bmp, 4), 255u);     // width
  EXPECT_EQ(u32_at(bmp, 8), 144u);     // height, positive: bottom-up
  EXPECT_EQ(u16_at(bmp, 12), 1);       // planes
  EXPECT_EQ(u16_at(bmp, 14), 32);      // bits a pixel
  EXPECT_EQ(u32_at(bmp, 16), 0u);      // BI_RGB
  EXPECT_EQ(u32_at(bmp, 20), 146880u); // image size: 1,020 bytes a row
  EXPECT_EQ(u32_at(bmp, 24), 2835u);   // pixels a metre
  EXPECT_EQ(u32_at(bmp, 28), 2835u);
  EXPECT_EQ(u32_at(bmp, 32), 0u); // no colour table
  EXPECT_EQ(u32_at(bmp, 36), 0u);
  auto pixels = bmp.subspan(40);
  std::size_t opaque = 0;
  std::set<std::uint32_t> colours;
  // Steps one 4-byte pixel at a time; byte 3 is alpha, so all 36720 pixels (255 × 144) must have
  // alpha 255, and each whole pixel word is counted as a colour.
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    opaque += pixels[i + 3] == 255;
    colours.insert(u32_at(pixels, i));
  }
  EXPECT_EQ(opaque, 255u * 144u);
  // A real picture, not a flat fill.
  EXPECT_GT(colours.size(), 500u);
}

// One row per icon image: its group, its icon resource number, its square side in pixels and the
// bit depth its group entry declares.
struct IconImage {
  std::uint16_t group, number, size, declared_bits;
};

// Rows of a group are listed in the group's own order, because IconGroupsDeclareTheirImages
// compares the decoded entries with them by position.
const IconImage kIconImages[] = {
    {448, 1, 64, 32}, {448, 2, 32, 32}, {448, 3, 16, 32}, {448, 4, 48, 32},
    {94, 5, 128, 32}, {94, 6, 48, 32},  {94, 7, 32, 32},  {94, 8, 16, 32},
};

TEST(CompiledResources, IconGroupsDeclareTheirImages) {
  for (std::uint16_t group : {448, 94}) {
    auto entries = res::decode_icon_group(resource(Id::of(kRtGroupIcon), group));
    std::vector<IconImage> want;
    std::copy_if(std::begin(kIconImages), std::end(kIconImages), std::back_inserter(want),
                 [&](const IconImage &i) { return i.group == group; });
    ASSERT_EQ(entries.size(), want.size()) << group;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      SCOPED_TRACE(std::to_string(group) + " image " + std::to_string(want[i].number));
      EXPECT_EQ(entries[i].id, want[i].number);
      EXPECT_EQ(entries[i].width, want[i].size);
      EXPECT_EQ(entries[i].height, want[i].size);
      EXPECT_EQ(entries[i].color_count, 0);
      EXPECT_EQ(entries[i].planes, 1);
      EXPECT_EQ(entries[i].bit_count, want[i].declared_bits);
      // The size a group entry declares must equal the stored image's size, which ties each entry
      // to the right image.
      EXPECT_EQ(entries[i].bytes_in_res, resource(Id::of(kRtIcon), want[i].number).size());
    }
  }
}

// Each image is a non-interlaced 8-bit RGBA PNG of the declared size.
TEST(CompiledResources, IconImagesAreRgbaPngs) {
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto &image : kIconImages) {
    SCOPED_TRACE(image.number);
    auto png = resource(Id::of(kRtIcon), image.number);
    // 33 bytes are the 8-byte signature, the chunk's 4-byte length and 4-byte type, 13 bytes of
    // IHDR data and a 4-byte CRC. Width sits at 16, height at 20, bit depth at 24, colour type at
    // 25 and interlace at 28.
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(std::memcmp(png.data(), kSignature, 8), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(png.data()) + 12, 4), "IHDR");
    EXPECT_EQ(be32_at(png, 16), image.size);
    EXPECT_EQ(be32_at(png, 20), image.size);
    EXPECT_EQ(png[24], 8); // bits a channel
    EXPECT_EQ(png[25], 6); // colour type: RGBA
    EXPECT_EQ(png[28], 0); // not interlaced
  }
}

TEST(CompiledResources, VersionBlockHasItsFixedPart) {
  auto block = res_test::read_version_block(resource(Id::of(kRtVersion), 1));
  EXPECT_EQ(block.key, u"VS_VERSION_INFO");
  // 52 bytes are thirteen 32-bit fields, read little-endian at 4 × i.
  ASSERT_EQ(block.value.size(), 52u);
  const std::uint32_t want[] = {
      0xFEEF04BD, 0x00010000,    // signature, structure version
      0x00000000, 0x002A0000,    // file version 0.0.42.0
      0x00000000, 0x002A0000,    // product version 0.0.42.0
      0x17,       0,             // flags mask, flags
      0x4,        1,             // VOS__WINDOWS32, VFT_APP
      0,          0,          0, // subtype, date
  };
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(u32_at(block.value, 4 * i), want[i]) << "field " << i;
  }
}

TEST(CompiledResources, VersionBlockHasOneFrenchStringTable) {
  auto block = res_test::read_version_block(resource(Id::of(kRtVersion), 1));
  const auto *strings = block.child(u"StringFileInfo");
  ASSERT_NE(strings, nullptr);
  ASSERT_EQ(strings->children.size(), 1u);
  const auto &table = strings->children[0];
  // The key is the language 0x080C and the code page 0x04B0 in hex; Translation in VarFileInfo
  // holds the same two 16-bit values, stored little-endian.
  EXPECT_EQ(table.key, u"080C04b0");
  const std::u16string keys[] = {u"CompanyName",  u"FileDescription", u"FileVersion",
                                 u"InternalName", u"LegalCopyright",  u"OriginalFilename",
                                 u"ProductName",  u"ProductVersion"};
  ASSERT_EQ(table.children.size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(table.children[i].key, keys[i]);
    // Type 1 marks a version-resource value as text rather than binary.
    EXPECT_EQ(table.children[i].type, 1) << i;
    EXPECT_FALSE(table.children[i].text().empty()) << i;
  }
  EXPECT_EQ(table.child(u"FileVersion")->text(), u"0, 0, 42, alpha");
  EXPECT_EQ(table.child(u"ProductVersion")->text(), u"0, 0, 42, 0");
}

TEST(CompiledResources, VersionBlockTranslatesToFrenchBelgiumUnicode) {
  auto block = res_test::read_version_block(resource(Id::of(kRtVersion), 1));
  const auto *var = block.child(u"VarFileInfo");
  ASSERT_NE(var, nullptr);
  const auto *translation = var->child(u"Translation");
  ASSERT_NE(translation, nullptr);
  EXPECT_EQ(translation->value, (std::vector<std::uint8_t>{0x0C, 0x08, 0xB0, 0x04}));
  // StringFileInfo must come before VarFileInfo, and there must be nothing else.
  ASSERT_EQ(block.children.size(), 2u);
  EXPECT_EQ(block.children[0].key, u"StringFileInfo");
  EXPECT_EQ(block.children[1].key, u"VarFileInfo");
}

} // namespace
