#include "engine/robust_design.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/extended.h"
#include "engine/formulas.h"
#include "engine/realistic_formulas.h"
#include "engine/standard_values.h"
#include "engine/timer_ranges.h"
#include "wording/engineering_text.h"

using namespace tolerance_builds;

const std::array<TolerancePartName, part_count> kTolerancePartNames = {{
    {"c", "C"},
    {"r3r4", "potard R3+R4"},
    {"r5", "R5"},
    {"r2", "R2"},
    {"r1_pot", "potard R1"},
    {"r1_parallel", "parallèle de R1"},
    {"r7", "R7"},
    {"r6_pot", "potard R6"},
    {"r6_parallel", "parallèle de R6"},
    {"r9", "R9"},
    {"r8_pot", "potard R8"},
    {"r8_parallel", "parallèle de R8"},
}};

Share wilson_share(int good, int runs) {
  // The normal quantile of a two-sided 95 % interval.
  constexpr double z = 1.959963984540054;
  const double n = runs;
  const double p = good / n;
  const double z2n = z * z / n;
  const double centre = (p + z2n / 2) / (1 + z2n);
  const double half = z / (1 + z2n) * std::sqrt(p * (1 - p) / n + z2n / (4 * n));
  // With none good (or all) the interval's end is 0 (or 1) exactly: the two
  // terms cancel, and their rounding must not leave a share of 10^-18 %.
  const double low = good == 0 ? 0.0 : std::max(0.0, centre - half);
  const double high = good == runs ? 1.0 : std::min(1.0, centre + half);
  return {good, runs, p, low, high};
}

namespace {

// The three stages whose parts the design chooses, in the order of
// DesignParts::fixed and ::pots (the potentiometers' order), with the parts'
// places in a build's tolerance factors.
struct StageRow {
  const Potentiometer &potentiometer;
  Part fixed;
  Part pot;
  Part parallel;
};

constexpr StageRow kRows[] = {
    {kPotentiometers[0], r2, r1_pot, r1_parallel},
    {kPotentiometers[1], r7, r6_pot, r6_parallel},
    {kPotentiometers[2], r9, r8_pot, r8_parallel},
};
constexpr int kRowCount = std::size(kRows);
static_assert(kRowCount == std::size(kPotentiometers));

// The margin factor's range: k = 8 is far beyond every corner of uniform
// tolerances (√3 σ each, at most four parts an end); the scan's step.
constexpr double kLargestMarginFactor = 8;
constexpr double kScanStep = 0.5;
constexpr int kBisections = 12;
// A parallel resistor this many times its potentiometer or more changes the
// pair by a tenth at most.
constexpr double kParallelWorthLeavingOut = 10;

// A uniform band's standard deviation and mean, as fractions of nominal.
double spread(Band band) {
  constexpr double sqrt3 = 1.7320508075688772;
  return (band.minus + band.plus) / 100 / (2 * sqrt3);
}
double mean(Band band) { return 1 + (band.plus - band.minus) / 200; }

// The resistance that gives a stage's time with a capacitor.
Extended stage_resistance(Stage stage, double time, double c) {
  return stage == Stage::attack ? attack_resistance(time, c) : five_tau_resistance(time, c);
}

// The sustain divider's resistance at both R4 marks, as the decay sees it.
Range divider_range(const BuildValues &build) {
  const DividerSpan span = divider_span(build);
  return {static_cast<double>(span.low), static_cast<double>(span.high)};
}

struct Pair {
  double pot;
  double parallel; // infinite: none
  double effective;
};

// A stage's parts.
struct Choice {
  double fixed;
  Pair pair;
};

using Bits = std::vector<std::uint64_t>;

int count(const Bits &bits) {
  int total = 0;
  for (const std::uint64_t word : bits) {
    total += std::popcount(word);
  }
  return total;
}

// What the search judges a stage's candidates by, for each build: the
// factors of its three parts, the largest fixed resistance that still gives
// the required minimum, and the total resistance the required maximum needs.
struct StageBuilds {
  std::vector<double> fixed_factor, pot_factor, parallel_factor;
  std::vector<double> largest_fixed, needed_total;
  // Nominal: the largest fixed resistor, and what fixed + pair must reach.
  double nominal_largest_fixed;
  double nominal_needed_total;
  // The whole resistance each end needs with the parts' mean (an asymmetric
  // capacitor's is off nominal), the divider's part of it (the decay's), and
  // its spread (σ, relative).
  double mean_min_resistance;
  double mean_max_resistance;
  Range divider;
  double min_spread;
  double max_spread;
};

class Search {
public:
  // The 555 the builds are judged with; nullptr: the formulas'.
  const TimerModel *timer() const { return request_.tolerances.timer; }
  Search(const DesignSheet &sheet, const DesignParts &exact, PotRatings ratings,
         const RobustRequest &request)
      : sheet_(sheet), request_(request), ratings_(ratings),
        band_(bands(request.tolerances, request.series)),
        runs_(std::max(request.tolerances.runs, 1)), words_((runs_ + 63) / 64),
        target_good_(static_cast<int>(std::ceil(request.target_percent / 100 * runs_ - 1e-9))),
        note_(exact.note) {
    draw(exact);
  }

