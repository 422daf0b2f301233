// The machine translation of two sets of 30 simple English sentences of
// everyday words on the start folder the build makes from Debian's
// language data (build/data_real), typed in the main pane with the
// machine-translation window open, as a user would see them: each sentence
// with its translation, and how many English words were left
// untranslated. Whether each content word has the sense a reader would
// choose is for the reader of the output to judge. The first set was
// written before the translation sets were made and has since been used
// to judge their order; the second, of other words, was written before
// the order last changed and was never used to tune it. Without the start
// folder the benchmark says so and skips.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "base/window_switches.h"
#include "bench/unknown_words.h"
#include "platform/rich_pane.h"

namespace {

using namespace wb;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

constexpr std::string_view kSentences[] = {
    "The house is big.",
    "She reads a good book.",
    "The water is cold.",
    "My mother works in a hospital.",
    "The children play in the garden.",
    "He drinks hot tea every morning.",
    "We live in a small town.",
    "The dog sleeps under the table.",
    "I see a red car.",
    "The sun is warm today.",
    "They eat bread and cheese.",
    "The window is open.",
    "My brother has a new bicycle.",
    "The teacher writes on the board.",
    "She buys fresh fruit at the market.",
    "The old man walks slowly.",
    "I need a glass of milk.",
    "The cat is on the chair.",
    "We go to school by bus.",
    "The room is very dark.",
    "He opens the door.",
    "The girl sings a beautiful song.",
    "My father reads the newspaper.",
    "The road is long and narrow.",
    "The baby cries at night.",
    "She cooks dinner for her family.",
    "The flowers are yellow.",
    "I write a letter to my friend.",
    "The river is deep.",
    "The shop closes early on Sunday.",
};

// The second set: other words, no rule tuned on them.
constexpr std::string_view kHeldOutSentences[] = {
    "The kitchen is clean.",
    "He carries a heavy bag.",
    "The sky is blue.",
    "My sister drives to the city.",
    "The boy throws the ball.",
    "We wash our hands before lunch.",
    "The coffee is strong.",
    "She wears a green dress.",
    "The students learn quickly.",
    "I lost my keys.",
    "The street is quiet.",
    "My grandmother bakes a sweet cake.",
    "The bird flies over the lake.",
    "He answers the question.",
    "The floor is wet.",
    "They build a wide bridge.",
    "The doctor helps sick people.",
    "Our neighbour has a loud voice.",
    "I wait for the train.",
    "The meat is cheap.",
    "She smiles at her son.",
    "The ice is thin.",
    "The farmer sells eggs.",
    "My uncle tells funny stories.",
    "The mountain is high.",
    "We cut the grass in summer.",
    "The knife is sharp.",
    "She fills the empty bottle.",
    "The movie starts soon.",
    "The lamp is bright.",
};

// The folder started up as wordbench starts (bench/unknown_words.h).
struct World : bench::RealStartWorld<platform::MemoryRichPane> {
  World() : RealStartWorld(WB_REAL_START_DIR) {
    gl_SPELLING_MODE = 1;
    gl_MACHINE_TRANSLATION = 1;
  }

  // The translation pane's text after a run over the sentence (UTF-8).
  std::string translate(std::string_view english) {
    src.set_text(cp1251::to_utf16(std::string(english)));
    report.set_text(u"");
    std::string buf;
    translate_text({.text = buf, .src = &src, .report = &report, .label = hBigLabel, .tag = kTagMainReport});
    std::string out = cp1251::to_utf8(cp1251::from_utf16(machine.get_text()));
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
    return out;
  }
};

// Latin words of a translation: English the sets did not translate.
int latin_words(std::string_view text) {
  int n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool latin = (text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z');
    const bool start = i == 0 || !((text[i - 1] >= 'a' && text[i - 1] <= 'z') || (text[i - 1] >= 'A' && text[i - 1] <= 'Z'));
    n += latin && start;
  }
  return n;
}

// Prints each sentence with its translation; the number of English words
// left untranslated.
int print_translations(World& w, const char* title, std::span<const std::string_view> sentences) {
  std::printf("%s\n", title);
  int untranslated = 0;
  for (size_t i = 0; i < sentences.size(); ++i) {
    const std::string bulgarian = w.translate(sentences[i]);
    untranslated += latin_words(bulgarian);
    std::printf("%2zu. %-40s %s\n", i + 1, std::string(sentences[i]).c_str(), bulgarian.c_str());
  }
  return untranslated;
}

void BM_EverydaySentences(benchmark::State& state) {
  static World w;
  if (!w.ready) {
    state.SkipWithError("no start folder from Debian data (build/data_real)");
    return;
  }
  int untranslated = 0, held_out_untranslated = 0;
  for (auto _ : state) {
    untranslated = print_translations(w, "The sentences:", kSentences);
    held_out_untranslated = print_translations(w, "The held-out sentences:", kHeldOutSentences);
  }
  state.counters["sentences"] = double(std::size(kSentences) + std::size(kHeldOutSentences));
  state.counters["untranslated_words"] = untranslated;
  state.counters["held_out_untranslated_words"] = held_out_untranslated;
}
BENCHMARK(BM_EverydaySentences)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
