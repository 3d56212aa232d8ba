#pragma once

// What each system gives the writer of whole files (files/whole_files.h):
// a new file of our own beside a target, and the move over the target.

#include <string>
#include <string_view>
#include <system_error>

// Writes the content to a new file beside the target, flushed to the disk;
// its name goes to `temporary`. On failure nothing is left behind. A target
// that is a folder is refused here, before any file of a set has moved.
std::error_code write_temporary(const std::string &target, std::string_view content,
                                std::string &temporary);

// Moves the temporary over the target in one step, replacing what is there.
std::error_code move_over(const std::string &temporary, const std::string &target);

void discard_temporary(const std::string &temporary);
