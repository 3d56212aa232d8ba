#pragma once

// Qt is brought up on the first call that needs it, so that the program's
// entry point stays free of Qt: a message box may well be the very first
// thing the program shows. It is torn down once, at process exit.

class QString;

void ensure_qt_session();

// The typeface of the dialogs: the face a template names when the system has
// it, else the metric-compatible Tahoma that Wine ships, else the system sans.
QString resolve_dialog_face(const QString &requested);
