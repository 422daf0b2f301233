// Rough English-to-Bulgarian translation from the sentence memories and the
// translation sets, shown in the machine-translation window.
//
// A sentence found whole in a sentence memory (chosen by its end mark) or in
// the one-word and name sets takes that translation. Any other sentence is
// translated piece by piece: windows of consecutive words, longest first,
// are looked up in the clause memories and translation sets, with rules on
// the neighbouring English words; the pieces are then made to agree
// (articles, adjectives, relative pronouns, pronoun subjects) and joined
// with the English separators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_store_types.h"
#include "pipeline/translation/determiner_agreement.h"
#include "pipeline/run/text_run.h"

namespace wb {

// The words of one sentence bound the records of its translation: a longer
// sentence is translated in parts of this many words.
inline constexpr size_t kSentenceWordsMax = 2048;
// Bytes of a sentence text (the key of the whole-sentence look-up).
inline constexpr size_t kSentenceTextMax = 2047;

// One word of a sentence with the English text before it.
struct SentenceWord {
  std::string_view separator;
  std::string_view word;
};

enum class TranslationSource : uint8_t { memory, word_set, pieces };

struct TranslatedSentence {
  std::string text;  // Bulgarian, without the end separator
  TranslationSource source = TranslationSource::pieces;
  bool clause_start = false;  // the clause memory gave the sentence's start
  int known_to_comma = 0;     // words known from the sentence start to a comma
  int known_from_comma = 0;   // words known from a comma to the end mark
  // The translation failed: a translation held fewer words than its set
  // needs (the box was shown); the run ends.
  bool failed = false;
  std::vector<TranslationToken> records;  // the pieces, in order
};

// The sets the translation reads, found once per run: the longest key of
// each translation set in words, so that longer windows skip them.
class SentenceTranslator {
 public:
  SentenceTranslator();
  // `end` is the sentence's end separator (its first byte, or its second
  // after a blank, chooses the memory).
  TranslatedSentence translate(std::span<const SentenceWord> words, std::string_view end) const;
  // The whole-sentence memory of an end separator: the user's set first.
  const SentencePair* find_in_memory(const char* key, std::string_view end) const;
  // Words of the longest key of any set.
  int longest_key_words() const { return longest_any_; }
  // Whether a noun set holds the key.
  bool is_noun_key(const std::string& key) const;
  // The first translation of the key in the verb sets ("az", then "da"),
  // or null.
  const char* verb_value(const std::string& key) const;
  // The first of its verbs where another part of speech is the key's main
  // reading, or null.
  const char* rare_verb_value(const std::string& key) const;

  struct SetRef {
    int row;
    int longest;  // words of its longest key
  };

 private:
  std::vector<int> longest_;  // by c_glob row
  int longest_any_ = 0;
  friend struct WindowLookup;
};

// The sentence text of words: the first word without its separator.
std::string sentence_text(std::span<const SentenceWord> words);

// The phase of the report run (the machine-translation window's pane).
void machine_translation(TextRun& run);
void register_translation_phase();

// The statistics of the last subtitle run.
struct SubtitleStatistics {
  long sentences = 0, known = 0;
  long known_by_words[9] = {};  // [1..8]; [0] unused
  long words = 0, words_in_known = 0, known_to_comma = 0, known_from_comma = 0;
};
extern SubtitleStatistics gl_subtitle_statistics;

void reset_translation_state();

}  // namespace wb
