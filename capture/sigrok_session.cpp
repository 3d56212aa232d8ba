/*
 * Reads a sigrok session zip into a Capture. read_session first sizes, reads and parses the entry
 * named metadata for the first device's sample rate and analog channel names. It then groups the
 * entries named analog-1-<channel>-<chunk> by channel, in chunk order. Each listed channel's
 * chunks are sized and checked before their little-endian float32 samples are decoded. One budget
 * of kMaxSamples shrinks as each channel is read, so all channels together stay within it, and
 * every channel must have as many points as the first. Both entry points open the archive with
 * libzip and hand it to read_session; the Archive handle discards it on every return path.
 */
#include "capture/sigrok_session.h"

#include "capture/limits.h"
#include "capture/text_fields.h"
#include "capture/units.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace capture {

namespace {

// zip_discard closes the archive without writing anything back, which suits an archive opened
// ZIP_RDONLY; the unique_ptr runs it on every early return.
struct ArchiveCloser {
  void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
// Closes an open entry when its ArchiveFile leaves scope, so a refusal in the middle of a read
// leaks nothing.
struct FileCloser {
  void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ArchiveFile = std::unique_ptr<zip_file_t, FileCloser>;

constexpr const char *kMetadata = "metadata";
// Entries of the first device's analog channels; entries of any other device or of logic channels
// never match it.
constexpr std::string_view kAnalogPrefix = "analog-1-";
constexpr std::size_t kFloatBytes = 4;

// One refusal for every failure libzip reports, whatever its cause.
Refusal unreadable() {
  return {"L'archive est illisible : ce n'est pas une session sigrok (.sr) intacte."};
}

// The declared size of an entry, checked against what may be allocated.
Result<std::size_t> size_of(zip_t *archive, zip_uint64_t index, std::size_t most) {
  // zip_stat_init clears the valid flags, so only fields libzip actually fills are trusted.
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Without a valid size no bound can be checked, so the entry is refused rather than read blind.
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return unreadable();
  }
  // The bound is tested before any allocation, e.g. a chunk announcing more than kMaxPoints * 4
  // bytes is refused at once.
  if (stat.size > most) {
    return Refusal{"Le fichier « " + as_utf8(stat.name ? stat.name : "") +
                   " » de l'archive annonce " + std::to_string(stat.size) +
                   " octets : une session n'en a jamais autant."};
  }
  return static_cast<std::size_t>(stat.size);
}

// Reads an entry's `size` bytes, handing them over in pieces.
template <typename Take>
std::optional<Refusal> read_entry(zip_t *archive, zip_uint64_t index, std::size_t size, Take take) {
  const ArchiveFile file(zip_fopen_index(archive, index, 0));
  if (!file) {
    return unreadable();
  }
  std::array<char, 64 * 1024> piece;
  std::size_t left = size;
  // Exactly `size` bytes are read; a zip_fread of 0 (early end) or -1 (error) before that refuses
  // the entry, and bytes past `size` are never read.
  while (left > 0) {
    const zip_int64_t got = zip_fread(file.get(), piece.data(), std::min(left, piece.size()));
    if (got <= 0) {
      return unreadable();
    }
    // The view points into `piece`, which the next zip_fread overwrites, so `take` must copy what
    // it keeps.
    take(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    left -= static_cast<std::size_t>(got);
  }
  return std::nullopt;
}

// The first device's section of the metadata.
struct Metadata {
  // Seconds between samples, the reciprocal of samplerate; unset when the rate is missing or
  // unusable.
  std::optional<double> interval;
  // Kept sorted by number, so channels come out in ascending order whatever their order in the
  // file.
  std::map<int, std::string> analog; // channel number → name
  // Set rather than returned, so parsing ends normally; read_session checks it before using
  // `analog`.
  std::optional<Refusal> fault;
};

Metadata read_metadata(std::string_view text) {
  Metadata metadata;
  std::string_view section;
  while (!text.empty()) {
    // find gives npos when no newline is left; min turns it into the text's size, so a last line
    // without '\n' is still taken whole.
    const auto end = std::min(text.find('\n'), text.size());
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    // A CRLF file leaves '\r' on each line; it is dropped before the line is looked at.
    if (!line.empty() && line.back() == '\r') {
      line = trimmed(line.substr(0, line.size() - 1));
    }
    // The whole trimmed line, brackets included, becomes the section, so only a line reading
    // exactly "[device 1]" opens the section that is read.
    if (line.starts_with('[')) {
      section = line;
      continue;
    }
    const auto equals = line.find('=');
    if (section != "[device 1]" || equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    if (key == "samplerate") {
      // Only a positive rate whose base is Hz is kept, e.g. a value of 1e6 Hz gives an interval of
      // 1e-6 s.
      if (const auto rate = quantity_of(value, "Hz");
          rate && rate->base == "Hz" && rate->value > 0) {
        metadata.interval = 1 / rate->value;
      }
    } else if (key.starts_with("analog") && key.size() > 6) {
      int number = 0;
      const auto digits = key.substr(6);
      const auto [end_of_number, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), number);
      if (error == std::errc() && end_of_number == digits.data() + digits.size() && number > 0) {
        // A repeated key replaces the earlier name, so it never adds a channel.
        metadata.analog[number] = as_utf8(value);
        if (metadata.analog.size() > kMaxChannels) {
          metadata.fault = Refusal{"La session annonce plus de " + std::to_string(kMaxChannels) +
                                   " voies analogiques : ce n'est pas une capture d'oscilloscope."};
        }
      }
    }
  }
  return metadata;
}

// "analog-1-<channel>-<chunk>": the channel and the chunk's number.
std::optional<std::pair<int, long long>> chunk_of(std::string_view name) {
  // "analog-1-2-15" gives {2, 15}; "analog-1-2" (no '-' after the channel) and "analog-1-2-x" give
  // nothing.
  if (!name.starts_with(kAnalogPrefix)) {
    return std::nullopt;
  }
  name.remove_prefix(kAnalogPrefix.size());
  int channel = 0;
  long long chunk = 0;
  const char *end = name.data() + name.size();
  const auto first = std::from_chars(name.data(), end, channel);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != '-') {
    return std::nullopt;
  }
  const auto second = std::from_chars(first.ptr + 1, end, chunk);
  if (second.ec != std::errc() || second.ptr != end) {
    return std::nullopt;
  }
  return std::pair{channel, chunk};
}

// The bytes are assembled least significant first, so the result does not depend on the host's
// byte order.
float little_endian_float(const unsigned char *bytes) {
  const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                             std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  return std::bit_cast<float>(bits);
}

// One channel's chunks, in the order of their numbers, into its samples.
std::optional<Refusal> read_channel(zip_t *archive, const std::map<long long, zip_uint64_t> &chunks,
                                    std::size_t budget, Channel &channel) {
  // Two passes: every chunk is sized and the total checked before anything is allocated, and only
  // then are the chunks read.
  std::size_t total = 0;
  std::vector<std::pair<zip_uint64_t, std::size_t>> sizes;
  for (const auto &[number, index] : chunks) {
    auto size = size_of(archive, index, kMaxPoints * kFloatBytes);
    if (auto *refusal = std::get_if<Refusal>(&size)) {
      return *refusal;
    }
    const std::size_t bytes = std::get<std::size_t>(size);
    if (bytes % kFloatBytes != 0) {
      return Refusal{"Le morceau « " + as_utf8(zip_get_name(archive, index, 0)) + " » fait " +
                     std::to_string(bytes) +
                     " octets, pas un multiple de 4 : il ne tient pas des float32."};
    }
    total += bytes / kFloatBytes;
    // The budget is what earlier channels left of kMaxSamples, e.g. 1,000 already used leaves
    // kMaxSamples - 1,000 for this one.
    if (total > std::min(kMaxPoints, budget)) {
      return Refusal{"La voie « " + channel.name + " » a plus de " +
                     std::to_string(std::min(kMaxPoints, budget)) +
                     " points : le programme n'en lit pas davantage."};
    }
    sizes.emplace_back(index, bytes);
  }
  channel.samples.reserve(total);
  // zip_fread may return fewer bytes than asked, so a float can straddle two pieces; carry holds
  // its first bytes until the fourth arrives.
  std::array<unsigned char, kFloatBytes> carry{};
  std::size_t carried = 0;
  for (const auto &[index, bytes] : sizes) {
    auto refusal = read_entry(archive, index, bytes, [&](std::string_view piece) {
      for (const char byte : piece) {
        carry[carried++] = static_cast<unsigned char>(byte);
        if (carried < kFloatBytes) {
          continue;
        }
        carried = 0;
        const float value = little_endian_float(carry.data());
        // Infinity counts as clipped and NaN as missing; both are stored as quiet NaN, so each
        // float in the file still gives one sample.
        if (std::isinf(value)) {
          ++channel.clipped;
        } else if (std::isnan(value)) {
          ++channel.missing;
        }
        channel.samples.push_back(std::isfinite(value) ? value
                                                       : std::numeric_limits<float>::quiet_NaN());
      }
    });
    if (refusal) {
      return refusal;
    }
  }
  return std::nullopt;
}

Result<Capture> read_session(zip_t *archive) {
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  // Zero entries and libzip's error value of -1 are refused alike.
  if (entries <= 0) {
    return Refusal{"L'archive est vide : ce n'est pas une session sigrok (.sr)."};
  }
  // Flags 0 match the full entry name, case-sensitively.
  const zip_int64_t metadata_index = zip_name_locate(archive, kMetadata, 0);
  if (metadata_index < 0) {
    return Refusal{"L'archive n'a pas de fichier « metadata » : ce n'est pas une session sigrok "
                   "(.sr) complète."};
  }
  // Bounded by kMaxMetadataBytes before `text` grows to hold it.
  auto metadata_size =
      size_of(archive, static_cast<zip_uint64_t>(metadata_index), kMaxMetadataBytes);
  if (auto *refusal = std::get_if<Refusal>(&metadata_size)) {
    return *refusal;
  }
  std::string text;
  if (auto refusal = read_entry(archive, static_cast<zip_uint64_t>(metadata_index),
                                std::get<std::size_t>(metadata_size),
                                [&](std::string_view piece) { text += piece; })) {
    return *refusal;
  }
  const Metadata metadata = read_metadata(text);
  if (metadata.fault) {
    return *metadata.fault;
  }
  if (metadata.analog.empty()) {
    return Refusal{"La session n'a pas de voie analogique : seules les tensions sont lues."};
  }

  // Channel number to (chunk number to entry index); the inner map orders chunks by value, so
  // chunk 10 follows chunk 2.
  std::map<int, std::map<long long, zip_uint64_t>> chunks;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char *name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (!name) {
      return unreadable();
    }
    // Entries of channels absent from the metadata are skipped; a repeated chunk number keeps the
    // later entry.
    if (const auto chunk = chunk_of(name); chunk && metadata.analog.contains(chunk->first)) {
      chunks[chunk->first][chunk->second] = static_cast<zip_uint64_t>(i);
    }
  }

