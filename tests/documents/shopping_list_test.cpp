// The parts to buy, as a shop reads them: kind, series, tolerance, power,
// a capacitor's make and voltage, the 555 the bench uses, the colour bands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/shopping_list.h"
#include "tests/engine/worked_example_parts.h"

namespace {

struct Line {
  int count;
  std::string kind, value, uses, bands;
  bool operator==(const Line &) const = default;
};

void PrintTo(const Line &line, std::ostream *out) {
  *out << line.count << " | " << line.kind << " | " << line.value << " | " << line.uses << " | "
       << line.bands;
}

std::vector<Line> lines(const std::vector<ShoppingItem> &items) {
  std::vector<Line> listed;
  for (const ShoppingItem &item : items) {
    listed.push_back({item.count, item.kind, item.value, item.uses,
                      item.bands ? spoken_bands(*item.bands) : "-"});
  }
  return listed;
}

constexpr const char *kCarbon = "Résistance E24 ± 5 %, 1/4 W, couche carbone";
constexpr const char *kFilm = "Condensateur film MKT ± 10 %, 63 V";

TEST(ShoppingList, TheWorkedExampleInE24AsAShopSellsIt) {
  const EngineState state = generated_worked_example();
  EXPECT_EQ(
      lines(shopping_list(state.sheet, parts_of(state), *timer_model("ne555"))),
      (std::vector<Line>{
          {3, "Potard linéaire (B) ± 20 %, piste carbone", "10 kΩ", "R1, R8, R3+R4 (sustain)", "-"},
          {1, "Potard linéaire (B) ± 20 %, piste carbone", "50 kΩ", "R6", "-"},
          {2, kCarbon, "1 kΩ", "R5, R12 (base de Q1)", "marron, noir, rouge, or"},
          {1, kCarbon, "1,6 kΩ", "R2", "marron, bleu, rouge, or"},
          {1, kCarbon, "3,9 kΩ", "R9", "orange, blanc, rouge, or"},
          {1, kCarbon, "9,1 kΩ", "R7", "blanc, marron, rouge, or"},
          {1, kCarbon, "10 kΩ", "R11 (rappel du trigger)", "marron, noir, orange, or"},
          {1, kCarbon, "15 kΩ", "R1 ∥, en parallèle du potard", "marron, vert, orange, or"},
          {1, kCarbon, "16 kΩ", "R8 ∥, en parallèle du potard", "marron, bleu, orange, or"},
          {1, kCarbon, "150 kΩ", "R6 ∥, en parallèle du potard", "marron, vert, jaune, or"},
          {1, kCarbon, "220 kΩ", "R10 (front du gate)", "rouge, rouge, jaune, or"},
          {1, kFilm, "10 nF", "C3 (découplage)", "-"},
          {1, kFilm, "22 nF", "C2 (front du gate)", "-"},
          {1, kFilm, "100 nF", "C4 (découplage de Vcc)", "-"},
          {1, kFilm, "10 µF", "C1, commun aux quatre étages", "-"},
          {4, "Diode de signal", "1N4148",
           "D4 (protège Q1), D1 (attaque), D2 (decay), D3 (release)", "-"},
          {1, "Transistor NPN petits signaux", "2N3904 ou BC547", "Q1 (impulsion de trigger)", "-"},
          {1, "Circuit intégré 555 bipolaire, DIP-8", "NE555", "le générateur lui-même", "-"},
      }));
}

const Line &line_for(const std::vector<Line> &listed, const std::string &uses) {
  for (const Line &line : listed) {
    if (line.uses.starts_with(uses)) {
      return line;
    }
  }
  throw std::out_of_range(uses);
}

// Three-digit series are metal film with five bands; a value the series
// lacks (220 kΩ is no E96 value) is bought in E24. The supply sets the
// capacitors' voltage, a large C1 is an electrolytic, and a CMOS bench gets
// the CMOS chip that takes its supply.
TEST(ShoppingList, FollowsTheSeriesTheSupplyTheCapacitorAndTheBench) {
  const EngineState state = generated_worked_example();
  const std::vector<Line> e96 =
      lines(shopping_list(state.sheet, parts_of(state, Series::e96), *timer_model("ne555")));
  EXPECT_EQ(line_for(e96, "R2").kind, "Résistance E96 ± 1 %, 1/4 W, couche métal");
  EXPECT_EQ(line_for(e96, "R2").value, "1,58 kΩ");
  EXPECT_EQ(line_for(e96, "R2").bands, "marron, vert, gris, marron, marron");
  EXPECT_EQ(line_for(e96, "R10").kind, kCarbon);

  DesignSheet big = state.sheet;
  big.c = 47e-6;
  big.vcc = 18;
  const std::vector<Line> cmos = lines(shopping_list(big, parts_of(state), *timer_model("cmos")));
  EXPECT_EQ(line_for(cmos, "C1").kind, "Condensateur chimique ± 20 %, 35 V, polarisé");
  EXPECT_EQ(line_for(cmos, "C1").value, "47 µF");
  EXPECT_EQ(line_for(cmos, "C4").kind, kFilm);
  EXPECT_EQ(line_for(cmos, "le générateur").value, "ICM7555");
  big.vcc = 12;
  EXPECT_EQ(
      line_for(lines(shopping_list(big, parts_of(state), *timer_model("cmos"))), "le générateur")
          .value,
      "TLC555");
  // A small R5 on a high supply takes more than a quarter watt.
  big.r5 = 470;
  EXPECT_EQ(line_for(lines(shopping_list(big, parts_of(state), *timer_model("ne555"))), "R5").kind,
            "Résistance E24 ± 5 %, 1/2 W, couche carbone");
}

} // namespace
