/*
 * Reads and writes the table's fields through Form's interface.
 */
#include "engine/field_table.h"

#include <algorithm>
#include <cstring>

int FieldTable::read_field(int control, char *buffer, int size) {
  const std::string &text = texts_.at(control);
  // With size 3, the text 1000 gives 10 and returns 2.
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

void FieldTable::write_field(int control, const char *text) { texts_.at(control) = text; }
