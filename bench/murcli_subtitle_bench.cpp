// Subtitle input and joining: files of 1,000 and 100,000 entries in each
// format, split into lines and read; then the joining of continued
// entries, the margins and one slot per entry. Figures are entries per
// second. Half the entries continue the sentence of the one before.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "murcli/subtitle_input.h"
#include "murcli/subtitle_slots.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

// Builds synthetic subtitle files in memory and times the reader on them, then times the steps
// that turn a read list into slots. One seeded plan of times and texts feeds the writer of each
// format, so the formats carry the same entries and their figures can be compared. The text is
// made and converted to UTF-16 before timing starts. The second benchmark gets its list through
// the reader too, from format 1.
std::string two(int64_t v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", int(v));
  return b;
}

// Entry i: start, end and a text of a few words; every second text ends a
// sentence, the other runs on in lower case.
struct Plan {
  int64_t start, end;
  std::string text;
};

std::vector<Plan> plan(int n) {
  static const char* const words[] = {"river", "stone", "<i>quiet</i>", "morning", "window", "{{pause=100}}",
                                      "garden", "letter", "train",   "silver",  "road",   "house"};
  // The fixed seed gives the same plan on each call, so figures of different runs and formats rest
  // on equal input.
  std::mt19937 rng(7);
  std::vector<Plan> p;
  int64_t t = 1000;
  for (int i = 0; i < n; ++i) {
    std::string text = i % 2 ? "and the" : "The";
    for (int w = 0; w < 5; ++w) text += std::string(" ") + words[rng() % 12];
    text += i % 2 ? "." : ",";
    // An entry lasts 1200 to 3199 ms and the gap after it 300 to 1799 ms, so starts rise and
    // entries never overlap.
    const int64_t len = 1200 + int64_t(rng() % 2000);
    p.push_back({t, t + len, text});
    t += len + 300 + int64_t(rng() % 1500);
  }
  return p;
}

std::string srt_time(int64_t ms, char sep) {
  // Adding 1000 and dropping the first digit keeps the leading zeros of the milliseconds: 7
  // becomes 1007, then "007".
  return two(ms / 3600000) + ":" + two(ms / 60000 % 60) + ":" + two(ms / 1000 % 60) + sep +
         std::to_string(1000 + ms % 1000).substr(1);
}

std::u16string file(int format, int n) {
  std::string s;
  const std::vector<Plan> p = plan(n);
  if (format == 2)
    s += "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
  if (format == 4) s += "<SAMI><BODY>\r\n";
  if (format == 5) s += "WEBVTT\r\n\r\n";
  for (int i = 0; i < n; ++i) {
    const Plan& e = p[size_t(i)];
    switch (format) {
      case 1:
      case 5: {
        const char sep = format == 1 ? ',' : '.';
        s += std::to_string(i + 1) + "\r\n" + srt_time(e.start, sep) + " --> " + srt_time(e.end, sep) + "\r\n" +
             e.text + "\r\n\r\n";
        break;
      }
      case 2:
        // Ten characters from the second one on drop the first hour digit and the last millisecond
        // digit: 01:02:03.456 becomes 1:02:03.45.
        s += "Dialogue: 0," + srt_time(e.start, '.').substr(1, 10) + "," + srt_time(e.end, '.').substr(1, 10) +
             ",Default,,0,0,0,,{\\i1}" + e.text + "\r\n";
        break;
      case 4:
        // The end time is a second SYNC whose text is only a non-breaking space.
        s += "<SYNC Start=" + std::to_string(e.start) + "><P Class=ENCC>" + e.text + "<br>\r\n<SYNC Start=" +
             std::to_string(e.end) + "><P Class=ENCC>&nbsp;\r\n";
        break;
      case 6:
        // A bracketed time with no text after it ends the entry. A start of 61234 ms is written as
        // [01:01.23].
        s += "[" + two(e.start / 60000 % 1000) + ":" + two(e.start / 1000 % 60) + "." + two(e.start / 10 % 100) + "]" +
             e.text + "\r\n[" + two(e.end / 60000 % 1000) + ":" + two(e.end / 1000 % 60) + "." +
             two(e.end / 10 % 100) + "]\r\n";
        break;
    }
  }
  return utf8_to_utf16(s);
}

void BM_ReadSubtitles(benchmark::State& state) {
  const int format = int(state.range(0)), n = int(state.range(1));
  const std::u16string text = file(format, n);
  size_t entries = 0;
  for (auto _ : state) {
    TSubtitleList list;
    ReadSubtitles(format, split_lines(text), list);
    entries = list.size();
    benchmark::DoNotOptimize(list.data());
  }
  // Checked once after the loop, on the last pass, so that a reader which drops or joins entries
  // reports an error and not a good speed.
  if (entries != size_t(n)) state.SkipWithError("not every entry was read");
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_ReadSubtitles)
    ->ArgNames({"format", "entries"})
    ->ArgsProduct({{1, 2, 4, 5, 6}, {1000, 100000}})
    ->Unit(benchmark::kMillisecond);

void BM_MergeMarginsSlots(benchmark::State& state) {
  const int n = int(state.range(0));
  TSubtitleList source;
  ReadSubtitles(1, split_lines(file(1, n)), source);
  for (auto _ : state) {
    state.PauseTiming();
    // Merging and margins change the list in place, so each pass needs an unmerged copy; the pause
    // keeps the copying out of the figure.
    TSubtitleList list = source;
    state.ResumeTiming();
    MergeContinuedEntries(list);
    AddTimingMargins(list);
    int64_t total = 0, slot = 0;
    // Runs over the merged list, which may be shorter than n. The sum gives the slot results a
    // use, so the loop cannot be optimized away.
    for (size_t i = 0; i < list.size(); ++i) total += SubtitleSlot(list, i, list[i].StartMs, slot);
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_MergeMarginsSlots)->ArgName("entries")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wb::murcli

BENCHMARK_MAIN();
