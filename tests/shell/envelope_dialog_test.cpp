// The envelope dialog: reached from the main dialog's context menu, it plots
// the E24 build at both ends of the potentiometers for the gate typed, follows
// the gate at once and saves the same figure as SVG or PNG.

#include "documents/envelope_figure.h"
#include "documents/svg_figure.h"
#include "shell/program_state.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/envelope_steps.h"
#include "tests/shell/fake_music.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <QImage>

#include <cstdlib>
#include <optional>

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using EnvelopeDialog = ProgramRun;

// What a screen reader says of the plot.
std::string plot_words() {
  return accessible_description(find_dialog(IDD_ENVELOPE), IDC_ENVELOPE_PLOT);
}

TEST_F(EnvelopeDialog, BeforeAnyGenerationSaysWhatToDoFirst) {
  ScratchFolder folder;
  std::string said, gate;
  bool save_enabled = true;
  QImage plot;
  UserScript script;
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        process_events();
        plot = envelope_plot(folder, "no_curve.png");
        said = envelope_note();
        gate = dialog_text(IDD_ENVELOPE, IDC_GATE);
        save_enabled = enabled(IDD_ENVELOPE, IDC_ENVELOPE_SAVE);
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(said, "Pas de valeurs, pas de pièces ! Clique d\'abord sur « Générer !!! » (ou fais "
                  "vérifier tes valeurs par « Vérifier »), jeune padawan.");
  EXPECT_EQ(gate, "");
  EXPECT_FALSE(save_enabled);
  // The plot says it too, rather than stand blank.
  ASSERT_FALSE(plot.isNull());
  QImage blank(plot.size(), plot.format());
  blank.fill(Qt::white);
  EXPECT_GT(differing_pixels(plot, blank), 500);
  EXPECT_EQ(journal(), (Texts{
                           "MUSIC_GetVersion()",
                           "MUSIC_Init(-1, 44100, 16)",
                           "MUSIC_MusicFree()",
                           load_of(138),
                           "MUSIC_MusicPlay()",
                           "> right click 3354 at 150,20",
                           "> choose \"Courbe de l'enveloppe…\"",
                           kMenuLine,
                           "> close 2555",
                           "> click 3093 in 3354",
                           "MUSIC_Free()",
                       }));
}

TEST_F(EnvelopeDialog, PlotsTheWorkedExampleAndFollowsTheGateAtOnce) {
  ScratchFolder folder;
  std::string default_gate, first_note, second_note, bad_note;
  QImage first, second, after_bad;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        process_events();
        default_gate = dialog_text(IDD_ENVELOPE, IDC_GATE);
        first_note = envelope_note();
        first = envelope_plot(folder, "first.png");
      })
      .type(IDD_ENVELOPE, IDC_GATE, "2")
      .then([&] {
        process_events();
        second_note = envelope_note();
        second = envelope_plot(folder, "second.png");
      })
      .type(IDD_ENVELOPE, IDC_GATE, "0")
      .then([&] {
        process_events();
        bad_note = envelope_note();
        after_bad = envelope_plot(folder, "bad.png");
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(default_gate, "1,3");
  EXPECT_EQ(first_note, "Montage en E24 (voir « Pièces normalisées »), note tenue 1,3 s.");
  EXPECT_EQ(second_note, "Montage en E24 (voir « Pièces normalisées »), note tenue 2 s.");
  EXPECT_EQ(bad_note, "Une note de combien ? Donne une durée de plus de 0 s et jusqu'à 3600 s "
                      "(500m, 1,2…). La courbe garde la dernière bonne.");
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(495, 325));         // 330 × 200 dialog units
  EXPECT_GT(differing_pixels(first, second), 1000); // a new curve, not a repaint of the old
  EXPECT_EQ(differing_pixels(second, after_bad), 0);
}