  int runs() const { return runs_; }

  // The parts for a margin factor, each stage's judged on the builds.
  void choose(double k) {
    for (int row = 0; row < kRowCount; ++row) {
      const StageBuilds &stage = stages_[row];
      const double fixed_target =
          std::min(stage.mean_min_resistance / (1 + k * stage.min_spread) - stage.divider.min,
                   stage.nominal_largest_fixed);
      choices_[row].fixed = fixed_at_or_below(fixed_target);
      const double pair_target = std::max(stage.mean_max_resistance * (1 + k * stage.max_spread) -
                                              stage.divider.max - choices_[row].fixed,
                                          stage.nominal_needed_total - choices_[row].fixed);
      choices_[row].pair =
          pair_reaching(pair_target, ratings_.*kRows[row].potentiometer.rating_for_parts);
      pair_short_[row] = choices_[row].pair.effective < pair_target;
      judge(row);
    }
  }

  int good() const {
    int total = 0;
    for (int word = 0; word < words_; ++word) {
      std::uint64_t all = sustain_bits_[word];
      for (int row = 0; row < kRowCount; ++row) {
        all &= bits_[row][word];
      }
      total += std::popcount(all);
    }
    return total;
  }

  bool reaches_target() const { return good() >= target_good_; }
  int target_good() const { return target_good_; }

  // Each part moved back towards the exact design while the target holds.
  void step_back() {
    std::array<bool, 2 * kRowCount> settled{};
    for (bool moved = true; moved;) {
      moved = false;
      for (int part = 0; part < 2 * kRowCount; ++part) {
        if (!settled[part]) {
          settled[part] = !try_step(part / 2, part % 2 == 1);
          moved = moved || !settled[part];
        }
      }
    }
  }

  // Simpler parts where they do as well: a parallel resistor ten times its
  // potentiometer or more changes the pair by a tenth at most and is left
  // out; a plain potentiometer takes the place of a pair when it puts the
  // stage's window over more of the knob's rotation. Each only when as many
  // builds as before meet the whole cahier des charges.
  void simplify() {
    for (int row = 0; row < kRowCount; ++row) {
      const StageBuilds &stage = stages_[row];
      const double needed = stage.nominal_needed_total - choices_[row].fixed;
      if (std::isfinite(choices_[row].pair.parallel) &&
          choices_[row].pair.parallel >= kParallelWorthLeavingOut * choices_[row].pair.pot) {
        const double pot = choices_[row].pair.pot;
        try_pair(row, {pot, INFINITY, pot});
      }
      for (const double pot : pot_values(request_.pots)) {
        if (pot >= needed) {
          if (window_rotation({pot, INFINITY, pot}, needed) >
              window_rotation(choices_[row].pair, needed)) {
            try_pair(row, {pot, INFINITY, pot});
          }
          break;
        }
      }
    }
  }

