// Bulk statistics of the folder tools over a folder of 50 UTF-8 files of
// varied real text, no two alike: the Bulgarian sources of bench_text.h
// (fortunes-bg, the message catalogues, the converted dictionary) and the
// distinct copyright texts of the installed Debian packages, dealt into the
// files a line at a time in turn, up to 1 MB a file (about as much as the
// machine holds: the figures are rates). Measured: the walker in mode 0
// (reading, conversion, tokenising, counting, the per-file lines) on one
// worker per processor and on one, the
// counting tokeniser alone on the same text in 1251 and the bare tokeniser
// pass (no counting, with and without the word profile); beside them, on the same files in the same run, the
// plain read (every file read into memory, as cat does) and the `wc -w`
// program. Reported as bytes per second of real time (the wc program's
// work is no time of this process).
// WB_BULK_BENCH_KEEP=DIR writes the same files into DIR as well, so that
// `wbdev` can be run over them by two builds and the results compared.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_text.h"
#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/folder_walk.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

extern char** environ;

namespace {

constexpr size_t kFileBytes = 1 << 20;
constexpr int kFiles = 50;

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct World {
  wb::testkit::DataBuilder data;
  wb::testkit::TempDir folder;
  std::vector<std::string> files_1251;  // each file's text in 1251
  std::vector<std::string> paths;
  uint64_t total = 0;
  World() {
    data.write_settings();
    wb::init_settings(data.start_dir());
    wb::init_gmake4_limits();
    wb::init_ascii_LETTERS_arrays();
    files_1251.resize(kFiles);
    // Bulgarian lines (1251) and English ones, dealt in turn: file k takes
    // line k, k + 50, ... of each source until it is full.
    const std::vector<std::string> bulgarian = wb::bench::detail::lines_of(wb::bench::varied_bulgarian_1251());
    const std::vector<std::string> english = wb::bench::copyright_lines();
    for (const auto* lines : {&bulgarian, &english})
      for (size_t i = 0; i < lines->size(); ++i) {
        std::string& f = files_1251[i % kFiles];
        const std::string& line = (*lines)[i];
        if (f.size() + line.size() + 2 > kFileBytes) continue;
        f += lines == &english ? wb::cp1251::from_utf8(line) : line;
        if (f.back() != '\r') f += '\r';
        f += '\n';
      }
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "f%02d.txt", i);
      folder.write(name, wb::cp1251::to_utf8(files_1251[size_t(i)]));
      paths.push_back((folder.path() / name).string());
      total += files_1251[size_t(i)].size();
    }
    if (const char* keep = std::getenv("WB_BULK_BENCH_KEEP"); keep != nullptr && *keep != 0) {
      std::filesystem::create_directories(keep);
      for (const std::string& p : paths)
        std::filesystem::copy_file(p, std::filesystem::path(keep) / std::filesystem::path(p).filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    wb::gl_dir_res = folder.path() / "res";
  }
};

World& world() {
  static World w;
  return w;
}

// The argument: the walk's workers (0: one per processor).
void BM_FolderStatistics(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  wb::set_walk_workers(unsigned(state.range(0)));
  for (auto _ : state) {
    wb::gmake_release_all();
    wb::WalkTotals t;
    wb::dir_to_list_bulk_context234(w.folder.path(), 0, &t);
    bytes += t.bytes;
  }
  state.SetBytesProcessed(int64_t(bytes));
  state.counters["text_MB"] = double(w.total) / 1e6;
  state.counters["workers"] = double(wb::walk_workers());
  wb::set_walk_workers(0);
}
BENCHMARK(BM_FolderStatistics)->ArgName("workers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_CountingTokeniser(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  for (auto _ : state) {
    wb::gmake_release_all();
    for (const std::string& piece : w.files_1251) {
      std::string text = piece;
      wb::translate4(text, nullptr, 0);
      bytes += piece.size();
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_CountingTokeniser)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The bare pass with the word profile (as the text run) and without it (as
// the walker).
void BM_BareTokeniser(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& piece : w.files_1251) {
      std::string text = piece;
      wb::TokeniserOptions opt;
      opt.profile = state.range(0) != 0;
      wb::TokeniserStates states;
      wb::Tokeniser tok(text, opt, states);
      wb::TokenStep step;
      long n = 0;
      while (tok.next(step) == wb::TokenResult::token) ++n;
      benchmark::DoNotOptimize(n);
      bytes += piece.size();
    }
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_BareTokeniser)->ArgName("profile")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The plain read of the same files: each read whole into memory.
void BM_PlainRead(benchmark::State& state) {
  World& w = world();
  uint64_t bytes = 0;
  for (auto _ : state)
    for (const std::string& p : w.paths) {
      const std::string text = read_file(p);
      benchmark::DoNotOptimize(text.data());
      bytes += text.size();
    }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The `wc -w` program over the same files (its output thrown away), with
// LC_ALL=C; the bytes are those of the files as stored (UTF-8).
void BM_WcWords(benchmark::State& state) {
  World& w = world();
  std::vector<std::string> args = {"wc", "-w"};
  args.insert(args.end(), w.paths.begin(), w.paths.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  uint64_t stored = 0;
  for (const std::string& p : w.paths) stored += std::filesystem::file_size(p);
  // Its quickest: bytes, not characters of a multibyte locale.
  std::vector<std::string> env = {"LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string_view(*e).rfind("LC_ALL=", 0) != 0) env.emplace_back(*e);
  std::vector<char*> c_locale;
  for (auto& e : env) c_locale.push_back(e.data());
  c_locale.push_back(nullptr);
  uint64_t bytes = 0;
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "wc", &actions, nullptr, argv.data(), c_locale.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("wc -w did not run");
    bytes += stored;
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_WcWords)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
