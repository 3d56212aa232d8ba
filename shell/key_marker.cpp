/*
 * Replays the keys on a silent keyboard that catch_up moves forward by the time elapsed since the
 * last call.
 */
#include "shell/key_marker.h"

#include <algorithm>

void KeyMarker::catch_up(Clock::time_point now) {
  if (keys_ && now > caught_up_) {
    keys_->let_pass(std::chrono::duration<double>(now - caught_up_).count());
  }
  // Taking the max keeps caught_up_ from going backwards when an earlier time arrives.
  caught_up_ = std::max(caught_up_, now);
}

void KeyMarker::press(const synth::KeyboardSetup &setup, int key, double frequency,
                      Clock::time_point now) {
  catch_up(now);
  if (!keys_) {
    keys_.emplace(setup);
    // On the first press there was no keyboard for catch_up to advance, so the clock starts here.
    caught_up_ = now;
  }
  keys_->set_up(setup);
  keys_->press(key, frequency);
  latest_press_ = now;
}

void KeyMarker::release(int key, Clock::time_point now) {
  catch_up(now);
  if (keys_) {
    keys_->release(key);
  }
}

std::optional<KeyMarker::Place> KeyMarker::place(Clock::time_point now) {
  catch_up(now);
  const std::optional<double> volts = keys_ ? keys_->latest_volts() : std::nullopt;
  if (!volts) {
    return std::nullopt;
  }
  // Measured from the latest press, even after that key is released.
  return Place{std::chrono::duration<double>(now - latest_press_).count(), *volts};
}
