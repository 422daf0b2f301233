// The console tool's text core: sentence segmentation of a long text, and
// the pronunciation dictionaries (100,000 word entries, 200 expression
// entries, 500 rules) loaded from files and applied chunk by chunk to texts
// of 100 KB and 1 MB, as the render loops do. Words come from the system's
// Bulgarian word list when it is installed, else they are generated.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "murcli/dictionaries.h"
#include "murcli/sentence_end.h"
#include "murcli/unicode_text.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

// Times three parts of the text core on one shared fixture: loading the dictionary files, applying
// them chunk by chunk, and finding the chunks alone. The fixture is built on first use, before the
// timed loop of the benchmark that asks for it, and writes its dictionaries to a temporary
// directory. Its pool of words is split by position into dictionary keys, rule words and the rest,
// and the text mixes all three, so that both hits and misses are measured.
constexpr size_t kWordEntries = 100000;
constexpr int kRexEntries = 200;
constexpr int kRules = 500;

std::vector<std::u16string> word_pool() {
  std::vector<std::u16string> words;
  std::ifstream in("/usr/share/dict/bulgarian");
  std::string line;
  while (std::getline(in, line))
    if (line.size() >= 4) words.push_back(utf8_to_utf16(line));
  // The pool must hold more than the keys and the rule words together, since the text also draws
  // from what is left after them. A shorter list is thrown away whole and replaced by 400,000
  // generated words of 3 to 11 letters.
  if (words.size() >= 2 * kWordEntries) return words;
  words.clear();
  std::mt19937 rng(11);
  for (size_t i = 0; i < 4 * kWordEntries; ++i) {
    std::u16string w;
    for (size_t n = 3 + rng() % 9; n > 0; --n) w.push_back(static_cast<char16_t>(u'а' + rng() % 32));
    words.push_back(std::move(w));
  }
  return words;
}

struct Fixture {
  testkit::TempDir dir;
  std::vector<std::string> files;
  std::u16string text;  // 1 MB of UTF-16 text
  size_t word_count = 0;

