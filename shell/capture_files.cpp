#include "shell/capture_files.h"

#include "session/capture_measurement.h"
#include "shell/design_views.h"
#include "shell/program_state.h"
#include "shell/save_file.h"
#include "shell/tool_windows.h"
#include "shell/wide_text.h"

#include <filesystem>

namespace {

// Scopes save text (CSV, TXT, DAT) or, from sigrok, a session; any file may
// hold one: the content says which.
constexpr FileType kCaptureTypes[] = {
    {L"Capture d'oscilloscope (*.csv;*.txt;*.dat;*.sr)", L"*.csv;*.txt;*.dat;*.sr"},
    {L"Tous les fichiers (*)", L"*"}};

} // namespace

void ask_and_open_capture(HWND from) {
  if (const std::optional<std::string> path =
          ask_open_path(from, L"Comparer avec une mesure", kCaptureTypes)) {
    open_capture_file(from, *path);
  }
}

void open_dropped_capture(HWND from, HDROP drop) {
  if (const std::string path = first_dropped_path(drop); !path.empty()) {
    open_capture_file(from, path);
  }
}

void open_capture_file(HWND from, const std::string &path_utf8) {
  const std::filesystem::path path = path_of(path_utf8);
  MeasureRequest request;
  // Read as the last one was: the setting the student named.
  if (const std::optional<KeptCapture> &kept = program_session().kept_capture()) {
    request.guess = kept->request.guess;
  }
  request.file = path;
  auto read = read_measurement(request);
  if (const Refusal *refusal = std::get_if<Refusal>(&read)) {
    MessageBoxA(from, ansi_of("Cette mesure, je ne sais pas la lire : " + refusal->message).c_str(),
                ansi_of("Raté !").c_str(), MB_OK);
    return;
  }
  program_session().keep_capture(
      KeptCapture{std::move(std::get<capture::Capture>(read)), request, file_name_of(path_utf8)});
  open_tool_window(GetModuleHandleA(nullptr), from, ToolWindow::measure);
  measurement_changed();
}

void forget_capture(HWND from) {
  program_session().keep_capture(std::nullopt);
  measurement_changed(from);
}
