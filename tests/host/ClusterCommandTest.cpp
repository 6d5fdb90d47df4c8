// The host program's cluster command on three bundled glyphs, with a
// stand-in classifier that gives every stroke the class its glyph file
// already records: the glyphs come back with codes class << 8 | exemplar,
// every exemplar is drawn, and bad usage is refused.

#include <sys/stat.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestProcess.h"
#include "host/ClusterCommand.h"
#include "host/GlyphFile.h"
#include "library/QrxFixture.h"
#include "library/StrokeImageRecognizer.h"

namespace {

struct CommandRun {
  int status = 0;
  std::string out, err;
};

// Only the clustering entry is filled in here, because this command is run in-process and the
// other exports play no part in these tests.
CommandRun Cluster(const std::vector<std::string>& args) {
  VorlaneExports exports;
  exports.strokeClustering = TSS_StrokeClustering;
  std::ostringstream out, err;
  HostContext context{exports, out, err};
  CommandRun run;
  run.status = RunClusterCommand(context, args);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::string Glyph(const char* code) { return std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/" + code + ".json"; }

}  // namespace

TEST(ClusterCommand, GivesEveryStrokeItsClusterCodeAndDrawsTheExemplars) {
  qrxfix::TempDir dir;
  const std::vector<std::string> files = {Glyph("4e2d"), Glyph("5341"), Glyph("53e3")};
  // The true classes, one line per glyph as the classifier writes them.
  std::string labels;
  std::map<int, int> strokesOfClass;
  for (const std::string& f : files)
    for (const auto& g : glyphfile::ReadGlyphFile(f)) {
      // The label line starts with the code point in bare hexadecimal, so U+4E2D becomes 4e2d; 16
      // characters leave ample room for a 32-bit value and its terminator.
      char code[16];
      std::snprintf(code, sizeof code, "%x", g->unicode);
      labels += code;
      for (const auto& s : *g->Strokes()) {
        labels += " " + std::to_string(s->Code() >> 8);
        ++strokesOfClass[s->Code() >> 8];
      }
      labels += "\n";
    }
  qrxfix::WriteFile(dir.File("chosen.txt"), qrxfix::Bytes(labels.begin(), labels.end()));
  // The script copies the prepared labels to the path it receives as its second argument, which is
  // where the recognizer's classifier leaves its answer. The file needs the execute bit set below
  // before it can be started.
  const std::string script = "#!/bin/sh\ncp '" + dir.File("chosen.txt") + "' \"$2\"\n";
  qrxfix::WriteFile(dir.File("stand-in"), qrxfix::Bytes(script.begin(), script.end()));
  ::chmod(dir.File("stand-in").c_str(), 0755);
  StrokeImageRecognizer::SetClassifierPath(dir.File("stand-in"));

  const std::string work = dir.File("work"), out = dir.File("clustered.json"), picture = dir.File("exemplars.svg");
  const CommandRun run = Cluster({"-d", work, "-o", out, "--svg", picture, files[0], files[1], files[2]});
  // The classifier path is shared by the whole process, so it is reset before the first assertion:
  // ASSERT_EQ leaves the test on failure, and later tests would otherwise keep a script from a
  // deleted folder.
  StrokeImageRecognizer::SetClassifierPath("");
  ASSERT_EQ(run.status, 0) << run.err;

  // Every stroke keeps its class and names an exemplar of it.
  std::map<int, std::set<int>> named;
  int strokes = 0;
  for (const auto& g : glyphfile::ReadGlyphFile(out))
    for (const auto& s : *g->Strokes()) {
      ++strokes;
      // A code splits into class and exemplar number: 0x0702 is exemplar 2 of class 7.
      named[s->Code() >> 8].insert(s->Code() & 0xFF);
    }
  const std::string from = testprocess::Slurp(work + "/stokeFrom.txt");
  std::map<int, int> exemplarsOfClass;
  std::istringstream lines(from);
  int id = 0, code = 0, index = 0, exemplars = 0;
  while (lines >> id >> code >> index) {
    // The first number of a line carries the class above its low byte, as stroke codes do; the
    // other two are read only to reach the next line.
    ++exemplarsOfClass[id >> 8];
    ++exemplars;
  }
  ASSERT_EQ(named.size(), strokesOfClass.size());
  for (const auto& c : named) {
    // Together with the equal sizes asserted above, finding each named class among the original
    // ones proves that the two sets of classes are the same.
    EXPECT_EQ(strokesOfClass.count(c.first), 1u) << "class " << c.first;
    // Exemplar numbers start at 0, so with three exemplars the largest number a stroke may name is
    // 2. The set is ordered, which makes its last element the largest.
    EXPECT_LT(*c.second.rbegin(), exemplarsOfClass[c.first]) << "class " << c.first;
  }
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "3 glyphs, " + std::to_string(strokes) + " strokes, " + std::to_string(strokes) +
                " given a cluster code, " + std::to_string(exemplars) + " exemplars in " +
                std::to_string(exemplarsOfClass.size()) + " classes");
  // One cell per exemplar.
  const std::string svg = testprocess::Slurp(picture);
  std::size_t cells = 0;
  // The search resumes one character after each match, as starting at the match itself would find
  // it again forever.
  for (std::size_t at = svg.find(">class "); at != std::string::npos; at = svg.find(">class ", at + 1)) ++cells;
  EXPECT_EQ(cells, static_cast<std::size_t>(exemplars));
}

TEST(ClusterCommand, RefusesBadUsage) {
  // Status 2 stands for a wrong command line and 1 for a glyph file that cannot be read, so the
  // last case needs otherwise valid arguments.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{}, 2, "no glyph file given"},
      {{"-d"}, 2, "-d needs a folder"},
      {{"--svg"}, 2, "--svg needs a file name"},
      {{"--bogus", "x.json"}, 2, "unknown option --bogus"},
      {{"-d", testing::TempDir() + "cluster-missing", "/no/such/glyphs.json"}, 1, "/no/such/glyphs.json"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Cluster(c.args);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}
