// The breadboard plan's window: reached from the main dialog's context menu,
// it draws the E24 build placed on a breadboard, fitted to its window, and
// saves the same figure at full size as SVG or PNG.

#include "documents/breadboard_figure.h"
#include "documents/svg_figure.h"
#include "shell/program_state.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <QImage>
#include <cmath>
#include <cstdlib>

using namespace platform_testing;

namespace {
using BreadboardDialog = ProgramRun;

std::string note() { return dialog_text(IDD_BREADBOARD, IDC_BREADBOARD_NOTE); }

// The drawing as the window shows it: how many of its pixels are ink; the
// window's picture is kept where ADSR555_KEEP_BREADBOARD_SCREENSHOT says.
int inked_pixels(const ScratchFolder &folder) {
  const std::string path = folder.file("dialog.png");
  const HWND dialog = find_dialog(IDD_BREADBOARD);
  grab_dialog(dialog, path);
  if (const char *keep = std::getenv("ADSR555_KEEP_BREADBOARD_SCREENSHOT")) {
    grab_dialog(dialog, keep);
  }
  const Rect plot = control_rect(dialog, IDC_BREADBOARD_PLOT);
  const QImage drawing =
      QImage(QString::fromStdString(path)).copy(plot.x, plot.y, plot.width, plot.height);
  int ink = 0;
  for (int y = 0; y < drawing.height(); ++y) {
    for (int x = 0; x < drawing.width(); ++x) {
      ink += qGray(drawing.pixel(x, y)) < 160;
    }
  }
  return ink;
}

TEST_F(BreadboardDialog, BeforeAnyGenerationSaysWhatToDoFirst) {
  ScratchFolder folder;
  std::string said;
  bool save_enabled = true;
  int ink = -1;
  UserScript script;
  open_from_menu(script, kBreadboardItem)
      .then([&] {
        process_events();
        said = note();
        save_enabled = enabled(IDD_BREADBOARD, IDC_BREADBOARD_SAVE);
        ink = inked_pixels(folder);
      })
      .close(IDD_BREADBOARD)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(said, "Pas de valeurs, pas de pièces ! Clique d\'abord sur « Générer !!! » (ou fais "
                  "vérifier tes valeurs par « Vérifier »), jeune padawan.");
  EXPECT_FALSE(save_enabled);
  EXPECT_EQ(ink, 0); // no parts, no board
}

TEST_F(BreadboardDialog, DrawsTheWorkedExampleAndSavesItAsSvgAndPng) {
  ScratchFolder folder;
  std::string said;
  int ink = 0;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kBreadboardItem)
      .then([&] {
        process_events();
        said = note();
        ink = inked_pixels(folder);
      })
      .click(IDD_BREADBOARD, IDC_BREADBOARD_SAVE)
      .save_as(folder.file("cablage.svg"), 0)
      .click(IDD_BREADBOARD, IDC_BREADBOARD_SAVE)
      .save_as(folder.file("cablage.png"), 1)
      .close(IDD_BREADBOARD)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(said, "Les pièces en E24 (voir « Pièces normalisées »), chaque patte dans son trou, "
                  "à l'échelle. Débranche l'alim avant de câbler, et vérifie deux fois le sens "
                  "des diodes !");
  EXPECT_GT(ink, 3000); // the holes, the parts, the wires and their labels
  const auto parts = program_session().parts(Series::e24);
  ASSERT_TRUE(std::holds_alternative<DesignParts>(parts));
  const Figure figure = breadboard_figure(std::get<DesignParts>(parts));
  EXPECT_EQ(read_file(folder.file("cablage.svg")), svg_document(figure, "Plan de câblage"));
  const QImage png(QString::fromStdString(folder.file("cablage.png")));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(int(std::lround(figure.width)), int(std::lround(figure.height))));
}
} // namespace
