// adsr555-calc's command line as its users expect it: --help and --version
// answer on standard output, unknown options are refused with a hint, and
// "--" lets a script's name start with a dash.

#include <gtest/gtest.h>

#include "tests/calc/calc_process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class CalcOptions : public testing::Test {
protected:
  // CTest runs tests side by side: each gets files of its own.
  const std::string base_ = testing::TempDir() + "adsr555_calc_options_" + std::to_string(getpid());

  void TearDown() override {
    std::remove((base_ + "/-class.txt").c_str());
    rmdir(base_.c_str());
  }

  // Run from the folder of the tests' files, as a user runs it from theirs.
  Outcome run(std::vector<std::string> arguments, const std::string &input = "") {
    return run_calc(std::move(arguments), input, testing::TempDir());
  }
};

TEST_F(CalcOptions, VersionIsTheProjectVersion) {
  const Outcome outcome = run({"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "adsr555-calc " ADSR555_VERSION "\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(CalcOptions, HelpListsTheOptions) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char *option : {"-h, --help", "--version", "--   "}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run({"-h"}).out, help.out);
}

TEST_F(CalcOptions, UnknownOptionsAreRefusedWithAHint) {
  for (const char *option : {"--bogus", "-x", "--HELP", "--version=1", "-help", "---"}) {
    const Outcome outcome = run({option}, "generate\n");
    EXPECT_EQ(outcome.status, 2) << option;
    EXPECT_EQ(outcome.out, "") << option;
    EXPECT_EQ(outcome.err, "adsr555-calc: unknown option \"" + std::string(option) +
                               "\"\nTry \"adsr555-calc --help\" for more information.\n");
  }
}

TEST_F(CalcOptions, DoubleDashEndsTheOptions) {
  ASSERT_EQ(mkdir(base_.c_str(), 0700), 0);
  std::ofstream(base_ + "/-class.txt") << "pots\n";
  const std::string folder = base_.substr(testing::TempDir().size());

  const Outcome named = run({"--", folder + "/-class.txt"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out.rfind("{\"pots\":", 0), 0u);

  const Outcome dashed = run({"--", "--version"}, "");
  EXPECT_EQ(dashed.status, 2);
  EXPECT_NE(dashed.err.find("cannot read --version"), std::string::npos) << dashed.err;

  for (const std::vector<std::string> &from_stdin :
       {std::vector<std::string>{"--"}, std::vector<std::string>{"--", "-"}}) {
    const Outcome outcome = run(from_stdin, "pots\n");
    EXPECT_EQ(outcome.status, 0) << from_stdin.size();
    EXPECT_EQ(outcome.out.rfind("{\"pots\":", 0), 0u) << from_stdin.size();
  }

  const Outcome two = run({"--", "a", "b"});
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.err.rfind("usage: adsr555-calc [SCRIPT]\n", 0), 0u);
}

} // namespace
