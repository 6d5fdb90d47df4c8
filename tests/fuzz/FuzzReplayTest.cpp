// Every fuzz target, built into the ordinary test program, replays the
// inputs that once broke it (tests/fuzz/regressions/<target>/) and its seeds.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "FuzzInput.h"
#include "FuzzSeeds.h"
#include "FuzzTarget.h"
#include "KeptInputText.h"

namespace {

// Inputs whose fault is mended live in regressions/ and must pass; inputs
// of faults found but not yet mended (in code other work is changing) live
// in open-faults/ until their mend moves them over: they must not crash,
// but a failed check there is only reported.
std::string InputDir(const std::string& kind, const std::string& target) {
  return std::string(VORLANE_SOURCE_DIR) + "/tests/fuzz/" + kind + "/" + target;
}

// The kept inputs of a target, sorted by name; notes (README.md) are none.
std::vector<std::filesystem::path> InputFiles(const std::string& kind, const std::string& target) {
  std::vector<std::filesystem::path> files;
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(InputDir(kind, target), missing))
    if (entry.is_regular_file() && entry.path().filename() != "README.md") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

FuzzInputBytes ReadInput(const std::string& target, const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  FuzzInputBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (HasTextForm(target) && path.extension() == ".txt") {
    FuzzInputBytes converted;
    EXPECT_TRUE(KeptInputFromText(target, std::string(bytes.begin(), bytes.end()), converted)) << path;
    return converted;
  }
  return bytes;
}

// A failed check or any exception is a failure naming the input; for an
// input of an open fault a failed check is printed instead.
void RunInput(FuzzTargetFn fn, const FuzzInputBytes& bytes, const std::string& name, bool open = false) {
  try {
    fn(bytes.data(), bytes.size());
  } catch (const FuzzCheckFailure& e) {
    if (open)
      std::cout << name << ": still open: " << e.what() << "\n";
    else
      ADD_FAILURE() << name << ": " << e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << name << ": exception " << e.what();
  }
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const auto& target : FuzzTargets()) names.push_back(target.first);
  return names;
}

class FuzzReplay : public testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, KeptInputsAndSeedsPassTheirChecks) {
  const std::string& target = GetParam();
  const FuzzTargetFn fn = FuzzTargets().at(target);
  for (const std::filesystem::path& file : InputFiles("regressions", target))
    RunInput(fn, ReadInput(target, file), file.string());
  for (const std::filesystem::path& file : InputFiles("open-faults", target))
    RunInput(fn, ReadInput(target, file), file.string(), true);
  const std::vector<FuzzInputBytes> seeds = FuzzSeeds(target);
  EXPECT_FALSE(seeds.empty()) << "no seeds for " << target;
  for (size_t i = 0; i < seeds.size(); ++i) RunInput(fn, seeds[i], target + " seed " + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(KeptInputText, ReadsTheTextFormIntoTheTargetInput) {
  struct Case {
    const char* target;
    const char* text;
    FuzzInputBytes header;  // the target's bytes before the records
  };
  const Case cases[] = {
      {"weight-change", "distance 10\n2 -5 0 -3 1 -1 1 0 0\n\n1 0 0 -5 0 0 0 0 0\n", {kCodingFullRange, 9, 1, 0, 0}},
      {"dismantling", "2 -5 0 -3 1 -1 1 0 0\n1 0 0 -5 0 0 0 0 0\n", {kCodingFullRange, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    FuzzInputBytes bytes;
    ASSERT_TRUE(KeptInputFromText(c.target, c.text, bytes));
    ASSERT_GE(bytes.size(), c.header.size());
    EXPECT_EQ(FuzzInputBytes(bytes.begin(), bytes.begin() + c.header.size()), c.header);
    FuzzBytes in(bytes.data() + c.header.size(), bytes.size() - c.header.size());
    const RecordContour contour = ReadContour(in, kCodingFullRange, 24);
    ASSERT_EQ(contour.size(), 2u);
    EXPECT_EQ(contour[0].Kind(), kKindCubic);
    EXPECT_EQ(contour[0].P(0), Point16(-5, 0));
    EXPECT_EQ(contour[0].P(3), Point16(0, 0));
    EXPECT_EQ(contour[1].P(1), Point16(-5, 0));
  }
  FuzzInputBytes bytes;
  for (const char* bad : {"", "distance\n1 0 0 1 1 0 0 0 0\n", "distance 10\n2 1 2 3\n", "distance 10\n",
                          "distance 99\n1 0 0 1 1 0 0 0 0\n"})
    EXPECT_FALSE(KeptInputFromText("weight-change", bad, bytes)) << bad;
  EXPECT_FALSE(KeptInputFromText("dismantling", "2 1 2 3\n", bytes));
  EXPECT_FALSE(KeptInputFromText("nesting", "1 0 0 1 1 0 0 0 0\n", bytes));
}

}  // namespace