  const Choice &choice(int row) const { return choices_[row]; }
  int stage_good(int row) const { return count(bits_[row]); }
  int sustain_good() const { return count(sustain_bits_); }
  // Whether a stage's fixed resistor or pair hit the end of what exists.
  bool fixed_at_smallest(int row) const {
    return choices_[row].fixed <= standard_values(request_.series).front();
  }
  bool pair_short(int row) const { return pair_short_[row]; }

private:
  void draw(const DesignParts &exact) {
    Generator generator(request_.tolerances.seed);
    sustain_bits_.assign(words_, 0);
    const Range sustain = required_range(sheet_, Stage::sustain);
    for (int row = 0; row < kRowCount; ++row) {
      StageBuilds &stage = stages_[row];
      for (auto *values : {&stage.fixed_factor, &stage.pot_factor, &stage.parallel_factor,
                           &stage.largest_fixed, &stage.needed_total}) {
        values->resize(runs_);
      }
      bits_[row].assign(words_, 0);
    }
    for (int run = 0; run < runs_ && keep_going(request_.tolerances.progress, run); ++run) {
      const auto [f, build] = draw_build(exact, generator, band_, timer());
      if (covers(timer_build_ranges(build, timer(), note_), Stage::sustain, sustain)) {
        sustain_bits_[run / 64] |= std::uint64_t{1} << (run % 64);
      }
      const Range divider = divider_range(build);
      for (int row = 0; row < kRowCount; ++row) {
        StageBuilds &stage = stages_[row];
        const auto [largest, needed] = resistances(kRows[row].potentiometer.stage, build, divider);
        stage.fixed_factor[run] = f[kRows[row].fixed];
        stage.pot_factor[run] = f[kRows[row].pot];
        stage.parallel_factor[run] = f[kRows[row].parallel];
        stage.largest_fixed[run] = largest;
        stage.needed_total[run] = needed;
      }
    }
    const Range divider = divider_range(exact.build);
    const double c_mean = exact.build.c * mean(band_[capacitor]);
    const double c_spread = spread(band_[capacitor]);
    for (int row = 0; row < kRowCount; ++row) {
      StageBuilds &stage = stages_[row];
      const Stage which = kRows[row].potentiometer.stage;
      std::tie(stage.nominal_largest_fixed, stage.nominal_needed_total) =
          resistances(which, exact.build, divider);
      stage.divider = which == Stage::decay ? divider : Range{0, 0};
      BuildValues mean_build = exact.build;
      mean_build.c = c_mean;
      stage.mean_min_resistance =
          path_ohms(which, required_range(sheet_, which).min, mean_build, false);
      stage.mean_max_resistance =
          path_ohms(which, required_range(sheet_, which).max, mean_build, true);
      // Each part's spread weighed by its share of the resistance, the exact
      // design's, where the pair gives the rest. A real 555's attack and
      // release need less resistance than the formulas' exact parts have.
      const double exact_fixed =
          timer() == nullptr
              ? exact.fixed[row].chosen
              : std::min(exact.fixed[row].chosen, stage.mean_min_resistance - stage.divider.min);
      const double fixed = exact_fixed * spread(band_[kRows[row].fixed]);
      const double knob = spread(band_[r3r4_pot]);
      const double low = stage.divider.min * knob / stage.mean_min_resistance;
      const double high = stage.divider.max * knob / stage.mean_max_resistance;
      const double pot = (stage.mean_max_resistance - stage.divider.max - exact_fixed) *
                         spread(band_[kRows[row].pot]) / stage.mean_max_resistance;
      const double fixed_low = fixed / stage.mean_min_resistance;
      const double fixed_high = fixed / stage.mean_max_resistance;
      stage.min_spread = std::sqrt(c_spread * c_spread + fixed_low * fixed_low + low * low);
      stage.max_spread =
          std::sqrt(c_spread * c_spread + fixed_high * fixed_high + high * high + pot * pot);
    }
  }

  // The resistance of a stage's path that gives a time in a build: the
  // formulas', or a real 555's for its attack and release.
  double path_ohms(Stage stage, double seconds, const BuildValues &build, bool at_max) const {
    if (timer() == nullptr) {
      return static_cast<double>(stage_resistance(stage, seconds, build.c));
    }
    return stage_path_ohms(stage, seconds, build, at_max, timer(), note_);
  }

  // The largest fixed resistance that gives the stage's minimum and the
  // total its maximum needs, in a build with its sustain divider.
  std::pair<double, double> resistances(Stage stage, const BuildValues &build,
                                        Range divider) const {
    const Range required = required_range(sheet_, stage);
    const bool decay = stage == Stage::decay;
    if (timer() != nullptr) {
      return {path_ohms(stage, required.min, build, false) - (decay ? divider.min : 0),
              path_ohms(stage, required.max, build, true) - (decay ? divider.max : 0)};
    }
    const double c = build.c;
    return {
        static_cast<double>(stage_resistance(stage, required.min, c) - (decay ? divider.min : 0)),
        static_cast<double>(stage_resistance(stage, required.max, c) - (decay ? divider.max : 0))};
  }

