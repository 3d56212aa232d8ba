#include "capture/join_captures.h"

#include "capture/capture_summary.h"

#include <cmath>
#include <optional>
#include <utility>

namespace capture {

namespace {

// Two scopes' clocks written with a few digits agree to this share of an
// interval; the two starts must fall within half an interval.
constexpr double kSameInterval = 1e-6;

bool near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

std::optional<Refusal> disagreement(const Capture &first, const Capture &second) {
  if (first.points() != second.points()) {
    return Refusal{"Les deux fichiers n'ont pas le même nombre de points : " +
                   std::to_string(first.points()) + " et " + std::to_string(second.points()) + "."};
  }
  const TimeBase &a = first.time;
  const TimeBase &b = second.time;
  if (a.kind == TimeBase::Kind::unknown || b.kind == TimeBase::Kind::unknown) {
    return Refusal{"La base de temps d'un des fichiers est inconnue : rien ne dit que les deux "
                   "voies ont été prises ensemble."};
  }
  if (!near(a.interval, b.interval, kSameInterval * std::fabs(a.interval))) {
    return Refusal{
        "Les deux fichiers n'ont pas la même base de temps : " + french_seconds(a.interval) +
        " par point d'un côté, " + french_seconds(b.interval) + " de l'autre."};
  }
  const double half = 0.5 * std::fabs(a.interval);
  if (!near(a.start, b.start, half)) {
    return Refusal{
        "Les deux fichiers ne commencent pas au même instant : " + french_seconds(a.start) +
        " d'un côté, " + french_seconds(b.start) + " de l'autre."};
  }
  for (std::size_t i = 0; i < first.points(); ++i) {
    if (!near(first.time_of(i), second.time_of(i), half)) {
      return Refusal{"Les deux fichiers n'ont pas les mêmes instants : le point " +
                     std::to_string(i + 1) + " est à " + french_seconds(first.time_of(i)) +
                     " d'un côté, à " + french_seconds(second.time_of(i)) + " de l'autre."};
    }
  }
  return std::nullopt;
}

} // namespace

Result<Capture> join_captures(Capture first, Capture second) {
  if (auto refusal = disagreement(first, second)) {
    return *refusal;
  }
  if (first.family != second.family) {
    first.family += " + " + second.family;
  }
  for (Channel &channel : second.channels) {
    for (const Channel &taken : first.channels) {
      if (taken.name == channel.name) {
        channel.name += " (2)"; // the same channel's name saved twice
        break;
      }
    }
    first.channels.push_back(std::move(channel));
  }
  if (first.time.kind == TimeBase::Kind::explicit_times &&
      second.time.kind == TimeBase::Kind::uniform) {
    first.time = std::move(second.time); // the even times say the same, in less room
  }
  return first;
}

} // namespace capture
