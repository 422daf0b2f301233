// The aligner on the start folder the build makes from Debian's data
// (build/data_real): 300 message pairs of its bulk corpus (the catalogue
// messages, evenly spread), English sides as one text and Bulgarian sides
// as another in the same order. The real folder has no translation sets,
// so the bench gives the aligner one made from the folder's own
// English-Bulgarian dictionary b_en_bg (the Cyrillic words of each entry,
// read by the word-split rule), kept in memory only.
//
// Figures: the share of passages placed on the right Bulgarian message in
// locate mode (one click on each message) and in walk mode (every step of
// a producing walk), the time of one walk step, and of a folder run over
// 20 text pairs of 15 messages each (test pass and producing walk, the
// texts loaded and tokenised as the panes' change notices would).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/shell_state.h"
#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "corpus/folder_runs.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/word_forms.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

constexpr int kMessages = 300;
constexpr int kFolderPairs = 20, kPerPair = 15;

struct Message {
  std::string en, bg;  // 1251, with their final marks
};

struct World {
  bool ready = false;
  std::vector<Message> messages;
  std::vector<WordPair> translations;  // the row made from b_en_bg
  std::vector<std::string> texts;
  std::deque<std::string> keys;  // headwords and their regular inflections
  size_t keys_done = 0;
  std::vector<std::pair<size_t, size_t>> rows;  // key, text
  platform::MemoryRichPane right, bg;
  testkit::TempDir dir;
};
World& world() {
  static World w;
  return w;
}

