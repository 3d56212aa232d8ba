#include "files/whole_files.h"

#include <vector>

#include "files/temporary_file.h"

std::optional<WriteFailure> write_whole_files(std::span<const FileToWrite> files) {
  std::vector<std::string> temporaries;
  const auto fail = [&](std::size_t index, std::error_code error) {
    for (const std::string &temporary : temporaries) {
      discard_temporary(temporary);
    }
    return WriteFailure{index, error};
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string temporary;
    if (const std::error_code error = write_temporary(files[i].path, files[i].content, temporary)) {
      return fail(i, error);
    }
    temporaries.push_back(temporary);
  }
  // Every file is complete: a move fails only when the target's folder
  // changed under us, and then the files not yet moved stay as they were.
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const std::error_code error = move_over(temporaries[i], files[i].path)) {
      temporaries.erase(temporaries.begin(), temporaries.begin() + static_cast<std::ptrdiff_t>(i));
      return fail(i, error);
    }
  }
  return std::nullopt;
}

std::error_code write_whole_file(const std::string &path, std::string_view content) {
  const FileToWrite file{path, content};
  const std::optional<WriteFailure> failure = write_whole_files({&file, 1});
  return failure ? failure->error : std::error_code{};
}
