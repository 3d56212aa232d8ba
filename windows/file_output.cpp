// adsr555-calc's files written whole or not at all, on Windows: the content
// goes to a new file beside the target, flushed to the disk, then moved over
// the target in one step (a plain rename does not replace a file there).
// Errors read as the C library words them, as on Linux.

#include "file_output.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int errno_of(DWORD windows_error) {
  switch (windows_error) {
  case ERROR_FILE_NOT_FOUND:
  case ERROR_PATH_NOT_FOUND:
    return ENOENT;
  case ERROR_ACCESS_DENIED:
  case ERROR_SHARING_VIOLATION:
  case ERROR_LOCK_VIOLATION:
    return EACCES;
  case ERROR_DISK_FULL:
  case ERROR_HANDLE_DISK_FULL:
    return ENOSPC;
  }
  return EIO;
}

// A new file of our own beside the target, opened for writing; -1 when none
// can be made, with errno saying why.
int open_temporary(const std::string &path, std::string &temporary) {
  constexpr int kAttempts = 26; // _mktemp_s makes 26 names from one pattern
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = path + ".XXXXXX";
    if (_mktemp_s(temporary.data(), temporary.size() + 1) != 0)
      return -1;
    const int fd =
        _open(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

} // namespace

std::optional<std::string> write_whole_file(const std::string &path, const std::string &content) {
  std::string temporary;
  const int fd = open_temporary(path, temporary);
  if (fd < 0)
    return std::strerror(errno);
  const char *data = content.data();
  std::size_t left = content.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const unsigned int chunk = left > 0x40000000 ? 0x40000000u : static_cast<unsigned int>(left);
    const int written = _write(fd, data, chunk);
    if (written < 0) {
      error = errno;
    } else {
      data += written;
      left -= static_cast<std::size_t>(written);
    }
  }
  if (error == 0 && _commit(fd) != 0)
    error = errno;
  if (_close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && !MoveFileExA(temporary.c_str(), path.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    error = errno_of(GetLastError());
  if (error != 0) {
    std::remove(temporary.c_str());
    return std::strerror(error);
  }
  return std::nullopt;
}
