// The netlist "adsr555-calc netlist" writes runs in Debian's ngspice program
// as it is, in batch mode, and gives the times of the embedded simulation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "engine/envelope.h"
#include "engine/spice_netlist.h"
#include "engine/stage_measure.h"
#include "simulator/simulator.h"
#include "tests/simulator/sound_sheets.h"

namespace {

namespace fs = std::filesystem;

// A binary raw file: a text header ending in "Binary:\n", then per point one
// double per variable.
SimulatedEnvelope read_raw(const fs::path &path) {
  // The header is text read line by line, and reading stops at the "Binary:" line, so the stream
  // is left at the first byte of the point data that follows.
  std::ifstream file(path, std::ios::binary);
  std::string line;
  // An index of -1 means that column was not named in the header; `variables` is the count of
  // doubles in each point's row.
  int variables = 0, points = 0, time = -1, at_min = -1, at_max = -1;
  bool listing = false;
  while (std::getline(file, line) && line != "Binary:") {
    if (line.rfind("No. Variables:", 0) == 0) {
      variables = std::stoi(line.substr(14));
    } else if (line.rfind("No. Points:", 0) == 0) {
      points = std::stoi(line.substr(11));
    } else if (line == "Variables:") {
      listing = true;
    } else if (listing) {
      std::istringstream words(line);
      int index = 0;
      std::string name;
      words >> index >> name;
      if (name == "time") {
        time = index;
      } else if (name == "v(" + envelope_node(false) + ")" || name == envelope_node(false)) {
        at_min = index;
      } else if (name == "v(" + envelope_node(true) + ")" || name == envelope_node(true)) {
        at_max = index;
      }
    }
  }
  SimulatedEnvelope curves;
  // Without all three columns there is nothing to pair, so the failure is recorded and empty
  // curves are returned.
  if (time < 0 || at_min < 0 || at_max < 0) {
    ADD_FAILURE() << "the raw file lacks time or the envelopes";
    return curves;
  }
  // Each point is one whole row read into this buffer; time and the two envelopes are then taken
  // out by the indices found in the header.
  std::vector<double> row(variables);
  for (int i = 0; i < points; ++i) {
    file.read(reinterpret_cast<char *>(row.data()), variables * sizeof(double));
    curves.at_min.push_back({row[time], row[at_min]});
    curves.at_max.push_back({row[time], row[at_max]});
  }
  return curves;
}

// The columns "wrdata" writes: per row, the time and env_min, the time and env_max.
SimulatedEnvelope read_columns(const fs::path &path) {
  std::ifstream file(path);
  SimulatedEnvelope curves;
  // The loop stops at the first row that lacks four numbers, end of file included.
  for (double t1, v1, t2, v2; file >> t1 >> v1 >> t2 >> v2;) {
    curves.at_min.push_back({t1, v1});
    curves.at_max.push_back({t2, v2});
  }
  return curves;
}

TEST(NetlistInNgspice, RunsInBatchModeAndGivesTheEmbeddedTimes) {
  // The folder is shared by the three models and by earlier runs, so the raw and data files are
  // removed before each run and an old file cannot stand in for a new one.
  const fs::path folder = fs::path(testing::TempDir()) / "adsr555_netlist";
  fs::create_directories(folder);
  for (const char *model : {"ideal", "ne555", "cmos"}) {
    const BuildValues build = exact_build(worked_example_sheet().sheet);
    const double gate = default_gate(build);
    const NetlistRequest request{build, timer_model(model), gate, envelope(build, gate).duration};
    const fs::path cir = folder / (std::string(model) + ".cir");
    const fs::path raw = folder / (std::string(model) + ".raw");
    const std::string data = std::string(model) + ".txt";
    std::ofstream(cir) << spice_netlist(request, data);
    fs::remove(raw);
    fs::remove(folder / data);
    // Both runs write to the same log, so the second run's log replaces the first's.
    const std::string log = " > '" + (folder / "ngspice.log").string() + "' 2>&1";
    // In the folder: the netlist writes its columns where ngspice runs.
    const std::string command = "cd '" + folder.string() + "' && ngspice -b -r '" + raw.string() +
                                "' '" + cir.string() + "'" + log;
    // With -r, ngspice writes every vector to the binary raw file that read_raw parses.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // As a user runs it: nothing but the file, in its folder.
    const std::string plain =
        "cd '" + folder.string() + "' && ngspice -b '" + cir.string() + "'" + log;
    // This second run writes the netlist's data file again, so the columns read next come from the
    // run a user would make.
    ASSERT_EQ(std::system(plain.c_str()), 0) << plain;
    const SimulatedEnvelope columns = read_columns(folder / data);

    const SimulatedEnvelope batch = read_raw(raw);
    // Both outputs must hold the same number of points before their stages are compared.
    ASSERT_EQ(columns.at_min.size(), batch.at_min.size()) << model;
    const auto embedded = simulate(request);
    ASSERT_TRUE(std::holds_alternative<SimulatedEnvelope>(embedded));
    // Two thirds of Vcc is the threshold for all three models, the CMOS one included.
    const double threshold = 2 * build.vcc / 3;
    for (const bool at_max : {false, true}) {
      const auto &mine = at_max ? std::get<SimulatedEnvelope>(embedded).at_max
                                : std::get<SimulatedEnvelope>(embedded).at_min;
      // `a` is read from the raw file, `text` from the columns, and `b` from the embedded library
      // run; the first two must match to within one part in a million, and `a` must match `b` to
      // within 0.1 %.
      const MeasuredStages a =
          measure_stages(at_max ? batch.at_max : batch.at_min, gate, threshold);
      const MeasuredStages text =
          measure_stages(at_max ? columns.at_max : columns.at_min, gate, threshold);
      ASSERT_TRUE(text.attack) << model;
      EXPECT_NEAR(*text.attack, *a.attack, 1e-6 * *a.attack) << model << at_max;
      EXPECT_NEAR(*text.sustain, *a.sustain, 1e-6) << model << at_max;
      const MeasuredStages b = measure_stages(mine, gate, threshold);
      ASSERT_TRUE(a.attack && b.attack) << model;
      EXPECT_NEAR(*a.attack, *b.attack, 0.001 * *b.attack) << model << at_max;
      // Decay and release are compared only when the embedded run measures them, but in that case
      // the batch run must measure them too.
      if (b.decay) {
        ASSERT_TRUE(a.decay) << model;
        EXPECT_NEAR(*a.decay, *b.decay, 0.001 * *b.decay) << model << at_max;
      }
      // The sustain is a level in volts, so it gets an absolute 1 mV tolerance, not a relative
      // one.
      EXPECT_NEAR(*a.sustain, *b.sustain, 0.001) << model << at_max;
      if (b.release) {
        ASSERT_TRUE(a.release) << model;
        EXPECT_NEAR(*a.release, *b.release, 0.001 * *b.release) << model << at_max;
      }
    }
  }
}

} // namespace
