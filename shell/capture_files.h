#pragma once

// A scope's capture of the student's build, opened from the envelope
// window: asked for by its menu or dropped on it. Read, kept by the session
// (how it is read too: the knobs' setting the diagnosis window names), shown
// by the diagnosis window, drawn over the envelope's curves.

#include "platform/win32_ui.h"

#include <string>

void ask_and_open_capture(HWND from);
// The first of the files dropped on the window.
void open_dropped_capture(HWND from, HDROP drop);
// Says why in a message box when the file is no capture this program reads.
void open_capture_file(HWND from, const std::string &path_utf8);
// The capture goes: nothing is measured any more.
void forget_capture(HWND from);
