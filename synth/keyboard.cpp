/*
 * Spreads held keys over a fixed array of voice slots and mixes their sound. A slot is free when
 * it has no voice yet, or when its key is released and its voice is silent. press reuses a free
 * slot, otherwise takes one over, and stamps it with a rising press count. latest_volts uses that
 * count to find the newest slot still sounding. render adds each sounding voice's frames in turn,
 * while let_pass moves every voice's envelope on without sound.
 */
#include "synth/keyboard.h"

#include <algorithm>

namespace synth {

Keyboard::Slot &Keyboard::slot_for_new_key() {
  for (Slot &slot : slots_) {
    if (!slot.voice || (slot.key < 0 && slot.voice->silent())) {
      return slot;
    }
  }
  // All four sound: the quietest gives way, a released one before a held one.
  return *std::min_element(slots_.begin(), slots_.end(), [](const Slot &a, const Slot &b) {
    if ((a.key < 0) != (b.key < 0)) {
      return a.key < 0;
    }
    return a.voice->envelope().volts() < b.voice->envelope().volts();
  });
}

void Keyboard::press(int key, double frequency) {
  for (const Slot &slot : slots_) {
    if (slot.key == key) {
      return;
    }
  }
  Slot &slot = slot_for_new_key();
  // A taken-over voice that still sounds keeps its envelope and phase and only changes pitch. A
  // free slot gets a new Voice that starts from the voltage the old one left on C.
  if (slot.voice && !slot.voice->silent()) {
    slot.voice->retune(frequency);
  } else {
    const double left = slot.voice ? slot.voice->envelope().volts() : 0;
    slot.voice.emplace(setup_.source, setup_.travel, setup_.wave, frequency, setup_.rate, left);
  }
  slot.voice->press();
  slot.key = key;
  slot.started = ++presses_;
}

void Keyboard::release(int key) {
  for (Slot &slot : slots_) {
    if (slot.key == key) {
      slot.voice->release();
      slot.key = -1;
    }
  }
}

void Keyboard::release_all() {
  for (Slot &slot : slots_) {
    if (slot.key >= 0) {
      release(slot.key);
    }
  }
}

bool Keyboard::render(float *stereo, int frames) {
  bool sounds = false;
  for (Slot &slot : slots_) {
    if (!slot.voice || (slot.key < 0 && slot.voice->silent())) {
      continue;
    }
    for (int frame = 0; frame < frames; ++frame) {
      const auto sample = static_cast<float>(slot.voice->next() * kVoiceLevel);
      stereo[2 * frame] += sample;
      stereo[2 * frame + 1] += sample;
    }
    sounds = sounds || slot.key >= 0 || !slot.voice->silent();
  }
  return sounds;
}

void Keyboard::let_pass(double seconds) {
  for (Slot &slot : slots_) {
    if (slot.voice) {
      slot.voice->let_pass(seconds);
    }
  }
}

bool Keyboard::sounding() const { return latest_volts().has_value(); }

std::optional<double> Keyboard::latest_volts() const {
  const Slot *latest = nullptr;
  for (const Slot &slot : slots_) {
    if (slot.voice && !(slot.key < 0 && slot.voice->silent()) &&
        (!latest || slot.started > latest->started)) {
      latest = &slot;
    }
  }
  if (!latest) {
    return std::nullopt;
  }
  return latest->voice->envelope().volts();
}

int Keyboard::keys_down() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot &slot) { return slot.key >= 0; }));
}

} // namespace synth
