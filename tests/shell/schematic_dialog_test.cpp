// The schematic dialog: reached from the main dialog's context menu, it draws
// the circuit with the E24 build's parts, fitted to its window, and saves the
// same figure at full size as SVG or PNG.

#include "documents/schematic_figure.h"
#include "documents/svg_figure.h"
#include "platform/module_resources.h"
#include "platform/win32_ui.h"
#include "shell/program_state.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <QImage>
#include <algorithm>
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
  if (const char *keep = std::getenv("ADSR555_KEEP_SCHEMATIC_SCREENSHOT")) {
    grab_dialog(dialog, keep);
  }
  const Rect plot = control_rect(dialog, IDC_SCHEMATIC_PLOT);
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

// The template's size of a control (0: of the dialog), in the dialog's
// pixels: what the window has when it opens on a screen with room for it.
Rect template_size(HWND dialog, int control) {
  const std::optional<res::DialogTemplate> schematic =
      load_dialog_template(res::Id::of(std::uint16_t(IDD_SCHEMATIC)));
  RECT size{};
  for (const res::DialogItem &item : schematic->items) {
    if (item.id == control) {
      size = RECT{0, 0, item.cx, item.cy};
    }
  }
  if (control == 0) {
    size = RECT{0, 0, schematic->cx, schematic->cy};
  }
  MapDialogRect(dialog, &size);
  return Rect{0, 0, int(size.right), int(size.bottom)};
}

// The smallest label of the drawing, in pixels, with the drawing fitted to a
// plot of that size.
double smallest_label_fitted(const Rect &plot) {
  const auto parts = program_session().parts(Series::e24);
  const Figure figure = schematic_figure(std::get<DesignParts>(parts), kPrintLettering);
  double smallest = 1e9;
  for (const FigureText &text : figure.texts) {
    smallest = std::min(smallest, text.size);
  }
  return smallest * std::min(plot.width / figure.width, plot.height / figure.height);
}

void wheel(HWND dialog, int notches, WORD keys) {
  const HWND plot = GetDlgItem(dialog, IDC_SCHEMATIC_PLOT);
  RECT on_screen;
  GetWindowRect(plot, &on_screen);
  SendMessageW(plot, WM_MOUSEWHEEL, MAKEWPARAM(keys, WORD(short(notches * WHEEL_DELTA))),
               MAKELPARAM(WORD(on_screen.left + 100), WORD(on_screen.top + 80)));
  process_events();
}

TEST_F(SchematicDialog, SizedZoomedAndFittedAgainWithItsLabelsReadable) {
  ScratchFolder folder;
  double first_label = 0;
  int first_width = 0;
  Rect first_plot{}, larger_plot{}, first_fit{}, larger_fit{};
  POINT least{};
  int fitted_ink = 0, zoomed_ink = 0, fitted_again_ink = 0;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kSchematicItem)
      .then([&] {
        const HWND dialog = find_dialog(IDD_SCHEMATIC);
        process_events();
        first_label = smallest_label_fitted(template_size(dialog, IDC_SCHEMATIC_PLOT));
        first_width = template_size(dialog, 0).width;
        first_plot = control_rect(dialog, IDC_SCHEMATIC_PLOT);
        first_fit = control_rect(dialog, IDC_SCHEMATIC_FIT);
        MINMAXINFO limits{};
        SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        least = limits.ptMinTrackSize;
        fitted_ink = inked_pixels(folder);
        wheel(dialog, 3, MK_CONTROL); // closer
        zoomed_ink = inked_pixels(folder);
      })
      .click(IDD_SCHEMATIC, IDC_SCHEMATIC_FIT)
      .then([&] {
        const HWND dialog = find_dialog(IDD_SCHEMATIC);
        process_events();
        fitted_again_ink = inked_pixels(folder);
        RECT window;
        GetWindowRect(dialog, &window);
        SetWindowPos(dialog, nullptr, window.left, window.top, window.right - window.left + 200,
                     window.bottom - window.top + 100, SWP_NOZORDER);
        process_events();
        larger_plot = control_rect(dialog, IDC_SCHEMATIC_PLOT);
        larger_fit = control_rect(dialog, IDC_SCHEMATIC_FIT);
      })
      .close(IDD_SCHEMATIC)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_GE(first_label, 9.0) << "the smallest label at the first size, 96 dpi";
  // Sized by its frame, both ways: narrower than it opens, for a small
  // screen; larger, the drawing and the buttons following.
  EXPECT_LT(least.x, first_width);
  EXPECT_EQ(larger_plot.width, first_plot.width + 200);
  EXPECT_EQ(larger_plot.height, first_plot.height + 100);
  EXPECT_EQ(larger_fit.x, first_fit.x + 200);
  EXPECT_EQ(larger_fit.y, first_fit.y + 100);
  // Closer, the lines are thicker and the letters larger; "Ajuster" shows it
  // whole again.
  EXPECT_GT(zoomed_ink, fitted_ink * 3 / 2);
  EXPECT_EQ(fitted_again_ink, fitted_ink);
}
} // namespace