// The Cyrillic words of each dictionary entry, as one translation.
void translation_row_from_dictionary(World& w) {
  const ListInfo& d = b_glob[size_t(list_tables::b_row::b_en_bg)];
  for (long i = 0; i < d.count; ++i) {
    const WordPair& e = d.first[i];
    if (!e.key || !e.value) continue;
    std::string t;
    for (const char* p = e.value; *p;) {
      if (!ascii_cyrillic.has(*p)) {
        ++p;
        continue;
      }
      const char* b = p;
      while (*p && (ascii_cyrillic.has(*p) || *p == '-')) ++p;
      if (!t.empty()) t += ' ';
      t.append(b, size_t(p - b));
    }
    if (t.empty()) continue;
    // The regular inflections of the headword find the same translation.
    const std::string key = e.key;
    const bool word = key.size() > 2 && std::all_of(key.begin(), key.end(), [](char c) { return ascii_latin.has(c); });
    w.keys.push_back(key);
    if (word) {
      const char last = key.back();
      const std::string stem = last == 'e' ? key.substr(0, key.size() - 1) : key;
      for (const std::string& form : {key + "s", key + "es", stem + "ed", stem + "ing", key + "d"})
        w.keys.push_back(form);
    }
    const size_t forms = w.keys.size() - w.keys_done;
    w.texts.push_back(std::move(t));
    for (size_t k = 0; k < forms; ++k) w.rows.push_back({w.keys_done + k, w.texts.size() - 1});
    w.keys_done = w.keys.size();
  }
  for (const auto& [k, t] : w.rows) w.translations.push_back({w.keys[k].c_str(), w.texts[t].c_str()});
  std::stable_sort(w.translations.begin(), w.translations.end(),
                   [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
  // The first row of group 29 (read by the word-split rule).
  for (int row = 0; row < gl_cct; ++row)
    if (c_glob[size_t(row)].group == 29) {
      c_glob[size_t(row)].first = w.translations.data();
      c_glob[size_t(row)].count = long(w.translations.size());
      break;
    }
}

bool load(benchmark::State& state) {
  World& w = world();
  if (w.ready) return true;
  const fs::path start(WB_REAL_START_DIR);
  if (!fs::exists(start / "settings.txt")) {
    state.SkipWithError("no start folder built from Debian data (build/data_real)");
    return false;
  }
  init_settings(start);
  init_ascii_LETTERS_arrays();
  init_gmake4_limits();
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  std::fflush(stderr);
  fill_arl_arrays(1, start / "alt");
  load_bgmul(start / "alt");
  translation_row_from_dictionary(w);
  // The messages: both sides with four words or more, evenly spread.
  std::vector<const SentencePair*> good;
  for (const SentenceSetInfo& set : cs_glob_bulk)
    for (long i = 0; i < set.count; ++i) {
      const SentencePair& p = set.first[i];
      if (!p.bg || std::count(p.en, p.en + std::strlen(p.en), '_') < 3) continue;
      good.push_back(&p);
    }
  const size_t need = kMessages + size_t(kFolderPairs * kPerPair);
  if (good.size() < need) {
    state.SkipWithError("too few message pairs in the real corpus");
    return false;
  }
  for (size_t k = 0; k < need; ++k) {
    const SentencePair& p = *good[k * good.size() / need];
    // Keys carry their source text and number ("001.003_") in front.
    const char* en = p.en;
    if (const char* u = std::strchr(en, '_'); u && u - en == 7 && en[3] == '.') en = u + 1;
    Message m{en, p.bg};
    std::replace(m.en.begin(), m.en.end(), '_', ' ');
    m.en += p.en_mark ? char(p.en_mark) : '.';
    m.bg += p.bg_mark ? char(p.bg_mark) : '.';
    w.messages.push_back(std::move(m));
  }
  // Settings as the settings file gives them; the panes and the window.
  gl_CORPUS_RANGE = option_int(opt_row::CORPUS_RANGE);
  gl_CORPUS_SKIP_CT = option_int(opt_row::CORPUS_SKIP_CT);
  gl_CORPUS_FAST_RANGE = option_int(opt_row::CORPUS_FAST_RANGE);
  gl_CORPUS_WIDE = option_int(opt_row::CORPUS_WIDE);
  gl_CORPUS_GOOD_TRESHOLD = option_int(opt_row::CORPUS_GOOD_TRESHOLD);
  gl_CORPUS_LIMITED = uint8_t(option_int(opt_row::CORPUS_LIMITED));
  gl_CORPUS_UNDERLINE = uint8_t(option_int(opt_row::CORPUS_UNDERLINE));
  gl_CORPUS_COLOR = 0;
  smakeR();
  smake2();
  hBigReRight = &w.right;
  hBgTextRe = &w.bg;
  platform::DialogTemplate t;
  t.id = 124;
  t.items = {{kBgTextFilter, platform::ItemKind::pane, u"", 0, 0, 10, 10}};
  hBgText = platform::default_window_host().create_dialog(t, nullptr);
  start_dir = w.dir.path();
  w.ready = true;
  return true;
}

void english(const std::string& text) {
  world().right.set_text(cp1251::to_utf16(text));
  std::string copy = text;
  TokeniserOptions o;
  o.table = &main_token_table;
  TokeniserStates states;
  Tokeniser tok(copy, o, states);
  TokenStep step;
  while (tok.next(step) == TokenResult::token) {
  }
  gl_the_ct = gl_a_ct = gl_an_ct = gl_of_ct = 0;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) {
    gl_the_ct += cp1251::icmp(t->word, "the") == 0;
    gl_a_ct += cp1251::icmp(t->word, "a") == 0;
    gl_an_ct += cp1251::icmp(t->word, "an") == 0;
    gl_of_ct += cp1251::icmp(t->word, "of") == 0;
  }
}
void bulgarian(const std::string& text) {
  world().bg.set_text(cp1251::to_utf16(text));
  build_bgtext_table(text, 0);
}

// The two texts of messages [from, to) and where each message starts (offsets).
struct Pair {
  std::string en, bg;
  std::vector<long> en_starts, bg_starts;
};
Pair pair_of(size_t from, size_t to) {
  Pair p;
  for (size_t i = from; i < to; ++i) {
    p.en_starts.push_back(long(p.en.size()));
    p.bg_starts.push_back(long(p.bg.size()));
    p.en += world().messages[i].en + " ";
    p.bg += world().messages[i].bg + " ";
  }
  return p;
}
// The message an offset lies in.
size_t message_at(const std::vector<long>& starts, long offset) {
  return size_t(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
}

// Each step: the English position and the Bulgarian token at the middle of
// the coloured span (the matched tokens of the passage; the passage's
// middle when nothing matched).
struct Placed {
  long en_pos, bg_token;
};
std::vector<Placed> g_placed;
void record(const AlignRun& run) {
  long a = 0, b = 0;
  const long at = matched_span(run, a, b) ? (a + b) / 2 : run.best_start + std::max(1, run.win.n) / 2;
  g_placed.push_back({run.pos, std::min(at, run.bg_count - 1)});
  if (std::getenv("WB_ALIGNER_DEBUG"))
    std::fprintf(stderr, "pos %ld win %ld-%ld n %d best_start %ld span %ld-%ld | %s\n", run.pos, run.win.first,
                 run.win.last, run.win.n, run.best_start, a, b, cp1251::to_utf8(run.result_text).c_str());
}
// The share of steps placed in the message of their English position, and
// the share placed there or in a neighbouring message.
double placed_right(const Pair& p, long& steps, double* near = nullptr) {
  steps = long(g_placed.size());
  long right = 0, close = 0;
  for (const Placed& s : g_placed) {
    const long d = long(message_at(p.en_starts, sen_floorR[s.en_pos].offset)) -
                   long(message_at(p.bg_starts, sen_floor2[s.bg_token].offset));
    right += d == 0;
    close += d >= -1 && d <= 1;
  }
  if (near) *near = steps ? 100.0 * double(close) / double(steps) : 0;
  return steps ? 100.0 * double(right) / double(steps) : 0;
}

std::string read_file(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_LocateAccuracy(benchmark::State& state) {
  if (!load(state)) return;
  const Pair p = pair_of(0, kMessages);
  english(p.en);
  bulgarian(p.bg);
  set_align_step_listener(record);
  double share = 0, near = 0;
  long clicks = 0;
  for (auto _ : state) {
    g_placed.clear();
    for (size_t m = 0; m < kMessages; ++m) {
      // A click on the message's middle word.
      const long a = p.en_starts[m];
      const long b = m + 1 < kMessages ? p.en_starts[m + 1] : long(p.en.size());
      std::vector<const TextToken*> words;
      for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
        if (t->offset >= a && t->offset < b && *t->word) words.push_back(t);
      if (words.empty()) continue;
      const TextToken* mid = words[words.size() / 2];
      world().right.set_selection({mid->offset, mid->offset + long(std::strlen(mid->word))});
      find_bg_part(kAlignLocate, 0, 0, 0, 0);
    }
    share = placed_right(p, clicks, &near);
  }
  set_align_step_listener(nullptr);
  state.counters["located_%"] = share;
  state.counters["within_one_%"] = near;
  state.counters["clicks"] = double(clicks);
}
BENCHMARK(BM_LocateAccuracy)->Unit(benchmark::kMillisecond)->Iterations(1);

// The walk's step lines: "positions  pos  bg:start  mid:... result" with
// "best|matched/n" in the result text.
void BM_WalkAccuracyAndStepTime(benchmark::State& state) {
  if (!load(state)) return;
  const Pair p = pair_of(0, kMessages);
  english(p.en);
  bulgarian(p.bg);
  platform::RecordingMessageBoxHost boxes;
  platform::set_message_box_host(&boxes);
  set_align_step_listener(record);
  double seconds = 0, share = 0, near = 0;
  long steps = 0;
  for (auto _ : state) {
    g_placed.clear();
    const auto t0 = std::chrono::steady_clock::now();
    find_bg_part(kAlignWalk, 0, 0, 0, 0);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    share = placed_right(p, steps, &near);
    if (const char* dump = std::getenv("WB_ALIGNER_DUMP"))
      std::ofstream(fs::path(dump) / "pairs.txt", std::ios::binary) << read_file(world().dir.path() / "___csb__ALL.txt");
  }
  set_align_step_listener(nullptr);
  platform::set_message_box_host(nullptr);
  state.counters["walk_placed_%"] = share;
  state.counters["within_one_%"] = near;
  state.counters["steps"] = double(steps);
  state.counters["ms_per_step"] = steps ? 1000.0 * seconds / double(steps) : 0;
  // For scale, from the same run: cutting the Bulgarian text into its table.
  const auto t0 = std::chrono::steady_clock::now();
  bulgarian(p.bg);
  state.counters["ms_bg_table"] = 1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
BENCHMARK(BM_WalkAccuracyAndStepTime)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FolderRunOf20Pairs(benchmark::State& state) {
  if (!load(state)) return;
  const fs::path root = world().dir.path() / "pairs";
  for (int k = 0; k < kFolderPairs; ++k) {
    const Pair p = pair_of(size_t(kMessages + k * kPerPair), size_t(kMessages + (k + 1) * kPerPair));
    const fs::path f = root / ("p" + std::to_string(100 + k));
    fs::create_directories(f);
    std::ofstream(f / "EN_text.txt", std::ios::binary) << p.en;
    std::ofstream(f / "BG_text.txt", std::ios::binary) << cp1251::to_utf8(p.bg);
  }
  FolderRunHooks hooks;
  hooks.take_text = [](bool en, const fs::path&, const std::string& content, PairTextKind kind) {
    const std::string text = kind == PairTextKind::plain ? content : cp1251::from_utf8(content);
    en ? english(text) : bulgarian(text);
  };
  hooks.align = [](uint8_t test_only) { find_bg_part(kAlignWalk, 1, 1, test_only, 0); };
  gl_dir_res = world().dir.path() / "pairs_res";
  fs::create_directories(gl_dir_res);
  for (auto _ : state) {
    gl_CORPUS_FILE_INDEX = 1;
    gl_fl_stat = std::fopen((gl_dir_res / "__report.txt").c_str(), "wb");
    dir_to_list_bulk(root, 0, hooks);
    std::fclose(gl_fl_stat);
    gl_fl_stat = nullptr;
  }
  state.counters["pairs"] = gl_CORPUS_FILE_INDEX - 1;
}
BENCHMARK(BM_FolderRunOf20Pairs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
