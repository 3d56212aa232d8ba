#pragma once

// Where start-up goes, for the performance breakdown (tools/bench.sh).
//
// With ADSR555_STARTUP_TRACE set in the environment, each mark writes one
// line to standard error: "startup <seconds> <milestone>", the seconds read
// on the monotonic clock, which the benchmark's probe reads too, so that a
// mark can be placed against the moment the process was started. Marks stop
// once the first window has been painted: later dialogs are not start-up.
// Without the variable a mark costs one test of a flag.

void mark_startup(const char *milestone);

// The last mark: the first window has begun painting.
void mark_first_paint();
