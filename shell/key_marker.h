#pragma once

// Where the keyboard row's envelope stands, for the plot's marker: the keys
// played a second time, on a keyboard that makes no sound and moves on with
// the clock. It needs nothing from the audio output, so the marker stops
// when the sound has died away even where no output runs to say so.

#include "synth/keyboard.h"

#include <chrono>
#include <optional>

class KeyMarker {
public:
  using Clock = std::chrono::steady_clock;

  void press(const synth::KeyboardSetup &setup, int key, double frequency, Clock::time_point now);
  void release(int key, Clock::time_point now);
  void forget() { keys_.reset(); }

  // The key pressed last: how long ago and its envelope's voltage; none
  // once every key is up and every voice has died away.
  struct Place {
    double seconds;
    double volts;
  };
  std::optional<Place> place(Clock::time_point now);

private:
  void catch_up(Clock::time_point now);

  std::optional<synth::Keyboard> keys_;
  Clock::time_point caught_up_{};
  Clock::time_point latest_press_{};
};
