#pragma once

// A figure of the engine drawn through GDI: on the screen in a window's
// WM_PAINT, and into a bitmap for a PNG file. The same shapes the SVG files
// hold, in the same order.

#include "engine/figure.h"
#include "platform/win32_ui.h"

#include <cstdint>
#include <vector>

// Draws the figure with its top left at the context's origin.
void draw_figure(HDC dc, const Figure &figure);

// The figure as the bytes of a PNG file; empty if it cannot be drawn.
std::vector<std::uint8_t> figure_png(const Figure &figure);
