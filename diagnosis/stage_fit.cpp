/*
 * Fits a captured envelope with the circuit's realistic formulas and turns the fitted path
 * resistances into stage times with uncertainties. stage_cuts first locates the gate edges and the
 * peak. A first fit runs one curve through the attack and the decay. It yields both path
 * resistances, the divider tap and both edge times. A second fit starts the release from the level
 * that curve reaches at gate-off and yields the release resistance and gate-off time. fitted_volts
 * redraws the result through the TimerModel pointer stored in it, so that model must outlive the
 * FittedStages.
 */
#include "diagnosis/stage_fit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "diagnosis/least_squares.h"
#include "engine/formulas.h"
#include "engine/realistic_formulas.h"
#include "engine/stage_definitions.h"

namespace diagnosis {
namespace {

using capture::Refusal;

// A piece of the capture as the fits see it: at most this many points,
// each the mean of the neighbours it stands for, so that a fit of a million
// points costs what one of a few hundred does (and the scope's steps
// average out as they would on its screen).
constexpr std::size_t kPointsPerPiece = 300;

// The three vectors always have the same length, one entry per averaged bin.
struct Piece {
  std::vector<double> seconds, volts, weight; // weight: 1 / the point's uncertainty
};

// Averages [from, to) into at most 300 bins of near-equal width: 1000 points give bins of 3 or 4.
// A mean of k points has noise/√k spread, hence the weight √k/noise. An empty or reversed range
// gives an empty piece.
Piece piece_of(const EnvelopeTrace &trace, std::size_t from, std::size_t to, double noise) {
  Piece piece;
  to = std::min(to, trace.volts.size());
  if (from >= to) {
    return piece;
  }
  const std::size_t count = to - from;
  const std::size_t bins = std::min(count, kPointsPerPiece);
  for (std::size_t b = 0; b < bins; ++b) {
    const std::size_t lo = from + b * count / bins, hi = from + (b + 1) * count / bins;
    double t = 0, v = 0;
    for (std::size_t i = lo; i < hi; ++i) {
      t += trace.seconds[i];
      v += trace.volts[i];
    }
    const double k = static_cast<double>(hi - lo);
    piece.seconds.push_back(t / k);
    piece.volts.push_back(v / k);
    piece.weight.push_back(std::sqrt(k) / noise);
  }
  return piece;
}

// The time at which a curve falling (or rising) from its start meets a
// level, by bisection within [0, longest].
double time_to(const std::function<double(double)> &curve, double level, double longest,
               bool falling) {
  // Eighty halvings shrink the interval far below a double's precision. A curve that never reaches
  // the level ends at `longest`, and the search assumes the curve crosses the level once.
  double lo = 0, hi = longest;
  for (int i = 0; i < 80; ++i) {
    const double mid = (lo + hi) / 2;
    const bool past = falling ? curve(mid) <= level : curve(mid) >= level;
    (past ? hi : lo) = mid;
  }
  return (lo + hi) / 2;
}

// The attack and the decay on one curve, with the peak where they meet.
struct TopCurve {
  // References: a TopCurve must not outlive the build and model it was made from.
  const BuildValues &build;
  const TimerModel &model;
  double baseline;
  // Aggregate order matters: top_curve and fitted_volts fill these positionally, with gate_on
  // before peak_time.
  double attack_ohms, decay_ohms, tap_volts, gate_on, peak_time;

