#pragma once

// A tool window that draws the build in use as a figure fitted to the window
// and saves it as SVG or PNG at its full size ("Schéma du montage", "Plan de
// câblage", "Couleurs des résistances"): one row says what each window draws
// and names, one procedure does the rest. The window is sized by its frame
// and may fill the screen; Ctrl and the wheel zoom at the pointer, the wheel
// and a drag move the drawing, "Ajuster" fits it to the window again.

#include <string>

#include "documents/figure.h"
#include "platform/win32.h"
#include "session/design_analysis.h"
#include "shell/user_guide.h"

struct BuildFigureWindow {
  const char *title; // the window's, and the saved picture's
  int note_control, save_control, plot_control, fit_control;
  const char *parts_words;          // after "Les pièces en E24 (voir « Pièces normalisées »)"
  const wchar_t *save_title;        // the save dialog's
  const wchar_t *default_file_name; // "schema.svg"
  Figure (*figure)(const DesignParts &parts); // saved
  Figure (*shown)(const DesignParts &parts);  // drawn in the window
  GuideSection help;                          // F1's section of the user guide
  // What a screen reader says of the drawing (its window text), when its
  // words say more than the window's title.
  std::string (*words)(const DesignParts &parts) = nullptr;
};

// The dialog procedure's work for a window of that kind.
INT_PTR build_figure_dialog(const BuildFigureWindow &kind, HWND dialog, UINT message, WPARAM wparam,
                            LPARAM lparam);

// Paints the drawing window of one: the figure scaled to fit, or an empty sheet.
LRESULT build_figure_paint(const BuildFigureWindow &kind, HWND window, UINT message, WPARAM wparam,
                           LPARAM lparam);
