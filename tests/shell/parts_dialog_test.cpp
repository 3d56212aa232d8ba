// The standard-parts dialog: reached from the main dialog's context menu, it
// shows the parts of the design, follows the series, the tolerances and the
// level-2 ratings, copies its table and saves it as CSV; before any
// generation it says what to do first.

#include <QImage>

#include "codepage/cp1252.h"
#include "documents/colour_bands.h"
#include "documents/semicolon_csv.h"
#include "platform/win32_ui.h"
#include "shell/program_state.h"
#include "shell/wide_text.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/journal.h"
#include "tests/shell/program_run.h"
#include "tests/shell/window_sizing.h"
#include "tests/shell/worked_example.h"
#include "wording/engineering_text.h"

using namespace platform_testing;
using Texts = std::vector<std::string>;

namespace {
using PartsDialog = ProgramRun;

// The verdicts to read under the tables (what the text box shows).
std::string table() { return dialog_text(IDD_PARTS, IDC_PARTS_VERDICTS); }

constexpr int kPartsColumns = 10;
constexpr int kStageColumns = 8;

// A list view's rows as the dialog shows them, each read back cell by cell
// (LVM_GETITEMTEXTW) and joined by " | ".
Texts list_rows(int control, int columns) {
  const HWND list = GetDlgItem(find_dialog(IDD_PARTS), control);
  Texts rows;
  const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      wchar_t text[200] = {};
      LVITEMW cell{};
      cell.iSubItem = column;
      cell.pszText = text;
      cell.cchTextMax = int(std::size(text));
      SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&cell));
      line += (column ? " | " : "") + utf8_of(text);
    }
    rows.push_back(line);
  }
  return rows;
}
Texts parts_list() { return list_rows(IDC_PARTS_TABLE, kPartsColumns); }
Texts stages_list() { return list_rows(IDC_PARTS_STAGES, kStageColumns); }

// The row of a list that starts with `start`; empty if none does.
std::string row_starting(const Texts &rows, const std::string &start) {
  for (const std::string &row : rows) {
    if (row.rfind(start, 0) == 0) {
      return row;
    }
  }
  return {};
}

// The worked example's parts in E24, as the dialog shows them: the parts,
// the stages (with the worst case of each), and the verdicts to read.
const Texts kWorkedExampleE24Parts = {
    "R2 | 1,606 kΩ | 1,6 kΩ | 1,6 kΩ | 1,8 kΩ |  |  |  | 1,6 kΩ (−0,4 %) | ",
    "R7 | 9,102 kΩ | 9,1 kΩ | 9,1 kΩ | 10 kΩ |  |  |  | 9,1 kΩ (0 %) | ",
    "R9 | 4 kΩ | 3,9 kΩ | 3,9 kΩ | 4,3 kΩ |  |  |  | 3,9 kΩ (−2,5 %) | ",
    "R1 | 5,668 kΩ |  |  |  | 10 kΩ | 13,08 kΩ | 13,12 kΩ | 15 kΩ | 6 kΩ",
    "R6 | 36,41 kΩ |  |  |  | 50 kΩ | 134 kΩ | 134 kΩ | 150 kΩ | 37,5 kΩ",
    "R8 | 6 kΩ |  |  |  | 10 kΩ | 15 kΩ | 15,64 kΩ | 16 kΩ | 6,154 kΩ",
};
const Texts kWorkedExampleE24Stages = {
    "Attack | 0,1 s … 0,5 s | 0,1 s … 0,512 s | 0 % / +2,4 % | OK, ça passe | 0,0855 s … 0,115 s | "
    "0,394 s … 0,641 s | RATÉ",
    "Decay | 0,2 s … 0,5 s | 0,2 s … 0,516 s | −0,2 % / +3,3 % | OK, ça passe | 0,155 s … 0,25 s | "
    "0,398 s … 0,645 s | RATÉ",
    "Sustain | 5,5 V … 7,5 V | 5,5 V … 7,5 V | 0 % / 0 % | OK, ça passe | 5,37 V … 5,59 V | "
    "7,31 V … 7,63 V | OK, ça passe",
    "Release | 0,2 s … 0,5 s | 0,195 s … 0,503 s | −2,5 % / +0,5 % | OK, ça passe | 0,167 s … "
    "0,225 s | 0,403 s … 0,61 s | RATÉ",
};
const std::string kWorkedExampleE24Verdicts =
    "Série E24, potards R1 10 kΩ, R6 50 kΩ, R8 10 kΩ\n"
    "Résistances fixes : la valeur du dessous, pour garder le temps minimum.\n"
    "Potards et leur résistance en parallèle (Niveau 2 !) : l'exacte d'un potard, c'est son "
    "max.\n"
    "R4 Min 3,52 kΩ → 5,5 V, R4 Max 4,987 kΩ → 7,5 V\n"
    "(des positions du potard R3+R4, rien à acheter)\n"
    "\n"
    "Tolérances : résistances 5 %, potards 20 %, condensateur −10 % / +10 %\n"
    "Pire cas : avec les pires pièces, ça ne passe plus partout.\n"
    "Monte Carlo : 10000 montages tirés au sort (graine 1), 1,07 % tiennent tout le cahier des "
    "charges\n"
    "Attack 19,5 %, Decay 20,2 %, Sustain 100 %, Release 18,5 %\n";

