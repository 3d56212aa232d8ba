#include "documents/knob_pots.h"

#include <iterator>

const PotPart *pot_of(const CircuitPart &part, const DesignParts &parts) {
  for (std::size_t i = 0; i < std::size(kPotentiometers); ++i) {
    if (part.value == kPotentiometers[i].effective_in_build) {
      return &parts.pots[i];
    }
  }
  return nullptr;
}

std::optional<double> parallel_of(std::string_view knob, const DesignParts &parts) {
  for (const CircuitPart &part : circuit_parts()) {
    if (part.name == knob) {
      if (const PotPart *pot = pot_of(part, parts)) {
        return parallel_to_buy(*pot);
      }
    }
  }
  return std::nullopt;
}
