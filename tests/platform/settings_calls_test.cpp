// The settings calls: the user's settings folder and the settings files read
// and written by section and key.

#include "platform/win32_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

// Each test works in a fresh folder with a random name under the temporary directory, which is
// removed afterwards; path_ is the wide name given to the profile calls, and file_ is the same
// file for the standard streams.
class SettingsFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::random_device random;
    folder_ = std::filesystem::temp_directory_path() /
              ("adsr555-profile-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(folder_);
    // Wide and UTF-8 by hand: the standard library's conversions follow the
    // C locale, which knows no accents.
    path_ = folder_.wstring() + L"/réglages.ini";
    file_ = std::filesystem::path(std::u8string(u8"réglages.ini"));
    // Joined after the conversion so that file_ and path_ name the same file.
    file_ = folder_ / file_;
  }
  void TearDown() override {
    // The error_code form keeps a failed removal from throwing in TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Binary mode writes the bytes, \r\n included, unchanged.
  void write(const std::string &content) { std::ofstream(file_, std::ios::binary) << content; }
  std::string content() const {
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The buffer is first filled with '?' so the check for a terminator at value[length] shows that
  // the call wrote one; "défaut" is what a missing value gives. With size 3, "E96" comes back as
  // length 2, "E9".
  std::wstring read(const wchar_t *section, const wchar_t *key, DWORD size = 64) {
    std::wstring value(size, L'?');
    const DWORD length =
        GetPrivateProfileStringW(section, key, L"défaut", value.data(), size, path_.c_str());
    EXPECT_EQ(value[length], L'\0');
    return value.substr(0, length);
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::wstring path_;
};

TEST_F(SettingsFile, ReadsBySectionAndKeyWhateverTheirCase) {
  write("\xEF\xBB\xBF; written by hand\r\n[Parts]\r\n  Series = E96  \r\nx=12\r\n\r\n"
        "[envelope]\r\ngate=1,5\r\nnote=Ré4\r\n[empty]\r\n");
  struct Case {
    const wchar_t *section, *key, *expected;
  };
  // Sections and keys match whatever their case, values lose their surrounding spaces, and a key
  // in another section, a missing section or an empty one give the default.
  const Case cases[] = {
      {L"parts", L"series", L"E96"},  {L"PARTS", L"SERIES", L"E96"},
      {L"parts", L"x", L"12"},        {L"envelope", L"gate", L"1,5"},
      {L"envelope", L"note", L"Ré4"}, {L"envelope", L"series", L"défaut"},
      {L"missing", L"x", L"défaut"},  {L"empty", L"x", L"défaut"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << " " << c.key;
  }
  EXPECT_EQ(read(L"parts", L"series", 3), L"E9"); // cut to the buffer
}

TEST_F(SettingsFile, AMissingOrDamagedFileGivesTheDefaults) {
  EXPECT_EQ(read(L"parts", L"x"), L"défaut");
  // The length 20 is given because the text holds a zero byte that would otherwise end the string
  // early.
  write(std::string("\xff\xfe\x00[parts\nx=1\n=2\n[]\n;x=3\n\x80\x81", 20));
  EXPECT_EQ(read(L"parts", L"x"), L"défaut");
  EXPECT_EQ(read(L"", L""), L"défaut");
  // A folder where the file should be.
  std::filesystem::remove(file_);
  // With a folder in the file's place, reading gives the default and writing fails.
  std::filesystem::create_directories(file_);
  EXPECT_EQ(read(L"parts", L"x"), L"défaut");
  EXPECT_FALSE(WritePrivateProfileStringW(L"parts", L"x", L"1", path_.c_str()));
}

TEST_F(SettingsFile, WritesInPlaceKeepingEverythingElse) {
  write("; mes réglages\n[parts]\nseries=E24\n\n[envelope]\ngate=2\n");
  // Expected result: the key takes the case written here, a new key goes at the end of its section
  // before the blank line, a null value removes the key, removing an absent key still succeeds,
  // and a new section is added at the end, its accented name in UTF-8.
  EXPECT_TRUE(WritePrivateProfileStringW(L"PARTS", L"Series", L"E96", path_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"parts", L"x", L"-40", path_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"envelope", L"gate", nullptr, path_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"envelope", L"absent", nullptr, path_.c_str()));
  EXPECT_TRUE(WritePrivateProfileStringW(L"schéma", L"y", L"7", path_.c_str()));
  EXPECT_EQ(content(), "; mes réglages\n[parts]\nSeries=E96\nx=-40\n\n[envelope]\n\n"
                       "[schéma]\ny=7\n");
}

TEST_F(SettingsFile, AFileIsMadeInAnExistingFolderOnly) {
  // A new file holds only the section and key with \n line ends; a missing folder is not created,
  // so the write fails.
  EXPECT_TRUE(WritePrivateProfileStringW(L"parts", L"x", L"1", path_.c_str()));
  EXPECT_EQ(content(), "[parts]\nx=1\n");
  const std::wstring elsewhere = (folder_ / "absent" / "a.ini").wstring();
  EXPECT_FALSE(WritePrivateProfileStringW(L"parts", L"x", L"1", elsewhere.c_str()));
}

TEST(UserFolders, SettingsGoWhereTheDesktopSays) {
  // Copied before setenv overwrites it; an originally unset variable is left unset after the
  // unsetenv below.
  const char *saved_config = std::getenv("XDG_CONFIG_HOME");
  const std::string restore = saved_config ? saved_config : "";
  wchar_t folder[MAX_PATH];

  setenv("XDG_CONFIG_HOME", "/tmp/réglages/", 1);
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
  // The trailing slash is dropped from the folder returned.
  EXPECT_EQ(std::wstring(folder), L"/tmp/réglages");

  // A relative path is no settings folder: the rule's default instead.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
  EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(std::getenv("HOME")) / ".config");
  unsetenv("XDG_CONFIG_HOME");
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
  EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(std::getenv("HOME")) / ".config");

  // A folder number other than CSIDL_APPDATA gives E_FAIL.
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, folder), E_FAIL);
  if (saved_config) {
    setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
  }
}

} // namespace
