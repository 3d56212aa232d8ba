#include "capture/read_capture.h"

#include "capture/limits.h"
#include "capture/sigrok_session.h"
#include "capture/text_capture.h"

#include <array>
#include <fstream>
#include <streambuf>
#include <string_view>
#include <vector>

namespace capture {

namespace {

// A zip begins with a local file header, or, when empty, with its end.
constexpr std::string_view kZipStarts[] = {"PK\x03\x04", "PK\x05\x06"};
constexpr std::size_t kSignatureBytes = 4;
// A session's floats and its metadata, with room for the zip's own records.
constexpr std::size_t kMostZipBytes = kMaxSamples * 4 + 16 * 1024 * 1024;

bool is_zip(std::string_view start) {
  for (const std::string_view signature : kZipStarts) {
    if (start.starts_with(signature)) {
      return true;
    }
  }
  return false;
}

std::string_view first_bytes(std::istream &in, std::array<char, kSignatureBytes> &bytes) {
  const std::streamsize got = in.rdbuf()->sgetn(bytes.data(), bytes.size());
  return {bytes.data(), got > 0 ? static_cast<std::size_t>(got) : 0};
}

// The bytes seen as a stream, without a copy.
class MemoryBuffer : public std::streambuf {
public:
  explicit MemoryBuffer(std::span<const std::uint8_t> bytes) {
    char *begin = const_cast<char *>(reinterpret_cast<const char *>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
  }
};

// The name in UTF-8 on every system: a Windows path holds UTF-16, which its
// narrow string would give in the ANSI code page, and libzip opens UTF-8
// names there.
std::string utf8_name(const std::filesystem::path &path) {
  const std::u8string name = path.u8string();
  return {name.begin(), name.end()};
}

Refusal too_big() {
  return {"L'archive dépasse " + std::to_string(kMostZipBytes / (1024 * 1024)) +
          " Mo : une session sigrok lisible n'en a jamais autant."};
}

} // namespace

Result<Capture> read_capture(const std::filesystem::path &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return Refusal{"Impossible d'ouvrir le fichier « " + utf8_name(path) + " »."};
  }
  std::array<char, kSignatureBytes> bytes;
  const std::string_view start = first_bytes(file, bytes);
  if (is_zip(start)) {
    file.close();
    return read_sigrok_session_file(utf8_name(path));
  }
  return read_text_capture(file, start);
}

Result<Capture> read_capture(std::istream &in) {
  std::array<char, kSignatureBytes> bytes;
  const std::string_view start = first_bytes(in, bytes);
  if (!is_zip(start)) {
    return read_text_capture(in, start);
  }
  // A zip's directory is at its end: libzip needs the whole of it.
  std::vector<std::uint8_t> zip(start.begin(), start.end());
  std::array<char, 64 * 1024> piece;
  for (std::streamsize got; (got = in.rdbuf()->sgetn(piece.data(), piece.size())) > 0;) {
    if (zip.size() + static_cast<std::size_t>(got) > kMostZipBytes) {
      return too_big();
    }
    zip.insert(zip.end(), piece.begin(), piece.begin() + got);
  }
  return read_sigrok_session_bytes(zip);
}

Result<Capture> read_capture(std::span<const std::uint8_t> bytes) {
  const std::string_view start(reinterpret_cast<const char *>(bytes.data()),
                               std::min(bytes.size(), kSignatureBytes));
  if (is_zip(start)) {
    return read_sigrok_session_bytes(bytes);
  }
  MemoryBuffer buffer(bytes);
  std::istream in(&buffer);
  return read_text_capture(in);
}

} // namespace capture
