// adsr555-calc run as a user runs it: a script in, JSON Lines and an exit
// status out.

#include <gtest/gtest.h>

#include "tests/calc/calc_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Forwards to run_calc without a working folder, so the program starts in the test's own current
// directory. The vector is moved because run_calc takes it by value and inserts the program path
// in front as argv[0].
Outcome run(std::vector<std::string> arguments, const std::string &input = "") {
  return run_calc(std::move(arguments), input);
}

// With no argument the program reads its script from standard input, which is why errors from
// these runs name the script "<stdin>".
Outcome run_script(const std::string &script) { return run({}, script); }

// Puts a newline after every line, the last one included, because each JSON Lines record the
// program prints ends with one. An empty list gives an empty string.
std::string lines(std::initializer_list<std::string> all) {
  std::string joined;
  for (const std::string &line : all) {
    joined += line + "\n";
  }
  return joined;
}

const std::string kWorkedExample = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\n";

// One field record per computed resistor, in the order the program fills them, then the closing
// message box. The text is the whole-ohm rounding. Both the empty stderr and status 0 are checked,
// so a message box is never an error.
TEST(CalcProgram, GeneratesTheWorkedExample) {
  const Outcome outcome = run_script(kWorkedExample + "generate\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(
      outcome.out,
      lines({
          R"({"field":"r8_max","text":"6000"})",
          R"({"field":"r9","text":"4000"})",
          R"({"field":"r7","text":"9102"})",
          R"({"field":"r6_max","text":"36410"})",
          R"({"field":"r4_max","text":"4987"})",
          R"({"field":"r4_min","text":"3520"})",
          R"({"field":"r2","text":"1606"})",
          R"({"field":"r1_max","text":"5668"})",
          R"({"message":"Voilà vos valeurs jeune samourai !","caption":"Enjoy this release !"})",
      }));
}

// With nothing typed, the sheet shows every field at zero but values_generated at 1. That is why
// the first verify answers with the "You fool..." box, as it does right after a generation.
// generate then refuses with two boxes because R3+R4 is empty, yet the status stays 0: refusals
// shown as message boxes do not stop the run.
TEST(CalcProgram, StartsAsTheProgramDoes) {
  const Outcome outcome = run_script("sheet\npots\nverify\ngenerate\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(
      outcome.out,
      lines({
          R"({"sheet":{"vcc":0,"vd":0,"c":0,"r3r4":0,"r5":0,"attack_min":0,"attack_max":0,)"
          R"("decay_min":0,"decay_max":0,"sustain_min":0,"sustain_max":0,"release_min":0,)"
          R"("release_max":0,"r1_max":0,"r2":0,"r4_min":0,"r4_max":0,"r6_max":0,"r7":0,)"
          R"("r8_max":0,"r9":0,"r3_at_r4_max":0,"r3_at_r4_min":0,"rth_at_r4_min":0,)"
          R"("rth_at_r4_max":0,"rth_low":0,"rth_high":0,"values_generated":1}})",
          R"({"pots":{"pot_r1":0,"pot_r6":0,"pot_r8":0,"par_r1":0,"par_r6":0,"par_r8":0}})",
          R"({"message":"Tu viens de générer patate ! Et c'est pas cette PRO RELEASE qui )"
          R"(fabriquera de fausses valeurs...\nEntre donc tes résultats que je puisse te dire )"
          R"(qu'il ne sont pas bon...","caption":"You fool..."})",
          R"({"message":"Fixe R3+R4 ! Idiot !","caption":"Probleme ?"})",
          R"({"message":"Corrigez toutes les erreurs avant de continuer","caption":"Probleme ?"})",
      }));
}

// generate sets values_generated, so the first verify mocks the student. Typing vcc=15 counts as
// an edit and clears it (the sheet shows 0), so the second verify checks the values and finds
// nothing wrong. Only the tail is compared, because the generation lines are pinned in
// GeneratesTheWorkedExample.
TEST(CalcProgram, TypingIsAnEditThatAllowsVerification) {
  const Outcome outcome = run_script(kWorkedExample + "generate\nverify\nvcc=15\nverify\nsheet\n");
  EXPECT_EQ(outcome.status, 0);
  const std::string expected_tail = lines({
      R"({"message":"Rien d'incohérent n'a été détécté","caption":"You want a pro release ? Ostrid made it for you..."})",
      R"({"sheet":{"vcc":15,"vd":0.7,"c":1e-05,"r3r4":10000,"r5":1000,"attack_min":0.1,)"
      R"("attack_max":0.5,"decay_min":0.2,"decay_max":0.5,"sustain_min":5.5,"sustain_max":7.5,)"
      R"("release_min":0.2,"release_max":0.5,"r1_max":5668,"r2":1606,"r4_min":3520,)"
      R"("r4_max":4987,"r6_max":36410,"r7":9102,"r8_max":6000,"r9":4000,"r3_at_r4_max":5013,)"
      R"("r3_at_r4_min":6480,"rth_at_r4_min":2393.6,"rth_at_r4_max":2726.0755454545456,)"
      R"("rth_low":2393.6,"rth_high":2726.0755454545456,"values_generated":0}})",
  });
  // Needed before substr: if the output were shorter, size() minus the tail's size would wrap
  // around to a huge offset and substr would throw instead of reporting a failed check.
  ASSERT_GE(outcome.out.size(), expected_tail.size());
  EXPECT_EQ(outcome.out.substr(outcome.out.size() - expected_tail.size()), expected_tail);
  EXPECT_NE(outcome.out.find("You fool..."),
            std::string::npos); // the first verify, right after generating
}

