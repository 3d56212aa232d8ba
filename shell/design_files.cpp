#include "shell/design_files.h"

#include "session/design_file.h"
#include "shell/design_views.h"
#include "shell/dialog_form.h"
#include "shell/program_state.h"
#include "shell/recent_designs.h"
#include "shell/save_file.h"
#include "shell/wide_text.h"

#include <filesystem>
#include <variant>

namespace {

constexpr FileType kDesignTypes[] = {
    {L"Cahier des charges adsr555 (*.adsr555)", L"*.adsr555"},
};
constexpr FileType kOpenedTypes[] = {
    {L"Cahier des charges adsr555 (*.adsr555)", L"*.adsr555"},
    {L"Tous les fichiers (*)", L"*"},
};
constexpr const char *kRefusedCaption = "Raté !";
constexpr const char *kSkippedCaption = "Pas tout compris !";
// A file that is mostly not a design names its first few lines only.
constexpr std::size_t kLinesNamed = 8;

// "la ligne 3", "les lignes 3 et 7", "les lignes 3, 7, 9 et 12 autres".
std::string lines_named(const std::vector<int> &lines) {
  if (lines.size() == 1) {
    return "la ligne " + std::to_string(lines.front());
  }
  const std::size_t named = std::min(lines.size(), kLinesNamed);
  std::string text = "les lignes ";
  for (std::size_t i = 0; i < named; ++i) {
    if (i > 0) {
      text += i + 1 == named && named == lines.size() ? " et " : ", ";
    }
    text += std::to_string(lines[i]);
  }
  if (named < lines.size()) {
    text += " et " + std::to_string(lines.size() - named) + " autres";
  }
  return text;
}

void say(HWND dialog, const std::string &utf8_text, const char *utf8_caption) {
  MessageBoxA(dialog, ansi_of(utf8_text).c_str(), ansi_of(utf8_caption).c_str(), MB_OK);
}

void say_skipped(HWND dialog, const std::string &path_utf8, const std::vector<int> &lines) {
  const bool one = lines.size() == 1;
  say(dialog,
      "J'ai ouvert « " + file_name_of(path_utf8) + " » comme j'ai pu, jeune padawan : " +
          lines_named(lines) + (one ? " ne veut" : " ne veulent") +
          " rien dire pour un cahier des charges, je " + (one ? "l'ai sautée." : "les ai sautées."),
      kSkippedCaption);
}

} // namespace

void open_design_file(HWND main_dialog, const std::string &path_utf8) {
  const Result<DesignFile> loaded = load_design_file(path_utf8);
  if (const Refusal *refusal = std::get_if<Refusal>(&loaded)) {
    forget_recent_design(path_utf8);
    say(main_dialog, refusal->message, kRefusedCaption);
    return;
  }
  const DesignFile &file = std::get<DesignFile>(loaded);
  note_recent_design(path_utf8);
  DialogForm form(main_dialog);
  if (open_design(program_session(), form, file)) {
    design_changed();
  }
  if (!file.skipped_lines.empty()) {
    say_skipped(main_dialog, path_utf8, file.skipped_lines);
  }
}

void ask_and_open_design(HWND main_dialog) {
  if (const std::optional<std::string> path =
          ask_open_path(main_dialog, L"Ouvrir un cahier des charges", kOpenedTypes)) {
    open_design_file(main_dialog, *path);
  }
}

void ask_and_save_design(HWND main_dialog) {
  const std::optional<SaveChoice> choice =
      ask_save_path(main_dialog, L"Enregistrer le cahier des charges",
                    L"cahier-des-charges.adsr555", kDesignTypes);
  if (!choice) {
    return;
  }
  DialogForm form(main_dialog);
  if (save_or_say_why(main_dialog, choice->path_utf8, bytes_of(design_file_text(form)))) {
    note_recent_design(choice->path_utf8);
  }
}

void open_dropped_design(HWND main_dialog, HDROP drop) {
  if (const std::string path = first_dropped_path(drop); !path.empty()) {
    open_design_file(main_dialog, path);
  }
}
