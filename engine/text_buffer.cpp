#include "engine/text_buffer.h"

#include <cstdlib>

#include "codepage/cp1252.h"
#include "engine/form.h"

void *(*text_buffer_allocate)(std::size_t size) = std::malloc;

TextBuffer::TextBuffer() : text_(static_cast<char *>(text_buffer_allocate(kSize))) {}

TextBuffer::~TextBuffer() { std::free(text_); }

void report_no_memory(Form &dialog) {
  dialog.show_message(
      "Plus assez de mémoire pour lire tes valeurs... Ferme quelques programmes et réessaie !"_cp1252,
      "Probleme ?");
}
