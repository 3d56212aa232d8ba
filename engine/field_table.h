#pragma once

// A form over a plain table of field texts (Windows-1252) by control: the
// dialog of whatever drives the engine without a window (the command-line
// calculator, the tests, the benchmarks, the fuzz targets). A read copies as
// a dialog's field does; a write stores. What a message does is the user's.

#include <map>
#include <string>

#include "engine/form.h"

class FieldTable : public Form {
public:
  using Texts = std::map<int, std::string>;

  FieldTable() = default;
  explicit FieldTable(Texts texts) : texts_(std::move(texts)) {}

  // A control the table lacks is a fault of the caller: std::out_of_range.
  int read_field(int control, char *buffer, int size) override;
  void write_field(int control, const char *text) override;

  const std::string &field(int control) const { return texts_.at(control); }
  // What the user types, in place of the field's text.
  void set_field(int control, std::string text) { texts_.at(control) = std::move(text); }
  const Texts &fields() const { return texts_; }

private:
  Texts texts_;
};
