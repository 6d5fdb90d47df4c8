/*
 * Covers the module around the engine: finding, loading and freeing the template table, the two
 * message tables, and the built shared library as a host sees it. The lifecycle test works on the
 * process-wide table, so it needs that table empty on entry and empties it again at the end. The
 * library tests open the built file, look up its exports by name, compare its dynamic symbols with
 * the intended six, and call the exports while watching the reference counts of the objects passed
 * in.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "TestProcess.h"
#include "interface/ErrorTable.h"
#include "interface/ModuleState.h"
#include "interface/StrokeMessageTable.h"
#include "kernel/CurveTool.h"
#include "platform/MessageSink.h"
#include "platform/ModulePath.h"
#include "vorlane/vorlane.h"

namespace {
// The template file the build copies beside this test program.
std::string BundledTemplateFile() { return TemplateFilePath(platform::ExecutablePath()); }
}  // namespace

// The folder is what precedes the last slash. "/editor" therefore has the root as its folder and
// still gives a path, while "editor" has none and gives an empty string.
TEST(ModulePath, TemplateFileLiesBesideTheExecutable) {
  EXPECT_EQ(TemplateFilePath("/opt/editor/bin/editor"), "/opt/editor/bin/vorlane/strokeKeyPt_73.txt");
  EXPECT_EQ(TemplateFilePath("/editor"), "/vorlane/strokeKeyPt_73.txt");
  EXPECT_EQ(TemplateFilePath("editor"), "");  // no folder: never the filesystem root
  EXPECT_EQ(TemplateFilePath(""), "");
  // BundledTemplateFile() builds on this path, so it must name the running test program itself.
  const std::string exe = platform::ExecutablePath();
  EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "vorlane_tests");
}

// Walks one table through its states in order: empty, filled by init, filled again, freed, and
// then loads that find no file. Each step relies on what the one before left behind.
TEST(ModuleLifecycle, InitMergesFreeEmptiesMissingFolderLeavesTheTable) {
  // Loaded separately from the module's table, to serve as the expected content after init.
  StrokeKeyPointMap fromFile;
  CurveTool::LoadStrokeKeyPoints(BundledTemplateFile(), &fromFile);
  // With an empty reference the comparison loop further down would run zero times and pass.
  ASSERT_FALSE(fromFile.empty()) << "no template file at " << BundledTemplateFile();

  StrokeKeyPointMap* table = ModuleKeyPointMap();
  ASSERT_TRUE(table->empty());  // nothing is read when the library loads
  EXPECT_EQ(TSS_FreeVorlane(), 0);  // before any init: nothing to do
  (*table)[-7] = {Point16(1, 2)};   // a class the file does not have
  EXPECT_EQ(TSS_InitVorlane(), 0);
  EXPECT_EQ(TSS_InitVorlane(), 0);  // again: the same classes replaced, none doubled
  // The extra one is class -7, which shows that init merges into the table and does not clear it
  // first.
  EXPECT_EQ(table->size(), fromFile.size() + 1);
  // Indexing with [] would add a missing class as an empty entry, which is why the size is
  // compared before this loop.
  for (const auto& [cls, points] : fromFile) EXPECT_EQ((*table)[cls], points) << "class " << cls;
  EXPECT_EQ((*table)[-7], std::vector<Point16>{Point16(1, 2)});

  EXPECT_EQ(TSS_FreeVorlane(), 0);
  EXPECT_TRUE(table->empty());
  EXPECT_EQ(TSS_FreeVorlane(), 0);

  // A host whose folder has no data folder, or a path without a folder.
  LoadTemplatesBeside(testing::TempDir() + "no-such-dir/editor", table);
  // Without a slash the template path comes out empty, so there is nothing to open and the table
  // stays as it is.
  LoadTemplatesBeside("editor", table);
  EXPECT_TRUE(table->empty());
  (*table)[3] = {};
  // A load that finds no file must not clear the table either: class 3, though it has no points,
  // still counts as one entry.
  LoadTemplatesBeside(testing::TempDir() + "no-such-dir/editor", table);
  EXPECT_EQ(table->size(), 1u);
  // Leaves the shared table empty for tests that run later in this process and expect it so.
  TSS_FreeVorlane();
}

TEST(ErrorTable, RowsCodesFlagsAndTexts) {
  // A row's code equals its index, so the table can be indexed by code directly; inserting or
  // dropping a row would shift the rows behind it and fail here.
  for (int c = 0; c < kErrorTableSize; ++c) {
    EXPECT_EQ(kErrorTable[c].code, c);
    // Twenty codes carry flag 0: the twelve from 4 to 15 and eight single ones. The rest carry 1.
    const bool zero = (c >= 4 && c <= 15) || c == 18 || c == 19 || c == 22 || c == 24 || c == 28 || c == 38 ||
                      c == 39 || c == 42;
    EXPECT_EQ(kErrorTable[c].flag, zero ? 0 : 1) << c;
  }
  EXPECT_STREQ(kErrorTable[0].message, "成功");
  EXPECT_STREQ(kErrorTable[9].message, "索引越界");
  EXPECT_STREQ(kErrorTable[14].message, "曲线索引越界");
  EXPECT_STREQ(kErrorTable[60].message, "加载Brintel.dll错误");
  EXPECT_STREQ(kErrorTable[61].message, "Brintel.dll函数节点错误");
  EXPECT_STREQ(kErrorTable[99].message, "网络错误");
  // The named constants are used as indices, so they must land on the rows with the matching
  // codes.
  EXPECT_EQ(kErrorTable[kErrorIndexOutOfRange].code, 9);
  EXPECT_EQ(kErrorTable[kErrorCurveIndexOutOfRange].code, 14);
}

TEST(StrokeMessageTable, CodesInOrderWithTheirTexts) {
  for (int c = 0; c < kStrokeMessageCount; ++c) EXPECT_EQ(kStrokeMessageTable[c].code, c);
  EXPECT_STREQ(StrokeMessageText(0), "笔头个数多，可能原始轮廓没删除");
  EXPECT_STREQ(StrokeMessageText(8), "转折个数不正确，应该为3的倍数");
  EXPECT_STREQ(StrokeMessageText(11), "可能笔画类型不正确");
  // Codes outside the table give an empty string and not a null pointer; EXPECT_STREQ tells the
  // two apart.
  EXPECT_STREQ(StrokeMessageText(12), "");
  EXPECT_STREQ(StrokeMessageText(-1), "");
}

// The built shared library, loaded the way the host loads it.
class SharedLibrary : public testing::Test {
 protected:
  // RTLD_NOW resolves the library's functions at load, so an undefined one fails here and not at a
  // later call. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded afterwards.
  void SetUp() override {
    handle_ = dlopen(VORLANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when the assertion in SetUp failed, and the handle is null
    // then.
    if (handle_) dlclose(handle_);
  }
  // The cast is unchecked: Fn has to match the export's real signature. A missing name gives a
  // null pointer, and the result is valid only until TearDown closes the library.
  template <typename Fn>
  Fn Resolve(const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle_, name));
  }
  void* handle_ = nullptr;
};

TEST_F(SharedLibrary, ExportsTheSixNames) {
  for (const char* name : {"TSS_InitVorlane", "TSS_FreeVorlane", "TSS_StrokeDismantling", "TSQE_CheckReplaceGlyph",
                           "TSS_Vorlane", "TSS_StrokeClustering"})
    EXPECT_NE(dlsym(handle_, name), nullptr) << name;
  // The message sink is offered under its C++ name.
  EXPECT_NE(dlsym(handle_, platform::kMessageSinkSymbol), nullptr);
  // Engine internals stay hidden.
  EXPECT_EQ(dlsym(handle_, "_Z17ModuleKeyPointMapv"), nullptr);
}

// Reads the dynamic symbol table through nm. If nm cannot be run the test is skipped, since that
// says nothing about the library.
TEST(SharedLibraryFile, OnlyTheSixExportsHaveCLinkage) {
  std::string out, err;
  if (testprocess::Run({"nm", "-D", "--defined-only", VORLANE_LIBRARY_PATH}, &out, &err) != 0)
    GTEST_SKIP() << "nm not available: " << err;
  std::set<std::string> cNames;
  size_t start = 0;
  while (start < out.size()) {
    // The last line may lack a newline; npos then means the line runs to the end of the output,
    // and start moves there to end the loop.
    const size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? out.size() : end + 1;
    // The name is the last column: "0000000000001139 T TSS_InitVorlane" gives "TSS_InitVorlane".
    // On a line without a space rfind gives npos, and npos + 1 wraps to 0, so the whole line is
    // kept.
    const std::string name = line.substr(line.rfind(' ') + 1);
    if (name.empty()) continue;
    // C++ names that are members of the host-shared types may show too.
    if (std::regex_match(name, std::regex("_ZNK?[0-9]+TS_(AffineMatrix|Curve|Contour|Stroke|Glyph).*"))) continue;
    // So may the message sink a host installs (C++ linkage on purpose).
    if (name == platform::kMessageSinkSymbol) continue;
    cNames.insert(name);
  }
  const std::set<std::string> six = {"TSS_InitVorlane", "TSS_FreeVorlane", "TSS_StrokeDismantling",
                                     "TSQE_CheckReplaceGlyph", "TSS_Vorlane", "TSS_StrokeClustering"};
  // Comparing whole sets catches both a missing export and an additional one.
  EXPECT_EQ(cNames, six);
}

// Shared pointers cross the library boundary here. A count that stays raised means a reference was
// kept, and one that drops means a reference was released that the caller still relies on.
TEST_F(SharedLibrary, UseCountsUnchangedAfterEveryExport) {
  auto init = Resolve<TSS_InitVorlaneFn>("TSS_InitVorlane");
  auto freeFn = Resolve<TSS_FreeVorlaneFn>("TSS_FreeVorlane");
  auto dismantle = Resolve<TSS_StrokeDismantlingFn>("TSS_StrokeDismantling");
  auto check = Resolve<TSQE_CheckReplaceGlyphFn>("TSQE_CheckReplaceGlyph");
  auto reform = Resolve<TSS_VorlaneFn>("TSS_Vorlane");
  auto cluster = Resolve<TSS_StrokeClusteringFn>("TSS_StrokeClustering");
  // Fatal, because calling a null function pointer below would crash the whole test program.
  ASSERT_TRUE(init && freeFn && dismantle && check && reform && cluster);

  auto outline = boost::make_shared<TS_Contour>();
  auto curve = boost::make_shared<TS_Curve>();
  curve->SetPoint(0, 0, 0);
  curve->SetPoint(3, 100, 0);
  outline->AddCurve(curve);
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(1 << 8);
  stroke->outline = outline;
  auto part = boost::make_shared<TS_Contour>();
  stroke->Parts()->push_back(part);
  auto replacement = boost::make_shared<TS_Stroke>();
  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->Strokes()->push_back(stroke);

  // Taken after the objects are linked together, so the references held by the glyph, stroke and
  // outline are part of the baseline.
  const long counts[] = {outline.use_count(), stroke.use_count(), part.use_count(), replacement.use_count(),
                         glyph.use_count(), curve.use_count()};
  // The order must match counts[], since the objects are compared by index.
  auto same = [&](const char* after) {
    const long now[] = {outline.use_count(), stroke.use_count(), part.use_count(), replacement.use_count(),
                        glyph.use_count(), curve.use_count()};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(now[i], counts[i]) << "after " << after << ", object " << i;
  };
  EXPECT_EQ(init(), 0);
  same("init");
  // The list stays alive across the checks, so an export that put the caller's own outline into it
  // would show up as a raised count.
  std::list<boost::shared_ptr<TS_Contour>> parts;
  EXPECT_EQ(dismantle(outline, &parts), 0);
  same("dismantling");
  StrokeProblemMap problems;
  check(stroke, &problems);
  same("check");
  EXPECT_EQ(reform(glyph, stroke, replacement), 0);
  same("reform");
  // The process id keeps test programs running at the same time from sharing scratch files.
  const std::string scratch = testing::TempDir() + std::to_string(getpid()) + "_";
  EXPECT_EQ(cluster(scratch + "none.qrx", scratch + "none_labels.txt"), 0);
  std::remove((scratch + "none_labels.txt").c_str());
  same("clustering");
  // Empty pointers and null containers are no-ops with the usual results.
  EXPECT_EQ(dismantle(boost::shared_ptr<TS_Contour>(), &parts), 0);
  EXPECT_EQ(dismantle(outline, nullptr), 0);
  // A null stroke gives 1 here, whereas the other exports answer 0 to empty pointers.
  EXPECT_EQ(check(boost::shared_ptr<TS_Stroke>(), &problems), 1);
  EXPECT_EQ(reform(boost::shared_ptr<TS_Glyph>(), boost::shared_ptr<TS_Stroke>(), boost::shared_ptr<TS_Stroke>()), 0);
  same("empty pointers");
  EXPECT_EQ(freeFn(), 0);
  same("free");
}
