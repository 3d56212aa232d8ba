/*
 * Checks how parse_script turns a script's text into Steps, or refuses it with a ScriptError
 * naming the line and the reason. A field line keeps the rest of the line after its first = as
 * typed text. A command line becomes a Step kind with its parsed arguments. Blank lines and lines
 * starting with # give no step but still count for line numbers. The text may open with a
 * byte-order mark and may be UTF-8 or UTF-16. steps_of and error_of unwrap the result and record a
 * failure when it is the other kind; parse_exactly hands the parser a buffer with no byte after
 * the script.
 */
#include "calc/script.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// On a ScriptError, records the line and message and returns no steps, so the size checks that
// follow fail.
std::vector<Step> steps_of(const std::string &script) {
  auto parsed = parse_script(script);
  if (const ScriptError *error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  return std::get<std::vector<Step>>(parsed);
}

// Returns a default ScriptError for an accepted script, after recording the failure.
ScriptError error_of(const std::string &script) {
  auto parsed = parse_script(script);
  if (!std::holds_alternative<ScriptError>(parsed)) {
    ADD_FAILURE() << "accepted: " << script;
    return {};
  }
  return std::get<ScriptError>(parsed);
}

TEST(Script, TypedTextIsTheRestOfTheLineVerbatim) {
  // Only the CR LF ending goes: the spaces and the second = of the vcc line stay, and an empty or
  // blank value is kept as it is. pot_r6 keeps its comma. The UTF-8 é reaches the text as the
  // single byte E9.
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

// A byte-order mark opens the file, not its first line; anywhere else it is
// a character of the line as any other.
TEST(Script, AByteOrderMarkOpensTheFileOnly) {
  // The mark is dropped before the first field, and the CR LF endings go too.
  const std::vector<Step> steps = steps_of("\xEF\xBB\xBFr3r4=10k\r\ngenerate\r\n");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].control, 45149);
  EXPECT_EQ(steps[0].text, "10k");
  EXPECT_EQ(steps[1].kind, Step::Kind::generate);
  EXPECT_EQ(error_of("generate\n\xEF\xBB\xBFr3r4=10k\n").line, 2);
  EXPECT_EQ(error_of("\xEF\xBB\xBF\xEF\xBB\xBFgenerate\n").line, 1);
}

// A script Notepad saved as "Unicode": UTF-16 after its byte-order mark,
// little- or big-endian, read as the text it holds; a broken one names the
// line and the byte.
TEST(Script, AUtf16ScriptIsReadAsItsText) {
  // Encodes each UTF-16 code unit as two bytes after the mark for the chosen order, high byte
  // first for big-endian.
  const auto utf16 = [](std::u16string_view text, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
      const char high = char(unit >> 8), low = char(unit & 0xFF);
      bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    const std::vector<Step> steps =
        steps_of(utf16(u"# réglé à l’œil 🎹\r\nr3r4=10k\r\nvcc=15\ngenerate\n", big_endian));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].control, 45149);
    EXPECT_EQ(steps[0].text, "10k");
    EXPECT_EQ(steps[2].kind, Step::Kind::generate);
    // A lone surrogate on the second line; an odd last byte.
    EXPECT_EQ(error_of(utf16(u"generate\n\xD800x\n", big_endian)).line, 2);
    // The mark and the nine units of "generate\n" take 2 + 18 = 20 bytes, so the lone x is byte
    // 21, counting from 1 and including the mark.
    EXPECT_EQ(error_of(utf16(u"generate\n", big_endian) + "x").message,
              "not valid UTF-16 (byte 21)");
  }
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

// Each of these names, given the value 1, must parse to exactly one step.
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

// A script to refuse, the line it must name, and text its message must hold.
struct RefusalCase {
  std::string script;
  int line;
  std::string message;
};

