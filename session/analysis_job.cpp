#include "session/analysis_job.h"

#include <algorithm>
#include <utility>

namespace {

// The builds a robust design and the Monte Carlo after it go through for each
// build drawn: the search judges each candidate on all of them, then measures
// the shares (about 82 to 87 on the worked example, with either 555).
constexpr double kRobustBuildsPerRun = 85;

double expected_builds(const AnalysisRequest &request) {
  const ToleranceSettings *settings = std::get_if<ToleranceSettings>(&request.tolerances);
  const double runs = settings ? std::max(settings->runs, 1) : 1;
  const bool robust = request.build == AnalysisRequest::Build::robust;
  return runs * (robust ? kRobustBuildsPerRun : 1);
}

} // namespace

AnalysisJob::AnalysisJob(AnalysisInput input)
    : input_(std::move(input)), expected_builds_(expected_builds(input_.request)),
      outcome_(std::async(std::launch::async,
                          [this] { return work_out_analysis(input_, &progress_); })) {}

AnalysisJob::~AnalysisJob() {
  stop();
  if (outcome_.valid()) {
    outcome_.wait();
  }
}

bool AnalysisJob::wait_for(std::chrono::milliseconds wait) const {
  return outcome_.wait_for(wait) == std::future_status::ready;
}

AnalysisOutcome AnalysisJob::take() { return outcome_.get(); }

void AnalysisJob::stop() { progress_.stopped.store(true, std::memory_order_relaxed); }

double AnalysisJob::fraction() const {
  if (wait_for(std::chrono::milliseconds(0))) {
    return 1;
  }
  const double builds = double(progress_.builds.load(std::memory_order_relaxed));
  return std::clamp(builds / expected_builds_, 0.0, 1.0);
}
