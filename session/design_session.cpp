#include "session/design_session.h"

#include "engine/parse_value.h"
#include "engine/pot_fields.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

const PotRatings &template_pot_ratings() {
  // Read as a user's typing would be; the template does not change, so once
  // is enough.
  static const PotRatings ratings = [] {
    const auto texts = template_field_texts(IDD_LEVEL2);
    PotSheet pots{};
    for (const PotField &field : kPotFields) {
      pots.*field.pot.rating = static_cast<double>(parse_value(texts.at(field.control).c_str()));
    }
    return PotRatings{pots.pot_r1, pots.pot_r6, pots.pot_r8};
  }();
  return ratings;
}

namespace {
constexpr const char *kNoValuesGenerated =
    "Le dernier « Générer !!! » n'a pas donné de valeurs : pas de montage à montrer.";
} // namespace

void DesignSession::note_generated() {
  computed_ = true;
  robust_.reset();
  // A generation that gives values says so in the records; one that stops
  // on the cahier des charges leaves them as the edit left them.
  generation_failed_ = state_.values_generated != 1;
}

void DesignSession::note_verified() {
  computed_ = true;
  robust_.reset();
  generation_failed_ = false;
}

void DesignSession::choose_series(Series series) {
  series_ = series;
  if (robust_ && robust_->parts.series != series) {
    robust_.reset();
  }
}

PotRatings DesignSession::ratings() const {
  return pot_ratings_for_parts(state_.pots, template_pot_ratings());
}

std::variant<DesignParts, PartsRefusal> DesignSession::parts(Series series) const {
  auto parts = design_parts(state_.sheet, computed_, ratings(), series);
  // The sheet's own reason first, when it has one.
  if (generation_failed_ && std::holds_alternative<DesignParts>(parts)) {
    return PartsRefusal{kNoValuesGenerated};
  }
  return parts;
}

std::variant<DesignParts, PartsRefusal> DesignSession::build_parts() const {
  if (robust_) {
    return robust_->parts;
  }
  return parts(series_);
}

std::variant<RobustDesign, RobustRefusal>
DesignSession::robust_for(const RobustRequest &request) const {
  return robust_design(state_.sheet, computed_, ratings(), request);
}