// The worked example's parts in E24, as the clipboard gets them.
const std::string kWorkedExampleE24 =
    "Série E24, potards R1 10 kΩ, R6 50 kΩ, R8 10 kΩ\n"
    "\n"
    "Résistances fixes : la valeur du dessous, pour garder le temps minimum\n"
    "      Exacte      En dessous  Au plus près  Au dessus   Choisie\n"
    "R2    1,606 kΩ    1,6 kΩ      1,6 kΩ        1,8 kΩ      1,6 kΩ (−0,4 %)\n"
    "R7    9,102 kΩ    9,1 kΩ      9,1 kΩ        10 kΩ       9,1 kΩ (0 %)\n"
    "R9    4 kΩ        3,9 kΩ      3,9 kΩ        4,3 kΩ      3,9 kΩ (−2,5 %)\n"
    "\n"
    "Potards et leur résistance en parallèle (Niveau 2 !)\n"
    "      Max       Potard   Parallèle   Nécessaire  Choisie   Max obtenu\n"
    "R1    5,668 kΩ  10 kΩ    13,08 kΩ    13,12 kΩ    15 kΩ     6 kΩ\n"
    "R6    36,41 kΩ  50 kΩ    134 kΩ      134 kΩ      150 kΩ    37,5 kΩ\n"
    "R8    6 kΩ      10 kΩ    15 kΩ       15,64 kΩ    16 kΩ     6,154 kΩ\n"
    "R4 Min 3,52 kΩ → 5,5 V, R4 Max 4,987 kΩ → 7,5 V\n"
    "(des positions du potard R3+R4, rien à acheter)\n"
    "\n"
    "Étage    Cahier des charges   Obtenu               Écarts            Verdict\n"
    "Attack   0,1 s … 0,5 s        0,1 s … 0,512 s      0 % / +2,4 %      OK, ça passe\n"
    "Decay    0,2 s … 0,5 s        0,2 s … 0,516 s      −0,2 % / +3,3 %   OK, ça passe\n"
    "Sustain  5,5 V … 7,5 V        5,5 V … 7,5 V        0 % / 0 %         OK, ça passe\n"
    "Release  0,2 s … 0,5 s        0,195 s … 0,503 s    −2,5 % / +0,5 %   OK, ça passe\n"
    "\n"
    "Tolérances : résistances 5 %, potards 20 %, condensateur −10 % / +10 %\n"
    "Pire cas : avec les pires pièces, ça ne passe plus partout.\n"
    "         Minimum                    Maximum                    Verdict\n"
    "Attack   0,0855 s … 0,115 s         0,394 s … 0,641 s          RATÉ\n"
    "Decay    0,155 s … 0,25 s           0,398 s … 0,645 s          RATÉ\n"
    "Sustain  5,37 V … 5,59 V            7,31 V … 7,63 V            OK, ça passe\n"
    "Release  0,167 s … 0,225 s          0,403 s … 0,61 s           RATÉ\n"
    "\n"
    "Monte Carlo : 10000 montages tirés au sort (graine 1), 1,07 % tiennent tout le cahier des "
    "charges\n"
    "Attack 19,5 %, Decay 20,2 %, Sustain 100 %, Release 18,5 %\n";

// The line of a table that starts with `start`; empty if none does.
std::string line_starting(const std::string &text, const std::string &start) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
    if (line.rfind(start, 0) == 0) {
      return line;
    }
    if (end == std::string::npos) {
      break;
    }
    at = end + 1;
  }
  return {};
}

TEST_F(PartsDialog, BeforeAnyGenerationSaysWhatToDoFirstAndOffersNothingToCopy) {
  std::string shown;
  Texts parts{"?"}, stages{"?"};
  bool copy_enabled = true, save_enabled = true;
  std::vector<int> open;
  UserScript script;
  open_from_menu(script, kPartsItem)
      .then([&] {
        shown = table();
        parts = parts_list();
        stages = stages_list();
        copy_enabled = enabled(IDD_PARTS, IDC_PARTS_COPY);
        save_enabled = enabled(IDD_PARTS, IDC_PARTS_SAVE);
        open = visible_dialogs();
      })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(
      shown,
      "Pas de valeurs, pas de pièces ! Clique d\'abord sur « Générer !!! » (ou fais "
      "vérifier tes valeurs par « Vérifier »), jeune padawan.\n\nRemplis le cahier des charges et "
      "clique sur « Générer !!! » : cette fenêtre se remplira toute seule.");
  EXPECT_EQ(parts, Texts{});
  EXPECT_EQ(stages, Texts{});
  EXPECT_FALSE(copy_enabled);
  EXPECT_FALSE(save_enabled);
  EXPECT_EQ(open, (std::vector<int>{IDD_MAIN, IDD_PARTS}));
  EXPECT_EQ(journal_entries("message"), Texts{});
  EXPECT_EQ(journal_entries("MUSIC_"), music_of_run({})); // the tune goes on untouched
}

