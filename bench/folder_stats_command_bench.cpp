// Folder statistics as the user runs them: the command
//
//   wbdev --start <the start folder built from Debian data> --results R FOLDER
//
// over 50 MB of varied real text, timed from outside (the program's start
// to its exit), in turn with `wc -w` over the same files (the first of the
// two alternating), so that both see the same machine. The text is made
// here and never kept: 50 UTF-8 files of up to 1 MB, dealt a line at a
// time from the Bulgarian sources of bench_text.h (fortunes-bg, the message
// catalogues, the converted dictionary), the distinct copyright texts of
// the installed packages, their other text documents (read-me files,
// change logs, HTML pages) and the message catalogues of the other
// languages, each file taking lines of every source in turn.
// The command's figure is megabytes of the files per second of its whole
// run; beside it the same for `wc -w` (run with LC_ALL=C, its quickest),
// and the split of the command's time that `wbdev --times` gives: the
// start (to the start folder loaded; the program's own start-up included),
// the walk and the writing of the word sets. Each figure is the median of
// the rounds. WB_STATS_TEXT_KEEP=DIR writes the 50 files into DIR as well,
// so that wbdev can be run over them by hand (with --jobs 1 and without,
// say, and the results compared byte for byte).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_text.h"
#include "bench/paired_rounds.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif
#ifndef WBDEV_PROGRAM
#define WBDEV_PROGRAM ""
#endif

constexpr size_t kFileBytes = 1 << 20;
constexpr int kFiles = 50;

struct Text {
  wb::testkit::TempDir dir;
  fs::path folder, results;
  std::vector<std::string> paths;
  uint64_t bytes = 0;
  Text() {
    folder = dir.path() / "text";
    results = dir.path() / "results";
    fs::create_directories(folder);
    std::vector<std::string> files(kFiles);
    std::vector<std::string> bulgarian;
    for (const std::string& line : wb::bench::detail::lines_of(wb::bench::varied_bulgarian_1251(20'000'000, "\n")))
      bulgarian.push_back(wb::cp1251::to_utf8(line));
    const std::vector<std::string> copyright = wb::bench::copyright_lines();
    const std::vector<std::string> docs = wb::bench::doc_lines(kFileBytes * kFiles);
    const std::vector<std::string> catalogues = wb::bench::other_catalogue_lines(kFileBytes * kFiles / 4);
    // File k takes line k, k + 50, ... of each source while it has room.
    for (const std::vector<std::string>* lines : {&std::as_const(bulgarian), &copyright, &docs, &catalogues})
      for (size_t i = 0; i < lines->size(); ++i) {
        std::string& f = files[i % kFiles];
        const std::string& line = (*lines)[i];
        if (f.size() + line.size() + 1 > kFileBytes) continue;
        f += line;
        f += '\n';
      }
    const char* keep = std::getenv("WB_STATS_TEXT_KEEP");
    if (keep != nullptr && *keep != 0) fs::create_directories(keep);
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "t%02d.txt", i);
      const fs::path p = folder / name;
      std::ofstream(p, std::ios::binary) << files[size_t(i)];
      if (keep != nullptr && *keep != 0)
        fs::copy_file(p, fs::path(keep) / name, fs::copy_options::overwrite_existing);
      paths.push_back(p.string());
      bytes += files[size_t(i)].size();
    }
  }
};

// Runs a program to its end with its output thrown away (or its standard
// error into `err_file`); its wall time in seconds, or -1 when it fails.
double run_timed(std::vector<std::string> args, const std::vector<std::string>& env_extra,
                 const std::string& err_file = "") {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_strings = env_extra;
  for (char** e = environ; *e != nullptr; ++e)
    if (env_extra.empty() || std::string_view(*e).rfind("LC_ALL=", 0) != 0) env_strings.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.empty() ? "/dev/null" : err_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const auto t0 = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

// The split `wbdev --times` wrote: start, walk, write (seconds), workers.
bool read_split(const std::string& file, double& start, double& walk, double& write, double& workers) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    unsigned n = 0;
    if (std::sscanf(line.c_str(), "wbdev: start %lf s, walk %lf s, write %lf s (%u workers)", &start, &walk, &write,
                    &n) == 4) {
      workers = n;
      return true;
    }
  }
  return false;
}

void BM_FolderStatisticsCommand(benchmark::State& state) {
  const fs::path start = WB_REAL_START_DIR;
  if (std::string(WBDEV_PROGRAM).empty() || start.empty() || !fs::exists(start / "settings.txt"))
    return state.SkipWithError("the start folder from Debian data was not built");
  static Text text;
  if (text.bytes < kFileBytes * kFiles / 2) return state.SkipWithError("too little text installed");
  const std::string err = (text.dir.path() / "times.txt").string();
  std::vector<std::string> wbdev = {WBDEV_PROGRAM, "--start", start.string(), "--results", text.results.string(),
                                    "--times", text.folder.string()};
  std::vector<std::string> wc = {"wc", "-w"};
  wc.insert(wc.end(), text.paths.begin(), text.paths.end());
  const std::vector<std::string> c_locale = {"LC_ALL=C"};
  // Once each untimed: the files and the program in the page cache.
  if (run_timed(wbdev, {}, err) < 0 || run_timed(wc, c_locale) < 0)
    return state.SkipWithError("wbdev or wc -w failed");
  wb::bench::PairedRounds rounds;
  std::vector<double> starts, walks, writes;
  double workers = 0;
  int round = 0;
  for (auto _ : state) {
    double ours = 0, peer = 0;
    for (int k = 0; k < 2; ++k) {
      const bool ours_now = (k == 0) == (round % 2 == 0);
      const double s = ours_now ? run_timed(wbdev, {}, err) : run_timed(wc, c_locale);
      if (s < 0) return state.SkipWithError("wbdev or wc -w failed");
      (ours_now ? ours : peer) = s;
    }
    double st = 0, wa = 0, wr = 0;
    if (!read_split(err, st, wa, wr, workers)) return state.SkipWithError("wbdev --times gave no split");
    // The start as seen from outside: all but the walk and the writing.
    starts.push_back(ours - wa - wr);
    walks.push_back(wa);
    writes.push_back(wr);
    rounds.add(ours, peer);
    state.SetIterationTime(ours);
    ++round;
  }
  const double mb = double(text.bytes) / 1e6;
  const double ours = wb::bench::median(rounds.ours), peer = wb::bench::median(rounds.peer);
  state.counters["MB_per_s"] = mb / ours;
  state.counters["wc_MB_per_s"] = mb / peer;
  state.counters["ms"] = ours * 1e3;
  state.counters["wc_ms"] = peer * 1e3;
  state.counters["ratio"] = wb::bench::median(rounds.ratios);
  state.counters["start_ms"] = wb::bench::median(starts) * 1e3;
  state.counters["walk_ms"] = wb::bench::median(walks) * 1e3;
  state.counters["write_ms"] = wb::bench::median(writes) * 1e3;
  state.counters["walk_MB_per_s"] = mb / wb::bench::median(walks);
  state.counters["text_MB"] = mb;
  state.counters["files"] = kFiles;
  state.counters["workers"] = workers;
}
BENCHMARK(BM_FolderStatisticsCommand)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
