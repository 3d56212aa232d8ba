/*
 * Reads one dialog's template out of the resource file built into the program and returns the
 * initial text of each of its edit controls, keyed by control id and converted to Windows-1252. It
 * finds the entry by the dialog type, the dialog's number and US English, decodes the template's
 * items, and keeps only those whose class is the edit class, whether given by number or by name.
 */
#include "resources/template_fields.h"

#include "codepage/cp1252.h"
#include "resfile/dialog_template.h"
#include "resfile/resource_file.h"
#include "resfile/window_styles.h"
#include "resources/embedded.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kLanguageEnglishUs = 1033;

// A class given by number matches only the edit class number. A named class matches "EDIT" after
// its lowercase ASCII letters are upper-cased, so "Edit" matches, and because the lengths must
// also agree, "EDITX" does not.
bool is_edit(const res::Id &window_class) {
  if (window_class.number) {
    return *window_class.number == style::kClassEdit;
  }
  return std::ranges::equal(
      window_class.name, std::u16string_view(u"EDIT"),
      [](char16_t a, char16_t b) { return (a >= u'a' && a <= u'z' ? a - (u'a' - u'A') : a) == b; });
}

// A character the code page lacks reads as "?", as the system's conversion
// gives it.
std::string to_cp1252(const std::u16string &text) {
  std::string bytes;
  for (const char16_t unit : text) {
    const int byte = cp1252::byte_of(unit);
    // Each UTF-16 unit gives exactly one byte, so the result has as many bytes as the text has
    // units.
    bytes += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return bytes;
}

} // namespace

std::map<int, std::string> template_field_texts(int dialog) {
  const res::ResourceFile file(embedded_resource_file());
  const res::Entry *entry =
      file.find(res::Id::of(kTypeDialog), res::Id::of(static_cast<std::uint16_t>(dialog)),
                kLanguageEnglishUs);
  if (!entry) {
    throw std::runtime_error("no dialog template " + std::to_string(dialog));
  }
  std::map<int, std::string> texts;
  for (const res::DialogItem &item : res::decode_dialog_template(entry->data).items) {
    if (is_edit(item.window_class)) {
      // If two edit items share an id, the later one's text replaces the earlier.
      texts[item.id] = to_cp1252(item.text.name);
    }
  }
  return texts;
}