  void judge(int row) {
    const StageBuilds &stage = stages_[row];
    const Choice &choice = choices_[row];
    Bits &bits = bits_[row];
    std::fill(bits.begin(), bits.end(), 0);
    for (int run = 0; run < runs_ && keep_going(request_.tolerances.progress, run); ++run) {
      const double fixed = choice.fixed * stage.fixed_factor[run];
      if (fixed > stage.largest_fixed[run]) {
        continue;
      }
      const double pair = pot_pair(choice.pair.pot * stage.pot_factor[run],
                                   choice.pair.parallel * stage.parallel_factor[run]);
      if (fixed + pair >= stage.needed_total[run]) {
        bits[run / 64] |= std::uint64_t{1} << (run % 64);
      }
    }
  }

  // One step of a stage's fixed resistor (up) or pair (down); kept when the
  // target still holds and the nominal build still covers.
  bool try_step(int row, bool pair_part) {
    for (const double fraction : {0.5, 0.25, 0.125}) {
      if (try_step(row, pair_part, fraction)) {
        return true;
      }
    }
    return false;
  }

  bool try_step(int row, bool pair_part, double fraction) {
    const StageBuilds &stage = stages_[row];
    const Choice before = choices_[row];
    Choice &choice = choices_[row];
    if (!pair_part) {
      const auto values = standard_values(request_.series);
      const double part_way =
          fixed_at_or_below(choice.fixed + (stage.nominal_largest_fixed - choice.fixed) * fraction);
      const auto next = std::upper_bound(values.begin(), values.end(), choice.fixed);
      choice.fixed = part_way > choice.fixed ? part_way
                     : next != values.end()  ? *next
                                             : choice.fixed;
      if (choice.fixed <= before.fixed || choice.fixed > stage.nominal_largest_fixed ||
          choice.fixed + choice.pair.effective < stage.nominal_needed_total) {
        choice = before;
        return false;
      }
    } else {
      const double least = stage.nominal_needed_total - choice.fixed;
      choice.pair =
          pair_reaching(choice.pair.effective - (choice.pair.effective - least) * fraction,
                        ratings_.*kRows[row].potentiometer.rating_for_parts);
      if (!(choice.pair.effective < before.pair.effective) ||
          choice.fixed + choice.pair.effective < stage.nominal_needed_total) {
        choice = before;
        return false;
      }
    }
    const Bits kept = bits_[row];
    judge(row);
    if (!reaches_target()) {
      choice = before;
      bits_[row] = kept;
      return false;
    }
    return true;
  }

  // Puts a pair in a stage's place when the nominal build still covers and
  // no fewer builds meet everything; else leaves the stage as it was.
  void try_pair(int row, Pair pair) {
    const Choice before = choices_[row];
    const Bits kept = bits_[row];
    const int good_before = good();
    choices_[row].pair = pair;
    if (choices_[row].fixed + pair.effective >= stages_[row].nominal_needed_total) {
      judge(row);
      if (good() >= good_before) {
        return;
      }
    }
    choices_[row] = before;
    bits_[row] = kept;
  }

  // How much of the knob's rotation the stage's window takes: the rotation
  // at which the pair gives what the stage's maximum needs.
  static double window_rotation(const Pair &pair, double needed) {
    if (!std::isfinite(pair.parallel)) {
      return needed / pair.pot;
    }
    return needed * pair.parallel / (pair.pot * (pair.parallel - needed));
  }

  // The largest standard value at or below a resistance; the smallest of the
  // series when none is.
  double fixed_at_or_below(double ohms) const {
    const auto values = standard_values(request_.series);
    const auto above = std::upper_bound(values.begin(), values.end(), ohms);
    return above == values.begin() ? values.front() : *(above - 1);
  }

  // The smallest pair from a potentiometer that reaches a resistance: the
  // potentiometer alone, or with the smallest standard parallel resistor
  // that keeps the pair at or above it.
  std::optional<Pair> pair_from(double pot, double target) const {
    if (!(pot >= target)) {
      return std::nullopt;
    }
    Pair best{pot, INFINITY, pot};
    if (pot > target) {
      const auto values = standard_values(request_.series);
      const double needed = static_cast<double>(Extended(target) * pot / (Extended(pot) - target));
      auto parallel = std::lower_bound(values.begin(), values.end(), needed);
      while (parallel != values.end() && pot_pair(pot, *parallel) < target) {
        ++parallel;
      }
      if (parallel != values.end() && pot_pair(pot, *parallel) < best.effective) {
        best = {pot, *parallel, pot_pair(pot, *parallel)};
      }
    }
    return best;
  }

