#pragma once

// A build's envelope as a student's scope would save it: the circuit
// simulated by ngspice (the real thing's stand-in), sampled evenly with a
// pre-trigger, the gate on a second channel, 8-bit steps over the screen,
// noise and an offset, and written in a maker's layout, to be read back by
// the importer as any capture is.

#include <random>
#include <string>
#include <vector>

#include "engine/envelope.h"

enum class ScopeLayout {
  rigol,           // X,CH1,CH2,Start,Increment: sample numbers and a time base
  picoscope_fr,    // ';', decimal commas, milliseconds, a row of units
  spreadsheet_one, // a French spreadsheet's two columns: the envelope alone
};

struct ScopeSettings {
  ScopeLayout layout = ScopeLayout::rigol;
  int points = 1200;
  double volts_per_division = 2; // 8 divisions on the screen, 256 steps
  double noise_volts = 0.01;     // standard deviation
  double offset_volts = 0;
  double pre_trigger = 0.1; // share of the screen before the gate's rise
};

// `curve` from t = 0 (the gate's rise) to its end; the gate falls at `gate`.
std::string scope_capture(const std::vector<EnvelopePoint> &curve, double gate, double vcc,
                          const ScopeSettings &scope, std::mt19937_64 &random);
