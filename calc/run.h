#pragma once

// Replays a checked script against the engine, printing one JSON line per
// event: messages, fields written, and the records when asked.

#include <optional>
#include <ostream>
#include <vector>

#include "calc/script.h"

// A step that cannot be carried out stops the run; what came before it stays printed.
struct RunError {
  int line;
  std::string message;
};

std::optional<RunError> run_script(const std::vector<Step> &steps, std::ostream &out);
