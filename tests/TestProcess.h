#pragma once
// Runs a program with an argument vector (never a shell) and collects what
// it prints, for tests of the programs the build makes.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace testprocess {

inline std::string Slurp(const std::string& path) {
  std::string text;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// The exit status, or -1 when the program could not run or did not exit.
// A program without a '/' is looked up on PATH.
inline int Run(const std::vector<std::string>& argvIn, std::string* out, std::string* err) {
  std::vector<std::string> args = argvIn;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  // Unique per process: other test programs may run at the same time.
  const std::string stem = testing::TempDir() + std::to_string(getpid()) + "_run_";
  const std::string outPath = stem + "out.txt", errPath = stem + "err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  if (out) *out = Slurp(outPath);
  if (err) *err = Slurp(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  if (rc != 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testprocess
