// Assembly of recorded parts into a WAV file: 1,000 words of text, each
// word a part list of pack 8 with a short pause after it, written into a
// file. The goal is at least 50x real time; the counter "x_realtime" is
// the seconds of sound assembled per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/folders.h"
#include "foundation/list_store_types.h"
#include "speech/pack_writer.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/wav_output.h"

namespace {

using namespace wb;

constexpr size_t kWords = 1000;
constexpr size_t kDistinct = 300;

struct Pack {
  std::vector<std::pair<std::string, std::string>> index, lists;
  std::vector<WordPair> index_pairs, list_pairs;
  std::vector<std::string> text;  // the words of the text, in order
  uint64_t sound_bytes = 0;       // of one assembled text
  std::vector<uint8_t> bytes;     // pack 8
};

Pack& pack() {
  static Pack p = [] {
    Pack out;
    PackWriter w;
    for (size_t i = 0; i < kDistinct; ++i) {
      // Words of two parts, 0.15 to 0.35 s each, as tones.
      std::vector<std::string> names;
      for (size_t part = 0; part < 2; ++part) {
        const size_t samples = 7200 + (i * 37 + part * 101) % 9600;
        std::vector<uint8_t> bytes(samples * 2);
        for (size_t s = 0; s < samples; ++s) {
          const auto v = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(s * (i % 7 + 1))));
          bytes[2 * s] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
          bytes[2 * s + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        }
        names.push_back(PackWriter::part_name(i * 2 + part));
        w.add_part(names.back(), bytes);
      }
      w.add_word("\xE4" + std::to_string(i), names);  // "д" and a number: a Cyrillic key
    }
    out.index = w.part_index();
    out.lists = w.part_lists();
    for (auto& [k, v] : out.index) out.index_pairs.push_back({k.c_str(), v.c_str()});
    for (auto& [k, v] : out.lists) out.list_pairs.push_back({k.c_str(), v.c_str()});
    for (size_t i = 0; i < kWords; ++i) out.text.push_back("\xE4" + std::to_string((i * 7919) % kDistinct));
    out.bytes = w.pack();
    return out;
  }();
  b_glob[speech_row::b_english_ao8].first = p.index_pairs.data();
  b_glob[speech_row::b_english_ao8].count = static_cast<long>(p.index_pairs.size());
  b_glob[speech_row::b_english_ao82].first = p.list_pairs.data();
  b_glob[speech_row::b_english_ao82].count = static_cast<long>(p.list_pairs.size());
  return p;
}

// The WAV file the words are assembled into, through the save path as the
// program writes it.
std::filesystem::path output_file() {
  return std::filesystem::temp_directory_path() / ("speech_bench_" + std::to_string(::getpid()) + ".wav");
}

void assemble(Pack& p, const std::filesystem::path& file) {
  FileWavSink sink;
  std::string why;
  if (!sink.open(file, why)) return;
  begin_wav_output(sink);
  for (const auto& word : p.text) {
    read_8(word, 0, nullptr);
    read_8_silence(1);
  }
  p.sound_bytes = static_cast<uint64_t>(gl_len_audio8);
  end_wav_output();
  sink.close();
}

// Pack 8 read from its file, as the program does without the memory copy.
void BM_AssembleThousandWords(benchmark::State& state) {
  Pack& p = pack();
  gl_fg_wav7 = 0;  // no recording folders on this machine
  char folder[] = "/tmp/speech_bench_XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  dir_alt = folder;
  std::filesystem::create_directories(dir_alt / "audio8");
  {
    std::ofstream out(dir_alt / "audio8" / "audio", std::ios::binary);
    out.write(reinterpret_cast<const char*>(p.bytes.data()), static_cast<std::streamsize>(p.bytes.size()));
  }
  reset_speech_state();
  gl_fg_wav7 = 0;
  double sound_seconds = 0;
  for (auto _ : state) {
    assemble(p, output_file());
    sound_seconds += static_cast<double>(p.sound_bytes) / 96000.0;
  }
  std::filesystem::remove(output_file());
  state.counters["sound_s"] = static_cast<double>(p.sound_bytes) / 96000.0;
  state.counters["x_realtime"] = benchmark::Counter(sound_seconds, benchmark::Counter::kIsRate);
  reset_speech_state();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AssembleThousandWords)->Unit(benchmark::kMillisecond);

// The same with pack 8 held in memory (LOAD_AUDIO8_BIG).
void BM_AssembleThousandWordsFromMemory(benchmark::State& state) {
  Pack& p = pack();
  reset_speech_state();
  gl_fg_wav7 = 0;
  set_audio_pack_bytes(8, p.bytes);
  fill_gl_BIG8();
  double sound_seconds = 0;
  for (auto _ : state) {
    assemble(p, output_file());
    sound_seconds += static_cast<double>(p.sound_bytes) / 96000.0;
  }
  std::filesystem::remove(output_file());
  state.counters["sound_s"] = static_cast<double>(p.sound_bytes) / 96000.0;
  state.counters["x_realtime"] = benchmark::Counter(sound_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AssembleThousandWordsFromMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