  // The level-2 rating when it suffices, else the smallest standard
  // potentiometer that does, else the largest there is.
  Pair pair_reaching(double target, double rating) const {
    if (const auto pair = pair_from(rating, target)) {
      return *pair;
    }
    const auto pots = pot_values(request_.pots);
    for (const double pot : pots) {
      if (const auto pair = pair_from(pot, target)) {
        return *pair;
      }
    }
    const double largest = std::max(rating, pots.back());
    return {largest, INFINITY, largest};
  }

  const DesignSheet &sheet_;
  const RobustRequest &request_;
  PotRatings ratings_;
  Bands band_;
  int runs_;
  int words_;
  int target_good_;
  double note_; // the note every build is played with
  std::array<StageBuilds, kRowCount> stages_;
  Bits sustain_bits_;
  std::array<Bits, kRowCount> bits_;
  std::array<Choice, kRowCount> choices_{};
  std::array<bool, kRowCount> pair_short_{}; // the largest potentiometer falls short of the target
};

// The exact parts with the search's choices in their place.
DesignParts robust_parts(const DesignParts &exact, const DesignSheet &sheet, const Search &search) {
  DesignParts parts = exact;
  for (int row = 0; row < kRowCount; ++row) {
    const Choice &choice = search.choice(row);
    parts.fixed[row].chosen = choice.fixed;
    PotPart &pot = parts.pots[row];
    if (choice.pair.pot != pot.pot) {
      // Another potentiometer: the exact resistor beside it is its own, as
      // the level-2 calculator would give it for that rating.
      pot.parallel = static_cast<double>(parallel_for(pot.maximum, choice.pair.pot));
      auto lookup = look_up_standard(pot.parallel, exact.series);
      if (const StandardLookup *found = std::get_if<StandardLookup>(&lookup)) {
        pot.lookup = *found;
      }
    }
    pot.pot = choice.pair.pot;
    pot.needed = choice.pair.parallel;
    pot.chosen = choice.pair.parallel;
    pot.effective_max = choice.pair.effective;
    pot.reaches = true;
    parts.ratings.*kRows[row].potentiometer.rating_for_parts = choice.pair.pot;
    parts.build.*kRows[row].potentiometer.fixed_in_build = choice.fixed;
    parts.build.*kRows[row].potentiometer.effective_in_build = choice.pair.effective;
  }
  // With a real 555 the level at the note's end follows the decay's and the
  // attack's parts: the sustain knob's marks placed again for these.
  if (const TimerModel *timer = search.timer()) {
    place_sustain_marks(parts, sheet, *timer);
  }
  judge_parts(parts, sheet);
  return parts;
}

// What the builds of a set of parts give, judged as the tolerance analysis
// judges them; with the variance of each end when asked.
struct Measure {
  int good = 0;
  std::array<int, 4> stage_good{};
  std::array<EndVariance, 4> min_variance{};
  std::array<EndVariance, 4> max_variance{};
};

EndVariance variance_shares(const std::vector<Factors> &factors, const std::vector<double> &ends) {
  const std::size_t n = ends.size();
  Extended mean_end = 0;
  std::array<Extended, part_count> mean_factor{};
  for (std::size_t i = 0; i < n; ++i) {
    mean_end += ends[i];
    for (int part = 0; part < part_count; ++part) {
      mean_factor[part] += factors[i][part];
    }
  }
  mean_end /= n;
  for (Extended &m : mean_factor) {
    m /= n;
  }
  Extended end_square = 0;
  std::array<Extended, part_count> factor_square{}, product{};
  for (std::size_t i = 0; i < n; ++i) {
    const Extended e = ends[i] - mean_end;
    end_square += e * e;
    for (int part = 0; part < part_count; ++part) {
      const Extended x = factors[i][part] - mean_factor[part];
      factor_square[part] += x * x;
      product[part] += x * e;
    }
  }
  EndVariance result{};
  result.dominant = -1;
  Extended total = 0;
  std::array<Extended, part_count> explained{};
  for (int part = 0; part < part_count; ++part) {
    if (factor_square[part] > 0 && end_square > 0) {
      explained[part] = product[part] * product[part] / (factor_square[part] * end_square);
      total += explained[part];
    }
  }
  if (total > 0) {
    for (int part = 0; part < part_count; ++part) {
      result.shares[part] = static_cast<double>(explained[part] / total);
      if (result.dominant < 0 || result.shares[part] > result.shares[result.dominant]) {
        result.dominant = part;
      }
    }
  }
  return result;
}

Measure measure(const DesignParts &parts, const DesignSheet &sheet,
                const ToleranceSettings &settings, bool with_variance) {
  const Bands band = bands(settings, parts.series);
  const int runs = std::max(settings.runs, 1);
  Generator generator(settings.seed);
  std::array<Range, 4> required;
  for (const StageName &name : kStageNames) {
    required[static_cast<int>(name.stage)] = required_range(sheet, name.stage);
  }
  std::vector<Factors> drawn;
  std::array<std::vector<double>, 4> minima, maxima;
  if (with_variance) {
    drawn.reserve(runs);
    for (int stage = 0; stage < 4; ++stage) {
      minima[stage].reserve(runs);
      maxima[stage].reserve(runs);
    }
  }
  Measure result;
  const double note = parts.note;
  for (int run = 0; run < runs && keep_going(settings.progress, run); ++run) {
    const auto [f, build] = draw_build(parts, generator, band, settings.timer);
    const BuildRanges ranges = timer_build_ranges(build, settings.timer, note);
    bool all = true;
    for (int stage = 0; stage < 4; ++stage) {
      if (covers(ranges, static_cast<Stage>(stage), required[stage])) {
        ++result.stage_good[stage];
      } else {
        all = false;
      }
      if (with_variance) {
        minima[stage].push_back(ranges.stages[stage].min);
        maxima[stage].push_back(ranges.stages[stage].max);
      }
    }
    result.good += all;
    if (with_variance) {
      drawn.push_back(f);
    }
  }
  if (with_variance) {
    for (int stage = 0; stage < 4; ++stage) {
      result.min_variance[stage] = variance_shares(drawn, minima[stage]);
      result.max_variance[stage] = variance_shares(drawn, maxima[stage]);
    }
  }
  return result;
}

// Better parts for the same design, each alone: the next series' resistor
// tolerance, a 5 % capacitor, 10 % potentiometers; those already as good are left out.
std::vector<WhatIf> what_ifs(const DesignParts &parts, const DesignSheet &sheet,
                             const ToleranceSettings &settings) {
  std::vector<WhatIf> rows;
  const double resistor = resistor_tolerance(settings, parts.series);
  const auto share = [&](const ToleranceSettings &changed) {
    return static_cast<double>(measure(parts, sheet, changed, false).good) /
           std::max(changed.runs, 1);
  };
  for (const SeriesRow &row : kSeriesRows) {
    if (row.tolerance_percent < resistor) {
      ToleranceSettings changed = settings;
      changed.resistor_percent = row.tolerance_percent;
      rows.push_back(
          {WhatIf::Change::tighter_series, row.tolerance_percent, row.series, share(changed)});
      break;
    }
  }
  if (settings.capacitor.minus > 5 || settings.capacitor.plus > 5) {
    ToleranceSettings changed = settings;
    changed.capacitor = {5, 5};
    rows.push_back({WhatIf::Change::capacitor_5, resistor, parts.series, share(changed)});
  }
  if (settings.pot_percent > 10) {
    ToleranceSettings changed = settings;
    changed.pot_percent = 10;
    rows.push_back({WhatIf::Change::pots_10, resistor, parts.series, share(changed)});
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const WhatIf &a, const WhatIf &b) { return a.share > b.share; });
  return rows;
}