TEST_F(PartsDialog, ListsTheWorkedExamplesPartsThenFollowsTheSeriesAndTheGeneration) {
  std::string before, e24, e96_r9, title;
  Texts e24_parts, e24_stages;
  UserScript script;
  open_from_menu(script, kPartsItem).then([&] {
    before = table();
    for (const OpenDialog &dialog : open_dialogs()) {
      if (dialog.template_number == IDD_PARTS) {
        title = dialog.title;
      }
    }
  });
  // Generated while the dialog is open: it follows at once.
  type_worked_example(script)
      .click(IDD_MAIN, IDC_GENERATE)
      .dismiss()
      .then([&] {
        e24 = table();
        e24_parts = parts_list();
        e24_stages = stages_list();
      })
      .select(IDD_PARTS, IDC_PARTS_SERIES, 4) // E96
      .then([&] { e96_r9 = row_starting(parts_list(), "R9 "); })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(title, std::string("Pièces normalisées"_cp1252));
  EXPECT_EQ(before.rfind("Pas de valeurs, pas de pièces !", 0), 0u);
  EXPECT_EQ(e24_parts, kWorkedExampleE24Parts);
  EXPECT_EQ(e24_stages, kWorkedExampleE24Stages);
  EXPECT_EQ(e24, kWorkedExampleE24Verdicts);
  EXPECT_EQ(e96_r9, "R9 | 4 kΩ | 3,92 kΩ | 4,02 kΩ | 4,02 kΩ |  |  |  | 3,92 kΩ (−2 %) | ");
}

TEST_F(PartsDialog, ToleranceFieldsChangeTheFiguresAndRefuseNonsense) {
  std::string electrolytic, nonsense, letters, runs;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .type(IDD_PARTS, IDC_TOLERANCE_C_MINUS, "20")
      .type(IDD_PARTS, IDC_TOLERANCE_C_PLUS, "80")
      .then([&] { electrolytic = line_starting(table(), "Tolérances"); })
      .type(IDD_PARTS, IDC_TOLERANCE_POT, "150")
      .then([&] { nonsense = line_starting(table(), "Tolérances"); })
      .type(IDD_PARTS, IDC_TOLERANCE_POT, "abc")
      .then([&] { letters = line_starting(table(), "Tolérances"); })
      .type(IDD_PARTS, IDC_TOLERANCE_POT, "20")
      .type(IDD_PARTS, IDC_MONTE_CARLO_RUNS, "100")
      .then([&] { runs = line_starting(table(), "Monte Carlo"); })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(electrolytic, "Tolérances : résistances 5 %, potards 20 %, condensateur −20 % / +80 %");
  EXPECT_EQ(nonsense, "Tolérances : les potards, c'est entre 0 et 99,999 %. Sois sérieux !");
  EXPECT_EQ(letters, nonsense) << "letters are no 0 %";
  EXPECT_EQ(runs.rfind("Monte Carlo : 100 montages tirés au sort (graine 1), ", 0), 0u);
}

// Ten million builds take seconds: the window works them out behind a
// progress bar, in the place of its calm words, with nothing to copy until
// they are there; the next keystroke stops them and shows its own figures.
TEST_F(PartsDialog, MillionsOfBuildsAreWorkedOutBehindAProgressBarUntilTheNextKeystroke) {
  struct Seen {
    bool progress, calm, copy;
    std::string monte_carlo;
  };
  Seen before{}, working{}, after{};
  const auto look = [](Seen &seen) {
    const HWND dialog = find_dialog(IDD_PARTS);
    seen = {IsWindowVisible(GetDlgItem(dialog, IDC_PARTS_PROGRESS)) != FALSE,
            IsWindowVisible(GetDlgItem(dialog, IDC_PARTS_CALM)) != FALSE,
            IsWindowEnabled(GetDlgItem(dialog, IDC_PARTS_COPY)) != FALSE,
            line_starting(table(), "Monte Carlo")};
  };
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .then([&] {
        look(before);
        const HWND dialog = find_dialog(IDD_PARTS);
        SetDlgItemTextW(dialog, IDC_MONTE_CARLO_RUNS, L"10000000");
        look(working);
        SetDlgItemTextW(dialog, IDC_MONTE_CARLO_RUNS, L"2000");
      })
      // As a user would, once the bar has gone: a quick analysis takes its
      // moment too, longer under the sanitizers on a loaded machine.
      .then([&] { look(after); })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_FALSE(before.progress);
  EXPECT_TRUE(before.calm && before.copy);
  EXPECT_TRUE(working.progress);
  EXPECT_FALSE(working.calm || working.copy);
  EXPECT_EQ(working.monte_carlo, before.monte_carlo) << "the figures shown are the last ones";
  EXPECT_FALSE(after.progress);
  EXPECT_TRUE(after.calm && after.copy);
  EXPECT_EQ(after.monte_carlo.rfind("Monte Carlo : 2000 montages tirés au sort (graine 1), ", 0),
            0u)
      << after.monte_carlo;
}

// A number of builds may be written as the French write it, by threes.
TEST_F(PartsDialog, ReadsANumberOfBuildsGroupedByThrees) {
  std::string grouped;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .type(IDD_PARTS, IDC_MONTE_CARLO_RUNS, "2 000")
      .then([&] { grouped = line_starting(table(), "Monte Carlo"); })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);
  EXPECT_EQ(grouped.rfind("Monte Carlo : 2000 montages tirés au sort (graine 1), ", 0), 0u)
      << grouped;
}

