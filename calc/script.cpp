#include "calc/script.h"

#include <algorithm>
#include <cstdio>

#include "calc/circuit_commands.h"
#include "calc/command_arguments.h"
#include "calc/design_command.h"
#include "calc/dialogs.h"
#include "calc/measure_command.h"
#include "codepage/cp1252.h"
#include "codepage/script_text.h"

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

using ArgumentParser = std::string (*)(const std::vector<std::string_view> &, Step &);

struct Command {
  std::string_view word;
  Step::Kind kind;
  ArgumentParser arguments; // nullptr: the command takes none
  std::string_view usage;   // its lines in --help, after the word
};

constexpr Command kCommands[] = {
    {"generate", Step::Kind::generate, nullptr, "\"Générer !!!\""},
    {"verify", Step::Kind::verify, nullptr, "\"Vérifier\""},
    {"level2", Step::Kind::level2, nullptr,
     "\"Niveau 2 !\": reads the sheet and, if it is sound, opens the\n"
     "level-2 dialog"},
    {"compute", Step::Kind::compute, nullptr, "\"Génére moi sa !!!\" in the level-2 dialog"},
    {"sheet", Step::Kind::sheet, nullptr, "print the design sheet"},
    {"pots", Step::Kind::pots, nullptr, "print the potentiometer sheet"},
    {"parts", Step::Kind::parts, parse_parts_arguments,
     "[SERIES]  the standard parts to buy (E6 E12 E24 E48 E96\n"
     "E192; the last one given, E24 at first) and the times they give;\n"
     "[bands=on]  then the colour bands of each resistor to buy"},
    {"tolerance", Step::Kind::tolerance, parse_tolerance_arguments,
     "[r=PCT] [pot=PCT] [c=PCT | c=-PCT,+PCT] [runs=N] [seed=N]\n"
     "[model=ideal|ne555|cmos]  the worst case and a Monte Carlo of\n"
     "those parts within their tolerances (resistors by series, pots\n"
     "20 %, C 10 %, 10000 builds, seed 1), with the formulas' 555 or\n"
     "a real one's attack and release"},
    {"envelope", Step::Kind::envelope, parse_envelope_arguments,
     "[gate=SECONDS] [csv=FILE] [svg=FILE]  the envelope those\n"
     "parts give for a key held SECONDS, as a table and a plot;\n"
     "[wav=FILE] [note=A3] [wave=saw|square|triangle|sine]  and as\n"
     "the note heard, at both settings in turn (WAV, 16-bit, 48 kHz);\n"
     "[pots=PCT]  one note with the pots PCT % of their travel (0 to\n"
     "100, as the dialog's slider); [model=ideal|ne555|cmos]  the note\n"
     "follows the circuit with that 555, as simulate runs it, rather\n"
     "than the formulas' curve; [requirements=on]  the cahier des\n"
     "charges drawn on the plot, as pale windows the curves must frame;\n"
     "[builds=on]  under the curves, the bands from 5 to 95 % of the\n"
     "last tolerance's builds (its first 400 at most), as drawn parts give"},
    {"report", Step::Kind::report, parse_report_arguments,
     "html=FILE [version=corrige|eleve] [SERIES]  the lab sheet of the\n"
     "design: the working, the parts, what they give, a table for the\n"
     "bench; one HTML file; version=eleve, the student's sheet to fill in"},
    {"netlist", Step::Kind::netlist, parse_netlist_arguments,
     "[cir=FILE] [model=ideal|ne555|cmos] [gate=SECONDS]  the circuit\n"
     "of those parts as an ngspice input (printed without cir=)"},
    {"simulate", Step::Kind::simulate, parse_simulate_arguments,
     "[model=ideal|ne555|cmos] [gate=SECONDS] [csv=FILE] [svg=FILE]\n"
     "the circuit run in ngspice with that 555: each stage beside\n"
     "the formulas'"},
    {"schematic", Step::Kind::schematic, parse_schematic_arguments,
     "[svg=FILE]  the schematic of the circuit with those parts"},
    {"breadboard", Step::Kind::breadboard, parse_breadboard_arguments,
     "[svg=FILE]  the circuit with those parts placed on an\n"
     "830-point breadboard, every part, wire and lead in its holes"},
    {"design", Step::Kind::design, parse_design_arguments,
     "[target=PCT] [SERIES] [pots=E3|E6] [r=PCT] [pot=PCT]\n"
     "[c=PCT | c=-PCT,+PCT] [runs=N] [seed=N]\n"
     "[model=ideal|ne555|cmos]  robust parts: margins so that PCT % of\n"
     "builds (95 unless given, 50 to 99.9) meet the cahier des charges\n"
     "with that 555, potentiometers from E3 (or E6) values; after it,\n"
     "parts, tolerance, envelope, schematic, breadboard, netlist and\n"
     "simulate use those parts, until a generation, a verification or\n"
     "parts naming another series"},
    {"measure", Step::Kind::measure, parse_measure_arguments,
     "file=FILE [file2=FILE] [channel=NAME] [gate=NAME|none]\n"
     "[setting=min|max|unknown] [model=ideal|ne555|cmos] [svg=FILE]\n"
     "[wav=FILE]\n"
     "a scope's capture of the build (C1 on one channel, the gate\n"
     "on another; file2= when the scope saves one file a channel)\n"
     "fitted stage by stage with that 555 (NE555 at first), judged\n"
     "against the lab sheet's windows at that setting of the knobs,\n"
     "and the part most likely off, with its colour bands; wav= the\n"
     "measured envelope heard (A3, a saw), as the design's by envelope"},
    {"save", Step::Kind::save, parse_save_arguments,
     "FILE  the cahier des charges as typed, then generate: a script\n"
     "that this calculator runs and the program opens"},
};

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = trimmed(text)).empty()) {
    const std::size_t end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end);
  }
  return words;
}

