// adsr555-calc writes UTF-8. To a file or a pipe its bytes go as they are;
// to a console, the C library would hand them over one byte at a time, and
// the console shows each byte of "à" alone, as garbage. A console gets the
// calculator's text in whole characters instead, as UTF-16 through
// WriteConsoleW, whatever its code page; a character cut between two writes
// waits for its last bytes.
#include <windows.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "codepage/cp1252.h"

namespace {

class ConsoleBuffer : public std::streambuf {
public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}
  ~ConsoleBuffer() override { sync(); }

protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      pending_ += traits_type::to_char_type(c);
      if (pending_.size() >= kFlushAt) {
        sync();
      }
    }
    return traits_type::not_eof(c);
  }

  std::streamsize xsputn(const char *text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushAt) {
      sync();
    }
    return count;
  }

  int sync() override {
    const std::size_t whole = whole_characters_length(pending_);
    if (whole == 0) {
      return 0;
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, pending_.data(), static_cast<int>(whole), wide.data(), size);
    pending_.erase(0, whole);
    for (std::size_t at = 0; at < wide.size();) {
      DWORD written = 0;
      if (!WriteConsoleW(console_, wide.data() + at, static_cast<DWORD>(wide.size() - at), &written,
                         nullptr) ||
          written == 0) {
        return -1;
      }
      at += written;
    }
    return 0;
  }

private:
  static constexpr std::size_t kFlushAt = 4096;
  HANDLE console_;
  std::string pending_;
};

// Each standard stream that is a console gets its buffer before main runs,
// and its own back (flushed) after main returns.
struct ConsoleStream {
  ConsoleStream(std::ostream &stream, DWORD which) : stream_(stream) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
      buffer_ = new ConsoleBuffer(handle);
      previous_ = stream_.rdbuf(buffer_);
    }
  }
  ~ConsoleStream() {
    if (buffer_) {
      stream_.flush();
      stream_.rdbuf(previous_);
      delete buffer_;
    }
  }
  std::ostream &stream_;
  ConsoleBuffer *buffer_ = nullptr;
  std::streambuf *previous_ = nullptr;
};

const ConsoleStream console_out(std::cout, STD_OUTPUT_HANDLE);
const ConsoleStream console_errors(std::cerr, STD_ERROR_HANDLE);

} // namespace
