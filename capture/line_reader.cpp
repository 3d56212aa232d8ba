#include "capture/line_reader.h"

#include "capture/limits.h"

#include <algorithm>
#include <cstring>

namespace capture {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

LineReader::LineReader(std::istream &in, std::string_view already_read)
    : source_(in.rdbuf()), buffer_(std::max(kChunk, already_read.size())) {
  std::copy(already_read.begin(), already_read.end(), buffer_.begin());
  end_ = already_read.size();
}

bool LineReader::refill() {
  if (source_ == nullptr) {
    return false;
  }
  const std::streamsize got = source_->sgetn(buffer_.data(), static_cast<std::streamsize>(kChunk));
  position_ = 0;
  end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
  return end_ > 0;
}

LineReader::Status LineReader::next(std::string &line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (position_ == end_ && !refill()) {
      break;
    }
    any = true;
    const char *start = buffer_.data() + position_;
    const std::size_t available = end_ - position_;
    const void *newline = std::memchr(start, '\n', available);
    const std::size_t taken =
        newline ? static_cast<std::size_t>(static_cast<const char *>(newline) - start) : available;
    if (line.size() + taken > kMaxLineLength) {
      ++number_;
      return Status::too_long;
    }
    line.append(start, taken);
    position_ += taken;
    if (newline) {
      ++position_;
      break;
    }
  }
  if (!any) {
    return Status::end;
  }
  ++number_;
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (number_ == 1 && line.starts_with(kByteOrderMark)) {
    line.erase(0, kByteOrderMark.size());
  }
  return Status::line;
}

} // namespace capture
