#pragma once

// The worked example as the benchmarks type it: the main dialog's template
// texts with C 0.00001, R3+R4 10k, R5 1k and a shortest decay of 200m; its
// eight resistors too when `with_outputs`.

#include "engine/engine.h"
#include "engine/field_table.h"
#include "resources/resource_ids.h"
#include "resources/template_fields.h"

#include <benchmark/benchmark.h>

#include <utility>

// A dialog held in memory; messages are dismissed at once.
class MemoryForm : public FieldTable {
public:
  using FieldTable::FieldTable;
  void show_message(const char *text, const char *) override { benchmark::DoNotOptimize(text); }
};

inline FieldTable::Texts worked_example(bool with_outputs) {
  FieldTable::Texts fields = template_field_texts(IDD_MAIN);
  fields.at(IDC_C) = "0.00001";
  fields.at(IDC_R3R4) = "10k";
  fields.at(IDC_R5) = "1k";
  fields.at(IDC_DECAY_MIN) = "200m";
  if (with_outputs) {
    const std::pair<int, const char *> outputs[] = {
        {IDC_R1_MAX, "5668"},  {IDC_R2, "1606"}, {IDC_R4_MIN, "3520"}, {IDC_R4_MAX, "4987"},
        {IDC_R6_MAX, "36410"}, {IDC_R7, "9102"}, {IDC_R8_MAX, "6000"}, {IDC_R9, "4000"}};
    for (const auto &[control, text] : outputs) {
      fields.at(control) = text;
    }
  }
  return fields;
}

// The worked example once "Générer !!!" has run on it.
inline EngineState generated_worked_example() {
  EngineState engine;
  MemoryForm dialog(worked_example(false));
  generate_values(engine, dialog);
  return engine;
}