TEST_F(PartsDialog, FollowsTheLevel2Ratings) {
  std::string r6;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .click(IDD_MAIN, IDC_LEVEL2)
      .type(IDD_LEVEL2, IDC_POT_R6, "100k")
      .click(IDD_LEVEL2, IDC_COMPUTE_PARALLEL)
      .dismiss()
      .then([&] { r6 = row_starting(parts_list(), "R6 "); })
      .close(IDD_LEVEL2)
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(r6, "R6 | 36,41 kΩ |  |  |  | 100 kΩ | 57,26 kΩ | 57,26 kΩ | 62 kΩ | 38,27 kΩ");
}

// The second file type is for spreadsheets that read a comma as a decimal
// mark: the same table, by semicolons.
TEST_F(PartsDialog, SavesTheTableForFrenchSpreadsheetsByTheSecondFileType) {
  ScratchFolder folder;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .click(IDD_PARTS, IDC_PARTS_SAVE)
      .save_as(folder.file("standard.csv"), 0)
      .click(IDD_PARTS, IDC_PARTS_SAVE)
      .save_as(folder.file("tableur.csv"), 1)
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  const std::string standard = read_file(folder.file("standard.csv"));
  const std::string semicolons = read_file(folder.file("tableur.csv"));
  EXPECT_EQ(semicolons, semicolon_csv(standard));
  EXPECT_NE(semicolons.find("\r\nR9;E24;4000;;;;3900;-2,5;\r\n"), std::string::npos) << semicolons;
}

TEST_F(PartsDialog, CopiesItsTableAndSavesItAsCsvWithNothingLeftBeside) {
  ScratchFolder folder;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .click(IDD_PARTS, IDC_PARTS_COPY)
      .dismiss()
      .click(IDD_PARTS, IDC_PARTS_SAVE)
      .save_as(folder.file("pièces.csv"), 0)
      .click(IDD_PARTS, IDC_PARTS_SAVE)
      .cancel_save()
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // The clipboard gets the whole report as text, lined up for a fixed-pitch face.
  EXPECT_EQ(clipboard_text(), kWorkedExampleE24);
  EXPECT_EQ(journal_entries("message"),
            (Texts{kGenerated, "message to 1555 | Copié ! | Le tableau est dans le presse-papiers "
                               ": colle-le où tu veux !"}));
  EXPECT_EQ(folder.names(), Texts{"pièces.csv"});
  EXPECT_EQ(read_file(folder.file("pièces.csv")),
            "piece,serie,exacte_ohms,potard_ohms,parallele_ohms,necessaire_ohms,choisie_ohms,"
            "ecart_pct,max_obtenu_ohms\r\n"
            "R2,E24,1606.4,,,,1600,-0.398406,\r\n"
            "R7,E24,9102.39,,,,9100,-0.0262816,\r\n"
            "R9,E24,4000,,,,3900,-2.5,\r\n"
            "R1,E24,5667.56,10000,13081.7,13115.8,15000,14.6644,6000\r\n"
            "R6,E24,36409.6,50000,133953,133985,150000,11.9796,37500\r\n"
            "R8,E24,6000,10000,15000,15641,16000,6.66667,6153.85\r\n"
            "\r\n"
            "etage,requis_min,requis_max,obtenu_min,obtenu_max,couvre,part_monte_carlo\r\n"
            "attack,0.1,0.5,0.0999737,0.511953,oui,0.1948\r\n"
            "decay,0.2,0.5,0.19968,0.516302,oui,0.202\r\n"
            "sustain,5.5,7.5,5.5,7.5,oui,1\r\n"
            "release,0.2,0.5,0.195,0.502692,oui,0.1848\r\n");
}
} // namespace

namespace {

// The table from its "Conception robuste" line on; empty when there is none.
std::string robust_part(const std::string &shown) {
  const std::size_t at = shown.find("Conception robuste");
  return at == std::string::npos ? std::string() : shown.substr(at);
}

// The robust design the dialog keeps is the build of everything else, as the
// calculator's "design" makes it the build of its later commands.
TEST_F(PartsDialog, WhileTheRobustChoiceIsOnTheSchematicAndTheLabSheetAreOfTheRobustBuild) {
  ScratchFolder folder;
  std::string schematic_exact, schematic_robust;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kSchematicItem)
      .then([&] { schematic_exact = dialog_text(IDD_SCHEMATIC, IDC_SCHEMATIC_NOTE); })
      .close(IDD_SCHEMATIC);
  open_from_menu(script, kPartsItem).select(IDD_PARTS, IDC_ROBUST_CHOICE, 1);
  open_from_menu(script, kSchematicItem)
      .then([&] { schematic_robust = dialog_text(IDD_SCHEMATIC, IDC_SCHEMATIC_NOTE); })
      .close(IDD_SCHEMATIC);
  open_from_menu(script, kLabSheetItem).save_as(folder.file("robuste.html"), 0);
  script.close(IDD_PARTS);
  open_from_menu(script, kLabSheetItem)
      .save_as(folder.file("exacte.html"), 0)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(schematic_exact.rfind("Les pièces en E24 (voir « Pièces normalisées »)", 0), 0u)
      << schematic_exact;
  EXPECT_EQ(schematic_robust.rfind("Les pièces robustes (voir « Pièces normalisées »)", 0), 0u)
      << schematic_robust;
  constexpr const char *kRobustWords = "conception robuste";
  EXPECT_NE(read_file(folder.file("robuste.html")).find(kRobustWords), std::string::npos);
  EXPECT_EQ(read_file(folder.file("exacte.html")).find(kRobustWords), std::string::npos)
      << "closing the dialog goes back to the exact build";
}

