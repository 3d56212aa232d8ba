// "measure" as a user runs it: a capture of the worked example with R7 a
// step of E24 too high, as a Rigol saves it, read after the worked example; what the calculator
// prints of it, the figure it writes, and its refusals.

#include <gtest/gtest.h>

#include <string>

#include "tests/calc/calc_process.h"
#include "tests/diagnosis/example_captures.h"

namespace {

const std::string kWorkedExample = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n";

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(MeasureCommand, ReadsFitsAndNamesThePartWithItsBands) {
  const std::string folder = testing::TempDir();
  write_file(folder + "/capture.csv", worked_example_capture(10000));
  const Outcome run = run_calc(
      {}, kWorkedExample + "measure file=capture.csv setting=min svg=mesure.svg wav=mesure.wav\n",
      folder);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = lines_of(run.out);
  ASSERT_GE(lines.size(), 6u);
  const std::size_t first = lines.size() - 6;
  EXPECT_EQ(lines[first].rfind("{\"capture\":{\"format\":\"Rigol\",\"channels\":[\"CH1\",\"CH2\"],"
                               "\"points\":1200,",
                               0),
            0u)
      << lines[first];
  const char *stages[] = {"attack", "decay", "sustain", "release"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[first + 1 + i].rfind(std::string("{\"stage\":\"") + stages[i] + "\",", 0), 0u);
    EXPECT_NE(lines[first + 1 + i].find("\"window\":["), std::string::npos);
  }
  const std::string &diagnosis = lines.back();
  EXPECT_NE(diagnosis.find("\"candidates\":[{\"part\":\"r7\",\"design\":9100,"), std::string::npos)
      << diagnosis;
  EXPECT_NE(diagnosis.find("\"nearest\":10000,\"bands\":\"marron, noir, orange, or\""),
            std::string::npos)
      << diagnosis;
  EXPECT_NE(diagnosis.find("R7 semble valoir"), std::string::npos);
  const std::string svg = slurp(folder + "/mesure.svg");
  EXPECT_NE(svg.find("Mesure : Rigol, 2 voies, 1200 points"), std::string::npos);
  // The measured note: a second and a half or so of 16-bit mono at 48 kHz.
  const std::string wav = slurp(folder + "/mesure.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_GT(wav.size(), 44u + 2 * 48000);
}

// A lab sheet written after a measurement ends with it; one written before
// does not speak of it.
TEST(MeasureCommand, TheLabSheetWrittenAfterItShowsTheMeasurement) {
  const std::string folder = testing::TempDir();
  write_file(folder + "/capture.csv", worked_example_capture(12000));
  const Outcome run = run_calc({},
                               kWorkedExample + "report html=avant.html\n" +
                                   "measure file=capture.csv setting=min\n" +
                                   "report html=apres.html version=eleve\n",
                               folder);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string before = slurp(folder + "/avant.html");
  const std::string after = slurp(folder + "/apres.html");
  EXPECT_EQ(before.find("La mesure du montage"), std::string::npos);
  EXPECT_NE(after.find("5. La mesure du montage"), std::string::npos);
  EXPECT_NE(after.find("capture.csv : Rigol, 2 voies, 1200 points"), std::string::npos);
  EXPECT_NE(after.find("R7 semble valoir"), std::string::npos);
  EXPECT_NE(after.find("HORS FENÊTRE"), std::string::npos);
}

TEST(MeasureCommand, SaysWhyItReadsNothing) {
  const std::string folder = testing::TempDir();
  write_file(folder + "/texte.csv", "bonjour\nceci n'est pas une mesure\n");
  struct Case {
    std::string script;
    const char *says;
  };
  const Case cases[] = {
      {"measure file=capture.csv\n", "\"error\":"}, // no design yet
      {kWorkedExample + "measure file=absent.csv\n", "\"error\":"},
      {kWorkedExample + "measure file=texte.csv\n", "\"error\":"},
  };
  for (const Case &c : cases) {
    const Outcome run = run_calc({}, c.script, folder);
    EXPECT_NE(run.out.find(c.says), std::string::npos) << c.script << run.out << run.err;
  }
  // Words the script reader refuses before anything runs.
  for (const char *words :
       {"measure", "measure file=a.csv setting=middle", "measure file=a.csv model=lm555",
        "measure file=a.csv file=b.csv", "measure file=a.csv colour=red"}) {
    const Outcome run = run_calc({}, kWorkedExample + words + "\n", folder);
    EXPECT_NE(run.status, 0) << words;
    EXPECT_NE(run.err.find("measure"), std::string::npos) << words << ": " << run.err;
  }
}

} // namespace
