#include "tests/shell/fake_music.h"

#include "musiclib/music.h"
#include "tests/shell/journal.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

namespace fake_music {
namespace {
struct NamedModule {
  int length;
  std::string name;
};

Behaviour current_behaviour;
std::map<const void *, NamedModule> named_modules;

std::string describe_bytes(const void *bytes, int length) {
  const auto found = named_modules.find(bytes);
  if (found != named_modules.end() && found->second.length == length) {
    return found->second.name;
  }
  std::ostringstream unknown;
  unknown << "unknown bytes at " << bytes;
  return unknown.str();
}
} // namespace

Behaviour &behaviour() { return current_behaviour; }

void name_module(const void *bytes, int length, std::string name) {
  named_modules[bytes] = {length, std::move(name)};
}

void reset() {
  current_behaviour = {};
  named_modules.clear();
}

// The program attaches its sound once for the whole process, as it would to
// the one output.
struct AttachedSound {
  MUSIC_SoundRender render = nullptr;
  void *context = nullptr;
};

AttachedSound &attached_sound() {
  static AttachedSound attached;
  return attached;
}

bool play_sound(double seconds) {
  constexpr int kRate = 44100, kChunk = 1024;
  const AttachedSound &sound = attached_sound();
  if (!sound.render) {
    return false;
  }
  std::vector<float> stereo(2 * kChunk);
  for (int frames = int(seconds * kRate); frames > 0; frames -= kChunk) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (!sound.render(sound.context, stereo.data(), std::min(frames, kChunk))) {
      return false;
    }
  }
  return true;
}

} // namespace fake_music

extern "C" {
int MUSIC_GetVersion(void) {
  journal().push_back("MUSIC_GetVersion()");
  return fake_music::behaviour().version;
}

int MUSIC_Init(int device, int rate, int bits) {
  std::ostringstream call;
  call << "MUSIC_Init(" << device << ", " << rate << ", " << bits << ")";
  journal().push_back(call.str());
  return fake_music::behaviour().init_result;
}

int MUSIC_MusicLoad(int source, const void *data, int offset, int length, int flags) {
  std::ostringstream call;
  call << "MUSIC_MusicLoad(" << source << ", " << fake_music::describe_bytes(data, length) << ", "
       << offset << ", " << length << ", " << flags << ")";
  journal().push_back(call.str());
  return fake_music::behaviour().load_result;
}

int MUSIC_MusicPlay(void) {
  journal().push_back("MUSIC_MusicPlay()");
  return 1;
}

int MUSIC_MusicFree(void) {
  journal().push_back("MUSIC_MusicFree()");
  return 1;
}

int MUSIC_Free(void) {
  journal().push_back("MUSIC_Free()");
  return 1;
}

// The caller's sound is not journalled: the tests of the music sequence pin
// the journal whole, and the sound is the dialog's own business. It is taken
// as the real library takes it, and rendered only when a test plays it
// (fake_music::play_sound).
int MUSIC_SoundAttach(MUSIC_SoundRender render, void *context) {
  fake_music::attached_sound() = {render, context};
  return fake_music::behaviour().init_result;
}

int MUSIC_SoundChange(void (*change)(void *), void *context) {
  if (fake_music::behaviour().init_result == 0 || change == nullptr) {
    return 0;
  }
  change(context);
  return 1;
}
}
