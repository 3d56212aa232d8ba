#include "resfile/resource_file.h"
#include "tests/resfile/res_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace res_test;
using res::FormatError;
using res::Id;
using res::ResourceFile;

namespace {

constexpr std::uint16_t kEnglishUs = 1033;
constexpr std::uint16_t kFrenchBelgium = 0x080C;

// Four entries that cover numbered and named types and names, two languages
// of one resource, and data sizes that need padding.
Bytes sample_file() {
  Bytes out = res_file_start();
  put_entry(out, {5, {}}, {3354, {}}, kEnglishUs, {1, 2, 3});
  put_entry(out, {0, u"RC_DATA"}, {138, {}}, kEnglishUs, {'M', '.', 'K', '.', 0});
  put_entry(out, {10, {}}, {0, u"Tune"}, kEnglishUs, {7});
  put_entry(out, {5, {}}, {3354, {}}, kFrenchBelgium, {9, 9});
  return out;
}

Bytes data_of(const res::Entry *entry) { return Bytes(entry->data.begin(), entry->data.end()); }

TEST(ResourceFile, ReadsEveryEntryAfterTheEmptyOne) {
  Bytes bytes = sample_file();
  ResourceFile file(bytes);
  ASSERT_EQ(file.entries().size(), 4u);
  EXPECT_EQ(file.entries()[1].type, Id::of(u"RC_DATA"));
  EXPECT_EQ(file.entries()[1].name, Id::of(std::uint16_t{138}));
  EXPECT_EQ(file.entries()[2].name, Id::of(u"Tune"));
  EXPECT_EQ(file.entries()[3].language, kFrenchBelgium);
}

TEST(ResourceFile, FindsByTypeNameAndLanguage) {
  Bytes bytes = sample_file();
  ResourceFile file(bytes);
  EXPECT_EQ(data_of(file.find(Id::of(5), Id::of(3354), kEnglishUs)), (Bytes{1, 2, 3}));
  EXPECT_EQ(data_of(file.find(Id::of(5), Id::of(3354), kFrenchBelgium)), (Bytes{9, 9}));
  EXPECT_EQ(data_of(file.find(Id::of(u"RC_DATA"), Id::of(138), kEnglishUs)),
            (Bytes{'M', '.', 'K', '.', 0}));
  EXPECT_EQ(data_of(file.find(Id::of(10), Id::of(u"Tune"), kEnglishUs)), (Bytes{7}));
}

TEST(ResourceFile, NamesCompareWithoutRegardToAsciiCase) {
  Bytes bytes = sample_file();
  ResourceFile file(bytes);
  EXPECT_NE(file.find(Id::of(u"rc_data"), Id::of(138), kEnglishUs), nullptr);
  EXPECT_NE(file.find(Id::of(10), Id::of(u"TUNE"), kEnglishUs), nullptr);
  EXPECT_EQ(file.find(Id::of(u"RC_DATAX"), Id::of(138), kEnglishUs), nullptr);
}

TEST(ResourceFile, ReportsWhatIsNotThere) {
  Bytes bytes = sample_file();
  ResourceFile file(bytes);
  // A named type is not the predefined raw-data type 10, nor the reverse.
  EXPECT_EQ(file.find(Id::of(10), Id::of(138), kEnglishUs), nullptr);
  EXPECT_EQ(file.find(Id::of(u"RC_DATA"), Id::of(u"Tune"), kEnglishUs), nullptr);
  // A number never matches a name that spells it.
  EXPECT_EQ(file.find(Id::of(5), Id::of(u"3354"), kEnglishUs), nullptr);
  EXPECT_EQ(file.find(Id::of(5), Id::of(3354), 0), nullptr);
  EXPECT_EQ(file.find(Id::of(5), Id::of(2736), kEnglishUs), nullptr);
}

TEST(ResourceFile, AcceptsAFileWithNoResources) {
  Bytes bytes = res_file_start();
  EXPECT_TRUE(ResourceFile(bytes).entries().empty());
}

// A cut of a valid file reads the entries wholly before it when it falls at
// the end of an entry's data or within the padding after it; any other cut is
// refused.
TEST(ResourceFile, RefusesEveryTruncation) {
  Bytes bytes = sample_file();
  struct Span {
    std::size_t data_end, padded_end;
  };
  std::vector<Span> ends{{32, 32}}; // the empty first entry
  ResourceFile whole(bytes);
  for (const auto &entry : whole.entries()) {
    std::size_t end =
        static_cast<std::size_t>(entry.data.data() - bytes.data()) + entry.data.size();
    ends.push_back({end, (end + 3) / 4 * 4});
  }
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    auto whole = std::find_if(ends.begin(), ends.end(),
                              [&](Span s) { return cut >= s.data_end && cut <= s.padded_end; });
    if (whole == ends.end()) {
      EXPECT_THROW(ResourceFile{part}, FormatError) << "cut at " << cut;
    } else {
      EXPECT_EQ(ResourceFile(part).entries().size(), static_cast<std::size_t>(whole - ends.begin()))
          << "cut at " << cut;
    }
  }
}

