// The start folder the build makes from Debian's language data
// (build/data_real): the time to build it, without and with the recorded
// pack (and its ratio to reading the packages' files once, which no build
// can beat; goal: under 15 s without the pack on a quiet machine), the
// start-up's loading of it (the word-list store and the word-form
// dictionary, as wordbench loads them), and the Bulgarian suggestions on its b_bulgarian with the
// frequency ranks against the same list without them: time per word and
// how often the word a misspelling came from is the first suggestion.
// WB_SUGGESTION_LISTS=FILE makes BM_SuggestWithRanks write its 1,000
// misspellings into FILE, one line each in UTF-8: the misspelling, the word
// it came from and the suggestion list, tab-separated, so that the lists
// can be judged outside (each suggestion through `wbdev --pane`, the same
// misspellings through hunspell -d bg_BG -a). WB_MISSPELLINGS=FILE reads
// the misspellings from such a file instead, so that two folders are
// compared on the same ones.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/quiet_stderr.h"
#include "bench/bench_text.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "spelling/bg_suggest.h"
#include "spelling/bg_verdict_internal.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/temp_dir.h"

namespace {

using wb::bench::fortunes_1251;
using wb::bench::one_edit;
using wb::bench::kFortuneDir;

using namespace wb;
namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#define WB_BUILD_START_FOLDER ""
#define WB_SAMPLE_DIR ""
#define WB_NPM_DIR ""
#endif

bool have_folder(benchmark::State& state) {
  if (fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) return true;
  state.SkipWithError("no start folder built from Debian data (build/data_real)");
  return false;
}

StoreStartupReport load_folder() {
  reset_bgmul();
  reset_list_store();
  reset_list_texts();
  init_settings(WB_REAL_START_DIR);
  StoreStartup startup;
  startup.data_folder = fs::path(WB_REAL_START_DIR) / "alt";
  startup.load_word_forms = [folder = startup.data_folder]() -> long {
    bgtypesct = kTypeCount;
    calculate_suff_ct();
    init_bgtype_pos();
    build_slab_id_bot();
    return load_bgmul(folder);
  };
  QuietStderr quiet;
  return load_store(startup);
}

// Reads every file the build reads, once; the seconds taken.
double read_inputs_once() {
  std::vector<fs::path> files = {"/usr/share/dict/bulgarian", "/usr/share/dict/american-english",
                                 "/usr/share/dictd/freedict-eng-bul.index",
                                 "/usr/share/dictd/freedict-eng-bul.dict.dz",
                                 "/usr/share/hunspell/bg_BG.aff", "/usr/share/hunspell/bg_BG.dic"};
  std::error_code ec;
  for (const char* dir : {"/usr/share/games/fortunes/bg", "/usr/share/locale/bg/LC_MESSAGES"})
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file()) files.push_back(e.path());
  auto t0 = std::chrono::steady_clock::now();
  size_t bytes = 0;
  for (const fs::path& f : files) {
    std::FILE* in = std::fopen(f.c_str(), "rb");
    if (!in) continue;
    std::vector<char> buf(1 << 16);
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), in)) > 0;) bytes += n;
    std::fclose(in);
  }
  benchmark::DoNotOptimize(bytes);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The build as the build system runs it (the npm frequency lists given
// when installed), without the recorded pack (arg 0) and with it (arg 1):
// wall seconds, the processor seconds of the tool and the programs it
// starts, and the load average beside them.
void BM_BuildStartFolder(benchmark::State& state) {
  if (!have_folder(state)) return;
  const bool pack = state.range(0) != 0;
  const double read_seconds = read_inputs_once();
  wb::testkit::TempDir dir;
  const std::string out = (dir.path() / "data_real").string();
  const std::string cmd = std::string("'") + WB_BUILD_START_FOLDER + "' --frequencies '" + WB_NPM_DIR + "' " +
                          (pack ? "" : "--no-pack ") + "'" + WB_SAMPLE_DIR + "' '" + out + "' > /dev/null";
  double seconds = 0, cpu = 0, load = 0;
  for (auto _ : state) {
    if (getloadavg(&load, 1) != 1) load = -1;
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) {
      state.SkipWithError("build_start_folder failed");
      return;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    getrusage(RUSAGE_CHILDREN, &after);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    cpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
  }
  state.SetLabel(pack ? "with the recorded pack" : "without the recorded pack");
  state.counters["seconds"] = seconds;
  state.counters["cpu_seconds"] = cpu;
  state.counters["load"] = load;
  state.counters["read_seconds"] = read_seconds;
  state.counters["ratio_to_read"] = seconds / read_seconds;
}
BENCHMARK(BM_BuildStartFolder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadStartFolder(benchmark::State& state) {
  if (!have_folder(state)) return;
  StoreStartupReport r;
  for (auto _ : state) r = load_folder();
  state.counters["words"] = double(r.words);
  state.counters["word_forms"] = double(r.word_forms);
  state.counters["lemmas"] = double(gl_a2_ct);
  state.counters["store_ms"] = double(r.store_us) / 1e3;
  state.counters["forms_ms"] = double(r.forms_us) / 1e3;
}
BENCHMARK(BM_LoadStartFolder)->Unit(benchmark::kMillisecond)->Iterations(3);


// The forms the folder's lemmas generate that no list holds: how many the
// word-form dictionary analyses, and how many of those the Bulgarian
// verdict accepts as words; a sample of the accepted ones is printed.
void BM_UnlistedFormsAccepted(benchmark::State& state) {
  if (!have_folder(state)) return;
  load_folder();
  init_ascii_POS_arrays();  // the verdict reads the parts of speech, as wordbench sets them up
  std::ifstream in(fs::path(WB_REAL_START_DIR) / "alt" / "bgtypes2" / "_a2.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  long unlisted = 0, analysed = 0, accepted = 0;
  std::string sample;
  for (auto _ : state) {
    unlisted = analysed = accepted = 0;
    sample.clear();
    for (size_t pos = 0; pos < text.size();) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      const size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      const int id = type_id_of_code(line.substr(space + 1));
      if (id < 0) continue;
      const std::string lemma = line.substr(0, space);
      std::string form, seen;
      for (int k = 0; k < fixed_suff_ct(id); ++k) {
        if (ending_is_none(id, k) || ending_flag(id, k) == 2 || !build_form(lemma, id, k, form) ||
            form.empty() || find_in_b(list_tables::b_row::b_bulgarian, form.c_str()))
          continue;
        if (seen.find(" " + form + " ") != std::string::npos) continue;
        seen += " " + form + " ";
        ++unlisted;
        if (!find_word_form(form.c_str())) continue;
        ++analysed;
        if (!verdict_detail::in_forms(form.c_str())) continue;
        if (++accepted <= 30) sample += " " + cp1251::to_utf8(form);
      }
    }
  }
  state.counters["unlisted"] = double(unlisted);
  state.counters["analysed"] = double(analysed);
  state.counters["accepted"] = double(accepted);
  std::printf("unlisted generated forms the verdict accepts (first 30):%s\n", sample.c_str());
}
BENCHMARK(BM_UnlistedFormsAccepted)->Unit(benchmark::kMillisecond)->Iterations(1);

// Misspellings of ranked words (4 letters or more), one edit each, that
// are no word of the list themselves.
struct Misspellings {
  std::vector<std::string> wrong, right;
};

Misspellings misspellings(const ListInfo& list) {
  // A set written by an earlier run (WB_SUGGESTION_LISTS), so that two
  // folders are compared on the same misspellings.
  if (const char* path = std::getenv("WB_MISSPELLINGS")) {
    Misspellings m;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      const size_t tab = line.find('\t'), end = line.find('\t', tab + 1);
      if (tab == std::string::npos) continue;
      m.wrong.push_back(cp1251::from_utf8(line.substr(0, tab)));
      m.right.push_back(cp1251::from_utf8(line.substr(tab + 1, end == std::string::npos ? end : end - tab - 1)));
    }
    if (m.wrong.empty()) std::fprintf(stderr, "WB_MISSPELLINGS: no misspelling read from %s\n", path);
    return m;
  }
  std::vector<const WordPair*> pool;
  for (long i = 0; i < list.count; ++i) {
    const WordPair& p = list.first[i];
    if (p.value && std::strlen(p.key) >= 4 &&
        std::all_of(p.key.get(), p.key.get() + std::strlen(p.key.get()), [](char c) { return uint8_t(c) >= 0xE0; }))
      pool.push_back(&p);
  }
  Misspellings m;
  std::mt19937 rng(34);
  for (int i = 0; m.wrong.size() < 1000 && i < 100000; ++i) {
    const WordPair* p = pool[rng() % pool.size()];
    std::string w = one_edit(p->key.get(), i, rng);
    if (find_in_b(list_tables::b_row::b_bulgarian, w.c_str())) continue;
    m.wrong.push_back(w);
    m.right.push_back(p->key.get());
  }
  return m;
}

void run_suggestions(benchmark::State& state, bool with_ranks) {
  if (!have_folder(state)) return;
  load_folder();
  ListInfo& list = b_glob[list_tables::b_row::b_bulgarian];
  const Misspellings m = misspellings(list);
  std::vector<const char*> values;
  if (!with_ranks)
    for (long i = 0; i < list.count; ++i) {
      values.push_back(list.first[i].value);
      list.first[i].value = nullptr;
    }
  std::vector<double> us;
  long first = 0, listed = 0;
  const char* dump_path = with_ranks ? std::getenv("WB_SUGGESTION_LISTS") : nullptr;
  std::string dump;
  for (auto _ : state) {
    us.clear();
    dump.clear();
    first = listed = 0;
    for (size_t k = 0; k < m.wrong.size(); ++k) {
      std::string w = m.wrong[k];
      auto t0 = std::chrono::steady_clock::now();
      spellcheck_bg(11, w.data(), 0);
      us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      std::string_view shortlist = spelling_sh;
      std::string_view top = shortlist.substr(0, shortlist.find(" | "));
      first += top == m.right[k];
      if (dump_path)
        dump += cp1251::to_utf8(m.wrong[k]) + "\t" + cp1251::to_utf8(m.right[k]) + "\t" +
                cp1251::to_utf8(std::string(shortlist)) + "\n";
      listed += (" | " + std::string(shortlist) + " | ").find(" | " + m.right[k] + " | ") !=
                std::string::npos;
    }
  }
  for (size_t i = 0; i < values.size(); ++i) list.first[i].value = values[i];
  if (dump_path) std::ofstream(dump_path, std::ios::binary) << dump;
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["p90_us"] = us[us.size() * 9 / 10];
  state.counters["first_share"] = double(first) / double(m.wrong.size());
  state.counters["listed_share"] = double(listed) / double(m.wrong.size());
}

void BM_SuggestWithRanks(benchmark::State& state) { run_suggestions(state, true); }
void BM_SuggestWithoutRanks(benchmark::State& state) { run_suggestions(state, false); }
BENCHMARK(BM_SuggestWithRanks)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SuggestWithoutRanks)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
