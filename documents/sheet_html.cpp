#include "documents/sheet_html.h"

#include <cctype>
#include <cstring>

#include "documents/svg_figure.h"
#include "documents/xml_text.h"

namespace {

// The units the sheet writes after a number, longest first so that "kΩ" is
// not read as "k" then "Ω".
constexpr std::string_view kUnits[] = {"kΩ", "MΩ", "µF", "nF", "pF", "mF", "ms", "µs",
                                       "mV", "Ω",  "s",  "V",  "F",  "W",  "%",  "mm"};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A unit starts here and ends at a word's end: "s" in "0,2 s." but not in
// "2 sur 3".
bool unit_at(std::string_view text, std::size_t at) {
  for (const std::string_view unit : kUnits) {
    if (text.substr(at, unit.size()) != unit) {
      continue;
    }
    const std::size_t after = at + unit.size();
    if (after == text.size()) {
      return true;
    }
    const unsigned char next = static_cast<unsigned char>(text[after]);
    return next < 0x80 && !std::isalnum(next);
  }
  return false;
}

} // namespace

std::string units_joined(std::string_view text) {
  std::string joined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i > 0 && is_digit(text[i - 1]) && unit_at(text, i + 1)) {
      joined += kNoBreakSpace;
    } else {
      joined += text[i];
    }
  }
  return joined;
}

std::string page_text(std::string_view text) { return xml_escaped(units_joined(text)); }

std::string cell(const std::string &text, const char *css) {
  return std::string("<td") + (css ? std::string(" class=\"") + css + "\"" : "") + ">" +
         page_text(text) + "</td>";
}

std::string header_row(std::initializer_list<std::string> headings) {
  std::string row = "<tr>";
  for (const std::string &heading : headings) {
    row += "<th scope=\"col\">" + page_text(heading) + "</th>";
  }
  return row + "</tr>";
}

std::string inline_svg(Figure figure, const std::string &title, const char *css) {
  for (FigureText &text : figure.texts) {
    text.text = units_joined(text.text);
  }
  std::string svg = svg_document(figure, units_joined(title));
  svg = svg.substr(svg.find("<svg"));
  for (const char *size : {" width=\"", " height=\""}) {
    const std::size_t at = svg.find(size);
    if (at != std::string::npos && at < svg.find('>')) {
      svg.erase(at, svg.find('"', at + std::strlen(size)) + 1 - at);
    }
  }
  svg.replace(0, 4,
              std::string("<svg role=\"img\" aria-label=\"") + page_text(title) + "\"" +
                  (css ? std::string(" class=\"") + css + "\"" : ""));
  return svg;
}

std::string inline_figure(const Figure &figure, const std::string &title,
                          const std::string &caption, const char *css) {
  return std::string("<figure") + (css ? std::string(" class=\"") + css + "\"" : "") + ">" +
         inline_svg(figure, title) + "<figcaption>" + page_text(caption) + "</figcaption></figure>";
}
