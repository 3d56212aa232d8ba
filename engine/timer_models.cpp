#include "engine/timer_models.h"

#include <algorithm>
#include <cmath>

const TimerModel *timer_model(std::string_view name) {
  for (const TimerModel &model : kTimerModels) {
    if (model.name == name) {
      return &model;
    }
  }
  return nullptr;
}

std::string timer_model_names() {
  std::string names;
  for (const TimerModel &model : kTimerModels) {
    names += (names.empty() ? "" : " ") + std::string(model.name);
  }
  return names;
}

double diode_drop(double amperes) {
  const DiodeModel &d = kSmallSignalDiode;
  return d.emission * kThermalVolts * std::log1p(amperes / d.saturation_current) +
         amperes * d.series_ohms;
}

DiodePathCurrent diode_path_current(double volts, double ohms) {
  const DiodeModel &d = kSmallSignalDiode;
  const double slope = d.emission * kThermalVolts;
  const double path = ohms + d.series_ohms;
  // Newton on the junction's voltage v, where v + path·Is·(e^(v/slope) - 1)
  // equals `volts`: the left side is convex, so from above the root (no
  // more than the drop at the current the resistance alone would pass) each
  // step lands above it again and the iterates fall onto it.
  double v =
      volts > 0 ? std::min(volts, slope * std::log1p(volts / (path * d.saturation_current))) : 0;
  for (int i = 0; i < 100; ++i) {
    const double grown = std::exp(v / slope);
    const double excess = v + path * d.saturation_current * (grown - 1) - volts;
    const double step = excess / (1 + path * d.saturation_current * grown / slope);
    v -= step;
    if (!(std::abs(step) > 1e-13)) {
      break;
    }
  }
  const double amperes = d.saturation_current * std::expm1(v / slope);
  return {amperes, 1 / (path + slope / (amperes + d.saturation_current))};
}
