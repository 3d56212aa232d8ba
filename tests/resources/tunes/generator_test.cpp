// The committed tunes are exactly what their generator composes.
#include "tests/resources/tunes/tune_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

namespace fs = std::filesystem;

// Offset of the first differing byte, or the shorter length when one file is
// a prefix of the other: says where to look when a tune drifts.
std::size_t first_difference(const std::vector<std::uint8_t> &a,
                             const std::vector<std::uint8_t> &b) {
  const auto [at, _] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(at - a.begin());
}

TEST(TuneGenerator, ReproducesTheCommittedTunesByteForByte) {
  const fs::path out = ADSR555_REGENERATED_TUNES_DIR;
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string command = std::string("\"") + ADSR555_PYTHON3 + "\" \"" +
                              tune_generator().string() + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  for (const char *name : {"main.mod", "level2.it"}) {
    const std::vector<std::uint8_t> committed = read_bytes(committed_tunes_dir() / name);
    const std::vector<std::uint8_t> regenerated = read_bytes(out / name);
    ASSERT_FALSE(committed.empty()) << name;
    EXPECT_EQ(regenerated.size(), committed.size()) << name;
    EXPECT_TRUE(regenerated == committed)
        << name << " first differs at byte " << first_difference(committed, regenerated);
  }
}

} // namespace
