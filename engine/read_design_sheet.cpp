#include "engine/read_design_sheet.h"

#include "codepage/cp1252.h"
#include "engine/extended.h"
#include "engine/parse_value.h"
#include "engine/sheet_fields.h"
#include "engine/text_buffer.h"

namespace {

constexpr const char *kFieldCaption = "Stupide !";

// The 555 takes at most 15 mA through R3+R4 and R5, and 16 V. The limit is
// the double nearest 0.015, just below it, so exactly 15 mA is too much.
constexpr double kMaxDividerCurrent = 0.015;
constexpr double kMaxSupply = 16;

// Reads one field; returns false when it was missing and reported.
bool read_field(DesignSheet &sheet, Form &dialog, const SheetField &field, bool verifying,
                char *text) {
  const bool empty = dialog.read_field(field.control, text, TextBuffer::kSize) == 0;
  double &stored = sheet.*field.value;
  switch (field.kind) {
  case FieldKind::defaulted:
    stored = empty ? field.default_value : static_cast<double>(parse_value(text));
    return true;
  case FieldKind::output:
    if (!verifying) {
      stored = static_cast<double>(parse_value(text)); // an empty text reads 0
      return true;
    }
    break;
  case FieldKind::required:
  case FieldKind::capacitor:
    break;
  }
  if (empty) {
    dialog.show_message(field.missing_message, kFieldCaption);
    return false;
  }
  const Extended value = parse_value(text);
  stored = static_cast<double>(value);
  // Judged before rounding: a capacitance too small for a double still counts.
  if (field.kind == FieldKind::capacitor && !(value > 0)) {
    dialog.show_message("Condensateur trop petit", kFieldCaption);
    return false;
  }
  return true;
}

// The first inconsistency of the cahier des charges, reported; false when none.
bool report_inconsistency(const DesignSheet &sheet, Form &dialog) {
  const char *message = nullptr;
  const char *caption = "Probleme ?";
  const Extended current = sheet.vcc / (Extended(sheet.r3r4) + sheet.r5);
  if (sheet.r3r4 == 0) {
    message = "Fixe R3+R4 ! Idiot !";
  } else if (sheet.r5 == 0) {
    message = "Fixe R5 ! Idiot !";
  } else if (sheet.r5 > sheet.r3r4) {
    message = "R5 doit être inferieur au potard (R3+R4)"_cp1252;
  } else if (current > Extended(kMaxDividerCurrent) || sheet.vcc > kMaxSupply) {
    message = "Avec un R5 et un Vcc pareil tu crammes le NE...";
    caption = "Un fondu 555 ! un !";
  }
  if (message == nullptr) {
    return false;
  }
  dialog.show_message(message, caption);
  return true;
}

} // namespace

int read_design_sheet(EngineState &state, Form &dialog, ReadingMode mode) {
  const TextBuffer buffer;
  if (buffer.get() == nullptr) {
    report_no_memory(dialog);
    return 1;
  }
  const bool verifying = mode != ReadingMode::generation;
  bool failed = false;
  for (const SheetField &field : kSheetFields) {
    failed |= !read_field(state.sheet, dialog, field, verifying, buffer.get());
  }
  failed |= report_inconsistency(state.sheet, dialog);
  if (failed) {
    dialog.show_message("Corrigez toutes les erreurs avant de continuer", "Probleme ?");
    return 1;
  }
  return 0;
}
