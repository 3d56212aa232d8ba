#pragma once

// The window classes a dialog template may name, each with the maker that
// puts one of its controls on the dialog, as the dialog manager hands the
// creation of a control to its window class.

#include "dialog_template.h"
#include "dialog_units.h"
#include "win32.h"

#include <QRect>
#include <QWidget>

#include <functional>

enum class ControlKind { button, label, field, picture, icon, drop_down, text_box, class_window };

// Everything a maker needs for one item of a template.
struct ControlSite {
  const res::DialogItem &item;
  QRect rect; // the item's rectangle, in pixels
  const DialogFont &font;
  QWidget *dialog;
  std::function<void(WORD code)> notify; // WM_COMMAND from the control
  std::function<void()> user_edit;       // after a user edit of a field
};

struct MadeControl {
  ControlKind kind = ControlKind::label;
  QWidget *widget = nullptr; // the control itself
  QWidget *outer = nullptr;  // what is shown or hidden: the control, or its edge
};

// Makes the control of the item's class; a text static, or the text at least
// of a class this layer does not draw, for any other.
MadeControl make_control(const ControlSite &site);
