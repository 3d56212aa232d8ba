#pragma once

// What the main dialog's eight result fields say in their tooltips: the
// standard values of what the field holds, the part to buy as "Pièces
// normalisées" chooses it (or the robust design's), its colour bands, and
// the way to the context menu.

#include "engine/design_parts.h"

#include <span>
#include <string>

// The result fields' control numbers, in the dialog's order.
std::span<const int> result_field_controls();

// The tooltip of a result field holding that Windows-1252 text: empty when
// the field is not a result field, or holds nothing a shop sells. With the
// parts of the design, and the field showing the design's value, it first
// names the part to buy, as "Pièces normalisées" chooses it, with its colour
// bands; while a robust design is the build in use (`robust`, its parts), the
// robust part.
std::string result_tooltip(int control, const char *field_text, PotRatings ratings,
                           const DesignParts *parts = nullptr, const DesignParts *robust = nullptr);

// The same for the design as it stands: the design's parts, or why there are
// none. When the design gives no parts because of this very field, the
// tooltip says why in the words of "Pièces normalisées", and offers nothing
// to buy.
std::string result_tooltip(int control, const char *field_text, PotRatings ratings,
                           const Result<DesignParts> &parts, const DesignParts *robust);
