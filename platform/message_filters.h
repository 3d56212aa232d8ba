#pragma once

// The message filters of the dialogs' loops (SetWindowsHookExW, WH_MSGFILTER)
// on the toolkit's events: each key pressed in a dialog is shown to them as
// WM_KEYDOWN before its control gets it.

#include <QFlags>
#include <Qt>

// The modifiers held with the key being shown to the filters, the keyboard's
// state as the system keeps it for the message in hand.
Qt::KeyboardModifiers filtered_key_modifiers();
