#pragma once

#include <cstddef>

// The one 100-byte buffer that a pass reading fields obtains, released
// whatever way the pass ends.
class TextBuffer {
public:
  static constexpr int kSize = 100;

  TextBuffer();
  ~TextBuffer();
  TextBuffer(const TextBuffer &) = delete;
  TextBuffer &operator=(const TextBuffer &) = delete;

  // Null when no memory was left for it; the pass must then fail.
  char *get() const { return text_; }

private:
  char *text_;
};

// How TextBuffer obtains its memory: malloc, unless a test exhausts it.
extern void *(*text_buffer_allocate)(std::size_t size);

// What a pass shows when it cannot obtain its buffer, before it fails.
void report_no_memory(class Form &dialog);
