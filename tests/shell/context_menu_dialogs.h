#pragma once

// What the tests of the dialogs opened from the main dialog's context menu
// (standard parts, envelope, schematic, lab sheet) share: the way there, the
// texts of the dialogs in UTF-8, and a folder of their own for the files they
// save.

#include "resources/resource_ids.h"
#include "tests/shell/user_script.h"

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

inline const std::string kPartsItem = "Pièces normalisées…";
inline const std::string kEnvelopeItem = "Courbe de l'enveloppe…";
inline const std::string kSchematicItem = "Schéma du montage…";
inline const std::string kBreadboardItem = "Plan de câblage…";
inline const std::string kLabSheetItem = "Fiche de TP…";
// The tool windows' items, then the design files' and the music's.
inline const std::string kToolItems =
    "Pièces normalisées… | Courbe de l'enveloppe… | Schéma du montage… | Plan de câblage… | "
    "Fiche de TP…";
inline const std::string kOpenItem = "Ouvrir un cahier des charges…\tCtrl+O";
inline const std::string kSaveItem = "Enregistrer le cahier des charges…\tCtrl+S";
inline const std::string kMusicItem = "Musique\tM";
inline const std::string kMenuLine =
    "menu | " + kToolItems + " | " + kOpenItem + " | " + kSaveItem + " | " + kMusicItem;

// A right click on the main dialog's surface (beside the picture), then the item.
inline UserScript &open_from_menu(UserScript &script, const std::string &item) {
  return script.right_click(IDD_MAIN, 150, 20).choose(item);
}

inline std::string dialog_text(int dialog, int control) {
  return platform_testing::control_text_utf8(platform_testing::find_dialog(dialog), control);
}

inline bool enabled(int dialog, int control) {
  return platform_testing::control_enabled(platform_testing::find_dialog(dialog), control);
}

// An empty folder, removed with what it holds.
class ScratchFolder {
public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path &path() const { return path_; }
  std::string file(const std::string &name) const { return (path_ / name).string(); }
  // The names of what the folder holds, sorted.
  std::vector<std::string> names() const;

private:
  std::filesystem::path path_;
};

std::string read_file(const std::string &path);

// A control as its dialog shows it, cut out of a picture of the dialog saved
// in the folder under `name`.
QImage control_picture(const ScratchFolder &folder, const std::string &name, int dialog,
                       int control);

// How many pixels differ between two pictures, over the area they share.
int differing_pixels(const QImage &a, const QImage &b);
