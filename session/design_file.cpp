/*
 * Reads and writes the design sheet as a text file of NAME=TEXT lines and a "generate" line.
 * read_design_file decodes the bytes to UTF-8, splits them into lines, skips blank and "#" lines,
 * turns each recognised line into a step and records the numbers of lines it cannot use.
 * load_design_file opens the file and refuses one that yields no step. design_file_text writes the
 * dialog's input fields in the same format, and open_design resets the dialog to the template's
 * texts before replaying the steps and telling the session of each.
 */
#include "session/design_file.h"

#include "codepage/cp1252.h"
#include "codepage/script_text.h"
#include "engine/generate_values.h"
#include "engine/sheet_fields.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <variant>

namespace {

// The first line says what the file is, to its reader and to the desktop,
// which knows the type by it as well as by its name.
constexpr std::string_view kHeading = "# adsr555 : cahier des charges\n";
constexpr std::string_view kGenerate = "generate";
// Longer than any field lets a user type.
constexpr int kLongestField = 1024;

// Only spaces and tabs are trimmed: "  a b\t" gives "a b", and a line of blanks gives an empty
// view.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const SheetField *main_field_named(std::string_view name) {
  for (const SheetField &field : kSheetFields) {
    if (field.name == name) {
      return &field;
    }
  }
  return nullptr;
}

// A line as the calculator reads it: NAME=TEXT types the rest of the line,
// exactly as written, into the field.
std::optional<DesignStep> step_of(std::string_view line) {
  const std::string_view content = trimmed(line);
  // "generate" counts only when it stands alone on the line, blanks aside.
  if (content == kGenerate) {
    return DesignStep{DesignStep::Kind::generate, 0, {}};
  }
  // The first '=' splits the line, so the text may itself hold '='. Only the name is trimmed: "A =
  // 5 " gives the field A and the text " 5 ".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return std::nullopt;
  }
  const SheetField *field = main_field_named(trimmed(line.substr(0, equals)));
  if (!field) {
    return std::nullopt;
  }
  Cp1252Conversion text = utf8_to_cp1252(line.substr(equals + 1));
  // The text is stored in a string handed to the dialog through c_str(), so an embedded NUL would
  // cut it short; such lines are skipped, as are lines the code page cannot hold.
  if (text.error != Cp1252Conversion::Error::none || text.text.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  return DesignStep{DesignStep::Kind::type, field->control, std::move(text.text)};
}

} // namespace

DesignFile read_design_file(std::string_view bytes) {
  DesignFile file;
  auto text = script_text_utf8(bytes);
  const BadUtf16 *invalid = std::get_if<BadUtf16>(&text);
  // UTF-16 broken part of the way: the lines before the fault still read.
  const std::string utf8 = invalid ? std::get<std::string>(script_text_utf8(
                                         bytes.substr(0, invalid->byte & ~std::size_t{1})))
                                   : std::get<std::string>(std::move(text));
  std::string_view rest = utf8;
  // Lines are numbered from 1, counting blank and comment lines. When the text is broken, reading
  // stops before the faulty line.
  for (int number = 1; !rest.empty() && !(invalid && number >= invalid->line); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // A last line without a newline is still read.
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') {
      continue;
    }
    if (std::optional<DesignStep> step = step_of(line)) {
      file.steps.push_back(std::move(*step));
    } else {
      // An unusable line does not stop reading; only its number is kept.
      file.skipped_lines.push_back(number);
    }
  }
  if (invalid) {
    // The faulty line is listed once, after every skipped line before it.
    file.skipped_lines.push_back(invalid->line);
  }
  return file;
}

Result<DesignFile> load_design_file(const std::string &path_utf8) {
  const std::filesystem::path path(std::u8string(path_utf8.begin(), path_utf8.end()));
  const std::u8string name8 = path.filename().u8string();
  const std::string name = "« " + std::string(name8.begin(), name8.end()) + " »";
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  // A directory is refused with the same message as a missing or unreadable file.
  if (!in || std::filesystem::is_directory(path, error)) {
    return Refusal{"Impossible d'ouvrir " + name +
                   " : il n'existe pas, ou tu n'as pas le droit de le lire."};
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  DesignFile file = read_design_file(bytes);
  // A file with only comments, blanks or unusable lines is refused as a whole, so the dialog is
  // left untouched.
  if (file.steps.empty()) {
    return Refusal{name + " n'a rien d'un cahier des charges : je n'y ai pas compris une ligne, "
                          "alors je n'ai touché à rien."};
  }
  return file;
}

std::string design_file_text(Form &main_dialog) {
  std::string text(kHeading);
  std::array<char, kLongestField> typed{};
  for (const SheetField &field : kSheetFields) {
    // Output fields are not written because the closing "generate" recomputes them.
    if (field.kind == FieldKind::output) { // "Générer !!!" writes them again
      continue;
    }
    main_dialog.read_field(field.control, typed.data(), int(typed.size()));
    text += std::string(field.name) + "=" + cp1252_to_utf8(typed.data()) + "\n";
  }
  // The file ends with "generate", so opening it again recomputes the outputs.
  return text + std::string(kGenerate) + "\n";
}

bool open_design(DesignSession &session, Form &main_dialog, const DesignFile &file) {
  // Every edit field first goes back to the template's text, so a field the file does not name
  // keeps no earlier value.
  for (const auto &[control, text] : template_field_texts(IDD_MAIN)) {
    main_dialog.write_field(control, text.c_str());
  }
  bool generated = false;
  for (const DesignStep &step : file.steps) {
    switch (step.kind) {
    case DesignStep::Kind::type:
      main_dialog.write_field(step.control, step.text.c_str());
      session.note_user_edit();
      break;
    case DesignStep::Kind::generate:
      generate_values(session.state(), main_dialog);
      session.note_generated();
      generated = true;
      break;
    }
  }
  // True only if some "generate" step ran; otherwise the output fields keep whatever they held.
  return generated;
}
