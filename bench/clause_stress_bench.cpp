// The stress-output run (tokeniser and clause stress pass) over two texts,
// reported side by side in tokens per second:
//   prose       about 1 MB of varied real text (fortunes-bg, the message
//               catalogues, the converted dictionary; bench_text.h);
//   homographs  a synthetic text in which every word has variable stress
//               and stands in the contexts the rules test (да, ще, нека,
//               clitics, agreeing words, dashes of dialogue, the phrases
//               of the homograph rows).
// The word-form dictionary holds the sample lemma of every inflection type
// and 100,000 generated lemmas; the variable-stress list holds one in five
// distinct words of the prose and every word of the synthetic text, and the
// rule lists hold a few hundred entries. Without fortunes-bg the prose
// benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "bench/bench_text.h"
#include "bench/sample_lemmas.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/stress/clause_pass.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "stress/stress_sets.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

using wb::bench::one_edit;
using wb::bench::kFortuneDir;

constexpr size_t kProseBytes = 1'000'000;


// Up to kProseBytes of varied real text (all of it when the sources hold
// less), cut at a line end.
std::string prose() {
  static const std::string corpus = wb::bench::varied_bulgarian_1251();
  if (corpus.size() <= kProseBytes) return corpus;
  return corpus.substr(0, corpus.rfind('\n', kProseBytes) + 1);
}

// Sentences dense in the contexts of the rules (UTF-8).
const char* const kDense[] = {
    "Тя — отговори му тихо: да стоя тук и тази ми коса, нека чета и пиши.",
    "По-коса е от онази, а най-носим е той; прости ми, да видя вратата.",
    "Не ще тая, макар да било рано — учуди се той и плете коса.",
    "Плети и пиши, пиши и плети, и ме пиши, всички ваши врати са отворени.",
    "Тези ми коси, някои врати, няколко града и двата бика на полето.",
    "Да, не ще те видя ни днес, ни утре, дали ти си тук в два часа без десет?",
    "Те ще ни кажат, че я видяха около врата на кулата, а ти не ги чу.",
    "Аби Корниш и Виктор Юго без много приказки, о боже, на върха и на века.",
    "Аз ще наглася, той започна да угася, тази муха е в ортопедична яка.",
    "Никола Тесла, Добри Чинтулов и Новак Джокович — настоя той, — са наши.",
    "Чакам те, благодаря ти, много те моля, шофьор на такси, цели два часа.",
};

// Homographs of the later rows of the chain (п, р, с and the words from
// крака to мира) in the contexts that decide them.
const char* const kDenseLater[] = {
    "Той стана на крака, а двата крака го боляха; под масата имаше пари за ремонт.",
    "Тя реши да остане и ще реши какво да прави с парите, а сина си видя на света.",
    "Миналата седмица попи потта, стори ми се, че видях пета глава от романа.",
    "Под дървения под намери пари; по време на полета разказа за седмица в пещера.",
    "Той ми разказа, че свари неподготвен сина си, и остави го на мира, на света.",
    "Тези права са човешки права, а правата на жените са прави и пълни с правила.",
};

std::string dense_text() {
  std::string text;
  while (text.size() < kProseBytes / 4) {
    for (const char* s : kDense) text += cp1251::from_utf8(s) + "\r\n";
    for (const char* s : kDenseLater) text += cp1251::from_utf8(s) + "\r\n";
  }
  return text;
}

// Word runs of a 1251 text, lower case.
std::set<std::string> words_of(const std::string& text) {
  std::set<std::string> out;
  std::string w;
  for (char c : text + " ") {
    if (ascii_word.has(c) || c == '-') {
      w.push_back(cp1251::to_lower(c));
    } else if (!w.empty()) {
      out.insert(w);
      w.clear();
    }
  }
  return out;
}

struct World {
  testkit::DataBuilder d;
  testkit::TempDir dir;
  platform::MemoryRichPane pane;
  std::deque<std::string> texts;
  std::map<int, std::vector<WordPair>> lists;

