// Recorded-part speech over lists and packs built in the test: pack 8 from
// parts of known samples, its index and part lists, and the WAV output
// caught in memory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "speech/pack_writer.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/wav_output.h"
#include "tests/kit/list_rows.h"
#include "text/cp1251.h"

namespace wb::speech_test {

inline std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
inline std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

// n bytes of one repeated non-zero value (so that no trim of silence
// touches it and every part can be told apart by its value).
inline std::vector<uint8_t> tone(size_t n, uint8_t value) { return std::vector<uint8_t>(n, value); }

class SpeechTest : public testkit::ListRowsTest {
 protected:
  void reset() override {
    testkit::ListRowsTest::reset();
    reset_speech_state();
    platform::default_message_box_host().clear();
    raw_.clear();
    raw_pairs_.clear();
  }

  // A row from 1251 pairs as given (sorted as the store keeps them).
  void set_raw(int row, std::vector<std::pair<std::string, std::string>> rows) {
    auto& store = raw_.emplace_back();
    for (auto& [k, v] : rows) store.emplace_back(std::move(k), std::move(v));
    std::stable_sort(store.begin(), store.end(),
                     [](const auto& a, const auto& b) { return cp1251::icmp(a.first.c_str(), b.first.c_str()) < 0; });
    auto& pairs = raw_pairs_.emplace_back();
    for (auto& [k, v] : store) pairs.push_back({k.c_str(), v.c_str()});
    b_glob[size_t(row)].first = pairs.data();
    b_glob[size_t(row)].count = long(pairs.size());
  }

  // Installs pack 8 as the writer made it, with both index lists.
  void install(const PackWriter& w) {
    set_raw(speech_row::b_english_ao8, w.part_index());
    set_raw(speech_row::b_english_ao82, w.part_lists());
    set_audio_pack_bytes(8, w.pack());
  }

  // Runs the speaking code into a fresh output; the sound bytes after the
  // header.
  std::vector<uint8_t> speak(const std::function<void()>& what) {
    MemoryWavSink sink;
    begin_wav_output(sink);
    what();
    EXPECT_TRUE(end_wav_output());
    EXPECT_GE(sink.bytes.size(), kWavHeaderSize);
    last_wav_ = sink.bytes;
    return std::vector<uint8_t>(sink.bytes.begin() + kWavHeaderSize, sink.bytes.end());
  }

  static std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& c : platform::default_message_box_host().calls) out.push_back(cp1251::to_utf8(cp1251::from_utf16(c.text)));
    return out;
  }

  std::vector<uint8_t> last_wav_;

 private:
  std::deque<std::vector<std::pair<std::string, std::string>>> raw_;
  std::deque<std::vector<WordPair>> raw_pairs_;
};

// Runs of equal bytes: {value, length} in order (parts are tones).
inline std::vector<std::pair<uint8_t, size_t>> runs(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<uint8_t, size_t>> out;
  for (uint8_t b : bytes) {
    if (!out.empty() && out.back().first == b)
      ++out.back().second;
    else
      out.push_back({b, 1});
  }
  return out;
}

}  // namespace wb::speech_test
