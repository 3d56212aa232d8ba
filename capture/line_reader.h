#pragma once

// A text file's lines, one at a time, from a stream: the whole text is never
// held, and a line longer than kMaxLineLength stops the reading rather than
// growing without end. CRLF and LF both end a line; the last line may lack
// its end; a UTF-8 byte-order mark before the first line is dropped.

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

class LineReader {
public:
  // `already_read`: the bytes taken from the stream to recognise its
  // content, which come first.
  explicit LineReader(std::istream &in, std::string_view already_read = {});

  enum class Status { line, end, too_long };
  // The next line, without its end, in `line`.
  Status next(std::string &line);
  // The number of the last line given, from 1.
  std::size_t number() const { return number_; }

private:
  bool refill();

  std::streambuf *source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  std::size_t number_ = 0;
};

} // namespace capture
