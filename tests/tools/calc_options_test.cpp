// adsr555-calc's command line as its users expect it: --help and --version
// answer on standard output, unknown options are refused with a hint, and
// "--" lets a script's name start with a dash.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

class CalcOptions : public testing::Test {
protected:
  // CTest runs tests side by side: each gets files of its own.
  const std::string base_ = testing::TempDir() + "adsr555_calc_options_" + std::to_string(getpid());

  void TearDown() override {
    for (const char *suffix : {"_in", "_out", "_err", "/-class.txt"}) {
      std::remove((base_ + suffix).c_str());
    }
    rmdir(base_.c_str());
  }

  // The arguments are given as the shell would read them.
  Outcome run(const std::string &arguments, const std::string &input = "") {
    std::ofstream(base_ + "_in", std::ios::binary) << input;
    const std::string command = "cd '" + testing::TempDir() + "' && '" ADSR555_CALC "' " +
                                arguments + " <'" + base_ + "_in' >'" + base_ + "_out' 2>'" +
                                base_ + "_err'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(base_ + "_out"),
            slurp(base_ + "_err")};
  }
};

TEST_F(CalcOptions, VersionIsTheProjectVersion) {
  const Outcome outcome = run("--version");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "adsr555-calc " ADSR555_VERSION "\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(CalcOptions, HelpListsTheOptions) {
  const Outcome help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char *option : {"-h, --help", "--version", "--   "}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run("-h").out, help.out);
}

TEST_F(CalcOptions, UnknownOptionsAreRefusedWithAHint) {
  for (const char *option : {"--bogus", "-x", "--HELP", "--version=1", "-help", "---"}) {
    const Outcome outcome = run(std::string(option), "generate\n");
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

  const Outcome named = run("-- '" + folder + "/-class.txt'");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out.rfind("{\"pots\":", 0), 0u);

  const Outcome dashed = run("-- --version", "");
  EXPECT_EQ(dashed.status, 2);
  EXPECT_NE(dashed.err.find("cannot read --version"), std::string::npos) << dashed.err;

  for (const char *from_stdin : {"--", "-- -"}) {
    const Outcome outcome = run(from_stdin, "pots\n");
    EXPECT_EQ(outcome.status, 0) << from_stdin;
    EXPECT_EQ(outcome.out.rfind("{\"pots\":", 0), 0u) << from_stdin;
  }

  const Outcome two = run("-- a b");
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.err.rfind("usage: adsr555-calc [SCRIPT]\n", 0), 0u);
}

} // namespace
