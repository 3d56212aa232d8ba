#pragma once

// What the lines above the data say: the few settings the importer uses
// (each maker's key for it is a row of a table), and which maker wrote the
// file, told from the content by each family's own words.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace capture {

struct Settings {
  std::optional<double> interval;           // seconds, from an interval or a rate
  std::optional<std::size_t> record_length; // points, to reserve room (never trusted beyond it)
  std::string source;                       // the one channel's name: "CH1"
  std::string vertical_units;               // "V", "mV"
};

// Takes a "key, value" of the header into `settings`; true when the key is
// one of the table's (such a line is a setting, never a row of labels).
bool read_setting(std::string_view key, std::string_view value, Settings &settings);

// The family's words seen so far, line by line.
class FamilyClues {
public:
  // `marker`: '#' or ';' for a comment line, whose cells are its key and
  // value; 0 for an ordinary line.
  void look(char marker, const std::vector<std::string_view> &cells);
  void saw_keys_beside_data(); // the Tektronix TDS layout
  // The family with the first clue in the table's order; a file of columns
  // when there is none.
  std::string family() const;

private:
  std::bitset<32> seen_;
};

} // namespace capture