const Command *command_named(std::string_view word) {
  for (const Command &command : kCommands) {
    if (command.word == word) {
      return &command;
    }
  }
  return nullptr;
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

std::variant<Step, ScriptError> parse_command(std::string_view content, int number) {
  const std::vector<std::string_view> words = words_of(content);
  const Command *command = command_named(words.front());
  // A command without arguments is the whole line, as it always was.
  if (command == nullptr || (command->arguments == nullptr && words.size() > 1)) {
    return ScriptError{number, "unknown command " + quoted(content) + "; the commands are " +
                                   command_words() + ", and NAME=TEXT to type into a field"};
  }
  Step step{command->kind, number, 0, false, {}};
  if (command->arguments) {
    const std::string error = command->arguments({words.begin() + 1, words.end()}, step);
    if (!error.empty()) {
      return ScriptError{number, error};
    }
  }
  // A file's name may hold spaces ("Mes documents"): it is the whole rest of
  // the line.
  if (step.kind == Step::Kind::save) {
    step.save_path = std::string(trimmed(content.substr(words.front().size())));
  }
  return step;
}

// A line is a command with arguments when its first word is one, even if an
// argument holds "=": "tolerance r=5".
bool is_command_with_arguments(std::string_view content) {
  const Command *command = command_named(words_of(content).front());
  return command != nullptr && command->arguments != nullptr;
}

std::variant<std::vector<Step>, ScriptError> parse_utf8_script(std::string_view script);

} // namespace

std::variant<std::vector<Step>, ScriptError> parse_script(std::string_view script) {
  auto text = script_text_utf8(script);
  if (const BadUtf16 *invalid = std::get_if<BadUtf16>(&text)) {
    return ScriptError{invalid->line,
                       "not valid UTF-16 (byte " + std::to_string(invalid->byte + 1) + ")"};
  }
  return parse_utf8_script(std::get<std::string>(text));
}

namespace {

std::variant<std::vector<Step>, ScriptError> parse_utf8_script(std::string_view script) {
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
    std::variant<Step, ScriptError> step =
        equals == std::string_view::npos || is_command_with_arguments(content)
            ? parse_command(content, number)
            : parse_typing(line, equals, number);
    if (ScriptError *error = std::get_if<ScriptError>(&step)) {
      return std::move(*error);
    }
    steps.push_back(std::move(std::get<Step>(step)));
  }
  return steps;
}

} // namespace

std::string command_words() {
  std::string words;
  for (const Command &command : kCommands) {
    words += (words.empty() ? "" : " ") + std::string(command.word);
  }
  return words;
}

std::string command_usage() {
  std::string usage;
  for (const Command &command : kCommands) {
    std::string word = "  " + std::string(command.word);
    word.resize(14, ' ');
    std::string_view text = command.usage;
    // Continuation lines line up under the first.
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      usage += word + std::string(text.substr(0, end)) + "\n";
      word = std::string(14, ' ');
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
  }
  return usage;
}
