// adsr555-calc: replays a script of what a user does in the calculator's
// dialogs against the engine, and prints every message and field written as
// JSON Lines. For scripted checks, and for teachers who verify many
// students' values at once.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "calc/program_start.h"
#include "calc/run.h"
#include "calc/script.h"
#include "calc/usage.h"

namespace {

constexpr int kRefused = 2;

int refuse_option(std::string_view option) {
  std::cerr << "adsr555-calc: unknown option \"" << option << "\"\n"
            << "Try \"adsr555-calc --help\" for more information.\n";
  return kRefused;
}

// The whole script, or the reason it cannot be read.
std::variant<std::string, std::string> read_script(std::FILE *file) {
  std::string script;
  char chunk[65536];
  std::size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    script.append(chunk, count);
  }
  if (std::ferror(file)) {
    return std::variant<std::string, std::string>(std::in_place_index<1>, std::strerror(errno));
  }
  return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(script));
}

int fail(const std::string &where, const std::string &message) {
  std::cout.flush();
  std::cerr << "adsr555-calc: " << where << message << "\n";
  return kRefused;
}

int run(const std::vector<std::string> &arguments, bool keyboard_input) {
  // Started from a file manager or a console with nothing to read: waiting
  // in silence for a script typed by hand would say nothing of what it is for.
  if (keyboard_input && arguments.empty()) {
    std::cout << started_alone_text() << "\n" << usage_text();
    return 0;
  }
  // "--" ends the options: what follows is a script's name, dash or not.
  const std::size_t first = !arguments.empty() && arguments[0] == "--" ? 1 : 0;
  if (arguments.size() > first + 1) {
    std::cerr << usage_text();
    return kRefused;
  }
  const std::string_view argument =
      arguments.size() > first ? std::string_view(arguments[first]) : "-";
  if (first == 0) {
    if (argument == "--help" || argument == "-h") {
      std::cout << usage_text();
      return 0;
    }
    if (argument == "--version") {
      std::cout << "adsr555-calc " ADSR555_VERSION "\n";
      return 0;
    }
    // Only "-" (standard input) may start with a dash here: anything else is
    // an option this program does not know, never a script to open.
    if (argument.size() > 1 && argument.front() == '-') {
      return refuse_option(argument);
    }
  }

  const bool from_stdin = argument == "-";
  const std::string source = from_stdin ? "<stdin>" : std::string(argument);
  std::FILE *file = from_stdin ? stdin : open_script(source);
  if (file == nullptr) {
    return fail("", "cannot read " + source + ": " + std::strerror(errno));
  }
  const auto read = read_script(file);
  if (!from_stdin) {
    std::fclose(file);
  }
  if (read.index() == 1) {
    return fail("", "cannot read " + source + ": " + std::get<1>(read));
  }
  const std::string &script = std::get<0>(read);

  const auto parsed = parse_script(script);
  if (const ScriptError *error = std::get_if<ScriptError>(&parsed)) {
    return fail(source + ":" + std::to_string(error->line) + ": ", error->message);
  }
  const std::optional<RunError> stopped =
      run_script(std::get<std::vector<Step>>(parsed), std::cout);
  if (stopped) {
    return fail(source + ":" + std::to_string(stopped->line) + ": ", stopped->message);
  }
  if (!std::cout.flush()) {
    std::cerr << "adsr555-calc: cannot write the output\n";
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  const ProgramStart start = program_start(argc, argv);
  const int status = run(start.arguments, start.keyboard_input);
  if (start.own_console) {
    std::cout.flush();
    wait_before_closing();
  }
  return status;
}
