#include "script.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

std::vector<Step> steps_of(const std::string &script) {
  auto parsed = parse_script(script);
  if (const ScriptError *error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<std::vector<Step>>(parsed);
}

ScriptError error_of(const std::string &script) {
  auto parsed = parse_script(script);
  if (!std::holds_alternative<ScriptError>(parsed)) {
    ADD_FAILURE() << "accepted: " << script;
    return {};
  }
  return std::get<ScriptError>(parsed);
}

TEST(Script, TypedTextIsTheRestOfTheLineVerbatim) {
  const std::vector<Step> steps = steps_of("vcc=  15 V = \r\nvd=\nr5=   \npot_r6=4,7k\nc=1é\n");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].kind, Step::Kind::type);
  EXPECT_EQ(steps[0].control, 204);
  EXPECT_FALSE(steps[0].in_level2);
  EXPECT_EQ(steps[0].text, "  15 V = ");
  EXPECT_EQ(steps[1].control, 141);
  EXPECT_EQ(steps[1].text, "");
  EXPECT_EQ(steps[2].text, "   ");
  EXPECT_EQ(steps[3].control, 49334);
  EXPECT_TRUE(steps[3].in_level2);
  EXPECT_EQ(steps[4].text, "1\xE9"); // Windows-1252
}

TEST(Script, CommandsBlankLinesAndComments) {
  const std::vector<Step> steps =
      steps_of("# a class of 30\n\n  \t\ngenerate\r\nverify\nlevel2\n  compute  \nsheet\npots");
  std::vector<Step::Kind> kinds;
  std::vector<int> lines;
  for (const Step &step : steps) {
    kinds.push_back(step.kind);
    lines.push_back(step.line);
  }
  EXPECT_EQ(kinds,
            (std::vector<Step::Kind>{Step::Kind::generate, Step::Kind::verify, Step::Kind::level2,
                                     Step::Kind::compute, Step::Kind::sheet, Step::Kind::pots}));
  EXPECT_EQ(lines, (std::vector<int>{4, 5, 6, 7, 8, 9}));
}

TEST(Script, EveryFieldNameIsKnown) {
  const char *names[] = {"vcc",         "vd",          "c",           "r3r4",      "r5",
                         "attack_min",  "attack_max",  "decay_min",   "decay_max", "sustain_min",
                         "sustain_max", "release_min", "release_max", "r1_max",    "r2",
                         "r4_min",      "r4_max",      "r6_max",      "r7",        "r8_max",
                         "r9",          "pot_r1",      "pot_r6",      "pot_r8"};
  for (const char *name : names) {
    EXPECT_EQ(steps_of(std::string(name) + "=1").size(), 1u) << name;
  }
}

struct Refusal {
  std::string script;
  int line;
  std::string message;
};

TEST(Script, MalformedScriptsNameTheLine) {
  const Refusal refusals[] = {
      {"generate\nVcc=15\n", 2, "unknown field \"Vcc\""},
      {"par_r1=3\n", 1, "unknown field \"par_r1\""},
      {"=3\n", 1, "unknown field \"\""},
      {"generate\n\nGenerate\n", 3, "unknown command \"Generate\""},
      {"sheet pots\n", 1, "unknown command \"sheet pots\""},
      {"vcc=15\n# caf\xE9\n", 2, "not valid UTF-8 (byte 6)"},
      {"vcc=1\xC0\xAF\n", 1, "not valid UTF-8 (byte 6)"},
      {"r5=1k\xE2\x84\xA6\n", 1, "\"\xE2\x84\xA6\" (U+2126) cannot be typed"},
      {std::string("vcc=1\0"
                   "5\n",
                   8),
       1, "a field cannot hold the NUL character"},
  };
  for (const Refusal &refusal : refusals) {
    const ScriptError error = error_of(refusal.script);
    EXPECT_EQ(error.line, refusal.line) << refusal.script;
    EXPECT_NE(error.message.find(refusal.message), std::string::npos)
        << refusal.script << " -> " << error.message;
  }
}

TEST(Script, CommentsMayHoldAnyUnicode) {
  EXPECT_TRUE(steps_of("# R1 \xE2\x86\x92 10k \xF0\x9F\x98\x80\n").empty());
}

} // namespace
