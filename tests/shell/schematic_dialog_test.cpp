// The schematic dialog: reached from the main dialog's context menu, it draws
// the circuit with the E24 build's parts, fitted to its window, and saves the
// same figure at full size as SVG or PNG.

#include "documents/schematic_figure.h"
#include "documents/svg_figure.h"
#include "shell/program_state.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <QImage>
#include <cstdlib>

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using SchematicDialog = ProgramRun;

std::string note() { return dialog_text(IDD_SCHEMATIC, IDC_SCHEMATIC_NOTE); }

// The drawing as the dialog shows it: how many of its pixels are ink.
int inked_pixels(const ScratchFolder &folder) {
  const std::string path = folder.file("dialog.png");
  const HWND dialog = find_dialog(IDD_SCHEMATIC);
  grab_dialog(dialog, path);
  if (const char *keep = std::getenv("ADSR555_KEEP_SCHEMATIC_SCREENSHOT"))
    grab_dialog(dialog, keep);
  const Rect plot = control_rect(dialog, IDC_SCHEMATIC_PLOT);
  const QImage drawing =
      QImage(QString::fromStdString(path)).copy(plot.x, plot.y, plot.width, plot.height);
  int ink = 0;
  for (int y = 0; y < drawing.height(); ++y)
    for (int x = 0; x < drawing.width(); ++x)
      ink += qGray(drawing.pixel(x, y)) < 160;
  return ink;
}

TEST_F(SchematicDialog, BeforeAnyGenerationSaysWhatToDoFirst) {
  ScratchFolder folder;
  std::string said;
  bool save_enabled = true;
  int ink = -1;
  UserScript script;
  open_from_menu(script, kSchematicItem)
      .then([&] {
        process_events();
        said = note();
        save_enabled = enabled(IDD_SCHEMATIC, IDC_SCHEMATIC_SAVE);
        ink = inked_pixels(folder);
      })
      .close(IDD_SCHEMATIC)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(said, "Pas de valeurs, pas de pièces ! Clique d\'abord sur « Générer !!! » (ou fais "
                  "vérifier tes valeurs par « Vérifier »), jeune padawan.");
  EXPECT_FALSE(save_enabled);
  EXPECT_EQ(ink, 0); // no parts, no drawing
  EXPECT_EQ(journal_entries("menu"), (Texts{kMenuLine}));
}

TEST_F(SchematicDialog, DrawsTheWorkedExampleAndSavesItAsSvgAndPng) {
  ScratchFolder folder;
  std::string said;
  int ink = 0;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kSchematicItem)
      .then([&] {
        process_events();
        said = note();
        ink = inked_pixels(folder);
      })
      .click(IDD_SCHEMATIC, IDC_SCHEMATIC_SAVE)
      .save_as(folder.file("schema.svg"), 0)
      .click(IDD_SCHEMATIC, IDC_SCHEMATIC_SAVE)
      .save_as(folder.file("schema.png"), 1)
      .close(IDD_SCHEMATIC)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(said, "Les pièces en E24 (voir « Pièces normalisées »). Chaque potard est dessiné "
                  "avec la résistance à souder en parallèle, et ce que les deux donnent "
                  "ensemble. À toi de souder !");
  EXPECT_GT(ink, 3000); // the parts, the wires and their labels
  const auto parts = program_session().parts(Series::e24);
  ASSERT_TRUE(std::holds_alternative<DesignParts>(parts));
  const Figure figure = schematic_figure(std::get<DesignParts>(parts));
  EXPECT_EQ(read_file(folder.file("schema.svg")), svg_document(figure, "Schéma du montage"));
  const QImage png(QString::fromStdString(folder.file("schema.png")));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(1320, 680));
}
} // namespace