// No generate here: level2 reads the resistor maxima straight from the typed sheet, and the
// potentiometers keep their default ratings (10k, 50k, 10k, as pots shows). Each parallel resistor
// brings pot‖par down to the maximum. For R1: 1/(1/5000 − 1/10000) = 10000. For R6: 1/(1/20000 −
// 1/50000) = 33333.3. For R8: 4700·10000/5300 = 8867.9. The field texts are rounded, while pots
// keeps the full doubles.
TEST(CalcProgram, LevelTwoComputesFromTheSheetJustRead) {
  const Outcome outcome = run_script(
      kWorkedExample + "r1_max=5000\nr2=1\nr4_min=1\nr4_max=1\nr6_max=20000\nr7=1\nr8_max=4700\n"
                       "r9=1\nlevel2\ncompute\npots\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            lines({
                R"({"field":"par_r1","text":"10000"})",
                R"({"field":"par_r6","text":"33333"})",
                R"({"field":"par_r8","text":"8868"})",
                R"({"message":"Vos valeurs jeune padawan","caption":"Victoire"})",
                R"({"pots":{"pot_r1":10000,"pot_r6":50000,"pot_r8":10000,"par_r1":10000,)"
                R"("par_r6":33333.333333333336,"par_r8":8867.924528301886}})",
            }));
}

// The first dialog has pot_r1 emptied, so compute gives the missing-value box, the too-weak box
// and the failure box, and writes no fields. Reopening level2 restores the template text 10000.
// With r1_max = 9k that gives par_r1 = 9000·10000/1000 = 90000. par_r6 with r6_max = 1 is just
// above 1 ohm, and its text rounds to "1".
TEST(CalcProgram, ReopenedLevelTwoStartsFromItsTemplateTexts) {
  const std::string sheet = kWorkedExample + "r1_max=9k\nr2=1\nr4_min=1\nr4_max=1\nr6_max=1\n"
                                             "r7=1\nr8_max=1\nr9=1\n";
  const Outcome outcome = run_script(sheet + "level2\npot_r1=\ncompute\nlevel2\ncompute\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(
      outcome.out,
      lines({
          R"({"message":"Merci d'entrer une valeur pour R1","caption":"Stupide !"})",
          R"({"message":"Le potard R1 doit être plus puissant que la resistance maximum","caption":"Stupide !"})",
          R"({"message":"Rêgles les problèmes on verra après...","caption":"Echec..."})",
          R"({"field":"par_r1","text":"90000"})",
          R"({"field":"par_r6","text":"1"})",
          R"({"field":"par_r8","text":"1"})",
          R"({"message":"Vos valeurs jeune padawan","caption":"Victoire"})",
      }));
}

TEST(CalcProgram, ComputeWithoutTheLevelTwoDialogStopsTheRun) {
  const Outcome outcome = run_script("level2\ncompute\ngenerate\n");
  EXPECT_EQ(outcome.status, 2);
  // The failed reading's messages stay printed; nothing after the stop runs.
  EXPECT_NE(outcome.out.find("Merci d'entrer une valeur pour R1 Max"), std::string::npos);
  // find equal to rfind means "Fixe R3+R4" appears at most once. Had generate run after the stop,
  // it would have added an occurrence.
  EXPECT_EQ(outcome.out.find("Fixe R3+R4"), outcome.out.rfind("Fixe R3+R4"));
  EXPECT_EQ(outcome.err, "adsr555-calc: <stdin>:2: cannot compute: the level-2 dialog is not "
                         "open: only a successful \"level2\" opens it\n");
}

TEST(CalcProgram, TypingIntoAPotentiometerWithoutTheDialogStopsTheRun) {
  const Outcome outcome = run_script("sheet\n\npot_r8=22k\nsheet\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1);
  EXPECT_NE(outcome.err.find("<stdin>:3: cannot type into a potentiometer"), std::string::npos);
}

// The whole script is checked before any command runs, so even the leading sheet prints nothing.
// rfind with position 0 tests that stderr starts with the line-5 message.
TEST(CalcProgram, MalformedScriptIsRefusedBeforeAnythingRuns) {
  const Outcome outcome = run_script("sheet\ngenerate\nvcc=12\nvcc =13\ngenrate\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err.rfind("adsr555-calc: <stdin>:5: unknown command \"genrate\"", 0), 0u)
      << outcome.err;
}