TEST_F(EnvelopeDialog, SavesTheSameFigureAsSvgAndAsPng) {
  ScratchFolder folder;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .type(IDD_ENVELOPE, IDC_GATE, "1,5")
      .click(IDD_ENVELOPE, IDC_ENVELOPE_SAVE)
      .save_as(folder.file("courbe.svg"), 0)
      .click(IDD_ENVELOPE, IDC_ENVELOPE_SAVE)
      .save_as(folder.file("courbe.png"), 1)
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(folder.names(), (Texts{"courbe.png", "courbe.svg"}));
  const auto parts = program_session().parts(Series::e24);
  ASSERT_TRUE(std::holds_alternative<DesignParts>(parts));
  const Figure figure =
      envelope_figure(envelope(std::get<DesignParts>(parts).build, 1.5), 800, 450);
  EXPECT_EQ(read_file(folder.file("courbe.svg")), svg_document(figure, "Enveloppe ADSR"));
  const QImage png(QString::fromStdString(folder.file("courbe.png")));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(800, 450));
  // The curves' own colours are in the picture, drawn from the same figure.
  int at_min = 0, at_max = 0;
  for (int y = 0; y < png.height(); ++y) {
    for (int x = 0; x < png.width(); ++x) {
      const QRgb pixel = png.pixel(x, y);
      at_min += pixel == qRgb(0, 90, 200);
      at_max += pixel == qRgb(210, 40, 30);
    }
  }
  EXPECT_GT(at_min, 500);
  EXPECT_GT(at_max, 500);
}
} // namespace

namespace {
// The pixels of one colour in a picture.
int pixels_of(const QImage &picture, QRgb colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      count += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
  }
  return count;
}

// The cahier des charges over the curves, from the plot's context menu: its
// pale windows come and go with the menu item, and the curves stay.
TEST_F(EnvelopeDialog, ShowsTheCahierDesChargesOnRequest) {
  ScratchFolder folder;
  QImage before, shown, hidden;
  std::string words_shown, words_hidden;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Montrer le cahier des charges sur la courbe")
      .then([&] {
        process_events();
        shown = envelope_plot(folder, "shown.png");
        words_shown = plot_words();
      })
      .right_click(IDD_ENVELOPE, 100, 100)
      .choose("Montrer le cahier des charges sur la courbe")
      .then([&] {
        process_events();
        hidden = envelope_plot(folder, "hidden.png");
        words_hidden = plot_words();
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  const QRgb attack_window = qRgb(214, 238, 214), sustain_window = qRgb(218, 230, 248);
  EXPECT_EQ(pixels_of(before, attack_window), 0);
  EXPECT_GT(pixels_of(shown, attack_window), 300);
  EXPECT_GT(pixels_of(shown, sustain_window), 300);
  EXPECT_EQ(differing_pixels(before, hidden), 0);
  // A screen reader hears of the windows while they are shown.
  EXPECT_TRUE(words_shown.ends_with(" Zones pâles : le cahier des charges.")) << words_shown;
  EXPECT_EQ(words_hidden.find("Zones pâles"), std::string::npos) << words_hidden;
}

// Pixels within a few units of a colour, as blending leaves them.
int pixels_near(const QImage &picture, QRgb colour) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      count += std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                   std::abs(qBlue(pixel) - qBlue(colour)) <=
               6;
    }
  }
  return count;
}

