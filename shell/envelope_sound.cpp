#include "shell/envelope_sound.h"

#include "musiclib/music.h"
#include "synth/output_rate.h"

#include <algorithm>

namespace {

// "Écouter" peaks at a quarter of full scale, as a key of the keyboard does.
constexpr double kNoteLevel = 0.25;

// Touched by the audio thread inside render, by the dialogs' thread only
// through MUSIC_SoundChange (or while detached).
struct PlayingNote {
  HWND owner = nullptr;
  std::optional<synth::NoteSequence> sequence;
  NotePlace place{};
  HWND keyboard_owner = nullptr;
  std::optional<synth::Keyboard> keyboard;
};

PlayingNote playing;
bool attached = false;

// The keys sound over the note, each voice at its own quarter of full scale.
bool render_keys(PlayingNote &note, float *stereo, int frames) {
  return note.keyboard && note.keyboard->render(stereo, frames);
}

int render(void *context, float *stereo, int frames) {
  auto &note = *static_cast<PlayingNote *>(context);
  const bool keys = render_keys(note, stereo, frames);
  if (!note.sequence || note.sequence->done())
    return keys ? 1 : 0;
  for (int frame = 0; frame < frames; ++frame) {
    const auto sample = static_cast<float>(note.sequence->next() * kNoteLevel);
    stereo[2 * frame] += sample;
    stereo[2 * frame + 1] += sample;
  }
  if (!note.sequence->done())
    note.place = {note.sequence->setting(),
                  static_cast<double>(note.sequence->position()) / synth::kOutputRate,
                  note.sequence->volts()};
  return note.sequence->done() && !keys ? 0 : 1;
}

bool attach() {
  if (!attached)
    attached = MUSIC_SoundAttach(render, &playing) != 0;
  return attached;
}

// The handover: the new note replaces the old one between two buffers.
struct Handover {
  HWND owner;
  std::optional<synth::NoteSequence> *sequence;
};

} // namespace

bool play_note_in_turn(HWND owner, const synth::EnvelopeSource &source, const Envelope &envelope,
                       const synth::NoteRequest &note) {
  if (!attach())
    return false;
  std::optional<synth::NoteSequence> sequence(std::in_place, source, envelope, note,
                                              synth::kOutputRate);
  Handover handover{owner, &sequence};
  return MUSIC_SoundChange(
             [](void *context) {
               auto &h = *static_cast<Handover *>(context);
               playing.owner = h.owner;
               std::swap(playing.sequence, *h.sequence);
               playing.place = {0, 0, 0};
             },
             &handover) != 0;
}

std::optional<NotePlace> note_place(HWND owner) {
  std::optional<NotePlace> place;
  struct Question {
    HWND owner;
    std::optional<NotePlace> *place;
  } question{owner, &place};
  MUSIC_SoundChange(
      [](void *context) {
        auto &q = *static_cast<Question *>(context);
        if (playing.owner == q.owner && playing.sequence && !playing.sequence->done())
          *q.place = playing.place;
      },
      &question);
  return place;
}

void stop_note(HWND owner) {
  MUSIC_SoundChange(
      [](void *context) {
        if (playing.owner == static_cast<HWND>(context)) {
          playing.sequence.reset();
          playing.owner = nullptr;
        }
        if (playing.keyboard_owner == static_cast<HWND>(context)) {
          playing.keyboard.reset();
          playing.keyboard_owner = nullptr;
        }
      },
      owner);
}

int keyboard_rate() { return synth::kOutputRate; }

bool press_key(HWND owner, const synth::KeyboardSetup &setup, int key, double frequency) {
  if (!attach())
    return false;
  struct Press {
    HWND owner;
    const synth::KeyboardSetup &setup;
    int key;
    double frequency;
  } press{owner, setup, key, frequency};
  // Keys of another dialog take the keyboard over: its voices stop.
  return MUSIC_SoundChange(
             [](void *context) {
               auto &p = *static_cast<Press *>(context);
               if (playing.keyboard_owner != p.owner || !playing.keyboard) {
                 playing.keyboard.emplace(p.setup);
                 playing.keyboard_owner = p.owner;
               }
               playing.keyboard->set_up(p.setup);
               playing.keyboard->press(p.key, p.frequency);
             },
             &press) != 0;
}

void release_key(HWND owner, int key) {
  struct Release {
    HWND owner;
    int key;
  } release{owner, key};
  MUSIC_SoundChange(
      [](void *context) {
        auto &r = *static_cast<Release *>(context);
        if (playing.keyboard_owner == r.owner && playing.keyboard)
          playing.keyboard->release(r.key);
      },
      &release);
}

int keys_held(HWND owner) {
  struct Question {
    HWND owner;
    int held;
  } question{owner, 0};
  MUSIC_SoundChange(
      [](void *context) {
        auto &q = *static_cast<Question *>(context);
        if (playing.keyboard_owner == q.owner && playing.keyboard)
          q.held = playing.keyboard->keys_down();
      },
      &question);
  return question.held;
}
