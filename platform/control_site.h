#pragma once

// What a dialog and the makers of its controls share: the site a template
// item is made on, what the maker hands back, and the control as the dialog
// keeps it. A header of its own so that the makers, the dialog and the
// accessibility names all stand on it without reaching into one another.
// The dialog keeps no kind of control: it talks to each through its messages.

#include "dialog_units.h"
#include "resfile/dialog_template.h"
#include "win32.h"

#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

// Everything a maker needs for one item of a template.
struct ControlSite {
  const res::DialogItem &item;
  QRect rect; // the item's rectangle, in pixels
  const DialogFont &font;
  QWidget *dialog;
  std::function<void(WORD code)> notify; // WM_COMMAND from the control
  std::function<void()> user_edit;       // after a user edit of a field
  // Any other message to the dialog's procedure (WM_HSCROLL from a slider).
  std::function<LRESULT(UINT message, WPARAM wparam, LPARAM lparam)> to_dialog;
};

struct MadeControl {
  QWidget *widget = nullptr; // the control itself
  QWidget *outer = nullptr;  // what is shown or hidden: the control, or its edge
};

// A control of a living dialog, in template order.
struct DialogControl {
  int id = 0;
  QWidget *widget = nullptr; // the control itself (for a button: not its edge)
  std::uint32_t style = 0;
};
