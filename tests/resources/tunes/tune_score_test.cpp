// What the two tunes' patterns say, read back through libopenmpt as a
// tracker shows them: no lead note rubbing a semitone against the chords on
// a beat, an echo that never sounds a semitone from the lead, a vibrato that
// sings rather than wobbles, and lead rhythms that change often enough not
// to wear over a loop.
#include "tests/resources/tunes/tune_files.h"

#include <libopenmpt/libopenmpt.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kRowsPerBeat = 4;
constexpr int kRowsPerBar = 16;

struct ScoreCase {
  const char *file;
  std::int32_t loop_order;
  // The lead may move from channel to channel; its echo plays the same
  // instruments, always quieter.
  std::set<int> lead_instruments;
  std::set<int> chord_instruments; // pads, plucked or broken chords, bells
  const char *vibrato_effect;      // the format's letter for it
  // At least this many different rhythms among the lead's bars in one loop,
  // and none of them in more than a quarter of the bars. A loop is 15 or 16
  // four-bar phrases: 16 is about one new rhythm a phrase, the least that
  // keeps a cell from coming back in every other bar, as one did in 27 of
  // level 2's 56 bars before it had a second verse.
  std::size_t distinct_lead_rhythms;
};

const ScoreCase kScores[] = {
    {"main.mod", 1, {1, 8, 9}, {6}, "4", 16},
    {"level2.it", 1, {9}, {1, 3, 8}, "H", 16},
};

// libopenmpt's note values: 1 to 120 are notes (C-0 is 1); above, the stops.
bool is_note(int note) { return note >= 1 && note <= 120; }
bool is_stop(int note) { return note >= 253; }

// A semitone, a minor ninth, a major seventh: the pitch classes a semitone
// apart, which rub however the octaves lie.
bool rubs(int a, int b) {
  const int interval = std::abs(a - b) % 12;
  return interval == 1 || interval == 11;
}

std::string note_name(int note) {
  static const char *const kNames[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                       "F#", "G",  "G#", "A",  "A#", "B"};
  return std::string(kNames[(note - 1) % 12]) + std::to_string((note - 1) / 12);
}

// What sounds on one channel: its notes (a chord's three when it spins an
// arpeggio), its instrument and volume (0 to 64), how many rows ago it was
// struck.
struct Voice {
  std::vector<int> notes;
  int instrument = 0;
  int volume = 64;
  int rows_held = 0;
  bool onset() const { return !notes.empty() && rows_held == 0; }
};

class Score {
public:
  explicit Score(const std::string &file)
      : tune_(std::make_unique<openmpt::module>(read_bytes(committed_tunes_dir() / file))) {}

  openmpt::module &tune() { return *tune_; }

  int command(int pattern, int row, int channel, openmpt::module::command_index what) {
    return tune_->get_pattern_row_channel_command(pattern, row, channel, what);
  }
  std::string effect(int pattern, int row, int channel) {
    return tune_->format_pattern_row_channel_command(pattern, row, channel,
                                                     openmpt::module::command_effect);
  }

  // Advances a channel's voice by one row.
  void step(Voice &voice, int pattern, int row, int channel) {
    const int note = command(pattern, row, channel, openmpt::module::command_note);
    const int instrument = command(pattern, row, channel, openmpt::module::command_instrument);
    const std::string letter = effect(pattern, row, channel);
    const int parameter = command(pattern, row, channel, openmpt::module::command_parameter);
    const int volume = command(pattern, row, channel, openmpt::module::command_volume);
    const bool volume_set = tune_->format_pattern_row_channel_command(
                                pattern, row, channel, openmpt::module::command_volumeffect) == "v";
    ++voice.rows_held;
    if (is_note(note)) {
      voice.notes = {note};
      voice.rows_held = 0;
      if (instrument != 0) {
        voice.instrument = instrument;
        voice.volume = 64;
      }
    } else if (is_stop(note)) {
      voice.notes.clear();
    }
    if (volume_set) {
      voice.volume = volume;
    }
    if (letter == "C") {
      voice.volume = parameter;
    }
    const bool volume_to_zero = letter == "C" && parameter == 0;
    const bool cut = (letter == "E" || letter == "S") && (parameter & 0xF0) == 0xC0;
    if (volume_to_zero || (cut && !is_note(note))) {
      voice.notes.clear();
    }
    // An arpeggio (ProTracker's 0xy) spins the note with the two above it.
    if (letter == "0" && parameter != 0 && !voice.notes.empty()) {
      voice.notes = {voice.notes[0], voice.notes[0] + (parameter >> 4),
                     voice.notes[0] + (parameter & 0xF)};
    }
  }

