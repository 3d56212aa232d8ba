#pragma once

// A figure of the engine drawn through GDI: on the screen in a window's
// WM_PAINT, and into a bitmap for a PNG file. The same shapes the SVG files
// hold, in the same order.

#include "documents/figure.h"
#include "platform/win32_ui.h"

#include <cstdint>
#include <string>
#include <vector>

// Draws the figure with its top left at the context's origin.
void draw_figure(HDC dc, const Figure &figure);

// The figure as the bytes of a PNG file; empty if it cannot be drawn.
std::vector<std::uint8_t> figure_png(const Figure &figure);

// Saves the figure to the path the user chose: as PNG when the PNG type was
// picked or the name ends in ".png", else as SVG under the title. Says why,
// in a message box owned by the dialog, when nothing could be written.
void save_figure(HWND dialog, const std::string &path_utf8, bool png_type_picked,
                 const Figure &figure, const std::string &title);
