// The aligner on the start folder the build makes from Debian's data
// (build/data_real): 300 held-out message pairs of its bulk corpus (the
// catalogue messages, evenly spread), English sides as one text and
// Bulgarian sides as another in the same order, with the folder's own
// translation sets (made from its English-Bulgarian dictionary). Beside
// each held-out figure stands the same figure on a development set: 300
// other messages, taken between the held-out ones, on which the aligner's
// choices were made.
//
// Figures: the share of passages placed on the right Bulgarian message in
// locate mode (one click on the middle word of each message: placed where
// the passage selects the clicked word's translation or, with the place
// option and no translation in it, the word at the clicked word's place,
// read off its neighbours; else, nothing selected, at the middle of its
// coloured span; with and without the option; the span's
// middle alone beside it, and how many clicks were placed by the
// neighbours) and in walk
// mode (every step of a producing walk, by the span's middle), the time of
// one walk step, and of a folder run over
// 20 text pairs of 15 messages each (test pass and producing walk, the
// texts loaded and tokenised as the panes' change notices would); the
// load average at the time; how many clicks selected a word, and on how
// many the clicked word had nothing to select (neither a translation nor
// the word as it stands). WB_ALIGNER_MISSES=1 prints every miss: its
// reason, the English passage, the expected and the chosen Bulgarian
// message, scores, the clicked word's translations; then the misses
// counted by reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "corpus/fixed_words.h"
#include "corpus/folder_runs.h"
#include "corpus/membership.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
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
constexpr int kClickedSet = 5;  // G4 set of the clicked word's translations
constexpr int kFolderPairs = 20, kPerPair = 15;

struct Message {
  std::string en, bg;  // 1251, with their final marks
};