TEST_F(PartsDialog, RobustChoiceShowsTheRobustPartsAndTheEnvelopePlotsThem) {
  ScratchFolder folder;
  std::string exact_only, robust, refused, note_robust, note_exact;
  Texts exact_parts, robust_parts;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .then([&] {
        exact_only = table();
        exact_parts = parts_list();
      })
      .select(IDD_PARTS, IDC_ROBUST_CHOICE, 1)
      .then([&] {
        robust = robust_part(table());
        robust_parts = parts_list();
      });
  open_from_menu(script, kEnvelopeItem)
      .then([&] { note_robust = dialog_text(IDD_ENVELOPE, IDC_ENVELOPE_NOTE); })
      .click(IDD_PARTS, IDC_PARTS_SAVE)
      .save_as(folder.file("robuste.csv"), 0)
      .type(IDD_PARTS, IDC_ROBUST_TARGET, "99.95")
      .then([&] { refused = robust_part(table()); })
      .close(IDD_PARTS)
      .then([&] { note_exact = dialog_text(IDD_ENVELOPE, IDC_ENVELOPE_NOTE); })
      .close(IDD_ENVELOPE)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  // The exact choice shows what it always showed.
  EXPECT_EQ(exact_only, kWorkedExampleE24Verdicts);
  EXPECT_EQ(exact_parts, kWorkedExampleE24Parts);
  EXPECT_EQ(robust,
            "Conception robuste : des marges pour que 95 % des vrais montages tiennent le cahier "
            "des charges\n"
            "      Exacte              Robuste\n"
            "R2    1,6 kΩ              910 Ω\n"
            "R7    9,1 kΩ              7,5 kΩ\n"
            "R9    3,9 kΩ              3,3 kΩ\n"
            "R1    10 kΩ ∥ 15 kΩ       10 kΩ ∥ 56 kΩ (max 8,485 kΩ)\n"
            "R6    50 kΩ ∥ 150 kΩ      100 kΩ ∥ 110 kΩ (max 52,38 kΩ)\n"
            "R8    10 kΩ ∥ 16 kΩ       10 kΩ ∥ 91 kΩ (max 9,01 kΩ)\n"
            "(potard ∥ résistance en parallèle ; « seul » : pas de résistance à côté)\n"
            "\n"
            "Étage    Obtenu               Marges             Tiennent  Qui pèse le plus (min / "
            "max)\n"
            "Attack   0,0824 s … 0,658 s   +17,6 % / +31,6 %  100 %     C 79,8 % / C 52,2 %\n"
            "Decay    0,165 s … 0,606 s    +17,4 % / +21,2 %  96,4 %    potard R3+R4 65 % / potard "
            "R1 54,6 %\n"
            "Sustain  5,5 V … 7,5 V        —                  100 %     potard R3+R4 94,5 % / "
            "potard R3+R4 94,5 %\n"
            "Release  0,165 s … 0,615 s    +17,5 % / +23,1 %  98,5 %    C 80,1 % / potard R8 63,3 "
            "%\n"
            "\n"
            "Montages qui tiennent tout (10000 tirés au sort, graine 1) :\n"
            "  pièces exactes   1,07 % (sûr à 95 % : 0,886 % … 1,29 %)\n"
            "  pièces robustes  95,1 % (sûr à 95 % : 94,6 % … 95,5 %)\n"
            "\n"
            "Pour faire encore mieux, avec les mêmes valeurs :\n"
            "  potards à 10 %              100 %\n"
            "  condensateur à ±5 %         99,7 %\n"
            "  résistances E48 à 2 %       95,3 %\n");
  // The table lists the parts the other windows show: the robust ones.
  // A robust choice off the series' value below says how far it lies; a pot
  // keeps its exact "Max", with its own rating, the exact resistor beside
  // that rating ("Parallèle") and the one to buy.
  EXPECT_EQ(robust_parts,
            Texts({"R2 | 1,606 kΩ | 1,6 kΩ | 1,6 kΩ | 1,8 kΩ |  |  |  | 910 Ω (−43,4 %) | ",
                   "R7 | 9,102 kΩ | 9,1 kΩ | 9,1 kΩ | 10 kΩ |  |  |  | 7,5 kΩ (−17,6 %) | ",
                   "R9 | 4 kΩ | 3,9 kΩ | 3,9 kΩ | 4,3 kΩ |  |  |  | 3,3 kΩ (−17,5 %) | ",
                   "R1 | 5,668 kΩ |  |  |  | 10 kΩ | 13,08 kΩ | 56 kΩ | 56 kΩ | 8,485 kΩ",
                   "R6 | 36,41 kΩ |  |  |  | 100 kΩ | 57,26 kΩ | 110 kΩ | 110 kΩ | 52,38 kΩ",
                   "R8 | 6 kΩ |  |  |  | 10 kΩ | 15 kΩ | 91 kΩ | 91 kΩ | 9,01 kΩ"}));
  EXPECT_EQ(refused, "Conception robuste : La cible doit être entre 50 et 99,9 % des montages, "
                     "pas 99,95 % !\n");
  EXPECT_EQ(note_robust, "Montage robuste (voir « Pièces normalisées »), note tenue 1,6 s.");
  EXPECT_EQ(note_exact, "Montage en E24 (voir « Pièces normalisées »), note tenue 1,6 s.");
  // The file holds the exact parts' table, then the robust design's.
  const std::string csv = read_file(folder.file("robuste.csv"));
  EXPECT_EQ(csv.rfind("piece,serie,exacte_ohms,", 0), 0u);
  EXPECT_EQ(
      csv.substr(csv.find("\r\n\r\nconception_robuste")),
      "\r\n\r\nconception_robuste,cible_pct,montages,graine,part_avant,avant_bas,avant_haut,"
      "part_apres,apres_bas,apres_haut\r\n"
      ",95,10000,1,0.0107,0.00886301,0.0129128,0.9508,0.946385,0.954869\r\n"
      "piece,exacte_ohms,robuste_ohms,potard_exact_ohms,potard_robuste_ohms,max_obtenu_ohms\r\n"
      "R2,1600,910,,,\r\n"
      "R7,9100,7500,,,\r\n"
      "R9,3900,3300,,,\r\n"
      "R1,15000,56000,10000,10000,8484.85\r\n"
      "R6,150000,110000,50000,100000,52381\r\n"
      "R8,16000,91000,10000,10000,9009.9\r\n"
      "etage,obtenu_min,obtenu_max,marge_min_pct,marge_max_pct,part_tiennent,domine_min,"
      "part_min,domine_max,part_max\r\n"
      "attack,0.0823959,0.65786,17.6041,31.5719,1,c,0.798299,c,0.521746\r\n"
      "decay,0.16518,0.606045,17.41,21.2089,0.9638,r3r4,0.65036,r1_pot,0.545948\r\n"
      "sustain,5.5,7.5,0,0,1,r3r4,0.944551,r3r4,0.944551\r\n"
      "release,0.165,0.615495,17.5,23.099,0.9854,c,0.80075,r8_pot,0.633195\r\n"
      "et_si,resistances_pct,part_tiennent\r\n"
      "potards_10,5,1\r\n"
      "condensateur_5,5,0.9973\r\n"
      "serie_plus_serree,2,0.953\r\n");
}

