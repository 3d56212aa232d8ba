// A design file read as the calculator reads a script: what the main dialog
// takes, and the numbers of the lines it cannot use, whatever the editor
// saved (CRLF, a byte-order mark, Notepad's "Unicode").

#include "session/design_file.h"

#include "resources/resource_ids.h"

#include <gtest/gtest.h>

namespace {

using Kind = DesignStep::Kind;

struct Reading {
  const char *what;
  std::string bytes;
  std::vector<std::pair<int, std::string>> typed; // {0, ""} for "generate"
  std::vector<int> skipped;
};

std::string utf16le(const std::string &ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += std::string{c, '\0'};
  }
  return bytes;
}

const Reading kReadings[] = {
    {"a saved file",
     "# adsr555\nr3r4=10k\nr5= 1k\ngenerate\n",
     {{IDC_R3R4, "10k"}, {IDC_R5, " 1k"}, {0, ""}},
     {}},
    {"CRLF and a UTF-8 mark",
     "\xEF\xBB\xBFvcc=12\r\n  generate  \r\n",
     {{IDC_VCC, "12"}, {0, ""}},
     {}},
    {"Notepad's Unicode", utf16le("r5=2k\r\ngenerate\r\n"), {{IDC_R5, "2k"}, {0, ""}}, {}},
    {"UTF-16 cut in the middle", utf16le("r5=2k\nvcc=1") + "x", {{IDC_R5, "2k"}}, {2}},
    {"a text the fields cannot hold", "r5=\xCE\xA9\nvd=0,6\n", {{IDC_VD, "0,6"}}, {1}},
    {"another dialog's field, commands, nonsense",
     "pot_r1=10k\nverify\nparts E24\nrien\nr2=\xE9\xE9\nr9=4k\n",
     {{IDC_R9, "4k"}},
     {1, 2, 3, 4, 5}},
    {"accents typed", "vd=0,7 \xC2\xB5\n", {{IDC_VD, "0,7 \xB5"}}, {}},
};

TEST(DesignFile, ReadsWhatTheMainDialogTakesAndNamesTheRest) {
  for (const Reading &reading : kReadings) {
    const DesignFile file = read_design_file(reading.bytes);
    std::vector<std::pair<int, std::string>> typed;
    for (const DesignStep &step : file.steps) {
      typed.emplace_back(step.kind == Kind::generate ? 0 : step.control, step.text);
    }
    EXPECT_EQ(typed, reading.typed) << reading.what;
    EXPECT_EQ(file.skipped_lines, reading.skipped) << reading.what;
  }
}

TEST(DesignFile, NoFileOrNoDesignIsRefused) {
  const Result<DesignFile> missing = load_design_file("/no/such/cahier.adsr555");
  ASSERT_TRUE(std::holds_alternative<Refusal>(missing));
  EXPECT_EQ(std::get<Refusal>(missing).message,
            "Impossible d'ouvrir « cahier.adsr555 » : il n'existe pas, ou tu n'as pas le droit "
            "de le lire.");
}

} // namespace
