#include "shell/app_main.h"

#include "codepage/cp1252.h"
#include "musiclib/music.h"
#include "resources/resource_ids.h"
#include "shell/dialog_procedures.h"
#include "shell/music_resource.h"
#include "synth/output_rate.h"
#include "trace/startup_trace.h"

namespace {
// The program's own words, stored as Windows-1252.
constexpr const char *kTooOldText =
    "Votre ordinateur est trop pourri pour faire fonctionner ce programme...";
constexpr const char *kTooOldCaption =
    "Problème ?"_cp1252; // with a grave accent, unlike the others

constexpr int kNormalExit = 57005; // 0xDEAD; the shell sees its low 8 bits, 173
constexpr int kRefusedExit = 0;

bool music_library_usable() {
  return MUSIC_GetVersion() == MUSIC_VERSION &&
         MUSIC_Init(MUSIC_DEFAULT_DEVICE, synth::kOutputRate, MUSIC_BITS) != 0;
}
} // namespace

int app_main(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  mark_startup("program entered");
  const HRSRC main_module = find_module_resource(IDR_MAIN_TUNE);
  if (!music_library_usable()) {
    MessageBoxA(nullptr, kTooOldText, kTooOldCaption, MB_OK);
    return kRefusedExit;
  }
  mark_startup("audio output open");
  start_found_module(main_module);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, main_dialog_proc, 0);
  finish_started_module(); // should the dialog have failed before its first message
  MUSIC_Free();
  return kNormalExit;
}
