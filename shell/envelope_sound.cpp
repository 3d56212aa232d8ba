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

// Adds the note over the keys; true while either sounds.
bool render(PlayingNote &note, float *stereo, int frames) {
  const bool keys = render_keys(note, stereo, frames);
  if (!note.sequence || note.sequence->done()) {
    return keys;
  }
  for (int frame = 0; frame < frames; ++frame) {
    const auto sample = static_cast<float>(note.sequence->next() * kNoteLevel);
    stereo[2 * frame] += sample;
    stereo[2 * frame + 1] += sample;
  }
  if (!note.sequence->done()) {
    note.place = {note.sequence->setting(),
                  static_cast<double>(note.sequence->position()) / synth::kOutputRate,
                  note.sequence->volts()};
  }
  return !note.sequence->done() || keys;
}

bool attach() {
  // The library is C: its context is a void *, which only this line and
  // while_held below see.
  if (!attached) {
    attached = MUSIC_SoundAttach(
                   [](void *context, float *stereo, int frames) {
                     return render(*static_cast<PlayingNote *>(context), stereo, frames) ? 1 : 0;
                   },
                   &playing) != 0;
  }
  return attached;
}

// Runs `change` with the audio thread held off, the moment to change what
// render reads; false, without running it, when there is no output.
template <typename Change> bool while_held(Change change) {
  return MUSIC_SoundChange([](void *context) { (*static_cast<Change *>(context))(); }, &change) !=
         0;
}

} // namespace

bool play_note_in_turn(HWND owner, const synth::EnvelopeSource &source, const Envelope &envelope,
                       const synth::NoteRequest &note) {
  if (!attach()) {
    return false;
  }
  std::optional<synth::NoteSequence> sequence(std::in_place, source, envelope, note,
                                              synth::kOutputRate);
  // The new note replaces the old one between two buffers.
  return while_held([&] {
    playing.owner = owner;
    std::swap(playing.sequence, sequence);
    playing.place = {0, 0, 0};
  });
}

std::optional<NotePlace> note_place(HWND owner) {
  std::optional<NotePlace> place;
  while_held([&] {
    if (playing.owner == owner && playing.sequence && !playing.sequence->done()) {
      place = playing.place;
    }
  });
  return place;
}

void stop_listening(HWND owner) {
  while_held([owner] {
    if (playing.owner == owner) {
      playing.sequence.reset();
      playing.owner = nullptr;
    }
  });
}

void stop_note(HWND owner) {
  stop_listening(owner);
  while_held([owner] {
    if (playing.keyboard_owner == owner) {
      playing.keyboard.reset();
      playing.keyboard_owner = nullptr;
    }
  });
}

int keyboard_rate() { return synth::kOutputRate; }

bool press_key(HWND owner, const synth::KeyboardSetup &setup, int key, double frequency) {
  if (!attach()) {
    return false;
  }
  // Keys of another dialog take the keyboard over: its voices stop.
  return while_held([&] {
    if (playing.keyboard_owner != owner || !playing.keyboard) {
      playing.keyboard.emplace(setup);
      playing.keyboard_owner = owner;
    }
    playing.keyboard->set_up(setup);
    playing.keyboard->press(key, frequency);
  });
}

void release_key(HWND owner, int key) {
  while_held([owner, key] {
    if (playing.keyboard_owner == owner && playing.keyboard) {
      playing.keyboard->release(key);
    }
  });
}

int keys_held(HWND owner) {
  int held = 0;
  while_held([&] {
    if (playing.keyboard_owner == owner && playing.keyboard) {
      held = playing.keyboard->keys_down();
    }
  });
  return held;
}
