#include "engine/timer_models.h"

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

double output_ohms(const TimerModel &model, double vcc) {
  return model.output.ohms + model.output.ohm_volts / vcc;
}

double output_drop(const TimerModel &model, double vcc, double amperes) {
  return PathLaw{{}, output_ohms(model, vcc), model.output.darlington}.volts(amperes);
}

double diode_drop(double amperes) {
  return PathLaw{{kSmallSignalJunction}, kSmallSignalDiode.series_ohms}.volts(amperes);
}
