#pragma once

// What a screen reader says of the dialogs (through Qt's accessibility
// bridge, AT-SPI on Linux). Buttons say their text and labels theirs; a field
// is named, as Windows names an edit control, by the label just before it
// in the template; pictures say what the program gives for them.

#include "resfile/dialog_template.h"

#include <span>
#include <vector>

struct DialogControl;
class QFont;

// Words for a control that shows no text of its own (a picture or an icon),
// or whose label does not name it well, by template and control number;
// Windows-1252. An empty name keeps the label's.
struct AccessibleText {
  int template_number = 0;
  int control = 0;
  const char *name = "";
  const char *description = "";
};

// The program's words for its pictures; kept for the dialogs made after.
void set_accessible_texts(std::span<const AccessibleText> texts);

// The property a dialog's window carries (its template number), by which it
// is exposed as a dialog named by its title.
inline constexpr const char *kDialogProperty = "adsr555Dialog";

// Installs the roles and texts of our own controls (once per process).
void install_accessibility();

// Names the dialog's fields after their labels and gives its pictures their
// words. `controls` are the template's items, in order.
void name_controls(int template_number, const res::DialogTemplate &dialog_template,
                   const std::vector<DialogControl> &controls, const QFont &font);
