// The module handle and the resource calls over the embedded resources.

#include "platform/win32.h"
#include "resfile/resource_file.h"
#include "resources/embedded.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

// Each case names an RC_DATA resource by number and a text the test expects at a byte offset in
// its data; tag_offset plus the tag's size must stay within the stored bytes, since they are read
// without a bounds check.
struct ModuleCase {
  WORD number;
  std::size_t tag_offset;
  std::string_view tag;
};

const ModuleCase kModules[] = {
    {138, 1080, "M.K."},
    {2210, 0, "IMPM"},
};

// The module's bytes as the resource file holds them.
std::span<const std::uint8_t> stored_module(WORD number) {
  // Built once, on the first call, from the embedded bytes and kept for the process, so every span
  // returned refers to the same memory that LockResource is expected to hand out.
  static const res::ResourceFile file(embedded_resource_file());
  // The type is looked up by its string name, the number as a numeric id, in language 1033; no
  // entry gives an empty span, which the test treats as a failure.
  const res::Entry *entry = file.find(res::Id::of(u"RC_DATA"), res::Id::of(number), 1033);
  return entry ? entry->data : std::span<const std::uint8_t>();
}

TEST(ResourceCalls, ModulesAreFoundByTheTypeNameRcData) {
  // A null module and the program's own handle must both reach the embedded resources.
  for (HMODULE module : {static_cast<HMODULE>(nullptr), GetModuleHandleA(nullptr)}) {
    for (const ModuleCase &c : kModules) {
      const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(c.number), "RC_DATA");
      ASSERT_NE(found, nullptr) << c.number;
      const std::span<const std::uint8_t> stored = stored_module(c.number);
      ASSERT_FALSE(stored.empty());
      EXPECT_EQ(SizeofResource(module, found), stored.size());
      const auto *bytes = static_cast<const char *>(LockResource(LoadResource(module, found)));
      // The bytes in the program image themselves, not a copy.
      EXPECT_EQ(static_cast<const void *>(bytes), static_cast<const void *>(stored.data()));
      // Checked before the bytes are read at the tag offset, so a null pointer stops the test
      // instead of being dereferenced.
      ASSERT_NE(bytes, nullptr);
      EXPECT_EQ(std::string_view(bytes + c.tag_offset, c.tag.size()), c.tag);
    }
  }
}

// Only the type named "RC_DATA" holds modules: the numeric type 10, the spelling "RCDATA" and the
// unused number 139 all find nothing.
TEST(ResourceCalls, ThePredefinedRawDataTypeHoldsNoModule) {
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(138), MAKEINTRESOURCEA(10)), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(138), "RCDATA"), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(139), "RC_DATA"), nullptr);
}

TEST(ResourceCalls, TypeNamesCompareWithoutCaseAndNumbersMayBeWrittenWithHash) {
  EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(138), "rc_data"), nullptr);
  EXPECT_EQ(FindResourceA(nullptr, "#138", "RC_DATA"),
            FindResourceA(nullptr, MAKEINTRESOURCEA(138), "RC_DATA"));
}

// Only the program's own module is known: another module name has no handle, and made-up or null
// handles give no resource, zero size and null pointers.
TEST(ResourceCalls, OtherModulesAndBadHandlesFindNothing) {
  EXPECT_EQ(GetModuleHandleA("kernel32.dll"), nullptr);
  const HMODULE other = reinterpret_cast<HMODULE>(0x4000);
  EXPECT_EQ(FindResourceA(other, MAKEINTRESOURCEA(138), "RC_DATA"), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(0x7FFF)), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
  EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(0x1234)), nullptr);
}

// Group 448 loaded twice gives one handle, group 94 a different one, and 449, which has no icon
// group, gives null.
TEST(ResourceCalls, IconGroupsLoadOnceAndShareTheirHandle) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(448));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(448)), icon);
  EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(94)), icon);
  EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(449)), nullptr);
}

} // namespace