std::string share_words(double share) { return format_decimal(share * 100, 3) + " %"; }

// Why the target cannot be reached: the stage that falls shortest on its own.
std::string infeasible_message(const RobustRequest &request, const Search &search,
                               double best_share) {
  const double runs = search.runs();
  Stage worst = Stage::sustain;
  int worst_good = search.sustain_good();
  int worst_row = -1;
  for (int row = 0; row < kRowCount; ++row) {
    if (search.stage_good(row) < worst_good) {
      worst_good = search.stage_good(row);
      worst = kRows[row].potentiometer.stage;
      worst_row = row;
    }
  }
  const std::string stage(kStageNames[static_cast<int>(worst)].label);
  std::string why;
  if (worst_row < 0) {
    why = "le Sustain ne tient que dans " + share_words(worst_good / runs) +
          " des montages : ses niveaux viennent de R3+R4 et R5, que la conception ne choisit "
          "pas, et leurs tolérances sortent la fenêtre du sustain de la course du potard.";
  } else if (search.pair_short(worst_row)) {
    why = "le " + stage + " ne tient que dans " + share_words(worst_good / runs) +
          " des montages : même le plus gros potard (" +
          format_ohms(search.choice(worst_row).pair.pot) + ") ne monte pas assez haut.";
  } else if (search.fixed_at_smallest(worst_row) && worst == Stage::decay) {
    why = "le Decay ne tient que dans " + share_words(worst_good / runs) +
          " des montages : son temps minimum vient surtout du diviseur du sustain (R3+R4 et R5), "
          "dont la tolérance suffit à le dépasser, même avec R2 au plus bas.";
  } else if (search.fixed_at_smallest(worst_row)) {
    why = "le " + stage + " ne tient que dans " + share_words(worst_good / runs) +
          " des montages : sa résistance fixe devrait descendre sous la plus petite de la série.";
  } else {
    why = "le " + stage + " ne tient que dans " + share_words(worst_good / runs) +
          " des montages, même avec des marges énormes : ses tolérances sont plus larges que "
          "sa fenêtre.";
  }
  if (worst_good >= static_cast<int>(std::ceil(request.target_percent / 100 * runs - 1e-9))) {
    why = "chaque étape tient seule, mais pas toutes ensemble : le condensateur partagé les fait "
          "rater en même temps.";
  }
  return "Viser " + share_words(request.target_percent / 100) + " ? Impossible, " + why +
         " Meilleure part atteinte : " + share_words(best_share) +
         " des montages. Prends des pièces plus précises ou vise plus bas !";
}

