#pragma once

// The numbers typed in the program's own fields (the tolerances, the builds,
// the robust design's target, the note's duration) and in its settings file,
// read strictly: one number in the notation the main dialog reads ("500m",
// "4,7k", "10u", "95 %"), its digits grouped by threes if the typist likes
// ("10 000", with a space, a no-break space or a narrow no-break space), and
// nothing else. The main dialog's own fields keep their lenient reading.

#include <optional>
#include <string_view>

// The number, or nothing when the text is not one number (an empty text
// among them). Windows-1252 or UTF-8 text: only the no-break spaces differ.
std::optional<double> typed_number(std::string_view text);
