#pragma once

// The rate the program opens its audio output at (shell/app_main.cpp), and so
// the rate of everything it plays there: the tune, the envelope dialog's note
// and its keyboard. A note saved as a file has its own (note_recording.h).

namespace synth {

inline constexpr int kOutputRate = 44100;

} // namespace synth