  Fixture() {
    std::vector<std::u16string> pool = word_pool();
    std::mt19937 rng(3);
    // Shuffling keeps the keys from being one alphabetical stretch of an installed word list.
    std::shuffle(pool.begin(), pool.end(), rng);
    const size_t keys = kWordEntries;
    std::u16string dic;
    for (size_t i = 0; i < keys; ++i) {
      const std::u16string& w = pool[i];
      // Every tenth key gets a leading "$" and every seventeenth a trailing "*": entry 0 has both,
      // entry 10 only the first, entry 17 only the second. The replacement is the word with an
      // apostrophe added, so a hit lengthens the output.
      dic += (i % 10 == 0 ? u"$" : u"") + w + (i % 17 == 0 ? u"*" : u"") + u"=" + w + u"'" + u"\n";
    }
    std::u16string rex = u"# units and numbers\n";
    for (int i = 0; i < kRexEntries; ++i) {
      std::u16string n = utf8_to_utf16(std::to_string(i));
      // Entry 7 turns "42 u7" into "42 unit7". The closing word boundary keeps entry 1 from
      // matching inside "u12".
      rex += u"\\b(\\d+) u" + n + u"\\b=$1 unit" + n + u"\n";
    }
    std::u16string qvd = u"rules\nDelimiter=;\nid;n;on;case;kind;bounds;output;find;replace\n";
    for (int i = 0; i < kRules; ++i) {
      const std::u16string& w = pool[keys + static_cast<size_t>(i)];
      std::u16string n = utf8_to_utf16(std::to_string(i));
      // Every fifth rule has kind 1 and an expression that captures the rest of the word; the
      // others have kind 0 and a bounds value that cycles from 0 to 3. Rule 7 is a plain one with
      // bounds 3.
      if (i % 5 == 0)
        qvd += u"r" + n + u";" + n + u";1;0;1;0;0;" + w + u"(\\w*);" + w + u"-$1\n";
      else
        qvd += u"r" + n + u";" + n + u";1;0;0;" + utf8_to_utf16(std::to_string(i % 4)) + u";0;" + w + u";" + w +
               u"!\n";
    }
    files.push_back(dir.write("words.dic", "\xEF\xBB\xBF" + utf16_to_utf8(dic)).string());
    files.push_back(dir.write("numbers.rex", utf16_to_utf8(u"\xFEFF" + rex)).string());
    files.push_back(dir.write("rules.qvd", "\xEF\xBB\xBF" + utf16_to_utf8(qvd)).string());

    // Half the words of the text are dictionary keys, some are rule words.
    const char16_t* marks[] = {u" ", u" ", u" ", u" ", u", ", u". ", u"! ", u"? ", u".\r\n", u".\r\n\r\n"};
    // Counted in UTF-16 units, two bytes each. The last word may run past the limit, so the text
    // is never shorter than the largest size asked for below.
    while (text.size() < 512 * 1024) {
      // Of 16 draws, 8 give a key, 1 a rule word, 1 a number with a unit and 6 a word from the
      // rest. Units run to u299 but expressions only to u199, so about a third of them match
      // nothing.
      size_t k = rng() % 16;
      if (k < 8)
        text += pool[rng() % keys];
      else if (k < 9)
        text += pool[keys + rng() % kRules];
      else if (k < 10)
        text += utf8_to_utf16(std::to_string(rng() % 1000)) + u" u" + utf8_to_utf16(std::to_string(rng() % 300));
      else
        text += pool[keys + kRules + rng() % (pool.size() - keys - kRules)];
      text += marks[rng() % 10];
      ++word_count;
    }
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Cuts the text as the write loops do and applies the dictionaries to each
// chunk; returns the length of the output.
size_t render(Dictionaries& d, std::u16string_view text) {
  size_t out = 0;
  // Positions count from 1 and the end is inclusive: a chunk from 1 to 40 is substr(0, 40), and
  // the next one starts at 41.
  long start = 1;
  const long L = static_cast<long>(text.size());
  while (start <= L) {
    long end = std::min(FindSentenceEnd(start, start + kSentenceWindow, text, {false, false, 0}).End, L);
    // A chunk has at least one character; without this an end before the start would stop the walk
    // from moving on.
    if (end < start) end = start;
    std::u16string chunk(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(end - start + 1)));
    out += ApplyDictionaries(d, std::move(chunk)).size();
    start = end + 1;
  }
  return out;
}

void BM_LoadAndSortDictionaries(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // A new object on each pass makes the files be read again; the sizes are checked so that a
    // partial load is not taken for a fast one.
    Dictionaries d;
    d.DictionaryFiles = f.files;
    LoadDictionaries(d);
    benchmark::DoNotOptimize(d.DicItems.data());
    if (d.DicItems.size() != kWordEntries || d.RexItems.size() != kRexEntries || d.QVDRules.rules.size() != kRules)
      state.SkipWithError("dictionaries did not load whole");
  }
}
BENCHMARK(BM_LoadAndSortDictionaries)->Unit(benchmark::kMillisecond);

// Argument: text size in KB of UTF-16 text.
void BM_ApplyDictionaries(benchmark::State& state) {
  Fixture& f = fixture();
  Dictionaries d;
  d.DictionaryFiles = f.files;
  LoadDictionaries(d);
  // A KB is 512 UTF-16 units: 100 gives 51,200 units, or 102,400 bytes.
  const std::u16string_view text = std::u16string_view(f.text).substr(0, static_cast<size_t>(state.range(0)) * 512);
  for (auto _ : state) benchmark::DoNotOptimize(render(d, text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ApplyDictionaries)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_Segmentation(benchmark::State& state) {
  Fixture& f = fixture();
  const std::u16string_view text = f.text;
  // With argument 1 the first-sentence flag and window apply to each chunk of the text, not just
  // to the opening one.
  const bool first = state.range(0) != 0;
  const long window = first ? kFirstSentenceWindow : kSentenceWindow;
  for (auto _ : state) {
    long start = 1, chunks = 0;
    const long L = static_cast<long>(text.size());
    while (start <= L) {
      long end = std::min(FindSentenceEnd(start, start + window, text, {first, false, 0}).End, L);
      // The same step as in render: at least one character forward, whatever end was found.
      start = std::max(end, start) + 1;
      ++chunks;
    }
    benchmark::DoNotOptimize(chunks);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()) * 2);
  state.counters["chars/s"] =
      benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Segmentation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