// The loop copies each literal into a std::string so it can be concatenated. Every form lacks a
// percentage on one side or has a stray sign or comma.
TEST(CalcProgram, MalformedCapacitorToleranceIsRefused) {
  // Each on the script's last line, with nothing after it.
  for (const std::string argument :
       {"c=-20,", "c=,", "c=-", "c=-,+", "c=+5", "c=-20,+", "c=-20,+80,"}) {
    // The tolerance line is the script's last line and has no newline, so the parser must judge a
    // final line that ends at end of file. The error quotes the argument verbatim.
    const Outcome outcome = run_script("generate\ntolerance r=2 pot=10 " + argument);
    EXPECT_EQ(outcome.status, 2) << argument;
    EXPECT_EQ(outcome.out, "") << argument;
    EXPECT_EQ(outcome.err, "adsr555-calc: <stdin>:2: tolerance: \"" + argument +
                               "\" is not a capacitor tolerance: c=PCT or c=-PCT,+PCT "
                               "(e.g. c=-20,+80)\n");
  }
}

// The first script uses CRLF endings and a "#" comment line; both are accepted. Its empty vcc only
// raises a message box, so the status is 0 and that box is the first record.
TEST(CalcProgram, ReadsTheScriptFileNamedAndNamesItInErrors) {
  const std::string path = testing::TempDir() + "class_3b_" + std::to_string(getpid()) + ".txt";
  write_file(path, "# 3B\r\nvcc=\r\ngenerate\r\n");
  const Outcome good = run({path});
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(
      good.out.rfind(R"({"message":"Merci d'entrer une valeur pour Vcc","caption":"Stupide !"})"
                     "\n",
                     0),
      0u);

  write_file(path, "vcc=15\nr5=\xCE\xA9\n");
  const Outcome bad = run({path});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "adsr555-calc: " + path +
                         ":2: \"\xCE\xA9\" (U+03A9) cannot be typed: it is not a Windows-1252 "
                         "character\n");
  std::remove(path.c_str());
}

