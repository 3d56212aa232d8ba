// sigrok sessions (.sr) written here with libzip, as the note on the format
// describes them, read back; and zips that are no session, or a hostile one.
#include "capture/capture_summary.h"
#include "capture/read_capture.h"
#include "tests/capture/capture_test_support.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using capture::Capture;

namespace {

// One archive member: its name inside the zip and its raw bytes.
struct Entry {
  std::string name;
  std::string bytes;
};

// memcpy takes the float's bits into an integer, and the lowest byte is written first. So each
// value becomes four little-endian float32 bytes whatever the host's byte order.
std::string floats(std::initializer_list<float> values) {
  std::string bytes;
  for (const float value : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((bits >> shift) & 0xFF); // little-endian
    }
  }
  return bytes;
}

// The process id in the name keeps concurrent test runs apart.
std::filesystem::path temporary(const char *name) {
  return std::filesystem::temp_directory_path() /
         (std::string(name) + "_" + std::to_string(::getpid()) + ".sr");
}

// A zip of `entries`, stored without compression, written at `path`.
void write_zip(const std::filesystem::path &path, const std::vector<Entry> &entries) {
  // ASSERT_* in a void helper returns from the helper only. The failure is recorded and the
  // calling test carries on.
  int error = 0;
  zip_t *archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const Entry &entry : entries) {
    // With freep 0, libzip does not take the buffer. It reads the bytes at zip_close, so `entries`
    // must still be alive then, which it is as a parameter of this call.
    zip_source_t *source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE);
    ASSERT_GE(index, 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

std::string bytes_of(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// zip_open writes to a path, so the archive is built on disk, read back as bytes and the file
// removed.
std::string zip_bytes(const std::vector<Entry> &entries) {
  const auto path = temporary("capture_zip");
  write_zip(path, entries);
  std::string bytes = bytes_of(path);
  std::filesystem::remove(path);
  return bytes;
}

// A samplerate of 500 kHz gives 2 µs per point. analog1 and analog2 give the channel names ENV and
// GATE.
const std::string kTwoChannels = "[global]\nsigrok version=0.5.2\n\n[device 1]\n"
                                 "capturefile=logic-1\ntotal probes=0\nsamplerate=500 kHz\n"
                                 "total analog=2\nanalog1=ENV\nanalog2=GATE\nunitsize=1\n";

const float kInfinity = std::numeric_limits<float>::infinity();

// Two channels in chunks 1, 2 and 10, which come in that order (not the
// names' 1, 10, 2); an infinity where the channel was over range.
std::vector<Entry> two_channel_session() {
  // ENV's chunks hold 0.5 1 | 2 inf | 4 4.5, and GATE's hold 0 0 | 5 5 | 5 0. The expected samples
  // follow chunk numbers 1, 2, 10, not the listing order.
  return {{"version", "2"},
          {"metadata", kTwoChannels},
          {"analog-1-1-1", floats({0.5f, 1.0f})},
          {"analog-1-1-10", floats({4.0f, 4.5f})},
          {"analog-1-1-2", floats({2.0f, kInfinity})},
          {"analog-1-2-1", floats({0, 0})},
          {"analog-1-2-2", floats({5, 5})},
          {"analog-1-2-10", floats({5, 0})}};
}

void expect_two_channels(const capture::Result<Capture> &result) {
  ASSERT_TRUE(std::holds_alternative<Capture>(result)) << refusal_of(result);
  const Capture &capture = std::get<Capture>(result);
  ASSERT_EQ(capture.channels.size(), 2u);
  EXPECT_EQ(capture.channels[0].name, "ENV");
  EXPECT_EQ(capture.channels[1].name, "GATE");
  EXPECT_EQ(capture.channels[0].unit, "V");
  const auto &env = capture.channels[0].samples;
  // Three chunks of two floats make 6 points. The infinity lands at index 3 and is read as NaN,
  // which is checked on its own since NaN compares unequal to itself.
  ASSERT_EQ(env.size(), 6u);
  EXPECT_EQ((std::vector<float>{env[0], env[1], env[2], env[4], env[5]}),
            (std::vector<float>{0.5f, 1.0f, 2.0f, 4.0f, 4.5f}));
  EXPECT_TRUE(std::isnan(env[3]));
  EXPECT_EQ(capture.channels[1].samples, (std::vector<float>{0, 0, 5, 5, 5, 0}));
  EXPECT_EQ(capture_summary(capture),
            "sigrok, 2 voies, 6 points, 2 µs par point ; ENV : 1 point écrêté");
}

TEST(SigrokSession, ReadFromItsPathAndFromItsBytes) {
  const auto path = temporary("capture_session");
  write_zip(path, two_channel_session());
  expect_two_channels(capture::read_capture(path));
  // The same archive as bytes, with no name or extension, must be recognised as a session from its
  // content.
  expect_two_channels(read_text(bytes_of(path)));
  std::filesystem::remove(path);
}

// Sets the uncompressed size of every entry named `name`, in its local
// header and in the central directory, to `size`.
std::string with_size(std::string zip, const std::string &name, std::uint32_t size) {
  // Writes the size as four little-endian bytes, as the zip format stores it.
  const auto put = [&](std::size_t at) {
    for (int i = 0; i < 4; ++i) {
      zip[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
  };
  // A central directory record has 46 fixed bytes before its name, with the uncompressed size at
  // offset 24. A local header has 30 fixed bytes, with the size at offset 22. The signature check
  // keeps other occurrences of the name from being overwritten.
  for (std::size_t at = 0; (at = zip.find(name, at)) != std::string::npos; at += name.size()) {
    if (at >= 46 && zip.compare(at - 46, 4, "PK\x01\x02") == 0) {
      put(at - 46 + 24); // the central directory's record
    } else if (at >= 30 && zip.compare(at - 30, 4, "PK\x03\x04") == 0) {
      put(at - 30 + 22); // the local header
    }
  }
  return zip;
}

std::string many_channels_metadata() {
  std::string text = "[device 1]\nsamplerate=1 MHz\n";
  // 65 channels, one past the 64 allowed.
  for (int i = 1; i <= 65; ++i) {
    text += "analog" + std::to_string(i) + "=CH" + std::to_string(i) + "\n";
  }
  return text;
}

struct BadSession {
  const char *what;
  std::string bytes;
  std::string refusal;
};

TEST(SigrokSession, BadSessionsAreRefusedWithWhy) {
  // The empty zip is the end-of-central-directory signature and 18 zero bytes, the 22-byte record
  // of an archive with no entries. The cut at 100 bytes drops the central directory kept at the
  // archive's end. 0x80000000 appears in the sentences as 2147483648.
  const BadSession cases[] = {
      {"an empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'),
       "L'archive est vide : ce n'est pas une session sigrok (.sr)."},
      {"no metadata", zip_bytes({{"version", "2"}, {"analog-1-1-1", floats({1, 2})}}),
       "L'archive n'a pas de fichier « metadata » : ce n'est pas une session sigrok (.sr) "
       "complète."},
      {"a 2 GB length field",
       with_size(zip_bytes({{"metadata", kTwoChannels}, {"analog-1-1-1", floats({1, 2})}}),
                 "analog-1-1-1", 0x80000000u),
       "Le fichier « analog-1-1-1 » de l'archive annonce 2147483648 octets : une session n'en a "
       "jamais autant."},
      {"a 2 GB metadata",
       with_size(zip_bytes({{"metadata", kTwoChannels}}), "metadata", 0x80000000u),
       "Le fichier « metadata » de l'archive annonce 2147483648 octets : une session n'en a "
       "jamais autant."},
      {"a chunk that is no multiple of 4",
       zip_bytes({{"metadata", kTwoChannels}, {"analog-1-1-1", "123456"}}),
       "Le morceau « analog-1-1-1 » fait 6 octets, pas un multiple de 4 : il ne tient pas des "
       "float32."},
      {"65 analog channels", zip_bytes({{"metadata", many_channels_metadata()}}),
       "La session annonce plus de 64 voies analogiques : ce n'est pas une capture "
       "d'oscilloscope."},
      {"channels of different lengths",
       zip_bytes({{"metadata", kTwoChannels},
                  {"analog-1-1-1", floats({1, 2, 3})},
                  {"analog-1-2-1", floats({1, 2})}}),
       "Les voies de la session n'ont pas le même nombre de points : 3 et 2."},
      {"logic channels only",
       zip_bytes({{"metadata", "[device 1]\nsamplerate=1 MHz\ntotal probes=1\nprobe1=D0\n"},
                  {"logic-1-1", "\x01\x00"}}),
       "La session n'a pas de voie analogique : seules les tensions sont lues."},
      {"a zip cut in its middle", zip_bytes(two_channel_session()).substr(0, 100),
       "L'archive est illisible : ce n'est pas une session sigrok (.sr) intacte."},
  };
  // what goes into the failure message, since the cases share one test.
  for (const BadSession &session : cases) {
    EXPECT_EQ(refusal_of(read_text(session.bytes)), session.refusal) << session.what;
  }
}

} // namespace