// The context menu judges the builds with a real 555: its attack and
// release, in the tolerances and the robust design; the formulas' 555 gives
// back the table as it was.
TEST_F(PartsDialog, ContextMenuJudgesTheBuildsWithARealTimer) {
  std::string formulas, bipolar, robust, back;
  Texts formulas_stages, bipolar_stages;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .type(IDD_PARTS, IDC_MONTE_CARLO_RUNS, "2000")
      .then([&] {
        formulas = table();
        formulas_stages = stages_list();
      })
      .right_click(IDD_PARTS, 12, 12)
      .choose("Juger avec un vrai NE555")
      .then([&] {
        bipolar = table();
        bipolar_stages = stages_list();
      })
      .select(IDD_PARTS, IDC_ROBUST_CHOICE, 1)
      .then([&] { robust = robust_part(table()); })
      .select(IDD_PARTS, IDC_ROBUST_CHOICE, 0)
      .right_click(IDD_PARTS, 12, 12)
      .choose("Juger avec le 555 des formules")
      .then([&] { back = table(); })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(back, formulas);
  // The parts stay; what they give is the bipolar 555's, in the stages'
  // "Obtenu" and verdicts as in the tolerances: its attacks, 30 % longer,
  // all miss the minimum. D2 dropping less than the sheet's Vd, the sustain
  // knob's marks move up to give the sheet's levels.
  EXPECT_EQ(bipolar.substr(0, bipolar.find("R4 Min")), formulas.substr(0, formulas.find("R4 Min")));
  EXPECT_EQ(line_starting(formulas, "R4 Min"), "R4 Min 3,52 kΩ → 5,5 V, R4 Max 4,987 kΩ → 7,5 V");
  EXPECT_EQ(line_starting(bipolar, "R4 Min"), "R4 Min 3,838 kΩ → 5,5 V, R4 Max 5,241 kΩ → 7,5 V");
  EXPECT_EQ(line_starting(bipolar, "Avec un"),
            "Avec un NE555 bipolaire : les quatre étages du vrai montage (sortie du 555, diodes "
            "D1, D2 et D3), lus comme à l'oscilloscope. Au bout de la release, D3 laisse encore "
            "0,4 V à 0,42 V, jamais 0 V.");
  const std::string worst = bipolar.substr(bipolar.find("Pire cas"));
  EXPECT_EQ(row_starting(bipolar_stages, "Attack"),
            "Attack | 0,1 s … 0,5 s | 0,13 s … 0,639 s | +30,4 % / +27,8 % | RATÉ | 0,108 s … "
            "0,156 s | 0,48 s … 0,821 s | RATÉ");
  EXPECT_NE(bipolar_stages, formulas_stages);
  EXPECT_EQ(line_starting(worst, "Attack 0"),
            "Attack 0 %, Decay 6,1 %, Sustain 100 %, Release 0,4 %");
  EXPECT_EQ(line_starting(robust, "avec un"),
            "avec un NE555 bipolaire : toutes les pièces taillées pour le vrai montage (sortie du "
            "555, diodes D1, D2 et D3)");
  const std::string share = line_starting(robust, "  pièces robustes");
  EXPECT_EQ(share.rfind("  pièces robustes  9", 0), 0u) << share;
}