  // The attack's level at peak_time, passed back as the decay's start so the curve has no jump at
  // the peak.
  double peak() const {
    return realistic_attack_level(build, attack_ohms, model, baseline, peak_time - gate_on);
  }
  double operator()(double t, double peak_volts) const {
    if (t < gate_on) {
      return baseline;
    }
    if (t < peak_time) {
      return realistic_attack_level(build, attack_ohms, model, baseline, t - gate_on);
    }
    return realistic_decay_level(build, tap_volts, decay_ohms, model, peak_volts, t - peak_time);
  }
};

// Unweighted, in volts, over the averaged points; an empty piece gives 0.
double fitted_rms(const Piece &piece, const std::function<double(double)> &curve) {
  double sum = 0;
  for (std::size_t i = 0; i < piece.volts.size(); ++i) {
    const double d = curve(piece.seconds[i]) - piece.volts[i];
    sum += d * d;
  }
  return piece.volts.empty() ? 0 : std::sqrt(sum / static_cast<double>(piece.volts.size()));
}

// Takes no empty input: its caller's range always holds at least one point.
double median_of(std::vector<double> values) {
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

} // namespace

capture::Result<FittedStages> fit_stages(const EnvelopeTrace &trace, const BuildValues &design,
                                         const TimerModel &model) {
  const capture::Result<StageCuts> cut = stage_cuts(trace);
  if (const auto *refusal = std::get_if<Refusal>(&cut)) {
    return *refusal;
  }
  const StageCuts cuts = std::get<StageCuts>(cut);
  const std::vector<double> &t = trace.seconds, &v = trace.volts;
  const double c = design.c;

  // Where the note stood just before the gate fell, and where the decay
  // was half-way down to it: the starts of the fits.
  const std::size_t tail = std::max<std::size_t>(1, (cuts.release - cuts.peak) / 10);
  // The median of the last tenth of the points between peak and release, at least one point. With
  // the peak at 1000 and the release at 3000 it uses points 2800 to 2999.
  const double held =
      median_of(std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(cuts.release - tail),
                                    v.begin() + static_cast<std::ptrdiff_t>(cuts.release)));
  // Walks forward from the peak to the first point below midway between the top and the held
  // level, stopping at the release.
  std::size_t half = cuts.peak;
  while (half < cuts.release && v[half] > (cuts.peak_volts + held) / 2) {
    ++half;
  }
  // Floored at one sampling interval so that a zero half-life never reaches the logarithm below.
  const double decay_half_life = std::max(t[half] - t[cuts.peak], t[1] - t[0]);
  const double attack_time = std::max(t[cuts.peak] - cuts.gate_on, t[1] - t[0]);
  BuildValues at_peak = design;
  // Moves the formulas' threshold onto the measured top. A top of 6.3 V on 9 V is 0.7 of the
  // supply; against a model fraction of 2/3 this gives a shift of about 0.033.
  at_peak.threshold_shift = cuts.peak_volts / design.vcc - model.threshold_fraction;
  double attack_start = realistic_attack_ohms(attack_time, at_peak, model);
  // A non-positive or NaN estimate falls back to the closed form attack_time /
  // (kAttackTimeConstants·C).
  if (!(attack_start > 0)) {
    attack_start = attack_time / (kAttackTimeConstants * c);
  }

  // The attack and the decay.
  const std::size_t before =
      std::min<std::size_t>(cuts.first, std::max<std::size_t>(5, cuts.first / 4));
  // Starts up to `before` points ahead of the attack so the baseline is in the fit. `before` never
  // exceeds `first`, so the subtraction cannot wrap.
  const Piece top = piece_of(trace, cuts.first - before, cuts.release, cuts.noise);
  const auto top_curve = [&](const std::vector<double> &x) {
    // Maps x to the fields by start's order: x[3] is the peak time and x[4] is gate-on, each
    // placed in its own field.
    return TopCurve{design, model, cuts.baseline, std::exp(x[0]), std::exp(x[1]), x[2], x[4], x[3]};
  };
  // Resistances enter as logarithms so they stay positive. The decay starts at R = t½/(ln2·C), and
  // the tap at the held level less a diode drop.
  std::vector<double> start{std::log(attack_start),
                            std::log(decay_half_life / (std::numbers::ln2 * c)),
                            held - (model.real_diodes ? 0.5 : design.vd), t[cuts.peak],
                            // The edges are fitted too: a gate channel gives them to
                            // within a sampling interval, a good share of a short
                            // release's half-life; the curve's kinks give them closer.
                            cuts.gate_on};
  const LeastSquaresFit first = least_squares(
      [&](const std::vector<double> &x, std::vector<double> &r) {
        const TopCurve curve = top_curve(x);
        const double peak = curve.peak();
        for (std::size_t i = 0; i < top.volts.size(); ++i) {
          r[i] = (curve(top.seconds[i], peak) - top.volts[i]) * top.weight[i];
        }
      },
      start, static_cast<int>(top.volts.size()));
  const TopCurve curve = top_curve(first.parameters);
  const double peak = curve.peak();
  // Refused when the fit failed, the attack resistance is not positive (or NaN), or the top does
  // not rise above the tap it decays to.
  if (!first.converged || !(curve.attack_ohms > 0) || !(peak > curve.tap_volts)) {
    return Refusal{"L'attack et le decay de la capture ne ressemblent pas à ceux de ce montage : "
                   "est-ce bien la broche 6, la touche tenue une fois ?"};
  }

