/*
 * Parses note names into MIDI numbers, and turns those numbers into equal-tempered frequencies.
 */
#include "synth/pitch.h"

#include <charconv>
#include <cmath>

namespace synth {

namespace {

struct Letter {
  char letter;
  int semitone; // above C
};

constexpr Letter kLetters[] = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                               {'G', 7}, {'A', 9}, {'B', 11}};

constexpr int kA4 = 69;
constexpr double kA4Hertz = 440;

} // namespace

std::optional<int> note_number(std::string_view name) {
  if (name.empty()) {
    return std::nullopt;
  }
  std::optional<int> semitone;
  for (const Letter &row : kLetters) {
    if (row.letter == name.front()) {
      semitone = row.semitone;
    }
  }
  if (!semitone) {
    return std::nullopt;
  }
  name.remove_prefix(1);
  if (!name.empty() && (name.front() == '#' || name.front() == 'b')) {
    *semitone += name.front() == '#' ? 1 : -1;
    name.remove_prefix(1);
  }
  int octave = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), octave);
  // A minus sign is refused before from_chars could accept it, as are leftover text and an octave
  // above 9. "C#4" gives 12·5+1 = 61; "Cb0" gives 11, which falls below the range.
  if (name.empty() || name.front() == '-' || error != std::errc() ||
      end != name.data() + name.size() || octave > 9) {
    return std::nullopt;
  }
  const int number = 12 * (octave + 1) + *semitone;
  if (number < kLowestNote || number > kHighestNote) {
    return std::nullopt;
  }
  return number;
}

// Twelve semitones double the frequency: note 57 gives 440·2^(-1) = 220 Hz.
double note_frequency(int number) { return kA4Hertz * std::exp2((number - kA4) / 12.0); }

} // namespace synth