// "Couleurs des résistances…", from the context menu: the resistors to buy
// drawn side by side with their colour bands and said by their drawing's
// words, the exact parts' and, once the robust choice is made, the robust
// ones'. Each band's colour is on the screen.
TEST_F(PartsDialog, ContextMenuShowsTheResistorsToBuyByTheirColourBands) {
  ScratchFolder folder;
  std::string exact, robust, title;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .right_click(IDD_PARTS, 12, 12)
      .choose("Couleurs des résistances…")
      .then([&] {
        const HWND bands = find_dialog(IDD_BANDS);
        exact = accessible_description(bands, IDC_BANDS_PLOT);
        grab_dialog(bands, folder.file("exactes.png"));
        for (const OpenDialog &dialog : open_dialogs()) {
          if (dialog.template_number == IDD_BANDS) {
            title = dialog.title;
          }
        }
      })
      .select(IDD_PARTS, IDC_ROBUST_CHOICE, 1)
      .then([&] {
        robust = accessible_description(find_dialog(IDD_BANDS), IDC_BANDS_PLOT);
        grab_dialog(find_dialog(IDD_BANDS), folder.file("robustes.png"));
      })
      .close(IDD_BANDS)
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(title, std::string("Couleurs des résistances"_cp1252));
  EXPECT_EQ(exact, "Les résistances à acheter : R2, 1,6 kΩ : marron, bleu, rouge, or. R7, 9,1 kΩ "
                   ": blanc, marron, rouge, or. R9, 3,9 kΩ : orange, blanc, rouge, or. R1 ∥, 15 kΩ "
                   ": marron, vert, orange, or. R6 ∥, 150 kΩ : marron, vert, jaune, or. R8 ∥, "
                   "16 kΩ : marron, bleu, orange, or.");
  EXPECT_EQ(robust.rfind("Les résistances à acheter : R2, 910 Ω : blanc, marron, marron, or.", 0),
            0u)
      << robust;
  // Every colour the exact parts' bands are painted in, on the screen.
  const QImage row = control_picture(folder, "exactes.png", IDD_BANDS, IDC_BANDS_PLOT);
  for (const double ohms : {1600.0, 9100.0, 3900.0, 15000.0, 150000.0, 16000.0}) {
    const auto bands = colour_bands(ohms, Series::e24);
    for (const ColourBand &band : std::get<std::vector<ColourBand>>(bands)) {
      const QRgb colour = qRgb(band.colour.red, band.colour.green, band.colour.blue);
      if (colour == qRgb(255, 255, 255)) {
        continue; // the paper's own
      }
      int found = 0;
      for (int y = 0; y < row.height(); ++y) {
        for (int x = 0; x < row.width(); ++x) {
          found += row.pixel(x, y) == colour;
        }
      }
      EXPECT_GT(found, 6) << format_ohms(ohms) << " " << band.name;
    }
  }
  EXPECT_GT(
      differing_pixels(row, control_picture(folder, "robustes.png", IDD_BANDS, IDC_BANDS_PLOT)),
      100);
}

