#pragma once

// What the envelope dialog's tests share: its note and its plot as the dialog
// shows them, and the way to the plot of the worked example's generation.

#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/worked_example.h"

#include <QImage>

#include <string>

inline std::string envelope_note() { return dialog_text(IDD_ENVELOPE, IDC_ENVELOPE_NOTE); }

// The plot as the dialog shows it, cut out of a picture of the dialog.
inline QImage envelope_plot(const ScratchFolder &folder, const std::string &name) {
  return control_picture(folder, name, IDD_ENVELOPE, IDC_ENVELOPE_PLOT);
}

// Generates the worked example, opens the envelope dialog and keeps its plot
// in `before`, to compare with what a menu item then draws.
inline UserScript &open_envelope_of_worked_example(UserScript &script, const ScratchFolder &folder,
                                                   QImage &before) {
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  return open_from_menu(script, kEnvelopeItem).then([&] {
    platform_testing::process_events();
    before = envelope_plot(folder, "before.png");
  });
}
