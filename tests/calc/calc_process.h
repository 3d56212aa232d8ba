#pragma once

// adsr555-calc run as a user runs it: arguments, a standard input, a working
// folder; its exit status and both output streams back. CTest runs tests side
// by side: each run gets files of its own.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline std::string slurp(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

inline void write_file(const std::string &path, const std::string &content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Runs the program with the given arguments and standard input, in `folder`
// when one is given.
inline Outcome run_calc(std::vector<std::string> arguments, const std::string &input = "",
                        const std::string &folder = "") {
  static std::atomic<int> count{0};
  const std::string base = testing::TempDir() + "adsr555_calc_" + std::to_string(getpid()) + "_" +
                           std::to_string(count++) + "_";
  const std::string in = base + "in", out = base + "out", err = base + "err";
  write_file(in, input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  arguments.insert(arguments.begin(), ADSR555_CALC);
  std::vector<char *> argv;
  for (std::string &argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ADSR555_CALC, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << ADSR555_CALC;
    return {-1, "", ""};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
  for (const std::string &path : {in, out, err}) {
    std::remove(path.c_str());
  }
  return outcome;
}
