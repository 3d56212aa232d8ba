#pragma once

// The engine writes UTF-8; the "W" calls take wide text and the "A" calls
// Windows-1252. The crossings, through the system's own conversions.

#include "platform/win32_ui.h"

#include <string>
#include <string_view>

std::wstring widen(std::string_view utf8);
std::string utf8_of(std::wstring_view wide);
// Windows-1252 for MessageBoxA; a character it lacks shows as "?".
std::string ansi_of(std::string_view utf8);