  World() {
    d.setting("MAX_WORDS_IN_FILE", "1100000");
    d.write_settings();
    init_settings(d.start_dir());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    init_inflection_types();
    init_fixed_stress_tables();
    std::string lemmas;
    for (const auto& s : benchkit::type_samples()) lemmas += s.lemma + " " + s.code + "\n";
    lemmas += benchkit::sample_lemma_lines(100000);
    dir.write("bgtypes2/_a2.txt", make_lemma_file_a2(lemmas));
    load_bgmul(dir.path());
    hBigReRight = &pane;

    // Variable stress: one distinct prose word in five, every dense word.
    std::vector<std::string> s3;
    size_t i = 0;
    for (const std::string& w : words_of(prose()))
      if (i++ % 5 == 0) s3.push_back(w);
    for (const std::string& w : words_of(dense_text())) s3.push_back(w);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& w : s3) pairs.emplace_back(w, "`" + w);
    set_list("b_S3_bulk", pairs);
    auto some = [&](size_t step) {
      std::vector<std::pair<std::string, std::string>> out;
      for (size_t k = 0; k < pairs.size(); k += step) out.push_back(pairs[k]);
      return out;
    };
    for (const char* l : {"b_str_adj_noun_fem", "b_str_adj_noun_pl", "b_str_adj_noun_male",
                          "b_str_adj_noun_sreden", "b_str_verb_imperative", "b_str_auto_da",
                          "b_str_verb_forbidden", "b_str_verb_nonimperative", "b_str_verb_unique"})
      set_list(l, some(7));
    register_clause_stress_phase();
  }

  void set_list(const char* name, const std::vector<std::pair<std::string, std::string>>& rows) {
    const int row = clause_list_row_of(name);
    std::vector<WordPair>& v = lists[row];
    v.clear();
    for (const auto& [k, val] : rows)
      v.push_back({texts.emplace_back(k).c_str(), texts.emplace_back(val).c_str()});
    std::sort(v.begin(), v.end(), [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    v.erase(std::unique(v.begin(), v.end(),
                        [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) == 0; }),
            v.end());
    b_glob[size_t(row)].first = v.data();
    b_glob[size_t(row)].count = long(v.size());
  }

  static int clause_list_row_of(const char* name) {
    for (int i = 0; i < list_tables::kBCount; ++i)
      if (std::string_view(name) == list_tables::kBRows[size_t(i)].name) return i;
    return -1;
  }
};

World& world() {
  static World w;
  return w;
}

void run(benchmark::State& state, const std::string& text) {
  World& w = world();
  std::string run_text = text;
  StressOutput out(text.size() * 2 + 1024);
  translate_text({.text = run_text, .src = &w.pane, .text_given = true, .stress_out = &out, .tag = kTagStress1});
  const long tokens = main_token_table.count();
  for (auto _ : state) {
    state.PauseTiming();
    run_text = text;
    state.ResumeTiming();
    translate_text({.text = run_text, .src = &w.pane, .text_given = true, .stress_out = &out, .tag = kTagStress1});
    benchmark::DoNotOptimize(out.text().data());
  }
  if (out.cut()) state.SkipWithError("the output was cut");
  state.counters["tokens"] = double(tokens);
  state.counters["tokens_per_s"] =
      benchmark::Counter(double(tokens) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The pass alone over a tokenised text, with the homograph chain (arg 1)
// or with a book whose chain is renamed away (arg 0): the chain's cost.
const RuleBook& book_without_chain() {
  static const RuleBook book = [] {
    std::string text = cp1251::from_utf8(clause_rules_source());
    const std::string from = "chain homographs", to = "chain unused_here";
    for (size_t p; (p = text.find(from)) != std::string::npos;) text.replace(p, from.size(), to);
    RuleBook b;
    b.add(text, clause_rule_hooks(), nullptr);
    return b;
  }();
  return book;
}

void pass_only(benchmark::State& state, const std::string& text) {
  World& w = world();
  std::string run_text = text;
  translate_text({.text = run_text, .src = &w.pane, .text_given = true, .fast = true, .tag = kTagMainFast});
  ClausePassOptions opt;
  opt.book = state.range(0) ? &clause_rule_book() : &book_without_chain();
  size_t bytes = 0;
  const StressSink sink = [&bytes](std::string_view s, std::string_view word) {
    bytes += s.size() + word.size();
    return true;
  };
  for (auto _ : state) {
    bytes = 0;
    run_clause_stress(main_token_table.first(), main_token_table.end(), sink, opt);
    benchmark::DoNotOptimize(bytes);
  }
  const long tokens = main_token_table.count();
  state.counters["tokens_per_s"] =
      benchmark::Counter(double(tokens) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Pass_Prose(benchmark::State& state) {
  const std::string text = prose();
  if (text.empty()) {
    state.SkipWithError("fortunes-bg is not installed");
    return;
  }
  pass_only(state, text);
}
BENCHMARK(BM_Pass_Prose)->ArgName("chain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Pass_Homographs(benchmark::State& state) { pass_only(state, dense_text()); }
BENCHMARK(BM_Pass_Homographs)->ArgName("chain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StressOutput_Prose(benchmark::State& state) {
  const std::string text = prose();
  if (text.empty()) {
    state.SkipWithError("fortunes-bg is not installed");
    return;
  }
  run(state, text);
}
BENCHMARK(BM_StressOutput_Prose)->Unit(benchmark::kMillisecond);

void BM_StressOutput_Homographs(benchmark::State& state) { run(state, dense_text()); }
BENCHMARK(BM_StressOutput_Homographs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
