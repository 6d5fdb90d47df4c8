// vorlane_survey: every export of the library over a folder of glyph files,
// on all cores, with per-class tables and the worst failures.
//
//   vorlane_survey [--jobs N] [--stages LIST] [--templates FILE] [--worst N]
//                  [--stroke N] [--records FILE] PATH...
//
// PATH is a glyph file or a folder of them. Each worker is a process of its
// own: the library keeps a module-wide template table and is called from
// one thread at a time, so workers share nothing but a counter of the next
// glyph file. A worker holds one glyph at a time and sends one line per
// stroke to the parent, which keeps the lines and prints the report.

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/GlyphFile.h"
#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"
#include "platform/ModulePath.h"
#include "tools/survey/SurveyReport.h"
#include "tools/survey/SurveyStages.h"

namespace {

const char kUsage[] =
    "usage: vorlane_survey [--jobs N] [--stages LIST] [--templates FILE] [--worst N] [--stroke N]\n"
    "                      [--records FILE] PATH...\n"
    "  PATH             a glyph file or a folder of glyph files\n"
    "  --jobs N         worker processes (default: one per core)\n"
    "  --stages LIST    comma-separated, of dismantle,check,weight,ends,reform (default: all)\n"
    "  --templates FILE the stroke template file to survey with (default: the one beside this program)\n"
    "  --worst N        failures listed per kind (default 10)\n"
    "  --stroke N       only stroke N of each glyph, every measure printed\n"
    "  --records FILE   also write one line per stroke, as the workers send them\n";

// Here jobs 0 stands for one worker per core and stroke -1 for all strokes. An empty templates or
// records path means the option was not given.
struct Options {
  int jobs = 0;
  std::vector<bool> stages;
  std::string templates;
  int worst = 10;
  int stroke = -1;
  std::string records;
  std::vector<std::string> paths;
};

bool ParseCount(const std::string& text, int& value) {
  // Six digits at most keep atoi far from overflow. Signs and spaces are refused, "007" gives 7,
  // and value is untouched on failure.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::atoi(text.c_str());
  return true;
}

// 0 on success, else the exit status.
int ParseOptions(const std::vector<std::string>& args, Options& o) {
  o.stages.assign(survey::StageNames().size(), true);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but comes last matches none of the value branches and ends in
    // the "missing value" message.
    const bool hasValue = i + 1 < args.size();
    if (a == "--help") {
      std::cout << kUsage;
      // Negative marks a run that ends well after the help text; main turns it into exit status 0.
      return -1;
    } else if ((a == "--jobs" || a == "--worst" || a == "--stroke") && hasValue) {
      int v = 0;
      // Zero is a valid stroke index and a valid --worst, but no number of workers.
      if (!ParseCount(args[++i], v) || (a == "--jobs" && v == 0)) {
        std::cerr << "vorlane_survey: " << a << " needs a number\n" << kUsage;
        return 2;
      }
      (a == "--jobs" ? o.jobs : a == "--worst" ? o.worst : o.stroke) = v;
    } else if (a == "--stages" && hasValue) {
      // The first --stages switches everything off before adding the named stages, and a later one
      // starts over: "--stages check" leaves only index 1 on.
      o.stages.assign(o.stages.size(), false);
      std::stringstream list(args[++i]);
      std::string name;
      while (std::getline(list, name, ',')) {
        const auto& names = survey::StageNames();
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) {
          std::cerr << "vorlane_survey: unknown stage " << name << "\n" << kUsage;
          return 2;
        }
        o.stages[static_cast<size_t>(it - names.begin())] = true;
      }
    } else if (a == "--templates" && hasValue) {
      o.templates = args[++i];
    } else if (a == "--records" && hasValue) {
      o.records = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      std::cerr << "vorlane_survey: unknown option or missing value: " << a << "\n" << kUsage;
      return 2;
    } else {
      // A lone "-" is taken as a path too, since the option test above wants at least two
      // characters.
      o.paths.push_back(a);
    }
  }
  if (o.paths.empty()) {
    std::cerr << "vorlane_survey: no glyph file or folder given\n" << kUsage;
    return 2;
  }
  return 0;
}

