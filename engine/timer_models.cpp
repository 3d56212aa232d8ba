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

double diode_drop(double amperes) {
  const DiodeModel &d = kSmallSignalDiode;
  return d.emission * kThermalVolts * std::log1p(amperes / d.saturation_current) +
         amperes * d.series_ohms;
}
