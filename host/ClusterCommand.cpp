// cluster: the glyph files become a glyph library in the work folder (by
// vorlane-qrx beside this program), the library's clustering export labels
// and clusters its strokes there, and the results come back to the glyphs:
// every stroke gets the code the cluster file gives it (class << 8 |
// exemplar number), and the exemplars listed in stokeFrom.txt are drawn,
// one cell per class.

#include "host/ClusterCommand.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/GlyphFile.h"
#include "host/SvgWriter.h"
#include "platform/ModulePath.h"

extern char** environ;

namespace {

const char kUsage[] = "usage: cluster [-d FOLDER] [-o OUTFILE] [--svg PICTURE.svg] GLYPHFILE...\n";

// Runs argv (no shell) and gives its exit status; -1 when it could not be
// started or did not exit.
int RunProgram(const std::vector<std::string>& argvIn) {
  std::vector<std::string> args = argvIn;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The glyph library builder: beside this program.
std::string LibraryBuilderPath() {
  const std::string folder = platform::FolderOf(platform::ExecutablePath());
  return (folder.empty() ? std::string(".") : folder) + "/vorlane-qrx";
}

// Lines of numbers, split at blanks: the cluster file and stokeFrom.txt.
std::vector<std::vector<long>> ReadNumberLines(const std::string& path) {
  std::vector<std::vector<long>> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<long> numbers;
    long v = 0;
    while (fields >> v) numbers.push_back(v);
    if (!numbers.empty()) lines.push_back(numbers);
  }
  return lines;
}

std::string CodeTitle(uint32_t code, const std::string& character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", code);
  return character.empty() ? std::string(text) : character + " " + text;
}

}  // namespace

int RunClusterCommand(HostContext& context, const CommandArgs& args) {
  std::vector<std::string> inputs;
  std::string folder = "cluster", outPath, picturePath;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-d" || a == "-o" || a == "--svg") {
      if (i + 1 >= args.size()) {
        context.err << "cluster: " << a << " needs a " << (a == "-d" ? "folder" : "file name") << "\n" << kUsage;
        return 2;
      }
      (a == "-d" ? folder : a == "-o" ? outPath : picturePath) = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      context.err << "cluster: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) {
    context.err << "cluster: no glyph file given\n" << kUsage;
    return 2;
  }

  glyphfile::GlyphList glyphs;
  try {
    glyphs = glyphfile::ReadGlyphFiles(inputs);
  } catch (const glyphfile::GlyphFileError& e) {
    context.err << "cluster: " << e.what() << "\n";
    return 1;
  }

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder)) {
    context.err << "cluster: cannot make the folder " << folder << "\n";
    return 1;
  }
  const std::string library = folder + "/glyphs.qrx", labels = folder + "/labels.txt";
  const std::string clusterFile = folder + "/labels_cluster.txt", fromFile = folder + "/stokeFrom.txt";
  // Results of an earlier run must not pass for this one's.
  for (const std::string& stale : {clusterFile, fromFile, folder + "/strokeCluster.qrx"})
    std::filesystem::remove(stale, ec);

  std::vector<std::string> build = {LibraryBuilderPath(), library};
  build.insert(build.end(), inputs.begin(), inputs.end());
  const int built = RunProgram(build);
  if (built != 0) {
    context.err << "cluster: " << (built < 0 ? "cannot run " + build[0] : "the glyph library was not built") << "\n";
    return 1;
  }

  context.exports.strokeClustering(library, labels);

  // Every glyph of a code takes its line, as every glyph file lists a
  // character once; the library itself knows only the first glyph of a
  // code, so the exemplars are drawn from that one.
  std::map<uint32_t, std::vector<TS_Glyph*>> byCode;
  for (const auto& g : glyphs)
    if (g) byCode[g->unicode].push_back(g.get());
  const std::vector<std::vector<long>> clustered = ReadNumberLines(clusterFile);
  long strokes = 0, recoded = 0;
  for (const auto& g : glyphs)
    if (g) strokes += static_cast<long>(g->Strokes()->size());
  for (const std::vector<long>& line : clustered) {
    const auto found = byCode.find(static_cast<uint32_t>(line[0]));
    if (found == byCode.end()) continue;
    for (TS_Glyph* g : found->second) {
      size_t k = 1;
      for (const auto& stroke : *g->Strokes()) {
        if (k >= line.size()) break;
        stroke->SetCode(static_cast<uint32_t>(line[k++]));
        ++recoded;
      }
    }
  }

  const std::vector<std::vector<long>> exemplars = ReadNumberLines(fromFile);
  std::map<long, int> perClass;
  for (const std::vector<long>& e : exemplars)
    if (e.size() >= 3) ++perClass[e[0] >> 8];
  context.out << glyphs.size() << " glyphs, " << strokes << " strokes, " << recoded << " given a cluster code, "
              << exemplars.size() << " exemplars in " << perClass.size() << " classes\n";
  for (const auto& c : perClass)
    context.out << "  class " << c.first << ": " << c.second << (c.second == 1 ? " exemplar\n" : " exemplars\n");
  context.out << "files: " << library << ", " << labels << ", " << clusterFile << ", " << fromFile << ", " << folder
              << "/strokeCluster.qrx\n";
  if (clustered.empty()) context.err << "cluster: the classifier gave no labels; the stroke codes are unchanged\n";

  if (!outPath.empty()) {
    try {
      glyphfile::WriteGlyphFile(outPath, glyphs);
    } catch (const glyphfile::GlyphFileError& e) {
      context.err << "cluster: " << e.what() << "\n";
      return 1;
    }
  }
  if (!picturePath.empty()) {
    // One cell per exemplar, in id order, so the exemplars of a class
    // stand side by side; each titled with its class, number and source.
    SvgWriter svg(8);
    for (const std::vector<long>& e : exemplars) {
      if (e.size() < 3) continue;
      const auto found = byCode.find(static_cast<uint32_t>(e[1]));
      if (found == byCode.end()) continue;
      const TS_Glyph& g = *found->second.front();
      if (e[2] < 0 || e[2] >= static_cast<long>(g.strokes.size())) continue;
      auto stroke = g.strokes.begin();
      std::advance(stroke, e[2]);
      svg.BeginCell("class " + std::to_string(e[0] >> 8) + " #" + std::to_string(e[0] & 0xFF) + ": " +
                    CodeTitle(g.unicode, g.character) + " stroke " + std::to_string(e[2]));
      svg.AddOutline(*(*stroke)->outline, std::to_string(e[0]));
    }
    if (!svg.WriteFile(picturePath)) {
      context.err << "cluster: cannot write " << picturePath << "\n";
      return 1;
    }
  }
  return 0;
}