// Glyph files in a stable order, so every run sees them alike.
bool ListFiles(const std::vector<std::string>& paths, std::vector<std::string>& files) {
  // Sorting is within one folder; the paths themselves keep the order of the command line.
  // Subfolders are not entered, and only .json files are picked up there, while a file named
  // directly is taken whatever its extension. The first path that is neither ends the listing.
  for (const std::string& p : paths) {
    std::error_code ec;
    if (std::filesystem::is_directory(p, ec)) {
      std::vector<std::string> here;
      for (const auto& entry : std::filesystem::directory_iterator(p, ec))
        if (entry.path().extension() == ".json") here.push_back(entry.path().string());
      std::sort(here.begin(), here.end());
      files.insert(files.end(), here.begin(), here.end());
    } else if (std::filesystem::is_regular_file(p, ec)) {
      files.push_back(p);
    } else {
      std::cerr << "vorlane_survey: no such glyph file or folder: " << p << "\n";
      return false;
    }
  }
  return true;
}

// A pipe may accept only part of the text, so the loop goes on from the last byte written. An
// interrupted write is tried again; any other failure gives false.
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A worker: takes the next glyph file from the shared counter until none
// is left. Lines to the parent: "B file" before a glyph (so a crash names
// it), one "R record" per stroke, "E file: reason" for a file that cannot
// be read, "D" when the glyph is done.
void Work(int fd, std::atomic<size_t>* next, const std::vector<std::string>& files,
          const survey::StageContext& context, int onlyStroke) {
  for (;;) {
    // The atomic step hands each index to exactly one worker. With 3 files, indices 0 to 2 are
    // work, and each worker leaves on drawing 3 or more.
    const size_t i = next->fetch_add(1);
    if (i >= files.size()) return;
    std::string text = "B\t" + files[i] + "\n";
    try {
      for (const auto& glyph : glyphfile::ReadGlyphFile(files[i])) {
        if (!glyph) continue;
        for (const survey::StrokeRecord& r : survey::SurveyGlyph(context, glyph, files[i], onlyStroke))
          text += "R\t" + survey::FormatRecord(r) + "\n";
      }
    } catch (const glyphfile::GlyphFileError& e) {
      text += "E\t" + std::string(e.what()) + "\n";
    }
    // Added after an unreadable file as well, so that the parent's count of finished files
    // includes it.
    text += "D\n";
    if (!WriteAll(fd, text)) return;
  }
}

// Rounds to the nearest second and never turns minutes into hours: 125.6 gives "2:06" and 3700
// gives "61:40".
std::string Clock(double seconds) {
  const long s = static_cast<long>(seconds + 0.5);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

// The parent's view of one worker. An fd of -1 means no open pipe, either not yet made or already
// read to its end.
struct WorkerPipe {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;   // a line not yet complete
  std::string current;   // the glyph file in hand
};

}  // namespace

