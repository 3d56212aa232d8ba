// The random user, through the real program and the real music library.
//
// ctest runs a short seeded run. For a long one:
//   ADSR555_MONKEY_ACTIONS=100000 ADSR555_MONKEY_SEED=7
//     build-sanitize/robust_tests --gtest_filter='Monkey.*'
// (the tests run offscreen, on SDL's silent driver: see test_environment.cpp).
#include "tests/robust/monkey.h"

#include "platform/testing.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

long from_environment(const char *name, long fallback) {
  const char *value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

TEST(Monkey, SeededRandomUserFindsEveryDialogAndMessageAsForetold) {
  MonkeyOptions options;
  options.seed = static_cast<std::uint64_t>(from_environment("ADSR555_MONKEY_SEED", 20261213));
  options.actions = from_environment("ADSR555_MONKEY_ACTIONS", 600);
  const MonkeyReport report = run_monkey(options);
  std::printf("monkey: seed %llu, %ld actions in %ld runs of the program, %ld dialogs opened, "
              "%ld message boxes (%ld foretold exactly), %ld context menus, %ld files saved\n",
              static_cast<unsigned long long>(options.seed), report.actions, report.sessions,
              report.dialogs, report.messages, report.foretold, report.menus, report.saves);
  EXPECT_GE(report.actions, options.actions);
  // A run in which nothing was ever checked proves nothing.
  EXPECT_GT(report.foretold, 0);
}

// The same user on a sheet that generates (the worked example's R3+R4 and
// R5): the standard parts and the envelope then have something to show,
// copy and save.
TEST(Monkey, SeededRandomUserOfTheStandardPartsAndTheEnvelope) {
  MonkeyOptions options;
  // A seed whose user gets as far as saving files in the short run.
  constexpr long kSavingSeed = 2;
  options.seed = static_cast<std::uint64_t>(from_environment("ADSR555_MONKEY_SEED", kSavingSeed));
  options.actions = from_environment("ADSR555_MONKEY_ACTIONS", 600);
  options.at_start = [] {
    const HWND main = platform_testing::find_dialog(IDD_MAIN);
    SetDlgItemTextA(main, IDC_R3R4, "10k");
    SetDlgItemTextA(main, IDC_R5, "1k");
  };
  const MonkeyReport report = run_monkey(options);
  std::printf("monkey: seed %llu, %ld actions, %ld context menus, %ld files saved, %ld keys "
              "played, %ld message boxes (%ld foretold exactly)\n",
              static_cast<unsigned long long>(options.seed), report.actions, report.menus,
              report.saves, report.keys, report.messages, report.foretold);
  EXPECT_GE(report.actions, options.actions);
  EXPECT_GT(report.menus, 0);
  if (options.seed == kSavingSeed) {
    EXPECT_GT(report.saves, 0);
    EXPECT_GT(report.keys, 0) << "the keyboard row was never played";
  }
}

} // namespace