  // The release, from where the decay had brought C.
  const std::size_t lead = std::min<std::size_t>(
      cuts.release - cuts.peak - 1, std::max<std::size_t>(5, (cuts.release - cuts.peak) / 20));
  // Begins a few points before the release so the fitted gate-off can move earlier. The lead stays
  // below release − peak, so the piece never starts at or before the peak.
  const Piece fall = piece_of(trace, cuts.release - lead, v.size(), cuts.noise);
  // The level the top curve has reached at gate-off; the walk below finds the first point under
  // half of it.
  const double fall_volts = curve(cuts.gate_off, peak);
  std::size_t halfway = cuts.release;
  while (halfway < v.size() && v[halfway] > fall_volts / 2) {
    ++halfway;
  }
  // Refused also when fewer than 5 averaged points remain for a two-parameter fit.
  if (halfway >= v.size() || fall.volts.size() < 5) {
    return Refusal{"La capture s'arrête avant que la release soit à mi-chemin de 0 V : allonge "
                   "la base de temps pour voir toute la release."};
  }
  const double release_half_life = std::max(t[halfway] - cuts.gate_off, t[1] - t[0]);
  const std::vector<double> fall_start{std::log(release_half_life / (std::numbers::ln2 * c)),
                                       cuts.gate_off};
  const auto release_curve = [&](const std::vector<double> &x) {
    const double off = x[1];
    const double ohms = std::exp(x[0]);
    const double from = curve(off, peak);
    // Copies off, ohms and from, but takes curve, peak, model and c by reference; the returned
    // curve lives only within this function.
    return [&, off, ohms, from](double s) {
      return s < off ? curve(s, peak) : realistic_release_level(ohms, model, c, from, s - off);
    };
  };
  const LeastSquaresFit second = least_squares(
      [&](const std::vector<double> &x, std::vector<double> &r) {
        const auto curve_at = release_curve(x);
        for (std::size_t i = 0; i < fall.volts.size(); ++i) {
          r[i] = (curve_at(fall.seconds[i]) - fall.volts[i]) * fall.weight[i];
        }
      },
      fall_start, static_cast<int>(fall.volts.size()));
  if (!second.converged) {
    return Refusal{"La release de la capture ne ressemble pas à celle de ce montage."};
  }

  FittedStages fit{};
  fit.cuts = cuts;
  fit.model = &model;
  fit.gate_on = curve.gate_on;
  fit.peak_time = curve.peak_time;
  // The two fits share no parameters: gate-on and peak time come from the first, gate-off from the
  // second.
  fit.gate_off = second.parameters[1];
  fit.peak = peak;
  // The mean sampling interval; dividing by √12 gives the spread of a time known only to within
  // one interval, as does step/√12 for a level.
  const double interval = (t.back() - t.front()) / static_cast<double>(t.size() - 1);
  const double sampling = interval / std::sqrt(12.0);
  const double resolution = std::max(trace.step / std::sqrt(12.0), cuts.noise / 10);

  // First-order propagation: a log parameter's uncertainty σ becomes ohms·σ.
  const auto in_ohms = [](const LeastSquaresFit &f, std::size_t i) {
    const double ohms = std::exp(f.parameters[i]);
    return Measured{ohms, ohms * f.uncertainties[i]};
  };
  fit.attack_ohms = in_ohms(first, 0);
  fit.decay_ohms = in_ohms(first, 1);
  fit.tap_volts = {first.parameters[2], std::hypot(first.uncertainties[2], resolution)};
  fit.release_ohms = in_ohms(second, 0);

  // The attack's spread combines both fitted edges and the sampling in quadrature.
  fit.attack = {curve.peak_time - curve.gate_on,
                std::hypot(std::hypot(first.uncertainties[3], first.uncertainties[4]), sampling)};
  const double held_for = fit.gate_off - curve.peak_time;
  const auto decay_at = [&](double s) { return curve(curve.peak_time + s, peak); };
  // The sustain is read off the decay curve at gate-off, not from the data.
  const double sustain = decay_at(held_for);
  fit.sustain = {sustain, std::hypot(fit.tap_volts.uncertainty, resolution)};
  // The time the decay takes to cover kFallTimedShare of its fall to the sustain, searched only
  // within the held time, then scaled by kFiveTimeConstantsPerHalfLife.
  const double decay_half =
      time_to(decay_at, peak - kFallTimedShare * (peak - sustain), held_for, true);
  fit.decay = {decay_half * kFiveTimeConstantsPerHalfLife,
               decay_half * kFiveTimeConstantsPerHalfLife * first.uncertainties[1]};
  const auto release_at = [&](double s) {
    return realistic_release_level(fit.release_ohms.value, model, c, sustain, s);
  };
  // Searched up to 50 RC, far past any release's half-life.
  const double release_half =
      time_to(release_at, kFallTimedShare * sustain, 50 * fit.release_ohms.value * c, true);
  fit.release = {release_half * kFiveTimeConstantsPerHalfLife,
                 release_half * kFiveTimeConstantsPerHalfLife * second.uncertainties[0]};
  // Measured on the top piece only; the release's fit quality is not included.
  fit.residual_volts = fitted_rms(top, [&](double s) { return curve(s, peak); });
  return fit;
}

// Redraws the fitted envelope at any time. After gate-off it releases from the stored sustain
// value, so it needs the fit's model still alive and the same design that was fitted.
double fitted_volts(const FittedStages &fit, const BuildValues &design, double seconds) {
  const TimerModel &model = *fit.model;
  const TopCurve curve{design,
                       model,
                       fit.cuts.baseline,
                       fit.attack_ohms.value,
                       fit.decay_ohms.value,
                       fit.tap_volts.value,
                       fit.gate_on,
                       fit.peak_time};
  if (seconds < fit.gate_off) {
    return curve(seconds, fit.peak);
  }
  return realistic_release_level(fit.release_ohms.value, model, design.c, fit.sustain.value,
                                 seconds - fit.gate_off);
}

} // namespace diagnosis