  // Calls `visit(order, row, voices)` on every row of one loop, the voices as
  // they sound after that row's commands.
  template <typename Visit> void each_row(std::int32_t loop_order, Visit visit) {
    std::vector<Voice> voices(static_cast<std::size_t>(tune_->get_num_channels()));
    for (std::int32_t order = loop_order; order < tune_->get_num_orders(); ++order) {
      const int pattern = tune_->get_order_pattern(order);
      for (int row = 0; row < tune_->get_pattern_num_rows(pattern); ++row) {
        for (std::size_t channel = 0; channel < voices.size(); ++channel) {
          step(voices[channel], pattern, row, static_cast<int>(channel));
        }
        visit(order, row, voices);
      }
    }
  }

private:
  std::unique_ptr<openmpt::module> tune_;
};

// The loudest voice playing a lead instrument at half volume or more is the
// lead (null if none); the quieter ones are its echo.
constexpr int kLeadVolume = 32;

const Voice *lead_of(const ScoreCase &score_case, const std::vector<Voice> &voices) {
  const Voice *lead = nullptr;
  for (const Voice &voice : voices) {
    if (!voice.notes.empty() && score_case.lead_instruments.count(voice.instrument) &&
        voice.volume >= kLeadVolume && (lead == nullptr || voice.volume > lead->volume)) {
      lead = &voice;
    }
  }
  return lead;
}

// The first few faults, one a line: enough to find them in the score.
std::string listed(const std::vector<std::string> &faults) {
  std::string text;
  for (std::size_t i = 0; i < faults.size() && i < 10; ++i) {
    text += "\n  " + faults[i];
  }
  return text;
}

std::string where(std::int32_t order, int row) {
  return "order " + std::to_string(order) + " bar " + std::to_string(row / kRowsPerBar + 1) +
         " step " + std::to_string(row % kRowsPerBar + 1);
}

class TuneScore : public testing::TestWithParam<ScoreCase> {};

// On a beat the ear hears the lead against the harmony: a semitone there is
// a wrong note, not a colour.
TEST_P(TuneScore, LeadRubsNoSemitoneAgainstTheChordsOnABeat) {
  const ScoreCase &score_case = GetParam();
  Score score(score_case.file);
  std::vector<std::string> rubbing;
  score.each_row(score_case.loop_order,
                 [&](std::int32_t order, int row, const std::vector<Voice> &voices) {
                   const Voice *lead = lead_of(score_case, voices);
                   if (row % kRowsPerBeat != 0 || lead == nullptr) {
                     return;
                   }
                   for (const Voice &voice : voices) {
                     if (score_case.chord_instruments.count(voice.instrument)) {
                       for (int note : voice.notes) {
                         if (rubs(lead->notes[0], note)) {
                           rubbing.push_back(where(order, row) + ": " + note_name(lead->notes[0]) +
                                             " over " + note_name(note));
                         }
                       }
                     }
                   }
                 });
  EXPECT_TRUE(rubbing.empty()) << rubbing.size() << " rubs:" << listed(rubbing);
}

// The echo repeats the lead a few steps late; where the lead has moved a
// semitone on, the two would beat against each other.
TEST_P(TuneScore, EchoNeverSoundsASemitoneFromTheLead) {
  const ScoreCase &score_case = GetParam();
  Score score(score_case.file);
  std::vector<std::string> rubbing;
  std::size_t echoed_rows = 0;
  score.each_row(score_case.loop_order,
                 [&](std::int32_t order, int row, const std::vector<Voice> &voices) {
                   const Voice *lead = lead_of(score_case, voices);
                   for (const Voice &echo : voices) {
                     if (lead == nullptr || &echo == lead || echo.notes.empty() ||
                         !score_case.lead_instruments.count(echo.instrument)) {
                       continue;
                     }
                     ++echoed_rows;
                     if (rubs(lead->notes[0], echo.notes[0])) {
                       rubbing.push_back(where(order, row) + ": " + note_name(lead->notes[0]) +
                                         " against " + note_name(echo.notes[0]));
                     }
                   }
                 });
  EXPECT_GT(echoed_rows, 0u) << "no echo found";
  EXPECT_TRUE(rubbing.empty()) << rubbing.size() << " rubs:" << listed(rubbing);
}