// The builds of the tolerance analysis under the curves: the item is greyed,
// saying what to do, until "Pièces normalisées" has analysed the tolerances;
// then ticked while the bands are shown, in the curves' pale tints.
TEST_F(EnvelopeDialog, ShowsTheBuildsOfTheToleranceAnalysisOnRequest) {
  const std::string before_analysis =
      "Montrer les montages tirés au sort (ouvre d'abord « Pièces normalisées… »)";
  const std::string builds = "Montrer les montages tirés au sort (5 à 95 %)";
  ScratchFolder folder;
  std::optional<MenuItemLook> greyed, offered, ticked;
  std::string said, said_after, words_shown, words_hidden;
  QImage before, shown, hidden;
  UserScript script;
  open_envelope_of_worked_example(script, folder, before)
      .right_click(IDD_ENVELOPE, 100, 100)
      .look_at_menu([&] { greyed = menu_item_look(before_analysis); })
      .dismiss_menu();
  open_from_menu(script, kPartsItem)
      .right_click(IDD_ENVELOPE, 100, 100)
      .look_at_menu([&] { offered = menu_item_look(builds); })
      .choose(builds)
      .then([&] {
        process_events();
        shown = envelope_plot(folder, "shown.png");
        said = envelope_note();
        words_shown = plot_words();
      })
      .right_click(IDD_ENVELOPE, 100, 100)
      .look_at_menu([&] { ticked = menu_item_look(builds); })
      .choose(builds)
      .then([&] {
        process_events();
        hidden = envelope_plot(folder, "hidden.png");
        said_after = envelope_note();
        words_hidden = plot_words();
      })
      .close(IDD_PARTS)
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  ASSERT_TRUE(greyed && offered && ticked);
  EXPECT_FALSE(greyed->enabled);
  EXPECT_TRUE(offered->enabled);
  EXPECT_FALSE(offered->checked);
  EXPECT_TRUE(ticked->checked);
  EXPECT_EQ(said.rfind("Bandes pâles : 90 % de 400 montages tirés au sort (résistances ±5 %, "
                       "potards ±20 %, C −10/+10 %)",
                       0),
            0u)
      << said;
  // White under 22 % of the blue and of the red curve.
  const QRgb pale_blue = qRgb(199, 218, 243), pale_red = qRgb(245, 208, 205);
  // (A few are on the antialiased edges of the curves alone.)
  EXPECT_GT(pixels_near(shown, pale_blue), pixels_near(before, pale_blue) + 100);
  EXPECT_GT(pixels_near(shown, pale_red), 10 * pixels_near(before, pale_red) + 500);
  EXPECT_EQ(differing_pixels(before, hidden), 0);
  EXPECT_EQ(said_after, "Plus de bandes : retour aux courbes des formules.");
  EXPECT_TRUE(words_shown.ends_with(" Bandes : 5 à 95 % de 400 montages tirés au sort."))
      << words_shown;
  EXPECT_EQ(words_hidden.find("Bandes"), std::string::npos) << words_hidden;
}

// "Écouter" reads "Arrêter" while its note sounds and stops it; the note it
// says under the plot goes when the sound does, stopped or over.
TEST_F(EnvelopeDialog, ListeningStopsOnRequestAndItsWordsGoWithTheSound) {
  struct Seen {
    std::string note, button;
  };
  const auto seen = [] {
    return Seen{envelope_note(), dialog_text(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)};
  };
  Seen before, listening, stopped, over;
  bool sounded = false, sounds_after_stop = true;
  int seconds_heard = 0;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kEnvelopeItem)
      .then([&] {
        process_events();
        before = seen();
      })
      .click(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)
      .then([&] {
        listening = seen();
        sounded = fake_music::play_sound(0.1);
      })
      .click(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)
      .then([&] {
        stopped = seen();
        sounds_after_stop = fake_music::play_sound(0.1);
      })
      .click(IDD_ENVELOPE, IDC_ENVELOPE_LISTEN)
      .then([&] {
        while (seconds_heard < 60 && fake_music::play_sound(1)) {
          ++seconds_heard;
        }
        wait_until([&] { return envelope_note() != listening.note; });
        over = seen();
      })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(before.button, "Écouter");
  EXPECT_EQ(listening.note, "Écoute : potards au minimum, puis au maximum. Pendant ce temps, la "
                            "musique se fait discrète.");
  EXPECT_EQ(listening.button, "Arrêter");
  EXPECT_TRUE(sounded);
  EXPECT_FALSE(sounds_after_stop);
  EXPECT_EQ(stopped.note, before.note);
  EXPECT_EQ(stopped.button, "Écouter");
  EXPECT_LT(seconds_heard, 60) << "the note never ended";
  EXPECT_EQ(over.note, before.note);
  EXPECT_EQ(over.button, "Écouter");
}
} // namespace