// The user sizes the window: the tables grow wider, the verdicts wider and
// taller, what stands under them moves down. At the template's size every
// row is in view (the release's too); lower than that the window does not go
// (narrower it may: parts_narrow_test.cpp).
TEST_F(PartsDialog, GrowsItsTablesWithTheWindowAndNeverGetsLowerThanItsTemplate) {
  constexpr int kWider = 120, kTaller = 90;
  const SizeChange changes[] = {
      {IDC_PARTS_SERIES, 0, 0, 0, 0},        {IDC_PARTS_TABLE, 0, 0, kWider, 0},
      {IDC_PARTS_STAGES, 0, 0, kWider, 0},   {IDC_PARTS_VERDICTS, 0, 0, kWider, kTaller},
      {IDC_PARTS_COPY, 0, kTaller, 0, 0},    {IDC_PARTS_SAVE, 0, kTaller, 0, 0},
      {IDC_ROBUST_CHOICE, 0, kTaller, 0, 0}, {IDC_ROBUST_TARGET, 0, kTaller, 0, 0},
  };
  Rect client_before, client_after, client_small;
  std::vector<Rect> before, after;
  LRESULT parts_in_view = 0, stages_in_view = 0;
  // Each list's columns, summed, and a column beyond its last (none).
  std::array<LRESULT, 2> columns_width{}, beyond_last{-1, -1}, grown_columns_width{};
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .then([&] {
        const HWND dialog = find_dialog(IDD_PARTS);
        // Opened as wide as the room beside the main dialog: sized to the
        // template's client area first.
        RECT template_size{0, 0, 500, 336};
        MapDialogRect(dialog, &template_size);
        const Rect opened = client_rect(dialog);
        grow_window(dialog, template_size.right - opened.width,
                    template_size.bottom - opened.height);
        parts_in_view = SendDlgItemMessageW(dialog, IDC_PARTS_TABLE, LVM_GETCOUNTPERPAGE, 0, 0);
        stages_in_view = SendDlgItemMessageW(dialog, IDC_PARTS_STAGES, LVM_GETCOUNTPERPAGE, 0, 0);
        const std::array<std::pair<int, int>, 2> lists = {
            std::pair(IDC_PARTS_TABLE, kPartsColumns), std::pair(IDC_PARTS_STAGES, kStageColumns)};
        const auto sum_widths = [&](std::array<LRESULT, 2> &sums) {
          for (std::size_t i = 0; i < lists.size(); ++i) {
            for (int column = 0; column < lists[i].second; ++column) {
              sums[i] += SendDlgItemMessageW(dialog, lists[i].first, LVM_GETCOLUMNWIDTH,
                                             WPARAM(column), 0);
            }
          }
        };
        sum_widths(columns_width);
        for (std::size_t i = 0; i < lists.size(); ++i) {
          beyond_last[i] = SendDlgItemMessageW(dialog, lists[i].first, LVM_GETCOLUMNWIDTH,
                                               WPARAM(lists[i].second), 0);
        }
        before = rects_of(dialog, changes);
        client_before = client_rect(dialog);
        const RECT window = grow_window(dialog, kWider, kTaller);
        after = rects_of(dialog, changes);
        client_after = client_rect(dialog);
        sum_widths(grown_columns_width);
        size_window(dialog, (window.right - window.left) / 2, (window.bottom - window.top) / 2);
        client_small = client_rect(dialog);
      })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_GE(parts_in_view, 6) << "R2, R7, R9, R1, R6, R8 without scrolling";
  EXPECT_GE(stages_in_view, 4) << "the release's row in view";
  // Every column in view, without scrolling sideways.
  EXPECT_LE(columns_width[0], before[1].width);
  EXPECT_LE(columns_width[1], before[2].width);
  EXPECT_EQ(beyond_last, (std::array<LRESULT, 2>{0, 0}));
  // The last column reaches the list's right edge, as the list grows.
  EXPECT_EQ(grown_columns_width[0] - columns_width[0], kWider);
  EXPECT_EQ(grown_columns_width[1] - columns_width[1], kWider);
  EXPECT_EQ(client_after.width - client_before.width, kWider);
  EXPECT_EQ(client_after.height - client_before.height, kTaller);
  EXPECT_EQ(client_small.height, client_before.height);
  expect_changes(before, after, changes);
}

// A refresh after an edit rewrites the tables and the verdicts where they
// stand: the row chosen stays chosen, the verdicts stay scrolled where the
// user put them.
TEST_F(PartsDialog, AToleranceEditLeavesTheRowChosenAndTheVerdictsScrolled) {
  LRESULT chosen_after = -1, first_line_before = -1, first_line_after = -1;
  std::string pot_row;
  UserScript script;
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  open_from_menu(script, kPartsItem)
      .select(IDD_PARTS, IDC_ROBUST_CHOICE, 1) // enough verdicts to scroll
      .then([&] {
        const HWND dialog = find_dialog(IDD_PARTS);
        LVITEMW chosen{};
        chosen.stateMask = chosen.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendDlgItemMessageW(dialog, IDC_PARTS_TABLE, LVM_SETITEMSTATE, 4,
                            reinterpret_cast<LPARAM>(&chosen));
        SendDlgItemMessageW(dialog, IDC_PARTS_VERDICTS, EM_LINESCROLL, 0, 5);
        first_line_before =
            SendDlgItemMessageW(dialog, IDC_PARTS_VERDICTS, EM_GETFIRSTVISIBLELINE, 0, 0);
      })
      .type(IDD_PARTS, IDC_TOLERANCE_POT, "15")
      .then([&] {
        const HWND dialog = find_dialog(IDD_PARTS);
        chosen_after = SendDlgItemMessageW(dialog, IDC_PARTS_TABLE, LVM_GETNEXTITEM, WPARAM(-1),
                                           LVNI_SELECTED);
        first_line_after =
            SendDlgItemMessageW(dialog, IDC_PARTS_VERDICTS, EM_GETFIRSTVISIBLELINE, 0, 0);
        pot_row = line_starting(table(), "Tolérances");
      })
      .close(IDD_PARTS)
      .click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  EXPECT_EQ(pot_row, "Tolérances : résistances 5 %, potards 15 %, condensateur −10 % / +10 %");
  EXPECT_EQ(first_line_before, 5);
  EXPECT_EQ(first_line_after, 5);
  EXPECT_EQ(chosen_after, 4);
}

} // namespace
