#pragma once

// An analysis worked out on a thread of its own, so that the window that
// asked for it goes on answering the user: a Monte Carlo of ten million
// builds, or a robust design judged with a real 555, takes seconds. The next
// change stops it, and its outcome is thrown away.

#include "session/design_analysis.h"

#include <chrono>
#include <future>

class AnalysisJob {
public:
  // Starts the work on its own thread.
  explicit AnalysisJob(AnalysisInput input);
  // Stops the work and waits for its thread, which stops within milliseconds.
  ~AnalysisJob();
  AnalysisJob(const AnalysisJob &) = delete;
  AnalysisJob &operator=(const AnalysisJob &) = delete;

  // Waits at most `wait` for the outcome; whether it is there.
  bool wait_for(std::chrono::milliseconds wait) const;
  // The outcome, once there (taken once).
  AnalysisOutcome take();
  void stop();
  // How far the work has gone, from 0 to 1: the builds gone through over
  // those it expects (a robust design's, by the search's usual count).
  double fraction() const;

private:
  AnalysisInput input_;
  WorkProgress progress_;
  double expected_builds_;
  std::future<AnalysisOutcome> outcome_;
};
