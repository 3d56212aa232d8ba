#include "script.h"

#include <cstdio>

#include "cp1252.h"
#include "dialogs.h"

namespace {

struct Command {
  std::string_view word;
  Step::Kind kind;
};

constexpr Command kCommands[] = {
    {"generate", Step::Kind::generate}, {"verify", Step::Kind::verify},
    {"level2", Step::Kind::level2},     {"compute", Step::Kind::compute},
    {"sheet", Step::Kind::sheet},       {"pots", Step::Kind::pots},
};

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string code_point_name(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

std::variant<Step, ScriptError> parse_typing(std::string_view line, std::size_t equals,
                                             int number) {
  const std::string_view name = trimmed(line.substr(0, equals));
  const std::optional<FieldAddress> field = find_typed_field(name);
  if (!field) {
    return ScriptError{number,
                       "unknown field " + quoted(name) + "; the fields are " + typed_field_names()};
  }
  const std::string_view utf8_text = line.substr(equals + 1);
  Cp1252Conversion text = utf8_to_cp1252(utf8_text);
  if (text.error == Cp1252Conversion::Error::not_in_cp1252) {
    const std::size_t length = cp1252::decode_utf8(utf8_text, text.offset).length;
    return ScriptError{number, quoted(utf8_text.substr(text.offset, length)) + " (" +
                                   code_point_name(text.code_point) +
                                   ") cannot be typed: it is not a Windows-1252 character"};
  }
  if (text.text.find('\0') != std::string::npos) {
    return ScriptError{number, "a field cannot hold the NUL character"};
  }
  return Step{Step::Kind::type, number, field->control, field->in_level2, std::move(text.text)};
}

std::variant<Step, ScriptError> parse_command(std::string_view word, int number) {
  for (const Command &command : kCommands) {
    if (command.word == word) {
      return Step{command.kind, number, 0, false, {}};
    }
  }
  return ScriptError{number, "unknown command " + quoted(word) +
                                 "; the commands are generate verify level2 compute sheet "
                                 "pots, and NAME=TEXT to type into a field"};
}

} // namespace

std::variant<std::vector<Step>, ScriptError> parse_script(std::string_view script) {
  std::vector<Step> steps;
  int number = 0;
  while (!script.empty()) {
    ++number;
    const std::size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }

    const std::size_t invalid = invalid_utf8_offset(line);
    if (invalid != std::string_view::npos) {
      return ScriptError{number, "not valid UTF-8 (byte " + std::to_string(invalid + 1) + ")"};
    }
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') {
      continue;
    }

    const std::size_t equals = line.find('=');
    std::variant<Step, ScriptError> step = equals == std::string_view::npos
                                               ? parse_command(content, number)
                                               : parse_typing(line, equals, number);
    if (ScriptError *error = std::get_if<ScriptError>(&step)) {
      return std::move(*error);
    }
    steps.push_back(std::move(std::get<Step>(step)));
  }
  return steps;
}
