/*
 * Keeps one process-wide list of journal entries, created on first use, and returns its entries
 * that start with a prefix, in order.
 */
#include "tests/shell/journal.h"

std::vector<std::string> &journal() {
  static std::vector<std::string> entries;
  return entries;
}

std::vector<std::string> journal_entries(const std::string &prefix) {
  std::vector<std::string> found;
  for (const std::string &entry : journal()) {
    if (entry.starts_with(prefix)) {
      found.push_back(entry);
    }
  }
  return found;
}
