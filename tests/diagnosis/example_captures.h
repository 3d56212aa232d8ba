#pragma once

// The worked example's E24 parts built on an NE555 with R7 as given (9,1 kΩ
// as bought, 10 kΩ for a step too high), the knobs at zero and the sustain
// knob on the mark the lab sheet gives for an NE555, captured by a scope
// (a Rigol's two channels, 1200 points): what the front ends' tests open.

#include <string>

std::string worked_example_capture(double r7_ohms);
