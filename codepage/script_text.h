#pragma once

// The text of a script or a design file as the user's editor saved it: UTF-8,
// with or without Notepad's byte-order mark, or "Unicode" (UTF-16,
// little-endian or big-endian after its byte-order mark). Both front ends read
// the same files, so they read them here.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// A UTF-16 text is at fault from this byte of the file on (an odd length, a
// surrogate without its pair); `line` counts from 1.
struct BadUtf16 {
  std::size_t byte;
  int line;
};

// The file's text as UTF-8, without its byte-order mark; UTF-8 that is not
// valid stays as it is, for the reader to say where.
std::variant<std::string, BadUtf16> script_text_utf8(std::string_view bytes);
