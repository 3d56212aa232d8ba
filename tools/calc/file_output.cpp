/*
 * Writes content to a temporary file beside path, flushes it to disk and renames it over path, so
 * path holds either its old content or the whole new one. Returns the error text on failure, else
 * nothing.
 */
#include "file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::string> write_whole_file(const std::string &path, const std::string &content) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return std::strerror(errno);
  }
  // mkstemp makes the file private; the result gets what a new file would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  const char *data = content.data();
  std::size_t left = content.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t written = write(fd, data, left);
    // An interrupted write is tried again; a short write continues from where it stopped.
    if (written < 0 && errno != EINTR) {
      error = errno;
    } else if (written > 0) {
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  if (error == 0 && fsync(fd) != 0) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
  }
  // On any failure the temporary file is removed.
  if (error != 0) {
    unlink(temporary.c_str());
    return std::strerror(error);
  }
  return std::nullopt;
}
