#include "documents/envelope_notes.h"

#include "engine/stage_measure.h"
#include "engine/standard_values.h"
#include "wording/engineering_text.h"

#include <cmath>

std::string played_curve_sentence(const TimerModel *played) {
  return played ? " Le son suit la simulation avec un " + std::string(played->description) + "."
                : "";
}

std::string note_sentence(bool robust, Series series, double gate, const TimerModel *played) {
  return (robust ? std::string("Montage robuste")
                 : "Montage en " + std::string(series_row(series).name)) +
         " (voir « Pièces normalisées »), note tenue " + format_seconds(gate) + "." +
         played_curve_sentence(played);
}

std::string simulation_sentence(const Envelope &formulas,
                                const std::vector<EnvelopePoint> &simulated_at_min,
                                const TimerModel &timer) {
  const double threshold = timer.threshold_fraction * formulas.vcc;
  const MeasuredStages real = measure_stages(simulated_at_min, formulas.gate, threshold);
  const MeasuredStages ideal =
      measure_stages(formulas.at_min.points, formulas.gate, formulas.threshold);
  const std::string with = "Avec un " + std::string(timer.description) + ", ";
  if (!real.attack) {
    return with + "l'attaque n'atteint jamais les 2/3 de Vcc pendant la note : l'enveloppe "
                  "reste coincée en haut. Monte Vcc ou prends un 555 CMOS !";
  }
  std::string sentence;
  if (ideal.attack) {
    const double longer = (*real.attack / *ideal.attack - 1) * 100;
    sentence = std::abs(longer) < 1
                   ? with + "l'attaque dure ce que disent les formules"
                   : with + "l'attaque dure " + format_decimal(std::abs(longer), 2) + " % de " +
                         (longer > 0 ? "plus" : "moins") + " que prévu";
  }
  const double floor = real.release_end_level.value_or(simulated_at_min.back().volts);
  if (floor > 0.05) {
    sentence +=
        ", et au bout de la release D3 laisse encore " + format_volts(floor, 2) + " au lieu de 0 V";
  }
  return sentence + ". Les tirets, c'est la simulation.";
}

std::string builds_sentence(const EnvelopeSpread &spread, const ToleranceSettings &t,
                            Series series) {
  return "Bandes pâles : 90 % de " + std::to_string(spread.builds) +
         " montages tirés au sort (résistances ±" +
         format_decimal(resistor_tolerance(t, series), 3) + " %, potards ±" +
         format_decimal(t.pot_percent, 3) + " %, C −" + format_decimal(t.capacitor.minus, 3) +
         "/+" + format_decimal(t.capacitor.plus, 3) +
         " %). Seuls R et C y varient : le 555 et les diodes sont ceux des formules.";
}