TEST(Script, MalformedScriptsNameTheLine) {
  // Field names and commands are case-sensitive, and a whole command line counts as one word.
  // UTF-8 is checked in comments too. The byte is counted within the line from 1: in "# caf"
  // followed by E9 the bad byte is the sixth, as is C0 after "vcc=1". The NUL case builds its
  // string with length 8 so the NUL is not cut off.
  const RefusalCase refusals[] = {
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
  for (const RefusalCase &refusal : refusals) {
    const ScriptError error = error_of(refusal.script);
    EXPECT_EQ(error.line, refusal.line) << refusal.script;
    EXPECT_NE(error.message.find(refusal.message), std::string::npos)
        << refusal.script << " -> " << error.message;
  }
}

TEST(Script, PartsCommandsTakeTheirArguments) {
  // A lower-case series is read. An argument not given stays unset, runs defaults to 10000, and
  // c=5 sets both sides to 5.
  const std::vector<Step> steps =
      steps_of("parts\nparts e96\ntolerance r=2 pot=10 c=-20,+80 runs=500 seed=7\n"
               "tolerance c=5\nenvelope gate=0.75 csv=out.csv svg=out.svg\nenvelope\n");
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].kind, Step::Kind::parts);
  EXPECT_EQ(steps[0].parts.series, std::nullopt);
  EXPECT_EQ(steps[1].parts.series, Series::e96);
  const ToleranceSettings &tolerance = steps[2].tolerance;
  EXPECT_EQ(steps[2].kind, Step::Kind::tolerance);
  EXPECT_EQ(tolerance.resistor_percent, 2);
  EXPECT_EQ(tolerance.pot_percent, 10);
  EXPECT_EQ(tolerance.capacitor.minus, 20);
  EXPECT_EQ(tolerance.capacitor.plus, 80);
  EXPECT_EQ(tolerance.runs, 500);
  EXPECT_EQ(tolerance.seed, 7u);
  EXPECT_EQ(steps[3].tolerance.capacitor.minus, 5);
  EXPECT_EQ(steps[3].tolerance.capacitor.plus, 5);
  EXPECT_EQ(steps[3].tolerance.resistor_percent, std::nullopt);
  EXPECT_EQ(steps[3].tolerance.runs, 10000);
  EXPECT_EQ(steps[4].kind, Step::Kind::envelope);
  EXPECT_EQ(steps[4].envelope.gate, 0.75);
  EXPECT_EQ(steps[4].envelope.csv_path, "out.csv");
  EXPECT_EQ(steps[4].envelope.svg_path, "out.svg");
  EXPECT_EQ(steps[5].envelope.gate, std::nullopt);
}

TEST(Script, BadArgumentsRefuseTheScript) {
  // Each message is looked for as a substring. A count takes no exponent, a gate must be a
  // positive number, and requirements=on or builds=on need svg= as well.
  const RefusalCase refusals[] = {
      {"parts E7\n", 1, "parts: unknown series \"E7\"; the series are E6 E12 E24 E48 E96 E192"},
      {"parts E24 E96\n", 1, "parts: one series at most"},
      {"parts E24 bands=E96\n", 1, "parts: \"bands=E96\" is neither bands=on nor bands=off"},
      {"generate\ntolerance r=abc\n", 2, "tolerance: \"r=abc\" is not a percentage"},
      {"tolerance r=100\n", 1, "is not a percentage from 0 to below 100"},
      {"tolerance pot=-5\n", 1, "is not a percentage"},
      {"tolerance r=5 r=6\n", 1, "tolerance: r= is given twice"},
      {"tolerance c=-20\n", 1, "is not a capacitor tolerance"},
      {"tolerance c=20,+80\n", 1, "is not a capacitor tolerance"},
      {"tolerance runs=0\n", 1, "is not a number of builds"},
      {"tolerance runs=1e4\n", 1, "is not a number of builds"},
      {"tolerance seed=-1\n", 1, "is not a seed"},
      {"tolerance bogus=1\n", 1, "unknown argument \"bogus=1\"; the arguments are r= pot= c="},
      {"tolerance r\n", 1, "unknown argument \"r\""},
      {"envelope gate=0\n", 1, "is not a gate length in seconds"},
      {"envelope gate=nan\n", 1, "is not a gate length in seconds"},
      {"envelope svg=\n", 1, "envelope: \"svg=\" names no file"},
      {"envelope svg=a.svg requirements=yes\n", 1,
       "envelope: \"requirements=yes\" is neither requirements=on nor requirements=off"},
      {"envelope requirements=on\n", 1,
       "envelope: requirements=on draws on the plot: give svg=FILE too"},
      {"envelope svg=a.svg builds=all\n", 1,
       "envelope: \"builds=all\" is neither builds=on nor builds=off"},
      {"envelope builds=on\n", 1, "envelope: builds=on draws on the plot: give svg=FILE too"},
      {"generate now\n", 1,
       "unknown command \"generate now\"; the commands are generate verify "
       "level2 compute sheet pots parts tolerance envelope"},
  };
  for (const RefusalCase &refusal : refusals) {
    const ScriptError error = error_of(refusal.script);
    EXPECT_EQ(error.line, refusal.line) << refusal.script;
    EXPECT_NE(error.message.find(refusal.message), std::string::npos)
        << refusal.script << " -> " << error.message;
  }
}

