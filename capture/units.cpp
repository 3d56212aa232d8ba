#include "capture/units.h"

#include "capture/text_fields.h"

#include <array>

namespace capture {

namespace {

// Units written as words, in any case.
struct WordUnit {
  std::string_view word;
  std::string_view base;
};
constexpr WordUnit kWordUnits[] = {
    {"volt", "V"},   {"volts", "V"},   {"voltage", "V"}, {"v dc", "V"},   {"v ac", "V"},
    {"second", "s"}, {"seconds", "s"}, {"sec", "s"},     {"ampere", "A"}, {"amperes", "A"},
};

// Symbols, case-sensitive but for the "S" of seconds that some software
// writes ("uS" for microseconds: siemens never appear in a capture).
struct SymbolUnit {
  std::string_view symbol;
  std::string_view base;
};
constexpr SymbolUnit kSymbols[] = {{"V", "V"}, {"A", "A"}, {"s", "s"}, {"S", "s"}, {"Hz", "Hz"}};

struct Prefix {
  std::string_view text;
  double factor;
};
// Both micro signs: the micro sign U+00B5 and the Greek mu U+03BC.
constexpr Prefix kPrefixes[] = {
    {"", 1},     {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"\xC2\xB5", 1e-6}, {"\xCE\xBC", 1e-6},
    {"m", 1e-3}, {"k", 1e3},   {"K", 1e3},  {"M", 1e6},  {"G", 1e9},
};

std::string_view without_brackets(std::string_view text) {
  text = trimmed(text);
  while (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') ||
                              (text.front() == '[' && text.back() == ']'))) {
    text = trimmed(text.substr(1, text.size() - 2));
  }
  return text;
}

} // namespace

std::string bare_unit(std::string_view text) { return as_utf8(without_brackets(text)); }

std::optional<Unit> unit_of(std::string_view raw) {
  const std::string utf8 = as_utf8(raw);
  const std::string_view text = without_brackets(utf8);
  for (const WordUnit &word : kWordUnits) {
    if (same_text(text, word.word)) {
      return Unit{std::string(word.base), 1};
    }
  }
  for (const Prefix &prefix : kPrefixes) {
    for (const SymbolUnit &symbol : kSymbols) {
      if (text.size() == prefix.text.size() + symbol.symbol.size() &&
          text.starts_with(prefix.text) && text.ends_with(symbol.symbol)) {
        return Unit{std::string(symbol.base), prefix.factor};
      }
    }
  }
  return std::nullopt;
}

Label split_label(std::string_view raw) {
  const std::string utf8 = as_utf8(raw);
  const std::string_view label = trimmed(utf8);
  // "Channel A (mV)", "CH1[V]": the unit in brackets at the end.
  if (!label.empty() && (label.back() == ')' || label.back() == ']')) {
    const char open = label.back() == ')' ? '(' : '[';
    const auto at = label.rfind(open);
    if (at != std::string_view::npos && unit_of(label.substr(at))) {
      return {std::string(trimmed(label.substr(0, at))),
              std::string(without_brackets(label.substr(at)))};
    }
  }
  // "CH1 in V", "in s".
  const auto in = label.rfind("in ");
  if (in != std::string_view::npos && (in == 0 || label[in - 1] == ' ') &&
      unit_of(label.substr(in + 3))) {
    return {std::string(trimmed(label.substr(0, in))), std::string(trimmed(label.substr(in + 3)))};
  }
  return {std::string(label), {}};
}

std::optional<Quantity> quantity_of(std::string_view text, std::string_view assumed) {
  double value = 0;
  std::string_view rest;
  if (!leading_number(text, value, rest)) {
    return std::nullopt;
  }
  if (rest.empty()) {
    return Quantity{value, std::string(assumed)};
  }
  const auto unit = unit_of(rest);
  if (!unit) {
    return std::nullopt;
  }
  return Quantity{value * unit->factor, unit->base};
}

} // namespace capture
