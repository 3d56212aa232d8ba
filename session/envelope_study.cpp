#include "session/envelope_study.h"

#include "session/choices.h"

void NoteStudy::follow_design(const DesignSession &session) {
  envelope_.reset();
  simulated_.reset();
  spread_.reset();
  // The robust build while one is kept, else the exact one.
  const auto parts = session.build_parts();
  if (const Refusal *refusal = std::get_if<Refusal>(&parts)) {
    parts_.reset();
    reason_ = refusal->message;
    return;
  }
  parts_ = std::get<DesignParts>(parts);
  reason_.clear();
}

void NoteStudy::hold(double gate, const DesignSession &session) {
  if (!parts_) {
    return;
  }
  envelope_ = build_envelope(*parts_, gate);
  simulated_.reset();
  follow_tolerances(session);
}

Result<SimulatedNote> NoteStudy::simulate(std::string_view timer_name) {
  simulated_.reset();
  if (!parts_ || !envelope_) {
    return Refusal{"Rien à simuler tant qu'il n'y a pas de courbe !"};
  }
  const TimerModel *timer = named_timer(timer_name);
  if (!timer) {
    return Refusal{"Pas de 555 nommé « " + std::string(timer_name) + " » : " + timer_names() + "."};
  }
  auto result = ::simulate({parts_->build, timer, envelope_->gate, envelope_->duration});
  if (const Refusal *failure = std::get_if<Refusal>(&result)) {
    return *failure;
  }
  simulated_ = SimulatedNote{std::get<SimulatedEnvelope>(std::move(result)), timer};
  return *simulated_;
}

void NoteStudy::show_builds(bool shown, const DesignSession &session) {
  builds_ = shown;
  follow_tolerances(session);
}

void NoteStudy::follow_tolerances(const DesignSession &session) {
  spread_.reset();
  if (builds_ && parts_ && envelope_) {
    spread_ = analysed_spread(session, *parts_, *envelope_);
  }
}
