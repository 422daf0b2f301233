// Which reading of a homograph real text uses most, for the words whose
// readings the paradigms stress apart (пре́ди the preposition, преди́ of
// преда; хо́рата of човек, хора́та of хоро): a word said with no telling
// context takes the stress of its most used reading.
//
// A reading's expected use: what its lemma's other forms add up to in the
// word list's ranks (a form of rank r counts 1/r), times the share its
// slot takes of a paradigm of that size over the lemmas ranked (its
// share against the rest); a reading of a lemma of one form (a
// preposition, an adverb) takes what the word's own rank leaves over the
// others. Readings of one stress add up.
//
// A word takes its most used stress only where the ranks say something of
// every stress (each has a reading of one form, or of a lemma with ranked
// forms of its own; a lemma with no ranked form but this word counts as
// unused, so its stress gives way to one of the same part of speech that
// the ranks show) and the most used
// is as sure as the others: a reading
// whose lemma stress is only guessed outweighs none whose lemma stress the
// dictionary gives (printed or inferred) or a one-vowel lemma makes
// certain (the guessed adverb до́бро does not outweigh добър's добро́).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tools/start_folder/report_lists.h"

namespace wb::start_folder {

// How many times the most used stress must outweigh the next for a word
// to take it.
inline constexpr double kReadingMargin = 2.0;

struct ReadingUseCounts {
  long homographs = 0;  // ranked words whose readings are stressed apart
  long decided = 0;     // of them with a most used stress by the margin
  long changed = 0;     // of those where it is not the first reading's
  long by_prefix = 0;   // prefixed forms that take their unprefixed form's
};

// Whether a lemma's stress ("<lemma>_<type code>") is only guessed.
using GuessedLemma = std::function<bool(const std::string& key)>;

// The readings of a word that give one stress (its paradigm's form,
// marked): their expected use, whether the ranks say anything of it, and
// whether one of them has a lemma stress that is no guess.
struct StressUse {
  std::string form;
  double use = 0;
  bool evidence = false;
  bool sure = false;
  unsigned kinds = 0;  // the parts of speech of its readings (bits)
  // A reading of the copula (съм's бил`и), whose slots the ranks cannot
  // weigh, or of a lemma none of whose forms is its own and whose stress
  // is no guess (the printed adjective ми́нал, whose forms are мина's
  // participle's too): never unused.
  bool unweighed = false;
};

// The expected use of a word's readings, grouped by the stress each gives,
// the most used first; empty for a word its readings do not stress apart.
// Needs what most_used_readings needs.
class ReadingUse {
 public:
  ReadingUse(const std::vector<std::pair<std::string, int>>& lemmas, GuessedLemma guessed = {});
  ~ReadingUse();
  ReadingUse(const ReadingUse&) = delete;
  ReadingUse& operator=(const ReadingUse&) = delete;
  // `folded`: the word in lower case.
  std::vector<StressUse> by_stress(const std::string& folded);
  // The stress of the most used reading where the rules above let it be
  // taken; empty otherwise.
  std::string most_used(const std::string& folded);
  // The ranked words (folded) with their use (1 / rank).
  const std::unordered_map<std::string, double>& ranked() const;

 private:
  struct Data;
  std::unique_ptr<Data> data_;
};

// The words whose most used stress is not their first reading's, with that
// stress (for b_S3_prefer); and the prefixed forms (въз-, за-, из- ...) of
// words whose use decides, where their own does not, with the stress the
// unprefixed form takes when one of their readings gives it (въздърж`ах as
// държ`ах). Needs the folder's word forms and b_bulgarian
// loaded and every lemma stress in the lemma rows; `lemmas` as the word
// forms hold them (lemma, type id).
std::vector<ListEntry> most_used_readings(const std::vector<std::pair<std::string, int>>& lemmas,
                                          const GuessedLemma& guessed = {}, ReadingUseCounts* counts = nullptr);

}  // namespace wb::start_folder
