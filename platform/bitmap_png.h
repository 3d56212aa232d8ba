#pragma once

// A call of our own, which the system's GDI does not have: a bitmap's
// picture as the bytes of a PNG file, for the program to write where it
// writes its other files.

#include "platform/win32_ui.h"

#include <cstdint>
#include <vector>

// Empty for an unknown bitmap.
std::vector<std::uint8_t> png_of_bitmap(HBITMAP bitmap);