// Prepares everything the workers need, forks them, gathers their lines until every pipe has
// ended, then collects exit statuses and prints. Options, file list, templates and the shared
// counter must all be ready before the first fork, because a worker sees only what existed then.
// Exit status 2 means unusable arguments or templates; 1 means something failed during the run.
int main(int argc, char** argv) {
  Options o;
  const int parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o);
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  std::vector<std::string> files;
  if (!ListFiles(o.paths, files)) return 2;

  TSS_InitVorlane();
  if (!o.templates.empty()) {
    if (!std::filesystem::is_regular_file(o.templates)) {
      std::cerr << "vorlane_survey: no such template file: " << o.templates << "\n";
      return 2;
    }
    // Emptied first, so the given file replaces the templates already in the table and does not
    // mix with them.
    ModuleKeyPointMap()->clear();
    CurveTool::LoadStrokeKeyPoints(o.templates, ModuleKeyPointMap());
  }
  // Loading reports no result here, so an empty table is the sign that no templates were read, be
  // it the default file or the given one.
  if (ModuleKeyPointMap()->empty()) {
    std::cerr << "vorlane_survey: no stroke templates were read\n";
    return 2;
  }
  VorlaneExports exports;
  exports.strokeDismantling = TSS_StrokeDismantling;
  exports.checkReplaceGlyph = TSQE_CheckReplaceGlyph;
  exports.vorlane = TSS_Vorlane;
  survey::StageContext context{exports, ModuleKeyPointMap(), o.stages};

  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(cores > 0 ? cores : 1);
  // No more workers than files, but at least one: 8 jobs for 3 files become 3, and an empty folder
  // still gets 1.
  jobs = static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), std::max<size_t>(files.size(), 1)));

  // The next glyph file to take, shared by the workers.
  void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::cerr << "vorlane_survey: cannot share the work counter\n";
    return 1;
  }
  // Built in shared memory before the forks. An ordinary variable would be copied into each
  // worker, and every worker would then survey all the files.
  auto* next = new (shared) std::atomic<size_t>(0);

  // Text still buffered at the fork would be copied into each worker and printed again when it
  // exits.
  std::cout.flush();
  std::cerr.flush();
  std::vector<WorkerPipe> workers(static_cast<size_t>(jobs));
  for (WorkerPipe& w : workers) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::cerr << "vorlane_survey: cannot make a pipe\n";
      return 1;
    }
    w.pid = fork();
    if (w.pid == 0) {
      close(fds[0]);
      // Read ends of earlier workers, inherited through the fork. Held open here, they would let
      // such a worker block on a full pipe after the parent is gone, where its write should fail.
      for (const WorkerPipe& other : workers)
        if (other.fd >= 0) close(other.fd);
      Work(fds[1], next, files, context, o.stroke);
      close(fds[1]);
      TSS_FreeVorlane();
      // Leaves the process here, so a worker never runs on into the parent's fork loop or report.
      std::exit(0);
    }
    // The parent must drop its write end, or read would never report the end of this pipe and the
    // loop below would wait forever. Doing it before the next fork also keeps later workers from
    // inheriting it.
    close(fds[1]);
    if (w.pid < 0) {
      close(fds[0]);
      std::cerr << "vorlane_survey: cannot start a worker\n";
      return 1;
    }
    w.fd = fds[0];
  }

  std::vector<survey::StrokeRecord> records;
  survey::ReportOptions report;
  report.enabled = o.stages;
  report.worst = o.worst;
  const std::string self = argv[0];
  report.surveyCommand = self;
  const std::string folder = platform::FolderOf(self);
  // With no folder in the program's path the command becomes "./vorlane_host", so the shell does
  // not search PATH for it.
  report.hostCommand = (folder.empty() ? std::string(".") : folder) + "/vorlane_host";

  const bool tty = isatty(2);
  const auto start = std::chrono::steady_clock::now();
  auto lastShown = start;
  size_t done = 0;
  size_t open = workers.size();
  while (open > 0) {
    // Rebuilt each round, so finished pipes drop out. The one-second timeout below lets the
    // progress line move on even while no worker sends anything.
    std::vector<pollfd> polls;
    for (const WorkerPipe& w : workers)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), 1000) < 0 && errno != EINTR) break;
    for (WorkerPipe& w : workers) {
      if (w.fd < 0) continue;
      // Looked up by descriptor, because polls has fewer entries than workers once a pipe has
      // closed.
      const auto it = std::find_if(polls.begin(), polls.end(), [&](const pollfd& p) { return p.fd == w.fd; });
      // A hang-up counts as readable: data may still be waiting, and only a read that returns 0
      // shows the end. One read per worker and round keeps a busy worker from holding up the
      // others.
      if (it == polls.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      const ssize_t n = read(w.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        --open;
        continue;
      }
      // A read can stop in the middle of a line. If "R\tab" arrives first and "c\nD\n" next, the
      // loop finds nothing the first time and then the two lines "R\tabc" and "D". The erase after
      // the loop keeps just the unfinished tail.
      w.pending.append(buf, static_cast<size_t>(n));
      size_t from = 0, eol;
      while ((eol = w.pending.find('\n', from)) != std::string::npos) {
        const std::string line = w.pending.substr(from, eol - from);
        from = eol + 1;
        if (line.rfind("B\t", 0) == 0) {
          w.current = line.substr(2);
        } else if (line.rfind("R\t", 0) == 0) {
          survey::StrokeRecord r;
          if (survey::ParseRecord(line.substr(2), r)) records.push_back(r);
        } else if (line.rfind("E\t", 0) == 0) {
          report.lost.push_back(line.substr(2));
        } else if (line == "D") {
          w.current.clear();
          ++done;
        }
      }
      w.pending.erase(0, from);
    }
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - start).count();
    // A terminal gets one line rewritten every half second; a log gets a new line every 15
    // seconds. The closing of the last pipe prints the final count regardless of time.
    if (std::chrono::duration<double>(now - lastShown).count() >= (tty ? 0.5 : 15.0) || open == 0) {
      lastShown = now;
      // Assumes the remaining files take as long on average as the finished ones: 10 of 40 done
      // after 30 seconds gives 30 * 30 / 10 = 90, shown as "1:30".
      const double left = done > 0 ? elapsed * static_cast<double>(files.size() - done) / static_cast<double>(done) : 0;
      std::cerr << (tty ? "\r" : "") << "survey: " << done << " of " << files.size() << " glyphs, "
                << Clock(elapsed) << " so far, " << (done > 0 ? Clock(left) : std::string("?")) << " left   "
                << (tty ? "" : "\n") << std::flush;
    }
  }
  if (tty) std::cerr << "\n";

  int status = 0;
  for (WorkerPipe& w : workers) {
    int ws = 0;
    // Called after the pipes were read to their end, since a worker blocked on a full pipe could
    // not exit and the wait would not return.
    waitpid(w.pid, &ws, 0);
    if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) {
      status = 1;
      std::cerr << "vorlane_survey: a worker "
                << (WIFSIGNALED(ws) ? "died of signal " + std::to_string(WTERMSIG(ws))
                                    : "exited with " + std::to_string(WEXITSTATUS(ws)));
      if (!w.current.empty()) {
        std::cerr << " on " << w.current;
        report.lost.push_back(w.current + ": its worker died");
      }
      std::cerr << "\n";
    }
  }
  munmap(shared, sizeof(std::atomic<size_t>));
  TSS_FreeVorlane();

  // Workers finish in any order; the report lists strokes in file order.
  std::stable_sort(records.begin(), records.end(), [](const survey::StrokeRecord& a, const survey::StrokeRecord& b) {
    // Files go by path text, then by stroke number. A file with several glyphs has several strokes
    // 0, and the stable sort keeps those in the order they arrived.
    return a.file != b.file ? a.file < b.file : a.stroke < b.stroke;
  });
  if (!o.records.empty()) {
    std::ofstream out(o.records);
    for (const survey::StrokeRecord& r : records) out << survey::FormatRecord(r) << "\n";
    // One test after the writing covers a file that could not be opened as well as a failed write.
    // The report is still printed, only the exit status changes.
    if (!out) {
      std::cerr << "vorlane_survey: cannot write " << o.records << "\n";
      status = 1;
    }
  }
  // A single-stroke run prints the details in place of the tables, and finding no such stroke in
  // any glyph is a failure.
  if (o.stroke >= 0) {
    for (const survey::StrokeRecord& r : records) survey::WriteStrokeDetail(std::cout, r);
    if (records.empty()) {
      std::cerr << "vorlane_survey: no glyph has a stroke " << o.stroke << "\n";
      return 1;
    }
    return status;
  }
  survey::WriteReport(std::cout, records, report);
  // One lost file is enough for a failing exit status, even when every worker ended normally.
  if (!report.lost.empty()) status = 1;
  return status;
}
