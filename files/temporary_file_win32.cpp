// On Windows: the temporary is created exclusively under a fresh name, flushed
// with _commit, and moved over the target with MoveFileExW (a plain rename
// does not replace a file there). Paths are UTF-8 and go to the wide calls,
// so that accented names arrive as typed. Errors read as the C library words
// them, as on Linux.

#include "files/temporary_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cwchar>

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

std::error_code from_errno(int error) { return {error, std::generic_category()}; }

std::wstring wide(const std::string &utf8) {
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

// A new file of our own beside the target, opened for writing; -1 when none
// can be made, with errno saying why.
int open_temporary(const std::string &target, std::string &temporary) {
  constexpr int kAttempts = 26; // _mktemp_s makes 26 names from one pattern
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temporary = target + ".XXXXXX";
    if (_mktemp_s(temporary.data(), temporary.size() + 1) != 0) {
      return -1;
    }
    const int fd = _wopen(wide(temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                          _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

} // namespace

std::error_code write_temporary(const std::string &target, std::string_view content,
                                std::string &temporary) {
  // A folder cannot be replaced by a file: said now, before any file moves.
  const DWORD attributes = GetFileAttributesW(wide(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  const int fd = open_temporary(target, temporary);
  if (fd < 0) {
    return from_errno(errno);
  }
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
  if (error == 0 && _commit(fd) != 0) {
    error = errno;
  }
  if (_close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error != 0) {
    discard_temporary(temporary);
    return from_errno(error);
  }
  return {};
}

std::error_code move_over(const std::string &temporary, const std::string &target) {
  if (MoveFileExW(wide(temporary).c_str(), wide(target).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return {};
  }
  return from_errno(errno_of(GetLastError()));
}

void discard_temporary(const std::string &temporary) { _wremove(wide(temporary).c_str()); }
