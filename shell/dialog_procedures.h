#pragma once

#include "platform/win32.h"

// The procedures of the program's dialogs. Each returns TRUE for a
// message it handles, every WM_COMMAND included, and FALSE for the others.
// A dialog ends only on WM_CLOSE; Enter and Escape close nothing.

// Main dialog, template IDD_MAIN: the design sheet and the engine's commands.
INT_PTR main_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Level-2 dialog, template IDD_LEVEL2: the parallel resistors of the
// potentiometers, with its own tune while it is open.
INT_PTR level2_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// About dialog, template IDD_ABOUT: the credits.
INT_PTR about_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// "Pièces normalisées", template IDD_PARTS: the parts to buy for the design,
// what they give, and the tolerances.
INT_PTR parts_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Its tables and its progress bar are the common controls', registered first.
void register_parts_classes(HINSTANCE instance);

// "Courbe de l'enveloppe", template IDD_ENVELOPE: the envelope's plot. Its
// plot window's class must be registered first.
INT_PTR envelope_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void register_envelope_plot_class(HINSTANCE instance);

// "Schéma du montage", template IDD_SCHEMATIC: the circuit drawn with the
// build's parts. Its drawing window's class must be registered first.
INT_PTR schematic_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void register_schematic_plot_class(HINSTANCE instance);

// "Plan de câblage", template IDD_BREADBOARD: the circuit placed on a
// breadboard with the build's parts. Its drawing window's class must be
// registered first.
INT_PTR breadboard_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void register_breadboard_plot_class(HINSTANCE instance);

// "Diagnostic du montage", template IDD_MEASURE: a capture of the build
// measured against it, stage by stage, and the part most likely off.
INT_PTR measure_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// "Couleurs des résistances", template IDD_BANDS: the resistors to buy for
// the build, each drawn with its colour bands, from the standard parts'
// context menu. Its drawing window's class must be registered first.
INT_PTR bands_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
void register_bands_plot_class(HINSTANCE instance);
