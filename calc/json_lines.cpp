#include "calc/json_lines.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string json_string(std::string_view utf8) {
  std::string json = "\"";
  for (const char c : utf8) {
    switch (c) {
    case '"':
      json += "\\\"";
      break;
    case '\\':
      json += "\\\\";
      break;
    case '\n':
      json += "\\n";
      break;
    case '\r':
      json += "\\r";
      break;
    case '\t':
      json += "\\t";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        json += escaped;
      } else {
        json += c;
      }
    }
  }
  return json + "\"";
}

std::string json_number(double value) {
  if (std::isnan(value)) {
    return "\"nan\"";
  }
  if (std::isinf(value)) {
    return value > 0 ? "\"inf\"" : "\"-inf\"";
  }
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string json_member(std::string_view name, const std::string &json) {
  return json_string(name) + ":" + json;
}

std::string json_pair(double first, double second) {
  return "[" + json_number(first) + "," + json_number(second) + "]";
}
