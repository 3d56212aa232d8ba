#pragma once

// The keyboard layout MapVirtualKeyW reads: the one the X server names, else
// libxkbcommon's default; the tests name one of their own.

// A layout by its XKB name ("us", "fr", "de"…) in the place of the
// system's, or the system's again for nullptr.
void use_keyboard_layout(const char *layout);