// A missing file and a directory are both refused with status 2. The directory case carries the
// system's error text.
TEST(CalcProgram, UnreadableScriptIsRefused) {
  const Outcome missing = run({testing::TempDir() + "no_such_script"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
  const Outcome directory = run({testing::TempDir()});
  EXPECT_EQ(directory.status, 2);
  EXPECT_NE(directory.err.find("Is a directory"), std::string::npos);
}

// --help goes to stdout with status 0. Two arguments print the same usage to stderr with status 2
// and nothing on stdout. "-" reads standard input, and the script "pots" has no trailing newline.
TEST(CalcProgram, UsageAndHelp) {
  const Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: adsr555-calc [SCRIPT]\n", 0), 0u);
  const Outcome two = run({"a", "b"});
  EXPECT_EQ(two.status, 2);
  EXPECT_EQ(two.out, "");
  EXPECT_EQ(two.err.rfind("usage: adsr555-calc [SCRIPT]\n", 0), 0u);
  const Outcome dash = run({"-"}, "pots");
  EXPECT_EQ(dash.status, 0);
  EXPECT_EQ(dash.out.rfind("{\"pots\":", 0), 0u);
}

// The long suffix run makes pot_r1 infinite, as the pots record shows ("inf"), and par_r1 then
// becomes NaN. Non-finite numbers are written as the strings "nan" and "inf", since JSON has no
// such numbers. The par_r1 field is the output's first line.
TEST(CalcProgram, NonFiniteValuesAreNamed) {
  const Outcome outcome = run_script(kWorkedExample +
                                     "r1_max=1\nr2=1\nr4_min=1\nr4_max=1\n"
                                     "r6_max=1\nr7=1\nr8_max=1\nr9=1\nlevel2\n"
                                     "pot_r1=1" +
                                     std::string(60, 'M') + "\ncompute\npots\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.rfind(R"({"field":"par_r1","text":"nan"})", 0), 0u) << outcome.out;
  EXPECT_NE(outcome.out.find(R"({"pots":{"pot_r1":"inf",)"), std::string::npos);
  EXPECT_NE(outcome.out.find(R"("par_r1":"nan",)"), std::string::npos);
}

// Dividing c by 10^7 (from 1e-5 to 1e-12) scales R8 Max from 6000 to 60000000000. The text must
// keep every digit rather than switch to an exponent.
TEST(CalcProgram, HugeResistancesAreWrittenInFull) {
  const Outcome outcome = run_script(kWorkedExample + "c=0.000000000001\ngenerate\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out.rfind(R"({"field":"r8_max","text":"60000000000"})"
                              "\n"
                              R"({"field":"r9","text":"40000000000"})",
                              0),
            0u)
      << outcome.out;
}

// The parts a student buys for the worked example, in E24: R9 rounds down to
// 3.9 kΩ, so the release's parallel resistor is 16 kΩ rather than the exact
// 15 kΩ, and the release still reaches 0.5 s.
TEST(CalcParts, WorkedExampleInE24) {
  // The parts records follow the generation's records. The prefix is cut by the length of a
  // separate generate-only run, which relies on the same script giving the same bytes each time.
  const Outcome outcome = run_script(kWorkedExample + "generate\nparts\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const std::string generated = run_script(kWorkedExample + "generate\n").out;
  EXPECT_EQ(
      outcome.out.substr(generated.size()),
      lines({
          R"({"part":"r2","value":1606.4,"series":"E24","below":1600,"below_pct":-0.3984063745019977,"nearest":1600,"nearest_pct":-0.3984063745019977,"above":1800,"above_pct":12.051792828685253,"chosen":1600})",
          R"({"part":"r7","value":9102.392255233191,"series":"E24","below":9100,"below_pct":-0.02628161000000957,"nearest":9100,"nearest_pct":-0.02628161000000957,"above":10000,"above_pct":9.86122899999999,"chosen":9100})",
          R"({"part":"r9","value":4000,"series":"E24","below":3900,"below_pct":-2.5,"nearest":3900,"nearest_pct":-2.5,"above":4300,"above_pct":7.5,"chosen":3900})",
          R"({"part":"r1","value":5667.555555555555,"series":"E24","pot":10000,"parallel":13081.657775954038,"below":13000,"below_pct":-0.6242158092847871,"nearest":13000,"nearest_pct":-0.6242158092847871,"above":15000,"above_pct":14.664366373902169,"needed":13115.805046437079,"chosen":15000,"effective_max":6000,"reaches":true})",
          R"({"part":"r6","value":36409.56902093276,"series":"E24","pot":50000,"parallel":133952.95953826947,"below":130000,"below_pct":-2.951005749999972,"nearest":130000,"nearest_pct":-2.951005749999972,"above":150000,"above_pct":11.979608750000033,"needed":133985.34555357753,"chosen":150000,"effective_max":37500,"reaches":true})",
          R"({"part":"r8","value":5999.999999999999,"series":"E24","pot":10000,"parallel":14999.999999999995,"below":15000,"below_pct":0,"nearest":15000,"nearest_pct":0,"above":15000,"above_pct":0,"needed":15641.025641025635,"chosen":16000,"effective_max":6153.846153846154,"reaches":true})",
          R"({"part":"r4_min","value":3520,"sustain":5.5})",
          R"({"part":"r4_max","value":4986.666666666667,"sustain":7.5})",
          R"({"stage":"attack","required":[0.1,0.5],"achieved":[0.09997371839000001,0.51195332714],"deviation_pct":[-0.026281609999997957,2.390665427999994],"covers":true})",
          R"({"stage":"decay","required":[0.2,0.5],"achieved":[0.19968000000000002,0.5163022222222222],"deviation_pct":[-0.15999999999999348,3.2604444444444436],"covers":true})",
          R"({"stage":"sustain","required":[5.5,7.5],"achieved":[5.5,7.5],"deviation_pct":[0,0],"travel":[0.7,14.336363636363636],"covers":true})",
          R"({"stage":"release","required":[0.2,0.5],"achieved":[0.195,0.5026923076923078],"deviation_pct":[-2.500000000000002,0.5384615384615543],"covers":true})",
      }));
}

// With bands=on, the same output and then each resistor to buy with its
// colour bands: four in E24, five in E96; without it, nothing more.
TEST(CalcParts, BandsOnAddsEachResistorsColoursAfterTheSameLines) {
  // For each series, the banded output must start with the plain output byte for byte. bands=off
  // placed after the series gives the plain output too, so option order does not matter. What
  // follows is one bands record per bought resistor: four colours in E24, five in E96.
  for (const char *series : {"E24", "E96"}) {
    const std::string plain = run_script(kWorkedExample + "generate\nparts " + series + "\n").out;
    const Outcome banded = run_script(kWorkedExample + "generate\nparts bands=on " + series + "\n");
    EXPECT_EQ(banded.status, 0);
    ASSERT_EQ(banded.out.rfind(plain, 0), 0u) << series;
    EXPECT_EQ(run_script(kWorkedExample + "generate\nparts " + series + " bands=off\n").out, plain);
    EXPECT_EQ(
        banded.out.substr(plain.size()),
        std::string(series) == "E24"
            ? lines({
                  R"({"bands":{"part":"r2","ohms":1600,"names":["marron","bleu","rouge","or"]}})",
                  R"({"bands":{"part":"r7","ohms":9100,"names":["blanc","marron","rouge","or"]}})",
                  R"({"bands":{"part":"r9","ohms":3900,"names":["orange","blanc","rouge","or"]}})",
                  R"({"bands":{"part":"r1_parallel","ohms":15000,"names":["marron","vert","orange","or"]}})",
                  R"({"bands":{"part":"r6_parallel","ohms":150000,"names":["marron","vert","jaune","or"]}})",
                  R"({"bands":{"part":"r8_parallel","ohms":16000,"names":["marron","bleu","orange","or"]}})",
              })
            : lines({
                  R"({"bands":{"part":"r2","ohms":1580,"names":["marron","vert","gris","marron","marron"]}})",
                  R"({"bands":{"part":"r7","ohms":9090,"names":["blanc","noir","blanc","marron","marron"]}})",
                  R"({"bands":{"part":"r9","ohms":3920,"names":["orange","blanc","rouge","marron","marron"]}})",
                  R"({"bands":{"part":"r1_parallel","ohms":13300,"names":["marron","orange","orange","rouge","marron"]}})",
                  R"({"bands":{"part":"r6_parallel","ohms":137000,"names":["marron","orange","violet","orange","marron"]}})",
                  R"({"bands":{"part":"r8_parallel","ohms":15800,"names":["marron","vert","gris","rouge","marron"]}})",
              }))
        << series;
  }
}

// Before any generation, parts, tolerance and envelope each print the same error record and the
// run goes on, status 0.
TEST(CalcParts, NothingBeforeAGenerationOrOnASheetWithoutParts) {
  const std::string nothing_yet =
      R"({"error":"Pas de valeurs, pas de pièces ! Clique d'abord sur « Générer !!! » (ou fais )"
      R"(vérifier tes valeurs par « Vérifier »), jeune padawan."})";
  const Outcome before = run_script("parts\ntolerance\nenvelope\n");
  EXPECT_EQ(before.status, 0);
  EXPECT_EQ(before.out, lines({nothing_yet, nothing_yet, nothing_yet}));

  // decay_min 100m makes R2 negative: the refusal says which requirements
  // conflict, and what to change.
  const Outcome negative = run_script("r3r4=10k\nr5=1k\nc=0.00001\ngenerate\nparts E96\n");
  EXPECT_EQ(negative.status, 0);
  EXPECT_NE(negative.out.find("\n{\"error\":\"R2 vaut \u2212393,6 \u03a9 : une résistance nulle "
                              "ou négative, ça ne s'achète pas ! Decay min (0,1 s) est trop court "
                              "pour ce diviseur : sa résistance de Thévenin seule (2,394 k\u03a9 à "
                              "R4 Min) donne déjà 0,12 s. Allonge Decay min, ou prends un potard "
                              "R3+R4 et un R5 plus petits.\"}\n"),
            std::string::npos)
      << negative.out;
  // After the refusal, no part record is printed at all.
  EXPECT_EQ(negative.out.find("\"part\""), std::string::npos);
}

// The pot_r1=20k from level2 reaches parts. E12, named only on parts, is reused by tolerance and
// envelope, which name no series. After compute, the r1 value is 5668, the sheet's rounded text,
// rather than the 5667.55… of a plain parts run. The tolerance defaults are visible here: r 10,
// pot 20, c ±10, seed 1.
TEST(CalcParts, UsesTheLevel2RatingsAndTheLastSeries) {
  const Outcome outcome =
      run_script(kWorkedExample + "generate\nlevel2\npot_r1=20k\ncompute\nparts E12\n"
                                  "tolerance runs=100\nenvelope gate=0.8\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find(R"({"part":"r1","value":5668,"series":"E12","pot":20000,)"),
            std::string::npos)
      << outcome.out;
  EXPECT_NE(outcome.out.find(R"({"worst_case":{"series":"E12","r":10,"pot":20,"c":[-10,10],)"),
            std::string::npos);
  EXPECT_NE(outcome.out.find(R"({"monte_carlo":{"series":"E12","r":10,"pot":20,"c":[-10,10],)"
                             R"("runs":100,"seed":1,)"),
            std::string::npos);
  EXPECT_NE(outcome.out.find(R"({"envelope":{"series":"E12","gate":0.8,)"), std::string::npos);
}

// mkdir must succeed, so the folder must not already exist. The CSV has a header, then a first
// sample at zero, then at least 2002 lines in all. The SVG must be complete from the XML prolog to
// its closing tag.
TEST(CalcParts, EnvelopeFilesAreWholeOrNotWritten) {
  const std::string folder = testing::TempDir() + "adsr555_envelope_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string csv = folder + "/courbe.csv", svg = folder + "/courbe.svg";
  const Outcome written =
      run_script(kWorkedExample + "generate\nenvelope gate=1.3 csv=" + csv + " svg=" + svg + "\n");
  EXPECT_EQ(written.status, 0) << written.err;
  const std::string table = slurp(csv);
  EXPECT_EQ(table.rfind("temps_s,potards_min_v,potards_max_v\n0,0,0\n", 0), 0u);
  EXPECT_GE(std::count(table.begin(), table.end(), '\n'), 2002);
  const std::string picture = slurp(svg);
  EXPECT_EQ(picture.rfind("<?xml", 0), 0u);
  EXPECT_NE(picture.find("Tension (V)"), std::string::npos);
  EXPECT_EQ(picture.substr(picture.size() - 7), "</svg>\n");

  // A folder that does not exist: the run stops there, and no file is left.
  const std::string missing = folder + "/nowhere/courbe.svg";
  const Outcome refused =
      run_script(kWorkedExample + "generate\nenvelope svg=" + missing + "\nparts\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "adsr555-calc: <stdin>:6: cannot write " + missing + ": No such file or directory\n");
  EXPECT_EQ(refused.out.find("\"envelope\""), std::string::npos);
  EXPECT_EQ(refused.out.find("\"part\""), std::string::npos);

  // A file that cannot be replaced: the old one stays whole, no temporary is left.
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  const Outcome read_only = run_script(kWorkedExample + "generate\nenvelope svg=" + svg + "\n");
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  // Root ignores permission bits, so the refusal and the unchanged SVG are checked only for other
  // users.
  if (geteuid() != 0) { // root writes anywhere
    EXPECT_EQ(read_only.status, 2);
    EXPECT_EQ(slurp(svg), picture);
  }
  // Lists the folder without dot entries and sorts it. Anything beyond the two named files would
  // be a temporary left behind by one of the three runs.
  std::vector<std::string> left;
  if (DIR *dir = opendir(folder.c_str())) {
    while (const dirent *entry = readdir(dir)) {
      if (entry->d_name[0] != '.') {
        left.push_back(entry->d_name);
      }
    }
    closedir(dir);
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"courbe.csv", "courbe.svg"}));

  // Two files asked for and the second cannot be written: neither is.
  const std::string table_before = slurp(csv);
  const Outcome half = run_script(kWorkedExample + "generate\nenvelope gate=0.7 csv=" + csv +
                                  " svg=" + missing + "\n");
  EXPECT_EQ(half.status, 2);
  EXPECT_EQ(half.err,
            "adsr555-calc: <stdin>:6: cannot write " + missing + ": No such file or directory\n");
  EXPECT_EQ(slurp(csv), table_before);
  std::remove(csv.c_str());
  std::remove(svg.c_str());
  rmdir(folder.c_str());
}

// The line of the output that starts with the text, or nothing.
std::string line_with(const std::string &out, const std::string &start) {
  // Searching for a newline before the start means a match must begin a line, but never the first
  // line of the output. Use rfind(…, 0) for that one.
  const std::size_t at = out.find("\n" + start);
  if (at == std::string::npos) {
    return {};
  }
  // If the matched line is the last one and has no newline, find returns npos. The length then
  // wraps to a huge value, and substr takes the rest of the output.
  return out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// Values the formulas put one unit in the last place off a standard value
// buy that standard value, not the one a step away.
// The builds' bands are those of a tolerance analysis: none before one has
// run (the run stops there, nothing written), and as many builds as it drew
// up to the plot's 400 after.
TEST(CalcParts, EnvelopeBuildsFollowTheLastToleranceAnalysis) {
  const std::string svg =
      testing::TempDir() + "adsr555_builds_" + std::to_string(getpid()) + ".svg";
  const Outcome refused =
      run_script(kWorkedExample + "generate\nenvelope svg=" + svg + " builds=on\ntolerance\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "adsr555-calc: <stdin>:6: envelope: builds=on draws the builds of a "
                         "tolerance analysis: run \"tolerance\" first\n");
  EXPECT_EQ(refused.out.find("monte_carlo"), std::string::npos);
  EXPECT_NE(access(svg.c_str(), F_OK), 0);

  for (const auto &[runs, builds] : {std::pair{"50", "50"}, std::pair{"10000", "400"}}) {
    const Outcome drawn = run_script(kWorkedExample + "generate\ntolerance runs=" + runs +
                                     "\nenvelope svg=" + svg + " builds=on\n");
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("\"svg\":\"" + svg + "\",\"builds\":" + builds + "}}"),
              std::string::npos)
        << runs;
    const std::string picture = slurp(svg);
    int areas = 0;
    for (auto at = picture.find("<polygon"); at != std::string::npos;
         at = picture.find("<polygon", at + 1)) {
      ++areas;
    }
    EXPECT_EQ(areas, 2) << "a band for each setting";
    EXPECT_NE(picture.find(std::string("Bandes : 5 à 95 % de ") + builds + " montages"),
              std::string::npos);
  }
  std::remove(svg.c_str());
}

// Each typed value makes a formula land one unit in the last place below a standard value, for
// example 429.99999999999994 for 430. below, nearest and above must then all be that standard
// value at 0 %, and for R8 the needed 15000 buys 15000 rather than the next step, 16000.
TEST(CalcParts, KnifeEdgesBuyTheStandardValue) {
  struct KnifeEdge {
    const char *typed;
    std::string line; // the start of the part's line
    std::string expected;
  };
  const KnifeEdge cases[] = {
      {"release_min=0.0215", R"({"part":"r9","value":429.99999999999994,)",
       R"("below":430,"below_pct":0,"nearest":430,"nearest_pct":0,"above":430,"above_pct":0,)"
       R"("chosen":430})"},
      {"decay_min=0.19968", R"({"part":"r2","value":1599.9999999999998,)",
       R"("below":1600,"below_pct":0,"nearest":1600,"nearest_pct":0,"above":1600,"above_pct":0,)"
       R"("chosen":1600})"},
      {"release_max=0.495", R"({"part":"r8",)", R"("needed":15000,"chosen":15000,)"},
  };
  // Only the part's own line is searched, so an expected fragment cannot match another part's
  // record.
  for (const KnifeEdge &c : cases) {
    const Outcome outcome = run_script(kWorkedExample + c.typed + "\ngenerate\nparts\n");
    EXPECT_EQ(outcome.status, 0) << c.typed;
    const std::string line = line_with(outcome.out, c.line);
    EXPECT_NE(line.find(c.expected), std::string::npos) << c.typed << "\n" << outcome.out;
  }
}

// What no standard part can mend is said as such, with its reason, and never
// as a number that is none.
TEST(CalcParts, VerdictsThatNoPartCanMend) {
  // Fields ending in "_end" or "_line" are matched as a suffix of the stage's line or anywhere in
  // the output. The stage is sustain when the expected end mentions sustain, and release
  // otherwise.
  struct Case {
    const char *why;
    std::string script;
    std::string stage_end; // the end of the stage's line
    std::string part_line; // a piece of a part's line, when it says something too
  };
  const Case cases[] = {
      {"a sustain above 2/3 Vcc", kWorkedExample + "sustain_max=12\ngenerate\nparts\n",
       R"("covers":false,"verdict":"out_of_reach","reason":"Un sustain de 12 V est hors de )"
       R"(portée : la décroissance part du seuil du 555 (2/3 Vcc = 10 V) et, par sa diode, ne )"
       R"(peut que descendre. Vise en dessous !"})",
       ""},
      {"a sustain at 2/3 Vcc", kWorkedExample + "sustain_max=10\ngenerate\nparts\n",
       R"("covers":false,"verdict":"out_of_reach","reason":"Un sustain de 10 V est hors de )"
       R"(portée : la décroissance part du seuil du 555 (2/3 Vcc = 10 V) et, par sa diode, ne )"
       R"(peut que descendre. Vise en dessous !"})",
       ""},
      {"a potentiometer no stronger than its maximum",
       kWorkedExample + "generate\nlevel2\npot_r8=6050\ncompute\nparts\n",
       R"("covers":false,"verdict":"pot_too_weak","reason":"Le potard R8 de 6,05 kΩ est trop )"
       R"(faible : pour atteindre 0,5 s, il faudrait 6,1 kΩ au potard seul, sans rien en )"
       R"(parallèle. Prends-en un plus gros au « Niveau 2 ! »"})",
       R"("needed":null,"chosen":1e+07,"effective_max":6046.341963112317,"reaches":false})"},
  };
  // With Vcc 15 the threshold is 2/3 × 15 = 10 V, so a sustain of 10 V is out of reach as well as
  // 12 V. pot_r8 = 6050 is barely above R8 Max 6000: needed is null, chosen is 1e+07, and reaches
  // is false. No "inf" may appear anywhere.
  for (const Case &c : cases) {
    const Outcome outcome = run_script(c.script);
    EXPECT_EQ(outcome.status, 0) << c.why;
    EXPECT_EQ(outcome.out.find("\"inf\""), std::string::npos) << c.why;
    const std::string stage = c.stage_end.find("sustain") != std::string::npos
                                  ? R"({"stage":"sustain")"
                                  : R"({"stage":"release")";
    const std::string line = line_with(outcome.out, stage);
    ASSERT_GE(line.size(), c.stage_end.size()) << c.why << "\n" << outcome.out;
    EXPECT_EQ(line.substr(line.size() - c.stage_end.size()), c.stage_end) << c.why;
    if (!c.part_line.empty()) {
      EXPECT_NE(outcome.out.find(c.part_line), std::string::npos) << c.why << "\n" << outcome.out;
    }
  }
  // The tolerance analysis judges the unreachable sustain as the parts do.
  const Outcome judged =
      run_script(kWorkedExample + "sustain_max=12\ngenerate\ntolerance runs=200\n");
  // The tolerance analysis gives the unreachable sustain a covers share of 0.
  EXPECT_NE(judged.out.find(R"("sustain":{"covers_share":0,)"), std::string::npos) << judged.out;
}

