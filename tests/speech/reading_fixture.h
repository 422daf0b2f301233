// Reading runs over a token table built in the test and a pack whose every
// word is one part of its own value: the WAV a walk writes is read back as
// the sequence of words and pauses it holds.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pipeline/tokens/token_tables.h"
#include "speech/reading_walk.h"
#include "tests/speech/speech_fixture.h"

namespace wb::speech_test {

// Each word gets 4,000 bytes of its own value: read_8 keeps a part of that
// size whole, the readers that trim shorten it but keep its value.
inline constexpr size_t kWordBytes = 4000;

class ReadingTest : public SpeechTest {
 protected:
  void reset() override {
    SpeechTest::reset();
    reset_token_tables();
    names_.clear();
  }

  // The recorded words (UTF-8); every other key has no recording.
  void record(const std::vector<std::string>& words) {
    PackWriter w;
    uint8_t value = 1;
    for (const std::string& word : words) {
      const std::string part = PackWriter::part_name(value - 1);
      w.add_part(part, tone(kWordBytes, value));
      w.add_word(cp(word), {part});
      names_[value] = word;
      ++value;
    }
    install(w);
  }

  // Fills the main table with (separator, word) pairs (UTF-8).
  void table(const std::vector<std::pair<std::string, std::string>>& tokens, const std::string& trailing = "") {
    smakeR();
    texts_.clear();
    for (const auto& [s, w] : tokens) {
      texts_.push_back(cp(s));
      texts_.push_back(cp(w));
    }
    std::vector<SeparatorWord> pairs;
    for (size_t i = 0; i < texts_.size(); i += 2) pairs.push_back({texts_[i], texts_[i + 1]});
    trailing_ = cp(trailing);
    fill_token_table(main_token_table, pairs, trailing_);
  }

  // The walk over the whole table; what it spoke as words and pauses:
  // "_n" n silence units, "||" the sentence pause, "?" a sound of no
  // recorded word.
  std::string walk(const std::function<void(ReadingWalk&)>& setup = {}) {
    const auto sound = speak([&] {
      ReadingWalk w;
      w.table_first = w.first = w.part_start = sen_floorR;
      w.table_end = w.end = sen_ndR;
      w.big = w.end - w.first > 4;
      if (setup) setup(w);
      rewrite_reading_tokens(w.first, w.end);
      walk_tokens(w, {});
      last_walk_ = w;
    });
    return decode(sound);
  }

  std::string decode(const std::vector<uint8_t>& sound) const {
    std::string out;
    for (const auto& [value, length] : runs(sound)) {
      std::string item;
      if (value == 0)
        item = length == kSentencePause ? "||"
               : length % kSilenceUnit == 0 ? "_" + std::to_string(length / kSilenceUnit)
                                            : "_?" + std::to_string(length);
      else if (auto it = names_.find(value); it != names_.end())
        item = it->second;
      else
        item = "?";
      out += (out.empty() ? "" : " ") + item;
    }
    return out;
  }

  ReadingWalk last_walk_;

 private:
  std::map<uint8_t, std::string> names_;
  std::vector<std::string> texts_;
  std::string trailing_;
};

}  // namespace wb::speech_test
