// F1 in every window opens the user guide at that window's section: the
// address each window gives the browser (recorded, not opened), the section
// there in the guide's page, and where the guide is looked for.

#include "platform/testing.h"
#include "shell/user_guide.h"
#include "tests/diagnosis/example_captures.h"
#include "tests/shell/context_menu_dialogs.h"
#include "tests/shell/program_run.h"
#include "tests/shell/worked_example.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

using namespace platform_testing;

namespace {
using UserGuide = ProgramRun;

// The file an address names, its %XX read back.
std::filesystem::path file_of(const std::string &address) {
  const std::string path = address.substr(std::string("file://").size(),
                                          address.find('#') - std::string("file://").size());
  std::string bytes;
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A '%' followed by two more characters is decoded: "%20" becomes the byte 0x20, and i skips
    // the two hex digits. A '%' too near the end is kept as it is.
    if (path[i] == '%' && i + 2 < path.size()) {
      bytes += char(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += path[i];
    }
  }
  // The decoded bytes are UTF-8, as in the %C3%A9 case below; building the path from a u8string
  // makes it read them as UTF-8.
  return std::filesystem::path(std::u8string(bytes.begin(), bytes.end()));
}

// Every byte of the file; a missing file gives an empty string, so the search for the section that
// follows fails.
std::string read_all(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(UserGuide, F1InEveryWindowAsksForItsSection) {
  const ScratchFolder folder;
  const std::string kCapture = folder.file("mesure.csv");
  // For each window: how to reach it from the main dialog, how to leave it for the main dialog
  // again, and the anchor that F1 must ask for.
  struct Case {
    const char *window;
    int dialog;
    std::function<void(UserScript &)> open; // the way there
    std::function<void(UserScript &)> close;
    const char *section;
  };
  const auto from_menu = [](const std::string &item) {
    return [item](UserScript &script) { open_from_menu(script, item); };
  };
  const auto click_main = [](int button) {
    return [button](UserScript &script) { script.click(IDD_MAIN, button); };
  };
  const auto close = [](int dialog) {
    return [dialog](UserScript &script) { script.close(dialog); };
  };
  const Case cases[] = {
      {"the main dialog", IDD_MAIN, [](UserScript &) {}, [](UserScript &) {}, "the-main-dialog"},
      {"Niveau 2 !", IDD_LEVEL2, click_main(IDC_LEVEL2), close(IDD_LEVEL2), "niveau-2"},
      {"Héros du jour", IDD_ABOUT, click_main(IDC_HEROES), close(IDD_ABOUT), "heros-du-jour"},
      {"Pièces normalisées", IDD_PARTS, from_menu(kPartsItem), close(IDD_PARTS),
       "pieces-normalisees"},
      {"Courbe de l'enveloppe", IDD_ENVELOPE, from_menu(kEnvelopeItem), close(IDD_ENVELOPE),
       "courbe-de-lenveloppe"},
      {"Schéma du montage", IDD_SCHEMATIC, from_menu(kSchematicItem), close(IDD_SCHEMATIC),
       "schema-du-montage"},
      {"Plan de câblage", IDD_BREADBOARD, from_menu(kBreadboardItem), close(IDD_BREADBOARD),
       "plan-de-cablage"},
      {"Diagnostic du montage", IDD_MEASURE,
       [&kCapture](UserScript &script) {
         // The measure dialog is reached from the envelope's context menu by opening the capture
         // in a file dialog; its closing closes the envelope too.
         open_from_menu(script, kEnvelopeItem)
             .right_click(IDD_ENVELOPE, 100, 100)
             .choose("Comparer avec une mesure…")
             .open_file(kCapture);
       },
       [](UserScript &script) { script.close(IDD_MEASURE).close(IDD_ENVELOPE); },
       "diagnostic-du-montage"},
  };
  // Written before the run, because the script's file dialog opens it only once the program is
  // running.
  std::ofstream(kCapture, std::ios::binary) << worked_example_capture(9100);
  // One list per case, filled during the run and checked after it.
  std::vector<std::vector<std::string>> asked(std::size(cases));
  UserScript script;
  // A design first: "Niveau 2 !" opens on the results.
  type_worked_example(script).click(IDD_MAIN, IDC_GENERATE).dismiss();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    cases[i].open(script);
    // Forgetting the documents just before F1 leaves each case's list holding only what that key
    // press asked for.
    script.then([] { forget_opened_documents(); })
        .press(cases[i].dialog, Key::f1)
        .then([&asked, i] { asked[i] = opened_documents(); });
    cases[i].close(script);
  }
  script.click(IDD_MAIN, IDC_QUIT);
  EXPECT_EQ(run(script), 57005);

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case &c = cases[i];
    // The test stops at the first window that asked for no document or for several.
    ASSERT_EQ(asked[i].size(), 1u) << c.window;
    const std::string &address = asked[i][0];
    EXPECT_TRUE(address.starts_with("file:///")) << address;
    EXPECT_TRUE(address.ends_with(std::string("/docs/guide.html#") + c.section)) << address;
    // The section is there in the page the browser is given.
    const std::string page = read_all(file_of(address));
    // The page must hold an element with that id; without one the browser would show the page from
    // its top.
    EXPECT_NE(page.find(std::string("id=\"") + c.section + "\""), std::string::npos)
        << c.window << ": no section " << c.section << " in " << file_of(address);
  }
}

