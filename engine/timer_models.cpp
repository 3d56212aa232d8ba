#include "timer_models.h"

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
