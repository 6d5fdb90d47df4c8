#include "platform/Process.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/QrxFixture.h"
#include "TestProcess.h"

namespace {

// A program that writes its arguments, one a line, into the file named by
// its first argument.
std::string ArgumentRecorder(const qrxfix::TempDir& dir) {
  const std::string path = dir.File("record-args");
  const std::string script = "#!/bin/sh\nout=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"$out\"\n";
  qrxfix::WriteFile(path, qrxfix::Bytes(script.begin(), script.end()));
  ::chmod(path.c_str(), 0755);
  return path;
}

}  // namespace

TEST(RunAndWait, HandsOverArgumentsVerbatimAndWaits) {
  qrxfix::TempDir dir;
  const std::string out = dir.File("args.txt");
  // Nothing here may reach a shell: blanks, quotes, $(...) and ; stay text.
  const std::vector<std::string> tricky = {"a b", "\"quoted\"", "$(touch " + dir.File("pwned") + ")", "x; rm -rf y",
                                           "中文/路径"};
  std::vector<std::string> argv = {ArgumentRecorder(dir), out};
  argv.insert(argv.end(), tricky.begin(), tricky.end());
  ASSERT_TRUE(platform::RunAndWait(argv));
  // Waited for: the file is complete when the call returns.
  std::string expected;
  for (const std::string& a : tricky) expected += a + "\n";
  EXPECT_EQ(testprocess::Slurp(out), expected);
  EXPECT_FALSE(std::filesystem::exists(dir.File("pwned")));
}

TEST(RunAndWait, ReportsAProgramThatCannotStart) {
  qrxfix::TempDir dir;
  qrxfix::WriteFile(dir.File("not-executable"), {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h', '\n'});
  const std::vector<std::vector<std::string>> cases = {
      {}, {""}, {dir.File("missing")}, {dir.File("not-executable")}, {"sh"}};  // "sh": PATH is not searched
  for (const auto& argv : cases) EXPECT_FALSE(platform::RunAndWait(argv)) << (argv.empty() ? "(none)" : argv[0]);
  // A program that fails still started.
  EXPECT_TRUE(platform::RunAndWait({"/bin/false"}));
}