// Where the guide is looked for, in a folder laid out as each case says.
TEST(UserGuideAddress, TheGuideBesideTheProgramElseTheReadmeElseNothing) {
  struct Case {
    const char *what;
    std::vector<std::string> files;      // from the test's folder
    std::string program;                 // the program's folder, from the test's
    std::optional<std::string> expected; // the address's end
  };
  const Case cases[] = {
      {"the zip: docs beside the program",
       {"docs/guide.html", "README.md"},
       ".",
       "/docs/guide.html#pieces-normalisees"},
      {"a build tree in the sources",
       {"docs/guide.html", "README.md"},
       "build",
       "/docs/guide.html#pieces-normalisees"},
      {"installed",
       {"share/doc/adsr555/guide.html"},
       "bin",
       "/share/doc/adsr555/guide.html#pieces-normalisees"},
      {"no guide: the README's Using it", {"README.md"}, "build", "/README.md#using-it"},
      {"neither", {"docs/other.html"}, "build", std::nullopt},
  };
  // Each case builds its own tree under one temporary folder named by the process id, removed
  // before and after, so no case sees another's files.
  for (const Case &c : cases) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("adsr555-guide-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const std::string &file : c.files) {
      std::filesystem::create_directories((root / file).parent_path());
      // Every file has the same small body; only its place decides which address is chosen.
      std::ofstream(root / file) << "<h2 id=\"x\">x</h2>\n";
    }
    std::filesystem::create_directories(root / c.program);
    // Asks for the parts section from the program's folder. The cases expect docs/guide.html found
    // both beside the program and one level up, share/doc/adsr555 for an installed tree, then the
    // README.
    const std::optional<GuidePage> page = guide_page(root / c.program, GuideSection::parts);
    const std::optional<std::string> address =
        page ? std::optional<std::string>(page->address) : std::nullopt;
    std::filesystem::remove_all(root);
    ASSERT_EQ(address.has_value(), c.expected.has_value()) << c.what;
    if (address) {
      EXPECT_TRUE(address->ends_with(*c.expected)) << c.what << ": " << *address;
      // A guide found one level up must be named without "..".
      EXPECT_EQ(address->find("/../"), std::string::npos) << c.what << ": " << *address;
    }
  }
}

TEST(UserGuideAddress, APathIsWrittenAsTheBrowserReadsIt) {
  struct Case {
    std::filesystem::path file;
    const char *expected;
  };
  const Case cases[] = {
      {"/home/élève/TP 3/guide.html", "file:///home/%C3%A9l%C3%A8ve/TP%203/guide.html#niveau-2"},
      {"/opt/a#b/guide.html", "file:///opt/a%23b/guide.html#niveau-2"},
  };
  for (const Case &c : cases) {
    // Non-ASCII characters are written as the %XX of their UTF-8 bytes and a space as %20; a '#'
    // in a folder name becomes %23, so it cannot be read as the start of the section.
    EXPECT_EQ(file_address(c.file, "niveau-2"), c.expected);
  }
}

} // namespace
