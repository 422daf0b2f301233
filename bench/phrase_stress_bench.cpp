// Phrase stress for speech and the transliterations, over real text:
//   phrase stress    about 1 MB of varied real text (bench_text.h) cut into phrases
//                    of up to six words at blanks (the length of the
//                    recorded-part keys and exporter phrases), in words
//                    per second; the goal is 200,000 words/s;
//   transliteration  the words of Debian's American English list
//                    (wamerican) respelt letter by letter, in bytes per
//                    second; the goal is 20 MB/s.
// The word-form dictionary holds the sample lemma of every inflection type
// and 100,000 generated lemmas; a stress set holds one in five distinct
// words of the prose. Without the packages the benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_text.h"
#include "bench/sample_lemmas.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "stress/phrase_stress.h"
#include "stress/stress_sets.h"
#include "stress/translit.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

using namespace wb;

namespace {

constexpr size_t kProseBytes = 1'000'000;
constexpr const char* kEnglishWords = "/usr/share/dict/american-english";

struct World {
  testkit::DataBuilder d;
  testkit::TempDir dir;
  std::deque<std::string> texts;
  std::vector<WordPair> single;
  std::vector<std::string> phrases;
  size_t words = 0;

  World() {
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

    std::string prose = bench::varied_bulgarian_1251();
    if (prose.empty()) return;
    if (prose.size() > kProseBytes) prose.resize(kProseBytes);
    // Phrases: runs of up to six words; line ends and punctuation other
    // than the comma end a phrase.
    std::string phrase;
    int in_phrase = 0;
    std::set<std::string> distinct;
    auto flush = [&] {
      if (in_phrase) phrases.push_back(phrase);
      words += size_t(in_phrase);
      phrase.clear();
      in_phrase = 0;
    };
    std::string w;
    for (char c : prose + "\n") {
      if (ascii_word.has(c) || c == '-') {
        w.push_back(c);
        continue;
      }
      if (!w.empty()) {
        if (!phrase.empty()) phrase += ' ';
        phrase += w;
        std::string low = w;
        cp1251::lower_in_place(low);
        distinct.insert(low);
        w.clear();
        if (++in_phrase == 6) flush();
      }
      if (c != ' ' && c != ',') flush();
    }
    size_t i = 0;
    for (const std::string& word : distinct)
      if (i++ % 5 == 0 && !word.empty())
        single.push_back({texts.emplace_back(word).c_str(), texts.emplace_back("`" + word).c_str()});
    std::sort(single.begin(), single.end(),
              [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    const int row = list_tables::b_list_row("b_S_single");
    b_glob[size_t(row)].first = single.data();
    b_glob[size_t(row)].count = long(single.size());
  }
};

World& world() {
  static World w;
  return w;
}

void BM_PhraseStressProse(benchmark::State& state) {
  World& w = world();
  if (w.phrases.empty()) {
    state.SkipWithError("fortunes-bg is not installed");
    return;
  }
  std::string out;
  for (auto _ : state) {
    for (const std::string& p : w.phrases) {
      put_stress_on_phrase(p.c_str(), nullptr, out, -1, 1, nullptr);
      benchmark::DoNotOptimize(out.data());
    }
    gmake_release_all();  // the counting sets of unknown words start empty
  }
  state.counters["words"] = double(w.words);
  state.counters["words_per_s"] =
      benchmark::Counter(double(w.words) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhraseStressProse)->Unit(benchmark::kMillisecond);

std::vector<std::string> english_words() {
  std::vector<std::string> out;
  std::ifstream in(kEnglishWords);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.size() < 40 &&
        std::all_of(line.begin(), line.end(), [](char c) { return (c | 32) >= 'a' && (c | 32) <= 'z'; }))
      out.push_back(line);
  return out;
}

void BM_LatinTransliteration(benchmark::State& state) {
  static const std::vector<std::string> words = english_words();
  if (words.empty()) {
    state.SkipWithError("wamerican is not installed");
    return;
  }
  size_t bytes = 0;
  for (const std::string& w : words) bytes += w.size();
  std::string out;
  for (auto _ : state)
    for (const std::string& w : words) {
      latin_to_bg_translit(w.c_str(), out);
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_LatinTransliteration)->Unit(benchmark::kMillisecond);

void BM_MixedCodes(benchmark::State& state) {
  const std::string codes[] = {"BG-42", "A1", "X5-M", "B2B", "CA 1234 KM", "ISO9001"};
  size_t bytes = 0;
  for (const std::string& c : codes) bytes += c.size();
  std::string out;
  for (auto _ : state)
    for (const std::string& c : codes) {
      mixed_to_bg(c.c_str(), out);
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MixedCodes);

}  // namespace

BENCHMARK_MAIN();
