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
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

  static constexpr int kPlaces = 12;  // vowels counted from the end
  using Counts = std::array<uint32_t, kPlaces>;
  // The counts of a folded word's endings, each length (1 up) without the
  // class, then each with it: null where no learned word shares it.
  using Shared = std::array<const Counts*, 2 * kLongestEnding>;
  Shared shared(std::string_view plain, std::string_view word_class) const;
  // The share of each of the first `places` places, as guess() weighs
  // them; `own` (a place, or -1) takes one learned word of that place out
  // of every count, so a learned word is weighed as if it were not. False
  // when no ending is shared.
  static bool shares(const Shared& counts, int places, int own, std::array<double, kPlaces>& share);

 private:
  std::unordered_map<std::string, Counts> endings_;  // class "|" ending -> counts
  long learned_ = 0;
};

// The places of EndingStress's endings weighed against each other, and
// against a second opinion, by weights learned from the learned words
// themselves (each weighed as if it were not learned): a softmax over a
// word's places of the smoothed share each ending length gives a place,
// with and without the class, the blend guess() makes, whether the second
// opinion names the place (and names it as the last, last but one or first
// vowel), the place itself (last, last but one, first
// vowel), the share the learned words of as many vowels (and of the class,
// and of the class and last letters) give it, and the place of the longest
// learned word the word ends in (a prefixed or compound word: неудовлетворен
// as удовлетворен, слънцестоене as стоене), of any class and of its own.
class LearnedStress {
 public:
  using Opinion = std::function<std::vector<int>(const std::string& word)>;

  void learn(std::string_view marked, std::string_view word_class = {});
  // Learns the weights; `opinion` (when given) is asked about every learned
  // word, as guess() takes it.
  void train(const Opinion& opinion = {});
  // As EndingStress::guess, with the second opinion's stressed vowels
  // (empty for none), which a word that shares no ending takes when they
  // are one; `share` gets the model's probability of the place.
  int guess(std::string_view word, std::string_view word_class = {}, const std::vector<int>& opinion = {},
            double* share = nullptr) const;
  // The guess without the opinion and with it, from one reading of the
  // word's endings (each as guess() gives it).
  struct Guesses {
    int alone = 0, seconded = 0;
  };
  Guesses guesses(std::string_view word, std::string_view word_class, const std::vector<int>& opinion) const;
  // The same for many words at once, on the processors' threads; the
  // answers in the words' order.
  struct Query {
    std::string_view word, word_class;
    std::vector<int> opinion;
  };
  std::vector<Guesses> guesses(const std::vector<Query>& words) const;

 private:
  static constexpr size_t kBlended = 2 * EndingStress::kLongestEnding, kOpinion = kBlended + 1,
                          kLast = kOpinion + 1, kSecondLast = kLast + 1, kFirst = kSecondLast + 1,
                          kVowels = kFirst + 1, kVowelsClass = kVowels + 1, kVowelsClassEnding = kVowelsClass + 1,
                          kInner = kVowelsClassEnding + 2, kInnerClass = kInner + 1, kOpinionLast = kInnerClass + 1,
                          kOpinionSecondLast = kOpinionLast + 1, kOpinionFirst = kOpinionSecondLast + 1,
                          kFeatures = kOpinionFirst + 1;
  // The letters of the ending counted with the vowels and class, and the
  // fewest letters of a learned word looked for at a word's end.
  static constexpr size_t kVowelEndings[] = {2, 3}, kShortestInner = 4;
  static constexpr double kSmoothing = 0.5, kPenalty = 1e-4, kStep = 0.5;
  static constexpr int kRounds = 300;
  static constexpr size_t kStretches = 32;  // of the examples, each summed apart
  using Features = std::array<double, kFeatures>;
  struct Learned {
    std::string plain, word_class;
    int place;
  };
  // The features of each place of a word of `vowels` vowels (two or more)
  // whose endings share those counts, the opinion left out; false when no
  // ending is shared.
  bool features(const EndingStress::Shared& counts, std::string_view plain, std::string_view word_class, int vowels,
                int own, std::vector<Features>& out) const;
  // Marks the place the opinion names (on 1) or unmarks it (0): that it
  // names it, and that it names the last, last but one or first vowel.
  static void opine(Features& x, double on);
  // The place the weights choose with the opinion's place (vowels from
  // the end, -1 for none) marked; `share` gets its probability.
  int chosen(std::vector<Features>& x, int opinion_place, double* share) const;

  EndingStress endings_;
  // The learned words' places by vowel count ("#" count "|" class "|"
  // ending) and by the whole word ("=" class "|" word).
  std::unordered_map<std::string, EndingStress::Counts> counted_;
  std::vector<Learned> examples_;
  Features weights_{};
};

}  // namespace wb::start_folder
