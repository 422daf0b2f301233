// The walk of a reading run over the main token table: for each word the
// pause chosen from the separator in front of it, then the word itself by
// its first byte (digits, Latin letters, Bulgarian letters, anything
// else), all appended to the current WAV output. The rules look at the
// tokens around the current one; the table's guard tokens make reading a
// few tokens past either end safe, and a look ahead never passes the
// table's end.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/token_bounds.h"

namespace wb {

struct ReadingWalk {
  TextToken* table_first = nullptr;  // the table's first token
  TextToken* table_end = nullptr;    // one past its last real token
  TextToken* first = nullptr;        // the range read
  TextToken* end = nullptr;
  TextToken* t = nullptr;            // the token being read
  TextToken* part_start = nullptr;   // where the current WAV part began
  std::FILE* missing = nullptr;         // words without a recording
  std::FILE* concatenations = nullptr;  // recorded word groups read
  bool big = false;    // the range holds more than four tokens
  bool mixed = false;  // a text that mixes Bulgarian and Latin words
  bool sentence_pause_given = false;
  bool skip_next_pause = false;
  bool finished = false;  // the token needs nothing more (no progress step)
  bool cancelled = false;
  // Tokens with a letter read; those read, whole or in part, by syllables
  // or letters; those that gave no sound and were noted in no list line
  // (the walk lists them in `missing` as missing words).
  long words = 0, syllable_words = 0, dropped_words = 0;

  // The token k places after t when it lies before the table's end.
  const TextToken* next(int k) const { return t + k < table_end ? t + k : nullptr; }
};

// What the walk asks of its run between tokens.
struct WalkHooks {
  // Takes at most one pending window message (the cancel key may come).
  std::function<void()> pump_one;
  // True when the user asked to stop (the flag is cleared by the walk).
  std::function<bool()> cancel_requested;
  // Before a word that follows a sentence pause; may close the current WAV
  // part and start the next one.
  std::function<void(ReadingWalk&)> maybe_split;
  // After a word: i tokens into the range of count.
  std::function<void(long i, long count, const char* word)> progress;
};

// Before a walk: a lone 0x7F (a character 1251 lacks) becomes "й", old
// spellings of b_audio_replace_old_forms their values, and a day number
// before a month its ordinal word.
void rewrite_reading_tokens(TextToken* first, TextToken* end);
void reset_rewritten_words();  // frees the words the rewrites put in

// Runs the walk from w.first to w.end.
void walk_tokens(ReadingWalk& w, const WalkHooks& hooks);

// The steps of one token (the walk calls them in this order).
void pause_step(ReadingWalk& w);
// True when the token was an annotation marker (read and finished).
bool annotation_marker(ReadingWalk& w);
void digit_step(ReadingWalk& w);
void latin_step(ReadingWalk& w);
void bulgarian_step(ReadingWalk& w);

// A Latin word through its transcription, the name sets or letter by
// letter: 1, or -1 when it cannot be turned into Cyrillic (nothing read).
int read_latin(const std::string& word, std::FILE* log);
// The Cyrillic text read_latin reads a word as (its possessive "'s" said):
// the transcription's transliteration (from_transcription;
// translit_missing when the transcription gives none), else the first
// Bulgarian word of its translation, else its letters transliterated;
// empty when none applies.
struct LatinForm {
  std::string key;  // the word looked up (without its "'s")
  std::string text;
  bool from_transcription = false;
  bool translit_missing = false;
};
LatinForm latin_reading_form(const std::string& word);
// A token cut into runs of Cyrillic letters, Latin letters, digits and
// anything else, each read by its own reader. Returns 1.
int read_8_complex(const std::string& token, int unused, std::FILE* log);

// Small readers shared by the steps: a token's word and separator (empty
// for a null token or text), whether a text starts with a byte, and the
// "Oops!" box of a data fault (`kind` names the box: within a reading run
// each kind is shown once).
inline std::string_view word_of(const TextToken* t) {
  return t && t->word ? std::string_view(t->word) : std::string_view();
}
inline std::string_view sep_of(const TextToken* t) {
  return t && t->separator ? std::string_view(t->separator) : std::string_view();
}
inline bool starts(std::string_view s, char c) { return !s.empty() && s[0] == c; }
void reading_oops(std::string_view kind, const std::string& text);

// The built-in word tables of the walk (1251, sorted without regard to case).
bool in_fixed_months(std::string_view word);
bool in_fixed_conc_skip(std::string_view pair);
bool in_fixed_sum(std::string_view word);
bool in_fixed_buda(std::string_view word);
bool in_fixed_koito(std::string_view word);
// The ordinal word of a day 1..31 (empty outside).
std::string_view day_ordinal(int day);

// Small text tests shared by the rules.
bool same_word(std::string_view a, std::string_view b);  // without regard to case
bool lower_start(std::string_view word);  // a small Cyrillic letter, or "`" and one
bool all_digits(std::string_view word);   // not empty, 0-9 only
// The blank-separated words of a text, each read with read_8.
void read_words(std::string_view text, std::FILE* log);
// A word that may open a clause after a conjunction (relative pronouns,
// forms of съм and бъда, and a few subordinators).
bool clause_opener(const TextToken* token);
// A conjunction that gets its own pause (the flags of the pause step).
bool conjunction_with_pause(const ReadingWalk& w, const TextToken* token);

}  // namespace wb
