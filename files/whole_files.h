#pragma once

// Files written whole or not at all. Each file goes to a temporary name beside
// its target and is flushed to the disk; only once every one of them is
// complete are they moved over their targets. A failure leaves every target
// as it was and no temporary behind. The errors are the system's; each front
// end words them itself.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

struct FileToWrite {
  std::string path; // UTF-8
  std::string_view content;
};

struct WriteFailure {
  std::size_t index; // of the file that could not be written
  std::error_code error;
};

std::optional<WriteFailure> write_whole_files(std::span<const FileToWrite> files);

std::error_code write_whole_file(const std::string &path, std::string_view content);
