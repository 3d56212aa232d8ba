#pragma once

// The window classes a dialog template may name, each with the maker that
// puts one of its controls on the dialog, as the dialog manager hands the
// creation of a control to its window class.

#include "control_site.h"

// Makes the control of the item's class; a text static, or the text at least
// of a class this layer does not draw, for any other.
MadeControl make_control(const ControlSite &site);
