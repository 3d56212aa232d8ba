#include "tests/shell/fake_music.h"

#include "musiclib/music.h"

#include <map>
#include <sstream>

namespace fake_music {
namespace {
struct NamedModule {
  int length;
  std::string name;
};

Behaviour current_behaviour;
std::vector<std::string> recorded;
std::map<const void *, NamedModule> named_modules;

std::string describe(const void *bytes, int length) {
  const auto found = named_modules.find(bytes);
  if (found != named_modules.end() && found->second.length == length)
    return found->second.name;
  std::ostringstream unknown;
  unknown << "unknown bytes at " << bytes;
  return unknown.str();
}
} // namespace

Behaviour &behaviour() { return current_behaviour; }

void name_module(const void *bytes, int length, std::string name) {
  named_modules[bytes] = {length, std::move(name)};
}

const std::vector<std::string> &calls() { return recorded; }

void reset() {
  current_behaviour = {};
  recorded.clear();
  named_modules.clear();
}

} // namespace fake_music

using fake_music::recorded;

extern "C" {
int MUSIC_GetVersion(void) {
  recorded.push_back("GetVersion");
  return fake_music::behaviour().version;
}

int MUSIC_Init(int device, int rate, int bits) {
  std::ostringstream call;
  call << "Init(" << device << ", " << rate << ", " << bits << ")";
  recorded.push_back(call.str());
  return fake_music::behaviour().init_result;
}

int MUSIC_MusicLoad(int source, const void *data, int offset, int length, int flags) {
  std::ostringstream call;
  call << "MusicLoad(" << source << ", " << fake_music::describe(data, length) << ", " << offset
       << ", " << length << ", " << flags << ")";
  recorded.push_back(call.str());
  return fake_music::behaviour().load_result;
}

int MUSIC_MusicPlay(void) {
  recorded.push_back("MusicPlay");
  return 1;
}

int MUSIC_MusicFree(void) {
  recorded.push_back("MusicFree");
  return 1;
}

int MUSIC_Free(void) {
  recorded.push_back("Free");
  return 1;
}
}