struct Corruption {
  const char *what;
  std::function<void(Bytes &)> damage;
};

void set32(Bytes &b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  }
}

// Offsets into sample_file(): the first real entry starts at 32.
const Corruption kCorruptions[] = {
    {"first entry not empty", [](Bytes &b) { set32(b, 0, 4); }},
    {"16-bit file: no empty first entry", [](Bytes &b) { b.erase(b.begin(), b.begin() + 32); }},
    {"header size too small", [](Bytes &b) { set32(b, 36, 8); }},
    {"header size zero", [](Bytes &b) { set32(b, 36, 0); }},
    {"header size not a multiple of four", [](Bytes &b) { set32(b, 36, 34); }},
    {"header size past the end", [](Bytes &b) { set32(b, 36, 0x7FFFFFF0); }},
    {"header size wraps around", [](Bytes &b) { set32(b, 36, 0xFFFFFFFC); }},
    {"data size past the end", [](Bytes &b) { set32(b, 32, 0x00100000); }},
    {"data size of four gigabytes", [](Bytes &b) { set32(b, 32, 0xFFFFFFFF); }},
    {"type name never terminated inside its header",
     [](Bytes &b) {
       // The RC_DATA entry's type name runs into the fixed fields when its
       // terminator and everything after it in the header are non-zero.
       std::size_t entry = 32 + 32 + 4; // after the first real entry and its data
       std::uint32_t header_size = static_cast<std::uint32_t>(b[entry + 4] | (b[entry + 5] << 8));
       for (std::size_t i = entry + 8; i < entry + header_size; ++i) {
         b[i] = 'A';
       }
     }},
    {"empty type name",
     [](Bytes &b) {
       std::size_t entry = 32 + 32 + 4;
       b[entry + 8] = 0;
       b[entry + 9] = 0;
     }},
    {"garbage after the last entry",
     [](Bytes &b) {
       b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7});
     }},
};

TEST(ResourceFile, RefusesCorruptedFiles) {
  for (const auto &corruption : kCorruptions) {
    Bytes bytes = sample_file();
    corruption.damage(bytes);
    EXPECT_THROW(ResourceFile{bytes}, FormatError) << corruption.what;
  }
}

TEST(ResourceFile, ErrorsSayWhatAndWhere) {
  Bytes bytes = sample_file();
  set32(bytes, 32, 0x00100000);
  try {
    ResourceFile file(bytes);
    FAIL() << "accepted a data size past the end";
  } catch (const FormatError &error) {
    EXPECT_STREQ(error.what(), "resource file: truncated resource data at offset 64");
  }
}

// Whatever single byte is changed, the reader either reads the file or throws
// FormatError, and never reads outside the bytes (the sanitised build checks).
TEST(ResourceFile, SurvivesAnySingleByteChange) {
  const Bytes original = sample_file();
  for (std::size_t at = 0; at < original.size(); ++at) {
    for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      Bytes bytes = original;
      bytes[at] = value;
      try {
        ResourceFile file(bytes);
        for (const auto &entry : file.entries()) {
          ASSERT_GE(entry.data.data(), bytes.data());
          ASSERT_LE(entry.data.data() + entry.data.size(), bytes.data() + bytes.size());
        }
      } catch (const FormatError &) {
      }
    }
  }
}

} // namespace
