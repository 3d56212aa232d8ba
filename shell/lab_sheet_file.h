#pragma once

// "Fiche de TP…": the lab sheet of the design, saved where the user says and
// opened in the desktop's browser.

#include "platform/win32.h"

void save_and_open_lab_sheet(HWND dialog);