// The script alone in a block of exactly its size: a std::string has a zero
// after its end, a script read from a file or a fuzzer's input may not, and
// the address sanitizer catches a read of the byte after the block.
std::variant<std::vector<Step>, ScriptError> parse_exactly(const std::string &script) {
  // Copies the characters into a vector, which keeps no zero after them, and parses a view of
  // exactly that size.
  const std::vector<char> block(script.begin(), script.end());
  return parse_script(std::string_view(block.data(), block.size()));
}

constexpr std::string_view kNotACapacitorTolerance =
    "\" is not a capacitor tolerance: c=PCT or c=-PCT,+PCT (e.g. c=-20,+80)";

TEST(Script, CapacitorToleranceIsOnePercentageOrBothSidesWithTheirSigns) {
  // Each is the last argument of the script's last line, with no line feed
  // after it. A sign only ever marks a side of c=-PCT,+PCT: "+5" alone would
  // read as a tolerance above the value only, which is not what c=PCT means.
  const char *const refused[] = {
      "c=-20,",     "c=,",        "c=-",        "c=-,+",        "c=+5",      "c=-20,+",
      "c=-20,+80,", "c=-5",       "c=20,+80",   "c=-20,80",     "c=-20,-80", "c=+20,-80",
      "c=-+20,+80", "c=-20,++80", "c=--20,+80", "c=-20,+80,+1", "c=,+80",
  };
  for (const char *argument : refused) {
    for (const std::string &script : {"tolerance r=2 pot=10 " + std::string(argument),
                                      "generate\ntolerance " + std::string(argument)}) {
      const auto parsed = parse_exactly(script);
      const ScriptError *error = std::get_if<ScriptError>(&parsed);
      ASSERT_NE(error, nullptr) << script;
      EXPECT_EQ(error->line, script.starts_with("generate") ? 2 : 1) << script;
      EXPECT_EQ(error->message,
                "tolerance: \"" + std::string(argument) + std::string(kNotACapacitorTolerance))
          << script;
    }
  }

  struct Accepted {
    const char *argument;
    double minus;
    double plus;
  };
  // A bare percentage covers both sides. With both sides given, either may be 0, the upper one may
  // exceed 100, and the lower one may be as high as 99.999.
  const Accepted accepted[] = {
      {"c=5", 5, 5},           {"c=0.5", 0.5, 0.5},         {"c=-20,+80", 20, 80},
      {"c=-0,+1000", 0, 1000}, {"c=-99.999,+0", 99.999, 0},
  };
  for (const Accepted &band : accepted) {
    const auto parsed = parse_exactly("tolerance " + std::string(band.argument));
    const auto *steps = std::get_if<std::vector<Step>>(&parsed);
    ASSERT_NE(steps, nullptr) << band.argument;
    EXPECT_EQ(steps->at(0).tolerance.capacitor.minus, band.minus) << band.argument;
    EXPECT_EQ(steps->at(0).tolerance.capacitor.plus, band.plus) << band.argument;
  }
}

TEST(Script, NumbersOfArgumentsTakeNoSign) {
  // Each message is compared as a prefix. Neither a plus nor a minus sign is read, and an empty
  // value is refused like a bad one.
  const RefusalCase refusals[] = {
      {"tolerance r=+5", 1, "tolerance: \"r=+5\" is not a percentage"},
      {"tolerance pot=+10", 1, "tolerance: \"pot=+10\" is not a percentage"},
      {"tolerance runs=+50", 1, "tolerance: \"runs=+50\" is not a number of builds"},
      {"tolerance seed=+3", 1, "tolerance: \"seed=+3\" is not a seed"},
      {"envelope gate=+1", 1, "envelope: \"gate=+1\" is not a gate length"},
      {"envelope gate=-1", 1, "envelope: \"gate=-1\" is not a gate length"},
      {"tolerance r=", 1, "tolerance: \"r=\" is not a percentage"},
      {"envelope gate=", 1, "envelope: \"gate=\" is not a gate length"},
  };
  for (const RefusalCase &refusal : refusals) {
    const auto parsed = parse_exactly(refusal.script);
    const ScriptError *error = std::get_if<ScriptError>(&parsed);
    ASSERT_NE(error, nullptr) << refusal.script;
    EXPECT_EQ(error->line, refusal.line);
    EXPECT_EQ(error->message.rfind(refusal.message, 0), 0u) << error->message;
  }
}

TEST(Script, CommentsMayHoldAnyUnicode) {
  // A comment with an arrow and a four-byte UTF-8 character is accepted and gives no steps.
  EXPECT_TRUE(steps_of("# R1 \xE2\x86\x92 10k \xF0\x9F\x98\x80\n").empty());
}

} // namespace
