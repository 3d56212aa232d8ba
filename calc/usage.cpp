#include "calc/usage.h"

#include <string_view>
#include <vector>

#include "calc/script.h"
#include "session/named_fields.h"

namespace {

constexpr std::size_t kIndent = 14;
constexpr std::size_t kWidth = 80;

// The words as lines under the command column, as wide as a terminal.
std::string wrapped(const std::vector<std::string> &words) {
  std::string text, line;
  for (const std::string &word : words) {
    if (!line.empty() && kIndent + line.size() + 1 + word.size() > kWidth) {
      text += std::string(kIndent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return text + std::string(kIndent, ' ') + line + "\n";
}

std::string field_names() {
  std::vector<std::string> words;
  bool in_level2 = false;
  for (const NamedField &field : typed_fields()) {
    if (field.in_level2 && !in_level2) {
      words.back() += " (main dialog),";
      in_level2 = true;
    }
    words.emplace_back(field.name);
  }
  words.emplace_back("(level-2 dialog)");
  return wrapped(words);
}

} // namespace

std::string usage_text() {
  return "usage: adsr555-calc [SCRIPT]\n"
         "       adsr555-calc -- SCRIPT\n"
         "       adsr555-calc --help | --version\n"
         "Replays SCRIPT (standard input when absent or \"-\") against the calculator and\n"
         "prints one JSON object per event on standard output.\n"
         "\n"
         "Script lines:\n"
         "  NAME=TEXT   type TEXT (the rest of the line, verbatim) into a field:\n" +
         field_names() + command_usage() +
         "Blank lines and lines starting with # are skipped. FILE names hold no spaces.\n"
         "\n"
         "Options:\n"
         "  -h, --help  print this help and exit\n"
         "  --version   print the version and exit\n"
         "  --          end of options: the next argument names the script, even one\n"
         "              that starts with \"-\"\n"
         "\n"
         "Exit status: 0 after a complete run, 2 for a script that cannot be run or a\n"
         "step that cannot be carried out (a file that cannot be written among them),\n"
         "1 when the output cannot be written.\n";
}

std::string started_alone_text() {
  return "adsr555-calc rejoue un script : lance-le dans une invite de commandes\n"
         "(adsr555-calc script.txt), ou glisse un script sur son icône.\n"
         "adsr555-calc replays a script: run it from a command prompt\n"
         "(adsr555-calc script.txt), or drop a script on its icon.\n";
}