struct World {
  bool ready = false;
  // The held-out messages, then those of the folder run; the development set.
  std::vector<Message> messages, dev;
  platform::MemoryRichPane right, bg;
  testkit::TempDir dir;
};
World& world() {
  static World w;
  return w;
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
  // The part-of-speech tables, as the program's start-up sets them: the
  // Bulgarian words' noun, adjective and verb readings depend on them.
  bgtypesct = kTypeCount;
  init_ascii_POS_arrays();
  init_gmake4_limits();
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  std::fflush(stderr);
  fill_arl_arrays(1, start / "alt");
  load_bgmul(start / "alt");
  long entries = 0;
  for (int row = 0; row < gl_cct; ++row) entries += c_glob[size_t(row)].count;
  if (entries == 0) {
    state.SkipWithError("the start folder has no translation sets: build it again");
    return false;
  }
  // The messages: both sides with four words or more, evenly spread.
  std::vector<const SentencePair*> good;
  for (const SentenceSetInfo& set : cs_glob_bulk)
    for (long i = 0; i < set.count; ++i) {
      const SentencePair& p = set.first[i];
      if (!p.bg || std::count(p.en.get(), p.en.get() + std::strlen(p.en), '_') < 3) continue;
      good.push_back(&p);
    }
  const size_t need = kMessages + size_t(kFolderPairs * kPerPair);
  if (good.size() < need) {
    state.SkipWithError("too few message pairs in the real corpus");
    return false;
  }
  auto message = [](const SentencePair& p) {
    // Keys carry their source text and number ("001.003_") in front.
    const char* en = p.en;
    if (const char* u = std::strchr(en, '_'); u && u - en == 7 && en[3] == '.') en = u + 1;
    Message m{en, p.bg.get()};
    std::replace(m.en.begin(), m.en.end(), '_', ' ');
    m.en += p.en_mark ? char(p.en_mark) : '.';
    m.bg += p.bg_mark ? char(p.bg_mark) : '.';
    return m;
  };
  // The development set lies halfway between the held-out messages.
  const size_t gap = good.size() / need;
  if (gap < 2) {
    state.SkipWithError("too few message pairs in the real corpus for a development set");
    return false;
  }
  for (size_t k = 0; k < need; ++k) {
    w.messages.push_back(message(*good[k * good.size() / need]));
    if (k < size_t(kMessages)) w.dev.push_back(message(*good[k * good.size() / need + gap / 2]));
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
Pair pair_of(const std::vector<Message>& messages, size_t from, size_t to) {
  Pair p;
  for (size_t i = from; i < to; ++i) {
    p.en_starts.push_back(long(p.en.size()));
    p.bg_starts.push_back(long(p.bg.size()));
    p.en += messages[i].en + " ";
    p.bg += messages[i].bg + " ";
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
  long start = 0, n = 0, a = 0, b = 0;
  double best = 0;
  std::string result;
  long selected = -1;  // locate: the selected Bulgarian token, when one is
  bool by_place = false;  // selected at the clicked word's place, not as its translation
  std::string clicked, set5;  // locate: the clicked word and its translations (UTF-8)
  bool translated = false;    // locate: the set holds more than the word as it stands
  bool rendered = false;      // locate: its message holds one of them (as the red marks take them)
};
std::vector<Placed> g_placed;
void record(const AlignRun& run) {
  long a = 0, b = 0;
  const long at = matched_span(run, a, b) ? (a + b) / 2 : run.best_start + std::max(1, run.win.n) / 2;
  g_placed.push_back({run.pos, std::min(at, run.bg_count - 1), run.best_start, run.win.n, a, b, run.best,
                      run.result_text, -1, false, {}, {}, false, false});
}

std::string message_text(const std::string& text, const std::vector<long>& starts, size_t m) {
  const long from = starts[m];
  const long to = m + 1 < starts.size() ? starts[m + 1] : long(text.size());
  return cp1251::to_utf8(text.substr(size_t(from), size_t(to - from)));
}

// Why a click missed its message, from what the step left: the passage,
// the selection and the clicked word's translations (set 5).
const char* miss_class(const Placed& s, const Pair& p, size_t en_message) {
  const long last = std::min(s.start + std::max(1L, s.n) - 1, long(sen_nd2 - sen_floor2) - 1);
  bool passage_holds_it = false;
  for (long t = s.start; t <= last && !passage_holds_it; ++t)
    passage_holds_it = message_at(p.bg_starts, sen_floor2[t].offset) == en_message;
  if (!passage_holds_it) return "passage placed away from its message";
  if (s.selected >= 0)
    return s.rendered ? "selected a rendering repeated in another message" : "selected a rendering in another message";
  if (!s.translated && !s.rendered) return "nothing to select: no translation (article, preposition, auxiliary, unknown word)";
  if (s.rendered) return "nothing selected: its rendering lies outside the passage";
  return "nothing selected: its translations are not in its message";
}

// The share of steps placed in the message of their English position, and
// the share placed there or in a neighbouring message; `selected`: a
// locate step is placed where its selection is, when it has one.
// `report`: with WB_ALIGNER_MISSES, every miss and a count of misses by
// their reason.
double placed_right(const Pair& p, double& near, const char* what, bool selected, bool report) {
  long right = 0, close = 0;
  std::map<std::string, int> reasons;
  report = report && std::getenv("WB_ALIGNER_MISSES");
  for (const Placed& s : g_placed) {
    const size_t en_message = message_at(p.en_starts, sen_floorR[s.en_pos].offset);
    const long at = selected && s.selected >= 0 ? s.selected : s.bg_token;
    const size_t bg_message = message_at(p.bg_starts, sen_floor2[at].offset);
    right += en_message == bg_message;
    close += en_message <= bg_message + 1 && bg_message <= en_message + 1;
    if (en_message == bg_message || !report) continue;
    const long last = long(sen_nd2 - sen_floor2) - 1;
    auto bg_at = [&](long t) { return message_at(p.bg_starts, sen_floor2[std::clamp(t, 0L, last)].offset); };
    const char* reason = selected ? miss_class(s, p, en_message) : "walk step";
    ++reasons[reason];
    std::fprintf(stderr,
                 "%s miss: %s; English %zu, Bulgarian %zu chosen (span %zu-%zu, window from %zu), best %.1f, n %ld\n"
                 "  en:  %s\n  bg:  %s\n  got: %s\n  result: %s\n",
                 what, reason, en_message, bg_message, bg_at(s.a), bg_at(s.b), bg_at(s.start), s.best, s.n,
                 message_text(p.en, p.en_starts, en_message).c_str(),
                 message_text(p.bg, p.bg_starts, en_message).c_str(),
                 message_text(p.bg, p.bg_starts, bg_message).c_str(), cp1251::to_utf8(s.result).c_str());
    if (selected) std::fprintf(stderr, "  clicked: %s [%s]\n", s.clicked.c_str(), s.set5.c_str());
  }
  for (const auto& [reason, count] : reasons) std::fprintf(stderr, "%s misses: %3d %s\n", what, count, reason.c_str());
  const double steps = double(g_placed.size());
  near = steps > 0 ? 100.0 * double(close) / steps : 0;
  return steps > 0 ? 100.0 * double(right) / steps : 0;
}

double load_average() {
  double load = -1;
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

std::string read_file(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double g_click_seconds = 0;  // the time of the clicks (find_bg_part alone)

// One click on the middle word of each message; the share located.
// `span`: the share by the coloured span's middle alone.
double locate_share(const std::vector<Message>& messages, double& near, double& span, double& span_near,
                    long& clicks, long& by_place, long& selected, long& untranslated, const char* what) {
  const Pair p = pair_of(messages, 0, kMessages);
  english(p.en);
  bulgarian(p.bg);
  set_align_step_listener(record);
  g_placed.clear();
  for (size_t m = 0; m < kMessages; ++m) {
    const long a = p.en_starts[m];
    const long b = m + 1 < kMessages ? p.en_starts[m + 1] : long(p.en.size());
    std::vector<const TextToken*> words;
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
      if (t->offset >= a && t->offset < b && *t->word) words.push_back(t);
    if (words.empty()) continue;
    const TextToken* mid = words[words.size() / 2];
    world().right.set_selection({mid->offset, mid->offset + long(std::strlen(mid->word))});
    const size_t before = g_placed.size();
    const auto t0 = std::chrono::steady_clock::now();
    find_bg_part(kAlignLocate, 0, 0, 0, 0);
    g_click_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Where the click lands: the translation of the clicked word that the
    // passage selects or the word at its place, else (nothing selected:
    // the caret goes to the passage's end) the middle of the coloured span.
    if (g_placed.size() > before) {
      Placed& placed = g_placed.back();
      placed.clicked = cp1251::to_utf8(mid->word);
      for (const TokenCounter* e = g_floor4[kClickedSet]; e && e < g_nd4[kClickedSet]; ++e) {
        placed.set5 += cp1251::to_utf8(e->text) + " ";
        placed.translated = placed.translated || cp1251::icmp(e->text, mid->word) != 0;
      }
      for (const TextToken* t = sen_floor2; t < sen_nd2 && !placed.rendered; ++t)
        placed.rendered = message_at(p.bg_starts, t->offset) == m && *t->word &&
                          check_in_G4_X(t->word, 0, kClickedSet) && !in_fixed(FixedList::kSumBudaFixed06, t->word);
      const platform::CHARRANGE sel = world().bg.get_selection();
      if (sel.cpMin != sel.cpMax)
        for (long i = 0; i < long(sen_nd2 - sen_floor2); ++i)
          if (sen_floor2[i].offset == sel.cpMin) {
            g_placed.back().selected = i;
            // The clicked word's translations are red.
            g_placed.back().by_place = world().bg.char_format_at(sel.cpMin).color != 0x2A00FF;
          }
    }
  }
  set_align_step_listener(nullptr);
  clicks = long(g_placed.size());
  by_place = std::count_if(g_placed.begin(), g_placed.end(), [](const Placed& s) { return s.by_place; });
  selected = std::count_if(g_placed.begin(), g_placed.end(), [](const Placed& s) { return s.selected >= 0; });
  untranslated =
      std::count_if(g_placed.begin(), g_placed.end(), [](const Placed& s) { return !s.translated && !s.rendered; });
  span = placed_right(p, span_near, what, false, false);
  return placed_right(p, near, what, true, true);
}

// `by_place`: with the option that selects the word at the clicked word's
// place when the passage holds no translation of it.
void locate_accuracy(benchmark::State& state, bool by_place_option) {
  if (!load(state)) return;
  gl_CORPUS_PLACE = by_place_option ? 1 : 0;
  double share = 0, near = 0, span = 0, span_near = 0, dev = 0, dev_near = 0, dev_span = 0, dev_span_near = 0;
  long clicks = 0, dev_clicks = 0, by_place = 0, dev_by_place = 0, selected = 0, dev_selected = 0;
  long untranslated = 0, dev_untranslated = 0;
  g_click_seconds = 0;
  for (auto _ : state) {
    dev = locate_share(world().dev, dev_near, dev_span, dev_span_near, dev_clicks, dev_by_place, dev_selected,
                       dev_untranslated, "dev locate");
    share = locate_share(world().messages, near, span, span_near, clicks, by_place, selected, untranslated,
                         "held-out locate");
  }
  state.counters["located_%"] = share;
  state.counters["within_one_%"] = near;
  state.counters["span_located_%"] = span;
  state.counters["span_within_one_%"] = span_near;
  state.counters["clicks"] = double(clicks);
  state.counters["clicks_by_place"] = double(by_place);
  state.counters["clicks_selected"] = double(selected);
  state.counters["dev_clicks_selected"] = double(dev_selected);
  state.counters["clicks_untranslated"] = double(untranslated);
  state.counters["dev_clicks_untranslated"] = double(dev_untranslated);
  state.counters["ms_per_click"] = 1000.0 * g_click_seconds / double(std::max(1L, clicks + dev_clicks));
  state.counters["dev_clicks_by_place"] = double(dev_by_place);
  state.counters["dev_located_%"] = dev;
  state.counters["dev_within_one_%"] = dev_near;
  state.counters["dev_span_located_%"] = dev_span;
  state.counters["dev_span_within_one_%"] = dev_span_near;
  state.counters["load"] = load_average();
  gl_CORPUS_PLACE = 0;
}
void BM_LocateAccuracy(benchmark::State& state) { locate_accuracy(state, false); }
void BM_LocateAccuracyByPlace(benchmark::State& state) { locate_accuracy(state, true); }
BENCHMARK(BM_LocateAccuracy)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LocateAccuracyByPlace)->Unit(benchmark::kMillisecond)->Iterations(1);

// A producing walk over the messages: the share of steps placed right, the
// steps and the walk's time.
double walk_share(const std::vector<Message>& messages, double& near, long& steps, double& seconds,
                  const char* what) {
  const Pair p = pair_of(messages, 0, kMessages);
  english(p.en);
  bulgarian(p.bg);
  platform::RecordingMessageBoxHost boxes;
  platform::set_message_box_host(&boxes);
  set_align_step_listener(record);
  g_placed.clear();
  const auto t0 = std::chrono::steady_clock::now();
  find_bg_part(kAlignWalk, 0, 0, 0, 0);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  set_align_step_listener(nullptr);
  platform::set_message_box_host(nullptr);
  steps = long(g_placed.size());
  return placed_right(p, near, what, false, true);
}

void BM_WalkAccuracyAndStepTime(benchmark::State& state) {
  if (!load(state)) return;
  double seconds = 0, share = 0, near = 0, dev = 0, dev_near = 0, dev_seconds = 0;
  long steps = 0, dev_steps = 0;
  for (auto _ : state) {
    dev = walk_share(world().dev, dev_near, dev_steps, dev_seconds, "dev walk");
    share = walk_share(world().messages, near, steps, seconds, "held-out walk");
    if (const char* dump = std::getenv("WB_ALIGNER_DUMP"))
      std::ofstream(fs::path(dump) / "pairs.txt", std::ios::binary) << read_file(world().dir.path() / "___csb__ALL.txt");
  }
  state.counters["walk_placed_%"] = share;
  state.counters["within_one_%"] = near;
  state.counters["steps"] = double(steps);
  state.counters["dev_walk_placed_%"] = dev;
  state.counters["dev_within_one_%"] = dev_near;
  state.counters["ms_per_step"] = steps ? 1000.0 * seconds / double(steps) : 0;
  // For scale, from the same run: cutting the Bulgarian text into its table.
  const Pair p = pair_of(world().messages, 0, kMessages);
  const auto t0 = std::chrono::steady_clock::now();
  bulgarian(p.bg);
  state.counters["ms_bg_table"] = 1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  state.counters["load"] = load_average();
}
BENCHMARK(BM_WalkAccuracyAndStepTime)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FolderRunOf20Pairs(benchmark::State& state) {
  if (!load(state)) return;
  const fs::path root = world().dir.path() / "pairs";
  for (int k = 0; k < kFolderPairs; ++k) {
    const Pair p = pair_of(world().messages, size_t(kMessages + k * kPerPair), size_t(kMessages + (k + 1) * kPerPair));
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
