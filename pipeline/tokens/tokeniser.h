// The tokeniser of the text run and the word counter.
//
// The tokeniser cuts a Windows-1251 text into tokens: a word, the text
// before it (its separator) and the word's offset in the pane. Words are
// the runs of token characters (ascii_valid) with these inner marks:
// apostrophes and hyphens between letters, commas between digits or before
// a token character, "?!;:" before a token character, full stops before a
// token character and, at the end of a word, only for "1999г." and the
// abbreviations that are keys of b_en_bg, wl_english2 (Latin) or
// b_bulgarian (Cyrillic). Short tags "<x>" and "</x>" stay in separators.
// Leading apostrophes and hyphens go to the separator (a stress context
// keeps a leading grave accent and the half-stress spellings), trailing
// ones too except the one of "boys'", "cats-" and "goin'".
//
// Stored words and separators are cut to 511 bytes; the step itself gives
// them whole. The table is filled through TokenFiller. With count_words
// every word is also counted in counting set 29 (each distinct word put
// once with its count when the text ends) and, given the UTF-16 copy
// of the text, the UTF-8 form of each word that holds 0x7F in set 9. A full main
// table ends the tokenising with TokenResult::table_full (nothing is
// stored past its capacity; the guards are written after the last token).
//
// The text is changed in one way only: an apostrophe that comes back to a
// word (a key written "'tis") is made the plain 0x27 in place.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <string_view>

#include "pipeline/tokens/distinct_texts.h"
#include "pipeline/tokens/token_tables.h"

namespace wb {

// The kinds of bytes of the word just scanned.
struct WordProfile {
  int bg_small = 0, bg_capital = 0;
  int latin_small = 0, latin_capital = 0;
  int digits = 0;
  int russian = 0;            // ы э Ы Э Ё ё
  bool other_slav = false;    // a letter of ascii_cyrillic_slav
  int apostrophes = 0, hyphens = 0;
  int dots = 0;               // full stops taken into the word
  int digit_commas = 0;       // commas between two digits
  int inner_commas = 0;
  int inner_marks = 0;        // ? ! ; : taken into the word
  int length = 0;
  bool operator==(const WordProfile&) const = default;
};

// The run's states that the tokeniser keeps.
struct TokeniserStates {
  uint8_t soft_hyphen_warned = 0;  // the soft-hyphen box was shown
  uint8_t quote = 0;               // inside a quotation
  uint8_t direct_speech = 0;       // inside direct speech
};

// What the tokeniser asks beyond the text: whether a key is in the English
// lists (b_en_bg, wl_english2) or in b_bulgarian (a word's final full
// stop, an apostrophe given back), whether a word is in
// gl_fixed_drop_stress (a stress context's leading apostrophe), and the
// soft-hyphen box. The lists build their look-up aids on first use, so
// tokenisers on several threads at once are each given asks that are
// safe there (the box then shown later, on the lists' thread).
class TokeniserAsks {
 public:
  virtual ~TokeniserAsks() = default;
  virtual bool english_key(const char* key) = 0;
  virtual bool bulgarian_key(const char* key) = 0;
  virtual bool fixed_drop_stress(const char* word) = 0;
  virtual void soft_hyphen_box() = 0;
};
// The answers the tokeniser gets when it is given no asks.
bool tokeniser_english_key(const char* key);
bool tokeniser_bulgarian_key(const char* key);
bool tokeniser_fixed_drop_stress(const char* word);
void tokeniser_soft_hyphen_box();

struct TokeniserOptions {
  TokenTable* table = nullptr;  // null: store nothing
  TokeniserAsks* asks = nullptr;  // null: the lists and the box themselves
  int32_t offset_shift = 0;     // leading blanks removed from the pane's text
  // STRESS_MODE on, a stress output asked for, or fast mode.
  bool stress_context = false;
  // Words into counting set 29, 0x7F words into set 9 (main table, report runs).
  bool count_words = false;
  const std::u16string* wide = nullptr;  // the pane's text in UTF-16, or null
  // The pane offsets of counted words whose UTF-8 form is too long for
  // their set (MAX_TOKEN_LENGTH4); null: not kept.
  std::vector<long>* outside_too_long = nullptr;
  bool track_states = false;             // quote and direct-speech states
  // False: the steps' WordProfile is not filled (left as the caller's step
  // had it), and the bytes every rule treats alike are passed over in one
  // loop (the same tokens, faster).
  bool profile = true;
};

struct TokenStep {
  std::string_view separator;  // whole (not cut)
  std::string_view word;
  int32_t offset = 0;          // of the word in the pane's text
  WordProfile profile;
};

enum class TokenResult : uint8_t { token, end, table_full };

class Tokeniser {
 public:
  // The text must stay alive and unmoved while the tokeniser works.
  Tokeniser(std::string& text, const TokeniserOptions& options, TokeniserStates& states);

  // The next token. At the end of the text writes the guards and gives
  // end; a full main table gives table_full (guards written as well).
  TokenResult next(TokenStep& out);

  long stored() const { return filler_ ? filler_->stored() : 0; }
  long tokens() const { return tokens_; }

 private:
  size_t scan_separator(size_t pos);
  size_t scan_word(size_t start, WordProfile& profile);
  bool final_full_stop_taken(size_t start, size_t dot);
  size_t move_leading_marks(size_t start, size_t end);
  size_t cut_trailing_marks(size_t start, size_t end);
  void count_word(std::string_view word, int32_t pane_offset);
  void put_counted_words();
  void track_states(std::string_view separator);
  void finish_table();
  void build_plain_tables();
  bool english_key(const char* key);
  bool bulgarian_key(const char* key);

  std::string& text_;
  const char* p_;  // text_.data(), NUL-terminated
  size_t size_;
  TokeniserOptions opt_;
  TokeniserStates& states_;
  std::unique_ptr<TokenFiller> filler_;
  size_t pos_ = 0;
  long tokens_ = 0;
  bool done_ = false;
  std::string key_;  // scratch for dictionary keys
  // The words for set 29, counted as they come and put once each when the
  // text ends (the set ends as with every word put).
  DistinctTexts words_;
  // Bytes a word takes whatever comes next (without a profile), and bytes
  // that stay in a separator whatever comes next (1 each).
  std::array<uint8_t, 256> word_plain_{}, separator_plain_{};
  // With a profile: the kind of a letter or digit that the word scan
  // counts and takes whatever comes next.
  enum : uint8_t { kNotPlain, kBgSmall, kBgCapital, kLatinSmall, kLatinCapital, kDigit };
  std::array<uint8_t, 256> letter_kind_{};
};

// Words of a NUL-terminated 1251 text by the counter's rules: 0x93 and
// 0x94 always separate, no tags, only full stops and commas inside words
// (between digits, or between Latin capitals: "U.S.A." is one word), no
// dictionary look-up for a final full stop. The second argument is not
// used. The text is not changed.
uint64_t get_token_count_in_string(const char* text, int unused = 0);

}  // namespace wb
