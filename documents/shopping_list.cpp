#include "documents/shopping_list.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/circuit.h"
#include "engine/standard_values.h"
#include "engine/tolerance.h"
#include "wording/engineering_text.h"

namespace {

// The order of the list's groups.
enum class Group { pot, resistor, capacitor, diode, transistor, timer };

std::string percent(double value) { return "± " + format_decimal(value, 3) + " %"; }

// A resistor is bought in the design's series when the series holds its
// value; a value the design does not choose (R5, the trigger's parts) in
// the first of the common series that holds it.
const SeriesRow *series_holding(double ohms, Series preferred) {
  const auto holds = [ohms](const SeriesRow &row) {
    return std::holds_alternative<std::vector<ColourBand>>(colour_bands(ohms, row.series));
  };
  if (holds(series_row(preferred))) {
    return &series_row(preferred);
  }
  for (const SeriesRow &row : kSeriesRows) {
    if (row.tolerance_percent <= 5 && holds(row)) {
      return &row;
    }
  }
  return nullptr;
}

// No resistor here ever has more than Vcc across it: the smallest of the
// usual ratings that takes Vcc²/R.
std::string resistor_power(double ohms, double vcc) {
  const double worst = vcc * vcc / ohms;
  for (const auto &[watts, name] : {std::pair{0.25, "1/4 W"}, {0.5, "1/2 W"}, {1.0, "1 W"}}) {
    if (worst <= watts) {
      return name;
    }
  }
  return "2 W";
}

// Two-digit series are sold in carbon film, three-digit ones in metal film
// (as colour_bands_figure paints their bodies).
std::string resistor_kind(const SeriesRow *row, double ohms, double vcc) {
  if (!row) {
    return "Résistance " + resistor_power(ohms, vcc) + " (valeur hors séries : à assembler)";
  }
  return "Résistance " + std::string(row->name) + " " + percent(row->tolerance_percent) + ", " +
         resistor_power(ohms, vcc) + ", " +
         (row->fraction_digits == 1 ? "couche carbone" : "couche métal");
}

// The rated voltage: the first of the usual ones with half again Vcc, the
// margin an electrolytic wants and a film capacitor has to spare.
std::string rated_voltage(std::initializer_list<double> ratings, double vcc) {
  for (const double volts : ratings) {
    if (volts >= 1.5 * vcc) {
      return format_decimal(volts, 3) + " V";
    }
  }
  return "au moins " + format_decimal(1.5 * vcc, 3) + " V";
}

} // namespace

bool sold_as_electrolytic(double farads) { return farads > 10e-6 * (1 + 1e-9); }

namespace {

// Up to 10 µF a polyester film (MKT) holds the ± 10 % the analysis counts
// and leaks nothing the timing would feel; above, only an electrolytic is
// sold, at ± 20 %, polarised.
std::string capacitor_kind(double farads, double vcc, double tolerance_percent) {
  if (!sold_as_electrolytic(farads)) {
    return "Condensateur film MKT " + percent(tolerance_percent) + ", " +
           rated_voltage({63, 100, 250, 400}, vcc);
  }
  return "Condensateur chimique " + percent(20) + ", " +
         rated_voltage({16, 25, 35, 50, 63, 100}, vcc) + ", polarisé";
}

// The chip for the 555 the bench uses; a CMOS one that takes the supply.
struct TimerChip {
  std::string_view model;
  double highest_vcc;
  const char *part, *kind;
};
constexpr TimerChip kTimerChips[] = {
    {"ne555", 16, "NE555", "Circuit intégré 555 bipolaire, DIP-8"},
    {"cmos", 15, "TLC555", "Circuit intégré 555 CMOS, DIP-8"},
    {"cmos", 18, "ICM7555", "Circuit intégré 555 CMOS, DIP-8"},
};

const TimerChip &timer_chip(const TimerModel &timer, double vcc) {
  const TimerChip *found = nullptr;
  for (const TimerChip &chip : kTimerChips) {
    if (chip.model == timer.name && (!found || vcc > found->highest_vcc)) {
      found = &chip;
    }
  }
  return found ? *found : kTimerChips[0];
}

class List {
public:
  ShoppingItem &add(Group group, const std::string &kind, double order, const std::string &value,
                    const std::string &use) {
    ShoppingItem &item = items_[{group, kind, order, value}];
    item.kind = kind;
    item.value = value;
    ++item.count;
    item.uses += (item.uses.empty() ? "" : ", ") + use;
    return item;
  }
  void resistor(double ohms, Series series, double vcc, const std::string &use) {
    const SeriesRow *row = series_holding(ohms, series);
    ShoppingItem &item =
        add(Group::resistor, resistor_kind(row, ohms, vcc), ohms, format_ohms(ohms, 6), use);
    item.ohms = ohms;
    if (row) {
      item.bands = std::get<std::vector<ColourBand>>(colour_bands(ohms, row->series));
    }
  }
  std::vector<ShoppingItem> items() const {
    std::vector<ShoppingItem> list;
    for (const auto &[key, item] : items_) {
      list.push_back(item);
    }
    return list;
  }

private:
  std::map<std::tuple<Group, std::string, double, std::string>, ShoppingItem> items_;
};

std::string used_as(const CircuitPart &part) {
  return std::string(part.name) + " (" + std::string(part.role) + ")";
}

} // namespace

std::vector<ShoppingItem> shopping_list(const DesignSheet &s, const DesignParts &parts,
                                        const TimerModel &bench_timer) {
  List list;
  const ToleranceSettings analysed;
  const std::string pot_kind =
      "Potard linéaire (B) " + percent(analysed.pot_percent) + ", piste carbone";
  for (const FixedPart &part : parts.fixed) {
    list.resistor(part.chosen, parts.series, s.vcc, "R" + std::string(part.name.substr(1)));
  }
  for (const PotPart &pot : parts.pots) {
    const std::string label = "R" + std::string(pot.name.substr(1));
    if (const std::optional<double> beside = parallel_to_buy(pot)) {
      list.resistor(*beside, parts.series, s.vcc, label + " ∥, en parallèle du potard");
    }
    list.add(Group::pot, pot_kind, pot.pot, format_ohms(pot.pot, 6), label);
  }
  list.add(Group::pot, pot_kind, s.r3r4, format_ohms(s.r3r4, 6), "R3+R4 (sustain)");
  list.resistor(s.r5, parts.series, s.vcc, "R5");
  list.add(Group::capacitor, capacitor_kind(s.c, s.vcc, analysed.capacitor.plus), s.c,
           format_farads(s.c, 6), "C1, commun aux quatre étages");
  for (const CircuitPart &part : circuit_parts()) {
    if (part.value != nullptr) {
      continue; // from the design, listed above
    }
    switch (part.kind) {
    case PartKind::resistor:
      list.resistor(part.fixed, parts.series, s.vcc, used_as(part));
      break;
    case PartKind::capacitor:
      list.add(Group::capacitor, capacitor_kind(part.fixed, s.vcc, 10), part.fixed,
               format_farads(part.fixed), used_as(part));
      break;
    case PartKind::diode:
      list.add(Group::diode, "Diode de signal", 0, "1N4148", used_as(part));
      break;
    case PartKind::transistor:
      list.add(Group::transistor, "Transistor NPN petits signaux", 0, "2N3904 ou BC547",
               used_as(part));
      break;
    default:
      break;
    }
  }
  const TimerChip &chip = timer_chip(bench_timer, s.vcc);
  list.add(Group::timer, chip.kind, 0, chip.part, "le générateur lui-même");
  return list.items();
}
