// adsr555-calc's "design": its arguments, checked when the script is read,
// its events, and the robust parts that "parts", "tolerance" and "envelope"
// use after it.

#include "calc/run.h"
#include "calc/script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <variant>

namespace {

// The worked example's four fields and no command. Tests append "generate" before "design", since
// a design with no generated values is refused (the first case of RefusalsAreEvents).
const std::string kWorkedExample = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\n";

// Parses the script and runs it into a string. A ScriptError fails the test with its line and
// message, and the output comes back empty so the later comparisons fail. run_script must return
// nullopt even when "design" refuses, because those refusals come out as error lines of the
// output.
std::string output_of(const std::string &script) {
  auto parsed = parse_script(script);
  if (const ScriptError *error = std::get_if<ScriptError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return {};
  }
  std::ostringstream out;
  EXPECT_EQ(run_script(std::get<std::vector<Step>>(parsed), out), std::nullopt);
  return out.str();
}

// The lines of the output that start with a text.
std::string lines_with(const std::string &output, const std::string &start) {
  std::istringstream lines(output);
  std::string line, found;
  while (std::getline(lines, line)) {
    // rfind at position 0 can only match at the start, so this is a prefix test. Matching lines
    // keep their order and their line feed, and no match gives an empty string, which the tests
    // compare against.
    if (line.rfind(start, 0) == 0) {
      found += line + "\n";
    }
  }
  return found;
}

// The bare "design" shows the defaults: no series, a 95 percent target, E3 pots and 10000 runs.
// The second line sets every argument. The series may be written in lower case. c=-20,+80 is kept
// as two positive sizes: 20 below and 80 above.
TEST(DesignCommand, ReadsItsArguments) {
  auto parsed = parse_script("design\ndesign target=99.5 e96 pots=e6 r=1 pot=10 c=-20,+80 "
                             "runs=2000 seed=7\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<Step>>(parsed));
  const auto &steps = std::get<std::vector<Step>>(parsed);
  EXPECT_EQ(steps[0].kind, Step::Kind::design);
  EXPECT_EQ(steps[0].design.series, std::nullopt);
  EXPECT_EQ(steps[0].design.request.target_percent, 95);
  EXPECT_EQ(steps[0].design.request.pots, PotSeries::e3);
  EXPECT_EQ(steps[0].design.request.tolerances.runs, 10000);
  const DesignArguments &all = steps[1].design;
  EXPECT_EQ(all.series, Series::e96);
  EXPECT_EQ(all.request.target_percent, 99.5);
  EXPECT_EQ(all.request.pots, PotSeries::e6);
  EXPECT_EQ(all.request.tolerances.resistor_percent, 1);
  EXPECT_EQ(all.request.tolerances.pot_percent, 10);
  EXPECT_EQ(all.request.tolerances.capacitor.minus, 20);
  EXPECT_EQ(all.request.tolerances.capacitor.plus, 80);
  EXPECT_EQ(all.request.tolerances.runs, 2000);
  EXPECT_EQ(all.request.tolerances.seed, 7u);
}

// parse_script itself refuses each case before anything runs, and the message must match exactly.
// The target must lie from 50 to 99.9: 49.9 and 99.95 fall just outside. A percent sign or an
// empty value is not read as a number at all. A repeated argument, a second series and an unknown
// series are refused too.
TEST(DesignCommand, RefusesArgumentsOutOfRange) {
  struct Case {
    const char *script;
    const char *message;
  };
  const Case cases[] = {
      {"design target=49.9\n",
       "design: \"target=49.9\" is not a target from 50 to 99.9 (percent of builds)"},
      {"design target=99.95\n",
       "design: \"target=99.95\" is not a target from 50 to 99.9 (percent of builds)"},
      {"design target=95%\n",
       "design: \"target=95%\" is not a target from 50 to 99.9 (percent of builds)"},
      {"design target=\n",
       "design: \"target=\" is not a target from 50 to 99.9 (percent of builds)"},
      {"design target=90 target=95\n", "design: target= is given twice"},
      {"design pots=E12\n", "design: \"pots=E12\" is not a potentiometer series: pots=E3 or "
                            "pots=E6"},
      {"design E24 E96\n", "design: one series at most, e.g. \"design E96\""},
      {"design E7\n", "design: unknown argument \"E7\"; the arguments are target= pots= r= pot= "
                      "c= runs= seed= and a series (E6 E12 E24 E48 E96 E192)"},
      {"design r=100\n", "design: \"r=100\" is not a percentage from 0 to below 100"},
      {"design runs=0\n", "design: \"runs=0\" is not a number of builds from 1 to 10000000"},
      {"design c=20,+80\n", "design: \"c=20,+80\" is not a capacitor tolerance: c=PCT or "
                            "c=-PCT,+PCT (e.g. c=-20,+80)"},
      {"design seed=-1\n", "design: \"seed=-1\" is not a seed: a whole number from 0 to "
                           "18446744073709551615"},
  };
  for (const Case &c : cases) {
    auto parsed = parse_script(c.script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.script;
    EXPECT_EQ(std::get<ScriptError>(parsed).message, c.message) << c.script;
  }
}

// What the sheet does not allow comes as an event, in the program's words.
TEST(DesignCommand, RefusalsAreEvents) {
  struct Case {
    std::string script;
    std::string error;
  };
  // The first case runs "design" before any "generate". In each case the script is accepted; the
  // refusal is an error line of the output, and no robust line follows it.
  const Case cases[] = {
      {"design\n", "{\"error\":\"Pas de valeurs, pas de pièces ! Clique d'abord sur « Générer !!! "
                   "» (ou fais vérifier tes valeurs par « Vérifier »), jeune padawan.\"}\n"},
      // A sustain window up to 7.8 V, where the knob's travel tops out at
      // 8.2 V with a 10k R5, and at 7.2 V with the R3+R4 potentiometer 20 % low.
      {"r3r4=10k\nr5=10k\ndecay_min=500m\ndecay_max=1\nc=0.00001\nsustain_max=7.8\ngenerate\n"
       "design target=99\n",
       "{\"error\":\"Viser 99 % ? Impossible, le Sustain ne tient que dans 75,3 % des montages : "
       "ses niveaux viennent de R3+R4 et R5, que la conception ne choisit pas, et leurs "
       "tolérances sortent la fenêtre du sustain de la course du potard. Meilleure part atteinte "
       ": 75,3 % des montages. Prends des pièces plus précises ou vise plus bas !\"}\n"},
      // A sustain above the 555's threshold: no part reaches it.
      {kWorkedExample + "sustain_max=10.5\ngenerate\ndesign\n",
       "{\"error\":\"Pas de conception robuste qui tienne : Un sustain de 10,5 V est hors de "
       "portée : la décroissance part du seuil du 555 (2/3 Vcc = 10 V) et, par sa diode, ne peut "
       "que descendre. Vise en dessous !\"}\n"},
  };
  for (const Case &c : cases) {
    const std::string output = output_of(c.script);
    EXPECT_EQ(lines_with(output, "{\"error\""), c.error) << c.script;
    EXPECT_EQ(lines_with(output, "{\"robust\""), "");
  }
}

// The whole default design of the worked example. Each fixed part's line gives the computed value,
// its nearest series value as exact, and the robust choice as chosen: here 910 for r2 against an
// exact 1600. A pot line gives the pot, its parallel resistor and their combined value as
// effective_max: 10000 with 56000 gives 560000000 / 66000 = 8484.85 for r1.
TEST(DesignCommand, WorkedExampleAt95Percent) {
  const std::string output = output_of(kWorkedExample + "generate\ndesign\n");
  EXPECT_EQ(
      lines_with(output, "{\"part\""),
      R"({"part":"r2","value":1606.4,"series":"E24","exact":1600,"chosen":910})"
      "\n"
      R"({"part":"r7","value":9102.392255233191,"series":"E24","exact":9100,"chosen":7500})"
      "\n"
      R"({"part":"r9","value":4000,"series":"E24","exact":3900,"chosen":3300})"
      "\n"
      R"({"part":"r1","value":5667.555555555555,"series":"E24","exact":[10000,15000],"pot":10000,"parallel":56000,"effective_max":8484.848484848484})"
      "\n"
      R"({"part":"r6","value":36409.56902093276,"series":"E24","exact":[50000,150000],"pot":1e+05,"parallel":110000,"effective_max":52380.95238095238})"
      "\n"
      R"({"part":"r8","value":5999.999999999999,"series":"E24","exact":[10000,16000],"pot":10000,"parallel":91000,"effective_max":9009.90099009901})"
      "\n");
  // margin_pct is how far each achieved end of the decay lies beyond the required one: (0.2 -
  // 0.16518) / 0.2 is 17.41 % below the minimum, and (0.6060 - 0.5) / 0.5 is 21.21 % above the
  // maximum.
  EXPECT_EQ(
      lines_with(output, "{\"stage\":\"decay\""),
      R"({"stage":"decay","required":[0.2,0.5],"achieved":[0.16518000000000002,0.6060446464646465],"margin_pct":[17.409999999999997,21.2089292929293],"covers_share":0.9638,"dominant":{"min":{"part":"r3r4","share":0.6503604253213389},"max":{"part":"r1_pot","share":0.5459479234146569}}})"
      "\n");
  // The robust line gives the target as a fraction and the default tolerances. It then gives the
  // share of simulated builds that cover the requirements, with an interval around it, and the
  // same share with the exact parts under before (0.0107). what_if gives the shares for a tighter
  // pot, a tighter capacitor or a finer series.
  EXPECT_EQ(
      lines_with(output, "{\"robust\""),
      R"({"robust":{"target":0.95,"series":"E24","pots":"E3","r":5,"pot":20,"c":[-10,10],"covers_share":0.9508,"interval":[0.9463850585695701,0.9548687284994277],"before":{"covers_share":0.0107,"interval":[0.008863014753198816,0.012912766052345299]},"runs":10000,"seed":1,"what_if":[{"change":"pot","pot":10,"covers_share":1},{"change":"c","c":[-5,5],"covers_share":0.9973},{"change":"series","series":"E48","r":2,"covers_share":0.953}]}})"
      "\n");
}

// After "design", the robust parts; after a generation or "parts" in
// another series, the exact ones again.
TEST(DesignCommand, LaterCommandsUseTheRobustParts) {
  // One run of many commands, so the parts each later command uses depend on the commands before
  // it in the same script.
  const std::string output =
      output_of(kWorkedExample + "generate\ndesign\nparts\ntolerance\nenvelope\nparts E24\n"
                                 "tolerance runs=100\nparts E96\ndesign E12 target=60\nparts\n"
                                 "generate\nparts\n");
  const std::string r2 = lines_with(output, "{\"part\":\"r2\"");
  EXPECT_EQ(r2.substr(0, r2.find('\n')),
            R"({"part":"r2","value":1606.4,"series":"E24","exact":1600,"chosen":910})");
  std::istringstream lines(r2);
  std::vector<std::string> chosen;
  for (std::string line; std::getline(lines, line);) {
    // Keeps the text from the "chosen" key to the end of the line, so the lines are compared on
    // the chosen value only.
    chosen.push_back(line.substr(line.find("\"chosen\"")));
  }
  // design, parts, parts E24, parts E96, design E12, parts, generate + parts.
  EXPECT_EQ(chosen, (std::vector<std::string>{
                        "\"chosen\":910}", "\"chosen\":910}", "\"chosen\":910}", "\"chosen\":1580}",
                        "\"chosen\":1000}", "\"chosen\":1000}", "\"chosen\":1500}"}));
  // "tolerance" after "design", with the same default runs and seed, finds the design's own share
  // of 0.9508.
  EXPECT_NE(output.find(R"("runs":10000,"seed":1,"covers_share":0.9508,)"), std::string::npos);
  // A refused design leaves the exact parts.
  const std::string refused = output_of(kWorkedExample + "generate\ndesign\nsustain_max=10.5\n"
                                                         "generate\ndesign\nparts\n");
  EXPECT_NE(refused.find("{\"error\":\"Pas de conception robuste"), std::string::npos);
  // After the refused second design, "parts" prints r2 with below where the robust form has exact.
  EXPECT_NE(refused.find(R"({"part":"r2","value":1606.4,"series":"E24","below":1600,)"),
            std::string::npos)
      << refused;
  // The envelope after the design, given no gate=, reports E24 and a gate of 1.6.
  EXPECT_NE(output.find(R"({"envelope":{"series":"E24","gate":1.6,"duration":2.3385940594059407,)"),
            std::string::npos);
}

// The first number after `"key":` in a text.
double number_after(const std::string &text, const std::string &key) {
  const std::size_t at = text.find("\"" + key + "\":");
  EXPECT_NE(at, std::string::npos) << key << " in " << text;
  return at == std::string::npos ? NAN : std::stod(text.substr(at + key.size() + 3));
}

// model= judges the builds with a real 555's attack and release; the
// formulas' own (model=ideal) changes nothing.
TEST(DesignCommand, ARealTimerJudgesTheBuilds) {
  // model=ideal must give output identical, byte for byte, to the same script with no model= at
  // all.
  EXPECT_EQ(output_of(kWorkedExample + "generate\ntolerance model=ideal\ndesign model=ideal "
                                       "runs=2000\ntolerance model=ideal\n"),
            output_of(kWorkedExample + "generate\ntolerance\ndesign runs=2000\ntolerance\n"));

  // The three tolerance commands give three monte_carlo lines in order. The first uses the exact
  // parts on the ne555 model. The second uses the robust parts on that model with 20000 builds and
  // seed 7, unlike the design's 4000 runs and seed 1. The third uses the robust parts on the
  // formulas, with no model.
  const std::string output =
      output_of(kWorkedExample + "generate\ntolerance model=ne555 runs=2000\n"
                                 "design model=ne555 runs=4000\n"
                                 "tolerance model=ne555 runs=20000 seed=7\ntolerance runs=4000\n");
  std::istringstream lines(lines_with(output, "{\"monte_carlo\""));
  std::string exact, real, formulas;
  std::getline(lines, exact);
  std::getline(lines, real);
  std::getline(lines, formulas);
  // The exact parts: every bipolar 555's attack too slow. The robust ones:
  // the target on builds the design never saw, and far from it on the
  // formulas' 555, for which their attack is too quick.
  EXPECT_NE(exact.find(R"("model":"ne555","runs":2000,"seed":1,"covers_share":0,)"),
            std::string::npos)
      << exact;
  EXPECT_GE(number_after(real, "covers_share"), 0.935) << real;
  EXPECT_NE(real.find(R"("model":"ne555")"), std::string::npos);
  EXPECT_LT(number_after(formulas, "covers_share"), 0.5) << formulas;
  // A run on the formulas writes no model key at all.
  EXPECT_EQ(formulas.find("model"), std::string::npos);
  const std::string robust = lines_with(output, "{\"robust\"");
  EXPECT_NE(robust.find(R"("c":[-10,10],"model":"ne555","covers_share":)"), std::string::npos)
      << robust;
  // Where D3 leaves the release, in the worst case.
  const std::string worst = lines_with(output, "{\"worst_case\"");
  // Finds the floor pair whose first value starts with "0." and reads that value after the
  // bracket; it must exceed 0.3.
  const std::size_t floor = worst.find(R"("floor":[0.)");
  ASSERT_NE(floor, std::string::npos) << worst;
  EXPECT_GT(std::stod(worst.substr(floor + std::string(R"("floor":[)").size())), 0.3);
}

// model= is checked when the script is read, for tolerance and design alike. An unknown model, an
// empty one and a repeated model= are each refused with the exact message.
TEST(DesignCommand, RefusesAnUnknownTimer) {
  const std::pair<const char *, const char *> cases[] = {
      {"tolerance model=ne556\n",
       "tolerance: \"model=ne556\" is not a 555 model: ideal ne555 cmos"},
      {"design model=\n", "design: \"model=\" is not a 555 model: ideal ne555 cmos"},
      {"tolerance model=cmos model=ne555\n", "tolerance: model= is given twice"},
  };
  for (const auto &[script, message] : cases) {
    auto parsed = parse_script(script);
    ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << script;
    EXPECT_EQ(std::get<ScriptError>(parsed).message, message) << script;
  }
}

} // namespace
