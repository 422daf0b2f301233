// Packed-file codec throughput, in bytes of unpacked text per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "foundation/packed.h"
#include "tests/kit/data_builder.h"

namespace {

// Packs one Bulgarian word list at start and times unpacking it by two routes and packing it
// again. The corpus is built once and shared, so both decoders read the same packed bytes. All
// three figures count unpacked bytes, which makes packing and unpacking speeds comparable.
struct Corpus {
  std::string source, text, packed;
  Corpus() {
    text = wb::testkit::bulgarian_word_list_1251(&source);
    // The buffer is first given the full capacity for this text, then cut to the length the packer
    // returns, because the decoders take the packed size from the string.
    packed.resize(wb::packed_capacity(text.size()));
    packed.resize(size_t(wb::malloc_co2(text.data(), uint32_t(text.size()), 0, packed.data(),
                                        packed.size())));
    // The last figure is packed bits per text byte: 400 bytes packed from 1000 would show 3.20.
    std::fprintf(stderr, "text: %s, %zu bytes, packed %zu bytes (%.2f bits a byte)\n",
                 source.c_str(), text.size(), packed.size(),
                 8.0 * double(packed.size()) / double(text.size()));
  }
};

Corpus& corpus() {
  static Corpus c;
  return c;
}

void BM_malloc_de2(benchmark::State& state) {
  Corpus& c = corpus();
  // Exactly the text's length, so the comparison after the loop covers size and content alike.
  std::string out(c.text.size(), '\0');
  for (auto _ : state) {
    uint64_t n = wb::malloc_de2(c.packed.data(), uint32_t(c.packed.size()), 0, out.data(),
                                out.size());
    benchmark::DoNotOptimize(n);
    // Makes the bytes written to the buffer count as used; the line above does so only for the
    // returned length.
    benchmark::ClobberMemory();
  }
  if (out != c.text) state.SkipWithError("decoded text differs");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.text.size()));
  state.SetLabel(c.source);
}

void BM_unpack_reference(benchmark::State& state) {
  Corpus& c = corpus();
  std::string out(c.text.size(), '\0');
  for (auto _ : state) {
    uint64_t n = wb::packed_detail::unpack_reference(
        wb::ascii_dc2, reinterpret_cast<const uint8_t*>(c.packed.data()), c.packed.size(),
        out.data(), out.size(), nullptr);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.text.size()));
}

void BM_malloc_co2(benchmark::State& state) {
  Corpus& c = corpus();
  // Allocated once outside the loop, so the figure holds packing without the allocation of its
  // output.
  std::string out(wb::packed_capacity(c.text.size()), '\0');
  for (auto _ : state) {
    uint64_t n = wb::malloc_co2(c.text.data(), uint32_t(c.text.size()), 0, out.data(), out.size());
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.text.size()));
}

BENCHMARK(BM_malloc_de2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_unpack_reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_malloc_co2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
