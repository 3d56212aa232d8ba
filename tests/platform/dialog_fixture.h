#pragma once

// A recording procedure over the program's real templates, and a watchdog so
// that a test stuck in a modal loop fails instead of hanging.

#include "tests/platform/recorder.h"

#include "platform/testing.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace pt = platform_testing;

class DialogTest : public ::testing::Test {
protected:
  Recorder recorder;
  pt::Watchdog watchdog{std::chrono::seconds(30),
                        ::testing::UnitTest::GetInstance()->current_test_info()->name()};

  // Opens the dialog and runs `steps` inside its loop, then closes it from
  // its close box if the steps left it open. Returns DialogBoxParamA's value.
  INT_PTR with_dialog(int template_number, std::function<void(HWND)> steps) {
    pt::run_soon([this, steps = std::move(steps)] {
      pt::process_events();
      const HWND dialog = pt::top_dialog();
      ASSERT_NE(dialog, nullptr);
      steps(dialog);
      recorder.recording = false; // what the ending sends is not the test's
      if (pt::top_dialog() == dialog) {
        EndDialog(dialog, 1);
      }
    });
    return open_dialog(template_number);
  }
};
