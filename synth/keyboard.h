#pragma once

// Up to four voices played from keys held down: what the envelope dialog's
// keyboard row drives and the music library's output calls for sound. The
// calls on it come from two threads (keys on the window's, sound on the
// audio one): the caller keeps them apart (MUSIC_SoundChange).

#include <array>
#include <optional>

#include "synth/voice.h"

namespace synth {

inline constexpr int kKeyboardVoices = 4;
// Each voice peaks at a quarter of full scale: four at once cannot clip.
inline constexpr double kVoiceLevel = 0.25;

struct KeyboardSetup {
  EnvelopeSource source;
  double travel; // of the potentiometers (see knob_travel)
  Wave wave;
  int rate;
};

class Keyboard {
public:
  explicit Keyboard(const KeyboardSetup &setup) : setup_(setup) {}

  // A key goes down: a free voice takes it, or the quietest one, retuned
  // from where its phase and its capacitor stand so that nothing clicks. A
  // silent voice starts afresh with the setup, its capacitor where the last
  // release left it. A key already down changes nothing.
  void press(int key, double frequency);
  void release(int key);
  void release_all();
  // Another build, setting or wave for the notes that start from now on.
  void set_up(const KeyboardSetup &setup) { setup_ = setup; }

  // Adds `frames` stereo frames of every voice to `stereo`; true while a
  // voice is still heard at the end of them.
  bool render(float *stereo, int frames);

  // Every voice's envelope moves on by `seconds`, as render would move it,
  // without a sample made: a second keyboard, played with the same keys,
  // shows where the heard one stands.
  void let_pass(double seconds);
  // A key is down or a voice still rings.
  bool sounding() const;

  // The envelope voltage of the most recent key still sounding, if any.
  std::optional<double> latest_volts() const;
  int keys_down() const;

private:
  struct Slot {
    std::optional<Voice> voice;
    int key = -1; // the key holding it down; -1 once released
    long started = 0;
  };

  Slot &slot_for_new_key();

  KeyboardSetup setup_;
  std::array<Slot, kKeyboardVoices> slots_;
  long presses_ = 0;
};

} // namespace synth
