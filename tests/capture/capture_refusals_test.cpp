// Files that are no capture, or a capture with a fault: each refused with the
// French sentence that says why, and where.
#include "tests/capture/capture_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Ten good rows of a two-column file under a row of labels (lines 2 to 11),
// then `after`.
std::string ten_rows_then(const std::string &after) {
  std::string text = "Time (s),CH1 (V)\n";
  for (int i = 0; i < 10; ++i) {
    text += std::to_string(i) + "e-3," + std::to_string(i) + ".5\n";
  }
  return text + after;
}

// what names the case, both in failure output and in the test name. refusal is the whole expected
// sentence, compared exactly.
struct BadFile {
  const char *what;
  std::string text;
  std::string refusal;
};

const BadFile kBadFiles[] = {
    {"empty", "", "Le fichier est vide."},
    {"blank lines only", "\n\r\n   \n", "Le fichier est vide."},
    {"only a header", "x-axis,1\nsecond,Volt\n",
     "Le fichier n'a pas de données : aucune suite de lignes de nombres sous ses 2 lignes "
     "d'en-tête."},
    {"a single row of numbers", "Time,CH1\n0,1\n",
     "Ligne 2 : une seule ligne de nombres : il en faut au moins deux pour une courbe."},
    {"text in a number, deep in the data", ten_rows_then("0.011,1.2.3\n0.012,4\n"),
     "Ligne 12 : « 1.2.3 » n'est pas un nombre."},
    {"text in a number, early in a short file", "t,v\n0,1\n1,2\n2,1.2.3\n3,4\n",
     "Ligne 4 : « 1.2.3 » n'est pas un nombre."},
    {"a truncated row, deep in the data", ten_rows_then("0.011\n"),
     "Ligne 12 : 1 valeur au lieu de 2 : la ligne est tronquée."},
    {"a truncated last row of a short file", "0,1\n1,2\n2",
     "Ligne 3 : 1 valeur au lieu de 2 : la ligne est tronquée."},
    {"a row with a value too many", ten_rows_then("0.011,1,2\n"),
     "Ligne 12 : 3 valeurs au lieu de 2."},
    {"a row of hundreds of columns",
     "1" +
         [] {
           // "1" followed by 500 ",1" makes a first line of 501 cells, past the 64-column limit. A
           // good row follows it.
           std::string row;
           for (int i = 0; i < 500; ++i) {
             row += ",1";
           }
           return row + "\n1,2\n";
         }(),
     "Ligne 1 : plus de 64 colonnes : ce n'est pas une capture d'oscilloscope."},
    {"an absurdly long line", "Time,CH1\n" + std::string(200000, '7') + "\n",
     "Ligne 2 : la ligne dépasse 65536 caractères : ce n'est pas une capture d'oscilloscope."},
    {"a line of a billion columns, cut short by its length",
     "0,1\n" +
         [] {
           // 40000 "1," make 80000 characters with no newline. The expected sentence is the length
           // one, although the line also has far more than 64 columns.
           std::string row;
           for (int i = 0; i < 40000; ++i) {
             row += "1,";
           }
           return row;
         }(),
     "Ligne 2 : la ligne dépasse 65536 caractères : ce n'est pas une capture d'oscilloscope."},
    {"a null byte", std::string("0,1\n1,\0\n", 7),
     "Ligne 2 : un octet nul : c'est un fichier binaire, pas du texte."},
    {"time running backwards, no interval in the header", "t,v\n0,1\n2,2\n1,3\n3,4\n",
     "Ligne 4 : le temps ne croît pas, et l'en-tête ne donne pas l'intervalle entre deux "
     "points."},
    {"a value no channel can measure", "t,v\n0,1\n1,1e300\n",
     "Ligne 3 : « 1e300 » dépasse ce qu'une voie peut mesurer."},
    {"a clipped time", "t,v\n0,1\ninf,2\n1,3\n", "Ligne 3 : « inf » n'est pas un temps."},
    {"a time column and nothing else", "Time (s)\n0\n1\n",
     "Ligne 2 : aucune colonne ne tient une voie."},
    {"a hexadecimal value in a voltage column", ten_rows_then("0.011,0x1F\n"),
     "Ligne 12 : « 0x1F » n'est pas un nombre."},
};

void PrintTo(const BadFile &file, std::ostream *out) { *out << file.what; }

class BadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadFileTest, IsRefusedWithWhyAndWhere) {
  // If a file is accepted, refusal_of returns "read: " and the family, so the mismatch shows which
  // family the text was taken for.
  EXPECT_EQ(refusal_of(read_text(GetParam().text)), GetParam().refusal);
}

// Names come from the full `what` with no index, so two cases whose texts map to the same name
// would clash.
INSTANTIATE_TEST_SUITE_P(Faults, BadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile> &info) {
                           std::string name;
                           for (const char c : std::string(info.param.what)) {
                             name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           }
                           return name;
                         });

// A row refused quotes the file's own text, made UTF-8 when it was Latin-1,
// and cut to a few dozen characters.
TEST(Refusal, QuotesTheFileTextAsUtf8AndShort) {
  // The literal is split after \xE9 because a hex escape runs on over every following hex digit,
  // and "fa" would be swallowed into it. The Latin-1 byte must come back as UTF-8 é in the quote.
  EXPECT_EQ(refusal_of(read_text(ten_rows_then("0.011,d\xE9"
                                               "faut\n"))),
            "Ligne 12 : « défaut » n'est pas un nombre.");
  // A 61-character value is quoted as its first 40 characters followed by an ellipsis.
  EXPECT_EQ(refusal_of(read_text(ten_rows_then("0.011,x" + std::string(60, 'y') + "\n"))),
            "Ligne 12 : « x" + std::string(39, 'y') + "… » n'est pas un nombre.");
}

} // namespace
