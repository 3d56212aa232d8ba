#pragma once

#include <optional>
#include <string>

// Writes the whole file or nothing: the content goes to a temporary file
// beside it, which is renamed over the path once complete. Returns why it
// could not be written.
std::optional<std::string> write_whole_file(const std::string &path, const std::string &content);