// A singer's vibrato: 5 to 7 cycles a second, 15 to 30 cents either way,
// starting once the note has been heard plain.
TEST_P(TuneScore, VibratoIsDelayedAndSingsAtFiveToSevenHertz) {
  const ScoreCase &score_case = GetParam();
  Score score(score_case.file);
  openmpt::module &tune = score.tune();
  tune.set_position_order_row(score_case.loop_order, 0);
  std::vector<float> ignored(64);
  tune.read(48000, ignored.size(), ignored.data()); // takes up the loop's speed and tempo
  const double ticks_per_row = tune.get_current_speed();
  const double ticks_per_second = tune.get_current_tempo() * 2.0 / 5.0;
  const bool protracker = std::string(score_case.vibrato_effect) == "4";

  std::size_t vibratos = 0;
  std::vector<std::string> faults;
  score.each_row(score_case.loop_order, [&](std::int32_t order, int row,
                                            const std::vector<Voice> &voices) {
    const Voice *lead_voice = lead_of(score_case, voices);
    if (lead_voice == nullptr) {
      return;
    }
    const Voice &lead = *lead_voice;
    const int channel = static_cast<int>(lead_voice - voices.data());
    const int pattern = tune.get_order_pattern(order);
    if (score.effect(pattern, row, channel) != score_case.vibrato_effect) {
      return;
    }
    const int parameter = score.command(pattern, row, channel, openmpt::module::command_parameter);
    if (parameter == 0) {
      return; // goes on as set
    }
    ++vibratos;
    const int speed = parameter >> 4, depth = parameter & 0xF;
    double hertz = 0.0, cents = 0.0;
    if (protracker) {
      // 64 steps a cycle, taken on every tick but a row's first; the period
      // swings by about twice the depth (C-5 is period 428 at this numbering).
      hertz = speed * (ticks_per_row - 1) * ticks_per_second / ticks_per_row / 64.0;
      const double period = 428.0 * std::pow(2.0, (61 - lead.notes[0]) / 12.0);
      cents = 1200.0 * std::log2((period + 2.0 * depth) / period);
    } else {
      // 256 steps a cycle, four a tick for each unit of speed; with linear
      // slides each unit of depth is a sixteenth of a semitone.
      hertz = speed * 4.0 * ticks_per_second / 256.0;
      cents = depth * 100.0 / 16.0;
    }
    const std::string at = where(order, row) + " on " + note_name(lead.notes[0]) + ": ";
    if (hertz < 5.0 || hertz > 7.0) {
      faults.push_back(at + std::to_string(hertz) + " Hz");
    }
    if (cents < 15.0 || cents > 30.0) {
      faults.push_back(at + std::to_string(cents) + " cents");
    }
    if (lead.rows_held * ticks_per_row / ticks_per_second < 0.15) {
      faults.push_back(at + "starts " + std::to_string(lead.rows_held) + " rows after the note");
    }
  });
  EXPECT_GT(vibratos, 0u) << "the lead never sings";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << listed(faults);
}

// A bar's rhythm is the steps on which the lead strikes or glides to a note.
TEST_P(TuneScore, LeadChangesItsRhythmOften) {
  const ScoreCase &score_case = GetParam();
  Score score(score_case.file);
  std::map<std::uint32_t, std::size_t> rhythms;
  std::size_t bars = 0;
  std::uint32_t onsets = 0;
  score.each_row(score_case.loop_order,
                 [&](std::int32_t, int row, const std::vector<Voice> &voices) {
                   const Voice *lead = lead_of(score_case, voices);
                   if (lead != nullptr && lead->onset()) {
                     onsets |= 1u << (row % kRowsPerBar);
                   }
                   if (row % kRowsPerBar == kRowsPerBar - 1 && onsets != 0) {
                     ++rhythms[onsets];
                     ++bars;
                     onsets = 0;
                   }
                 });
  std::size_t most = 0;
  for (const auto &[rhythm, count] : rhythms) {
    most = std::max(most, count);
  }
  EXPECT_GE(rhythms.size(), score_case.distinct_lead_rhythms) << "over " << bars << " bars";
  EXPECT_LE(4 * most, bars) << "one rhythm in " << most << " of " << bars << " bars";
}

INSTANTIATE_TEST_SUITE_P(BackgroundMusic, TuneScore, testing::ValuesIn(kScores),
                         [](const testing::TestParamInfo<ScoreCase> &info) {
                           return std::string(info.param.file) == "main.mod" ? "MainDialog"
                                                                             : "LevelTwo";
                         });

} // namespace
