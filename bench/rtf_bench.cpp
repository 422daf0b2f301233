// RTF write and read speed on a coloured report-like text (bytes of RTF per second).
#include <benchmark/benchmark.h>

#include "text/cp1251.h"
#include "platform/rtf.h"

using namespace wb;
using namespace wb::platform;

static rtf::Document sample() {
  rtf::Document d;
  const std::u16string line = cp1251::utf8_to_utf16("думата -> suggestion | other {x} ɔ\r");
  const CharFormat red{kAllCharFormatMask, CFE_BOLD, 0x2A00FF, 0, 0};
  const CharFormat plain{kAllCharFormatMask, CFE_AUTOCOLOR, 0, 0, 0};
  for (int i = 0; i < 50'000; ++i) {
    long at = long(d.text.size());
    d.text += line;
    // The first six UTF-16 units are the word "думата" in bold colour; the second run takes the
    // other 29 of the line's 35, its CR included, so the runs follow each other without gap or
    // overlap.
    d.runs.push_back({at, 6, red});
    d.runs.push_back({at + 6, long(line.size()) - 6, plain});
  }
  return d;
}

static void BM_RtfWrite(benchmark::State& state) {
  // Built before the timed loop, so only the writing is measured.
  rtf::Document d = sample();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = rtf::write(d);
    // Summed over all iterations, because SetBytesProcessed takes the total for the whole run, not
    // for one pass.
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

static void BM_RtfRead(benchmark::State& state) {
  // The input comes from the writer, so a change in its output also changes what this benchmark
  // reads.
  std::string in = rtf::write(sample());
  for (auto _ : state) {
    rtf::ReadResult r = rtf::read(in);
    benchmark::DoNotOptimize(r.doc.text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * in.size()));
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