  Capture capture;
  capture.family = "sigrok";
  std::size_t budget = kMaxSamples;
  for (const auto &[number, name] : metadata.analog) {
    Channel channel{name, "V", "", {}, 0, 0};
    // operator[] gives a channel without chunks an empty map, so it reads zero samples.
    if (auto refusal = read_channel(archive, chunks[number], budget, channel)) {
      return *refusal;
    }
    // read_channel keeps samples within budget, so this subtraction cannot go below zero.
    budget -= channel.samples.size();
    // E.g. a first channel of 1,000 points and a second of 999 are refused.
    if (!capture.channels.empty() && channel.samples.size() != capture.points()) {
      return Refusal{"Les voies de la session n'ont pas le même nombre de points : " +
                     std::to_string(capture.points()) + " et " +
                     std::to_string(channel.samples.size()) + "."};
    }
    capture.channels.push_back(std::move(channel));
  }
  if (capture.points() < 2) {
    return Refusal{"La session tient moins de deux points : il en faut au moins deux pour une "
                   "courbe."};
  }
  // Without a usable sample rate the capture keeps its default time base.
  if (metadata.interval) {
    capture.time = {TimeBase::Kind::uniform, 0, *metadata.interval, {}};
  }
  return capture;
}

} // namespace

// Every zip_open failure gives the same refusal; the error code is not reported.
Result<Capture> read_sigrok_session_file(const std::string &path) {
  int error = 0;
  const Archive archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
  if (!archive) {
    return unreadable();
  }
  return read_session(archive.get());
}

// With freep 0 libzip neither copies nor frees `bytes`, which stay valid because read_session
// finishes before this returns.
Result<Capture> read_sigrok_session_bytes(std::span<const std::uint8_t> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) {
    return unreadable();
  }
  zip_error_init(&error);
  const Archive archive(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!archive) {
    // When zip_open_from_source fails, the source is still the caller's to free; once it succeeds,
    // the archive owns it.
    zip_source_free(source);
    return unreadable();
  }
  return read_session(archive.get());
}

} // namespace capture