// With c = 0 the bounds must print as 0 and 0. The "-0," check rules out a negative zero keeping
// its sign.
TEST(CalcParts, AZeroToleranceIsWrittenWithoutASign) {
  const Outcome outcome = run_script(kWorkedExample + "generate\ntolerance c=0 runs=10\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find(R"("c":[0,0])"), std::string::npos) << outcome.out;
  EXPECT_EQ(outcome.out.find("-0,"), std::string::npos) << outcome.out;
}

// The circuit simulated: the ideal 555 against the formulas, a bipolar one
// beside them; without ngspice's library, a French reason and the rest of
// the script still runs.
TEST(CalcCircuit, SimulatesAndSaysWhyWhenItCannot) {
  // ne555 is simulated and a CMOS netlist is printed. The netlist sits inside a JSON string, which
  // is why its newline appears escaped as \n.
  const Outcome simulated =
      run_script(kWorkedExample + "generate\nsimulate model=ne555\nnetlist model=cmos\n");
  EXPECT_EQ(simulated.status, 0) << simulated.err;
  EXPECT_NE(simulated.out.find("{\"simulate\":{\"model\":\"ne555\""), std::string::npos);
  EXPECT_NE(simulated.out.find("{\"stage\":\"attack\",\"formula\":["), std::string::npos);
  // A CMOS 555's output at 15 V: 100 ohms.
  EXPECT_NE(simulated.out.find("Rout high out 100\\n"), std::string::npos) << simulated.out;

  // The child gets the test's environ, so this setting reaches the spawned program. It is removed
  // right after, so no other run sees it.
  ASSERT_EQ(setenv("ADSR555_NGSPICE", "/nowhere/libngspice.so.0", 1), 0);
  const Outcome missing = run_script(kWorkedExample + "generate\nsimulate\nparts\n");
  unsetenv("ADSR555_NGSPICE");
  // The missing library gives an error record with status 0, and the parts command after it still
  // prints its records.
  EXPECT_EQ(missing.status, 0) << missing.err;
  EXPECT_NE(missing.out.find("{\"error\":\"Pas de simulation : la bibliothèque de ngspice "
                             "(/nowhere/libngspice.so.0) est introuvable."),
            std::string::npos)
      << missing.out;
  EXPECT_NE(missing.out.find("{\"part\":\"r2\""), std::string::npos);

  // An unknown model is a script error, status 2, and the message lists the accepted models.
  const Outcome refused = run_script(kWorkedExample + "generate\nsimulate model=lm555\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("is not a 555 model: ideal ne555 cmos"), std::string::npos);
}

} // namespace

namespace {

// A folder of the test's own, with a space in its name: a path in a "save"
// line may hold spaces.
std::string scratch_folder(const std::string &name) {
  // The mkdir result is ignored, so a folder left from an earlier test with the same process ID is
  // reused. The trailing slash lets file names be appended directly.
  const std::string folder =
      testing::TempDir() + "adsr555 " + name + "_" + std::to_string(getpid()) + "/";
  mkdir(folder.c_str(), 0700);
  return folder;
}

} // namespace

// "save" writes the cahier des charges as typed (fields the script never
// typed keep their template texts), then "generate": run again, the file
// gives the same generation and saves the very same bytes.
TEST(CalcProgram, SavedDesignRunsAgainToTheSameFile) {
  // Both cahier paths hold a space, so "save" takes the rest of the line as the path.
  const std::string folder = scratch_folder("save");
  const std::string first = folder + "cahier 1.adsr555";
  const std::string second = folder + "cahier 2.adsr555";
  // decay_max is typed with a decimal comma, and the saved file keeps it as typed. Fields never
  // typed are written with their template texts, and the file ends with "generate".
  const Outcome saved = run_script(kWorkedExample + "decay_max=0,5\nsave " + first + "\n");
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "{\"saved\":\"" + first + "\"}\n");
  EXPECT_EQ(slurp(first), "# adsr555 : cahier des charges\n"
                          "vcc=15\nvd=0.7\nc=0.00001\nr3r4=10k\nr5=1k\n"
                          "attack_min=100m\nattack_max=500m\ndecay_min=200m\ndecay_max=0,5\n"
                          "sustain_min=5,5\nsustain_max=7,5\nrelease_min=200m\nrelease_max=500m\n"
                          "generate\n");

  // Feeding the saved text back as a script and saving again must reproduce the same bytes.
  const Outcome again = run_script(slurp(first) + "save " + second + "\n");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(slurp(second), slurp(first));
  // Its generation is the worked example's.
  const Outcome generated = run({first});
  // Passing the file as the script argument must give exactly the worked example's generation
  // output.
  EXPECT_EQ(generated.out, run_script(kWorkedExample + "generate\n").out);
  std::remove(first.c_str());
  std::remove(second.c_str());
  rmdir(folder.c_str());
}

TEST(CalcProgram, SaveWithoutAFileOrIntoNoFolderIsRefused) {
  const Outcome missing = run_script("save\n");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(
      missing.err,
      "adsr555-calc: <stdin>:1: save: FILE is missing: the cahier des charges goes to a file\n");
  const Outcome nowhere = run_script("save /no/such/folder/cahier.adsr555\n");
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_NE(nowhere.err.find("cannot write /no/such/folder/cahier.adsr555"), std::string::npos);
}
