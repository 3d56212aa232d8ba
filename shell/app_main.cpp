#include "shell/app_main.h"

#include "codepage/cp1252.h"
#include "musiclib/music.h"
#include "resources/resource_ids.h"
#include "shell/dialog_procedures.h"
#include "shell/music_choice.h"
#include "shell/music_resource.h"
#include "synth/output_rate.h"
#include "trace/startup_trace.h"

#include <string>
#include <string_view>

namespace {
// The program's own words, stored as Windows-1252.
constexpr const char *kTooOldText =
    "Votre ordinateur est trop pourri pour faire fonctionner ce programme...";
constexpr const char *kTooOldCaption =
    "Problème ?"_cp1252; // with a grave accent, unlike the others

constexpr int kNormalExit = 57005; // 0xDEAD; the shell sees its low 8 bits, 173
constexpr int kRefusedExit = 0;

// The design file named on the command line, as the system passes it:
// the rest of the line, perhaps in quotes for a name with spaces.
std::string design_named(LPSTR command_line) {
  std::string_view named = command_line ? command_line : "";
  while (!named.empty() && named.front() == ' ') {
    named.remove_prefix(1);
  }
  while (!named.empty() && named.back() == ' ') {
    named.remove_suffix(1);
  }
  if (named.size() >= 2 && named.front() == '"' && named.back() == '"') {
    named = named.substr(1, named.size() - 2);
  }
  return std::string(named);
}

bool music_library_usable() {
  return MUSIC_GetVersion() == MUSIC_VERSION &&
         MUSIC_Init(MUSIC_DEFAULT_DEVICE, synth::kOutputRate, MUSIC_BITS) != 0;
}
} // namespace

int app_main(HINSTANCE instance, HINSTANCE, LPSTR command_line, int) {
  mark_startup("program entered");
  const HRSRC main_module = find_module_resource(IDR_MAIN_TUNE);
  if (!music_library_usable()) {
    MessageBoxA(nullptr, kTooOldText, kTooOldCaption, MB_OK);
    return kRefusedExit;
  }
  mark_startup("audio output open");
  restore_music_choice();
  start_found_module(main_module);
  const std::string design = design_named(command_line);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, main_dialog_proc,
                  reinterpret_cast<LPARAM>(&design));
  finish_started_module(); // should the dialog have failed before its first message
  MUSIC_Free();
  return kNormalExit;
}