// The level-2 ratings, each replaced by the smallest standard potentiometer
// above its maximum when it is not above it, so that the exact design exists.
PotRatings ratings_that_suffice(const DesignSheet &sheet, PotRatings ratings, PotSeries series) {
  const auto suffices = [](double pot, double maximum) {
    return pot > maximum &&
           Extended(maximum) * pot / (Extended(pot) - maximum) <= kLargestStandardOhms;
  };
  for (const Potentiometer &row : kPotentiometers) {
    if (!suffices(ratings.*row.rating_for_parts, sheet.*row.maximum)) {
      for (const double pot : pot_values(series)) {
        if (suffices(pot, sheet.*row.maximum)) {
          ratings.*row.rating_for_parts = pot;
          break;
        }
      }
    }
  }
  return ratings;
}

// A real 555 whose attack, even without R7 and R6, outlasts the required
// minimum: its output's high level less D1's drop leaves too little above
// the threshold, and no part can mend it.
std::optional<std::string> timer_refusal(const DesignSheet &sheet, const DesignParts &exact,
                                         const TimerModel *model) {
  if (model == nullptr) {
    return std::nullopt;
  }
  BuildValues bare = exact.build;
  bare.r7 = 0;
  const std::optional<double> shortest =
      realistic_attack_time(bare, knob_setting(bare, false), *model);
  const std::string timer =
      "Avec un " + std::string(model->description) + " sous " + format_volts(sheet.vcc) + ", ";
  const std::string hint = " Monte Vcc ou vise une attaque plus lente !";
  if (!shortest) {
    return timer +
           "le condensateur n'atteint jamais les 2/3 de Vcc : la sortie ne monte pas "
           "assez haut et D1 prend le reste. L'attaque ne finit jamais, quelles que "
           "soient les pièces." +
           hint;
  }
  if (!(*shortest < sheet.attack_min)) {
    return timer + "même sans R7 l'attaque dure " + format_seconds(*shortest) +
           " : la sortie ne monte pas assez haut et D1 prend le reste, alors Attack min = " +
           format_seconds(sheet.attack_min) + " est hors d'atteinte." + hint;
  }
  return std::nullopt;
}

