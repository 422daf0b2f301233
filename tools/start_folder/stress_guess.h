// The stress of words no list stresses, learned from words that are
// stressed: for an ending (the last letters of a word, folded) and,
// optionally, a class (an inflection type), how many learned words stress
// each vowel counted from the end. A word's places are weighed by the
// words that share its endings, from the last letter up, each longer
// ending outweighing the shorter ones once a few words share it (напиша as
// пиша, непозната as позната); within one length the words of the same
// class come after the others and so weigh more. A place the learned
// words sharing an ending never stress (the -та of производителността)
// keeps next to no weight.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wb::start_folder {

class EndingStress {
 public:
  // The longest ending looked at, and how many words of a longer ending
  // weigh as much as what the shorter ones said.
  static constexpr size_t kLongestEnding = 8;
  static constexpr double kShorterWeight = 8.0;

  // Learns a marked word (1251; one grave mark before a vowel, no hyphen,
  // two or more vowels; other words are passed over) under a class ("" for
  // none).
  void learn(std::string_view marked, std::string_view word_class = {});

  // The vowel number (1-based) the learned words give the unmarked word of
  // that class; 0 when no learned word shares its last letter. A word of
  // fewer than two vowels gets its vowel count. `share` (when given and a
  // place is chosen) gets the weight of that place, 0 to 1: how sure.
  int guess(std::string_view word, std::string_view word_class = {}, double* share = nullptr) const;

  long learned() const { return learned_; }

 private:
  static constexpr int kPlaces = 12;  // vowels counted from the end
  using Counts = std::array<uint32_t, kPlaces>;
  std::unordered_map<std::string, Counts> endings_;  // class "|" ending -> counts
  long learned_ = 0;
};

}  // namespace wb::start_folder
