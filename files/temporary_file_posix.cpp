#include "files/temporary_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::error_code write_all(int fd, std::string_view content) {
  const char *data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return last_error();
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return {};
}

} // namespace

std::error_code write_temporary(const std::string &target, std::string_view content,
                                std::string &temporary) {
  // A folder cannot be replaced by a file: said now, before any file moves.
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  temporary = target + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return last_error();
  }
  // mkstemp makes the file private; the result gets what a new file would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::error_code error = write_all(fd, content);
  if (!error && fsync(fd) != 0) {
    error = last_error();
  }
  if (close(fd) != 0 && !error) {
    error = last_error();
  }
  if (error) {
    unlink(temporary.c_str());
  }
  return error;
}

std::error_code move_over(const std::string &temporary, const std::string &target) {
  return std::rename(temporary.c_str(), target.c_str()) == 0 ? std::error_code{} : last_error();
}

void discard_temporary(const std::string &temporary) { unlink(temporary.c_str()); }
