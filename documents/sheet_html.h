#pragma once

// The pieces the lab sheet's HTML is made of: its text, with a number never
// parted from its unit at a line's end, table cells and an inline figure.

#include <initializer_list>
#include <string>
#include <string_view>

#include "documents/figure.h"

// The no-break space that joins a number to its unit: "4000 Ω", "0,2 s".
inline constexpr const char *kNoBreakSpace = "\u00a0";

// The space between a number and the unit (or the "%") after it made a
// no-break space.
std::string units_joined(std::string_view text);

// Text as the page prints it: markup written as entities, units joined.
std::string page_text(std::string_view text);

std::string cell(const std::string &text, const char *css = nullptr);
std::string header_row(std::initializer_list<std::string> headings);

// A figure inline in the page, named for those who cannot see it, its units
// joined as in the text; the page sizes it, its viewBox keeps the proportions.
std::string inline_svg(Figure figure, const std::string &title, const char *css = nullptr);
std::string inline_figure(const Figure &figure, const std::string &title,
                          const std::string &caption, const char *css = nullptr);
