// Files written whole or not at all: whatever goes wrong, every target keeps
// what it held and no temporary is left behind.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/whole_files.h"

namespace fs = std::filesystem;

namespace {

class WholeFiles : public testing::Test {
protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("whole-files-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  std::string path(const std::string &name) const { return (folder_ / name).string(); }

  void put(const std::string &name, const std::string &content) const {
    std::ofstream(path(name), std::ios::binary) << content;
  }

  std::string read(const std::string &name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // The names in the folder: the targets, and any temporary left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(folder_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path folder_;
};

TEST_F(WholeFiles, ReplaceExistingFilesWithTheirWholeContent) {
  put("courbe.csv", "old csv");
  const std::string big(3 << 20, 'x');
  const FileToWrite files[] = {{path("courbe.csv"), "temps_s\n0\n"}, {path("courbe.svg"), big}};
  EXPECT_FALSE(write_whole_files(files));
  EXPECT_EQ(read("courbe.csv"), "temps_s\n0\n");
  EXPECT_EQ(read("courbe.svg"), big);
  EXPECT_EQ(names(), (std::vector<std::string>{"courbe.csv", "courbe.svg"}));
  // An empty file is a file too.
  EXPECT_FALSE(write_whole_file(path("courbe.csv"), ""));
  EXPECT_EQ(read("courbe.csv"), "");
}

// A folder the writer may not create files in: a read-only folder, or for
// root, who may write in those, a folder of the kernel's.
std::string forbidden_folder(const fs::path &folder) {
  if (geteuid() == 0) {
    return "/sys/kernel";
  }
  const fs::path locked = folder / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  return locked.string();
}

TEST_F(WholeFiles, AFailureLeavesEveryTargetAsItWasAndNoTemporary) {
  struct Case {
    const char *why;
    std::string second_target; // the first, courbe.csv in the folder, can be written
    std::errc error;
  };
  fs::create_directory(path("folder.svg"));
  const Case cases[] = {
      {"a missing folder", path("missing/courbe.svg"), std::errc::no_such_file_or_directory},
      {"a target that is a folder", path("folder.svg"), std::errc::is_a_directory},
      {"a folder that takes no files", forbidden_folder(folder_) + "/courbe.svg",
       std::errc::permission_denied},
  };
  for (const Case &c : cases) {
    put("courbe.csv", "old csv");
    const FileToWrite files[] = {{path("courbe.csv"), "new csv"}, {c.second_target, "<svg/>"}};
    const std::optional<WriteFailure> failure = write_whole_files(files);
    ASSERT_TRUE(failure) << c.why;
    EXPECT_EQ(failure->index, 1u) << c.why;
    EXPECT_EQ(failure->error, std::make_error_code(c.error)) << c.why;
    EXPECT_EQ(read("courbe.csv"), "old csv") << c.why;
    std::vector<std::string> expected = {"courbe.csv", "folder.svg"};
    if (geteuid() != 0) {
      expected.push_back("locked");
    }
    EXPECT_EQ(names(), expected) << c.why;
  }
}

// A disk that fills up mid-write, as a file-size limit makes it: the limit
// is set in a child process, which reports what it saw through its status.
TEST_F(WholeFiles, ADiskThatFillsUpMidWriteLeavesTheOldFiles) {
  put("pieces.csv", "old parts");
  put("courbe.svg", "old plot");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(256 * 1024, 'y');
    const FileToWrite files[] = {{path("pieces.csv"), "new parts"}, {path("courbe.svg"), big}};
    const std::optional<WriteFailure> failure = write_whole_files(files);
    _exit(failure && failure->index == 1 &&
                  failure->error == std::make_error_code(std::errc::file_too_large)
              ? 0
              : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit was not reported as such";
  EXPECT_EQ(read("pieces.csv"), "old parts");
  EXPECT_EQ(read("courbe.svg"), "old plot");
  EXPECT_EQ(names(), (std::vector<std::string>{"courbe.svg", "pieces.csv"}));
}

} // namespace
