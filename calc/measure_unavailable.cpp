// "measure" where the capture importer is not built: the Windows programs,
// until libzip (which reads sigrok's sessions) is cross-built for them. The
// script is still checked as everywhere; running it says why nothing is read.
#include "calc/measure_command.h"

std::string parse_measure_arguments(const std::vector<std::string_view> &words, Step &step) {
  for (const std::string_view word : words) {
    if (word.substr(0, 5) == "file=") {
      step.measure.file = word.substr(5);
    }
  }
  return step.measure.file.empty() ? "measure: file= names no capture" : "";
}

std::optional<std::string> run_measure(DesignSession &, const MeasureArguments &arguments,
                                       std::ostream &) {
  return "cannot read " + arguments.file +
         ": this build of adsr555-calc reads no capture (the Linux one does)";
}