std::optional<std::string> request_refusal(const RobustRequest &request) {
  if (!(request.target_percent >= kSmallestTargetPercent &&
        request.target_percent <= kLargestTargetPercent)) {
    return "La cible doit être entre " + format_decimal(kSmallestTargetPercent) + " et " +
           format_decimal(kLargestTargetPercent) + " % des montages, pas " +
           format_decimal(request.target_percent, 6) + " % !";
  }
  if (request.tolerances.runs < 1) {
    return "Il faut au moins un montage pour juger une conception !";
  }
  return std::nullopt;
}

} // namespace

Result<RobustDesign> robust_design(const DesignSheet &sheet, bool computed, PotRatings ratings,
                                   const RobustRequest &request) {
  if (auto refusal = request_refusal(request)) {
    return Refusal{*refusal};
  }
  ratings = ratings_that_suffice(sheet, ratings, request.pots);
  auto exact = design_parts(sheet, computed, ratings, request.series);
  if (const Refusal *refusal = std::get_if<Refusal>(&exact)) {
    return Refusal{refusal->message};
  }
  DesignParts &plain = std::get<DesignParts>(exact);
  // A sustain beyond the 555's threshold is out of reach of any part.
  for (const StageReport &report : plain.stages) {
    if (report.verdict == Verdict::out_of_reach) {
      return Refusal{"Pas de conception robuste qui tienne : " + report.reason};
    }
  }
  if (auto refusal = timer_refusal(sheet, plain, request.tolerances.timer)) {
    return Refusal{*refusal};
  }
  if (request.tolerances.timer != nullptr) {
    place_sustain_marks(plain, sheet, *request.tolerances.timer);
    judge_parts(plain, sheet, request.tolerances.timer);
  }

  // The first factor on a coarse scan that reaches the target, then the
  // smallest by bisection below it.
  Search search(sheet, plain, ratings, request);
  double reached = -1;
  double best_k = 0;
  int best_good = -1;
  double below = 0;
  for (double k = 0; k <= kLargestMarginFactor; k += kScanStep) {
    search.choose(k);
    if (search.good() > best_good) {
      best_good = search.good();
      best_k = k;
    }
    if (search.reaches_target()) {
      reached = k;
      break;
    }
    below = k;
  }
  if (reached < 0) {
    search.choose(best_k);
    return Refusal{
        infeasible_message(request, search, static_cast<double>(best_good) / search.runs())};
  }
  if (reached > 0) {
    for (int step = 0; step < kBisections; ++step) {
      const double middle = (below + reached) / 2;
      search.choose(middle);
      (search.reaches_target() ? reached : below) = middle;
    }
  }
  search.choose(reached);
  search.step_back();
  search.simplify();

  RobustDesign design{};
  design.request = request;
  design.exact = plain;
  design.parts = robust_parts(plain, sheet, search);
  Measure after = measure(design.parts, sheet, request.tolerances, true);
  // The search judges each stage on its own; with a real 555 the stages
  // lean on each other (the attack eats into the note the decay settles in,
  // the release starts where the decay left C). The whole builds judged, a
  // wider margin where they fall short.
  for (double k = reached + kScanStep / 4;
       after.good < search.target_good() && k <= kLargestMarginFactor; k += kScanStep / 4) {
    search.choose(k);
    reached = k;
    design.parts = robust_parts(plain, sheet, search);
    after = measure(design.parts, sheet, request.tolerances, true);
  }
  // With a real 555 the nominal parts' stages are its own.
  judge_parts(design.parts, sheet, request.tolerances.timer);
  design.margin_factor = reached;
  const int runs = std::max(request.tolerances.runs, 1);
  design.before = wilson_share(measure(plain, sheet, request.tolerances, false).good, runs);
  design.after = wilson_share(after.good, runs);
  for (const StageName &name : kStageNames) {
    const int stage = static_cast<int>(name.stage);
    const StageReport &report = design.parts.stages[stage];
    // The formulas' own, or a real 555's; reckoned as the parts report does.
    const Range reached = report.achieved;
    const auto deviation = [](double value, double required) {
      return (value - required) / required * 100;
    };
    design.stages[stage] = {
        name.stage,
        report.required,
        reached,
        0.0 - deviation(reached.min, report.required.min), // never a negative zero
        deviation(reached.max, report.required.max),
        static_cast<double>(after.stage_good[stage]) / runs,
        after.min_variance[stage],
        after.max_variance[stage],
    };
  }
  design.what_if = what_ifs(design.parts, sheet, request.tolerances);
  return design;
}
