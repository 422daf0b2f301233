// What the stages of the phrase stress share: the words of the phrase, the
// context of the current word and the small look-ups the rules ask.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_tables.h"
#include "morphology/queries_core.h"
#include "text/one_of.h"

namespace wb::phrase {

namespace rows {
using list_tables::b_list_row;
inline constexpr int b_audio_replace = b_list_row("b_audio_replace");
inline constexpr int b_audio_replace_old_forms = b_list_row("b_audio_replace_old_forms");
inline constexpr int b_audio_replace_eng = b_list_row("b_audio_replace_eng");
inline constexpr int b_audio_replace_latin = b_list_row("b_audio_replace_latin");
inline constexpr int b_audio_reduction = b_list_row("b_audio_reduction");
inline constexpr int b_str_concat = b_list_row("b_str_concat");
inline constexpr int b_str_concat_ERR = b_list_row("b_str_concat_ERR");
inline constexpr int b_str_concat_NO = b_list_row("b_str_concat_NO");
inline constexpr int b_S_log_conc = b_list_row("b_S_log_conc");
inline constexpr int b_S_log = b_list_row("b_S_log");
inline constexpr int b_S_log2 = b_list_row("b_S_log2");
inline constexpr int b_S3_prefer = b_list_row("b_S3_prefer");
inline constexpr int b_S3_skip = b_list_row("b_S3_skip");
inline constexpr int b_bulgarian = b_list_row("b_bulgarian");
inline constexpr int b_str_verb = b_list_row("b_str_verb");
inline constexpr int b_str_noun = b_list_row("b_str_noun");
inline constexpr int b_str_auto_te_0 = b_list_row("b_str_auto_te_0");
inline constexpr int b_str_auto_te_100 = b_list_row("b_str_auto_te_100");
inline constexpr int b_bulgarian_192_verb = b_list_row("b_bulgarian_192_verb");
inline constexpr int b_str_verb_imperative = b_list_row("b_str_verb_imperative");
inline constexpr int b_str_auto_da_strict = b_list_row("b_str_auto_da_strict");
}  // namespace rows

// A word of the phrase.
struct Word {
  std::string w;      // lower-cased, marks kept
  std::string u;      // lower-cased, without grave marks and apostrophes
  std::string o;      // as the caller wrote it
  std::string sep;    // blanks and commas after it
};

// The current word and its neighbours; words beyond the phrase are empty.
struct Context {
  const std::vector<Word>* words = nullptr;
  size_t at = 0;  // 0-based
  int mode = 1;
  const char* word_after = nullptr;
  int flags = 0;

  const Word& word(long i) const;
  const std::string& W() const { return word(long(at)).w; }
  const std::string& U() const { return word(long(at)).u; }
  const std::string& O() const { return word(long(at)).o; }
  int i() const { return int(at) + 1; }  // 1-based number of the word
  bool first() const { return at == 0; }
  bool last() const { return at + 1 >= words->size(); }
  size_t following() const { return words->size() - at - 1; }
  // Next words (k >= 1): unmarked, marked, as written.
  const std::string& N(int k) const { return word(long(at) + k).u; }
  const std::string& Nm(int k) const { return word(long(at) + k).w; }
  const std::string& No(int k) const { return word(long(at) + k).o; }
  // Previous words (k >= 1).
  const std::string& P(int k) const { return word(long(at) - k).u; }
  const std::string& Pm(int k) const { return word(long(at) - k).w; }
  const std::string& Po(int k) const { return word(long(at) - k).o; }
};

// A form written by a rule, and whether it is to be reduced first.
struct Written {
  bool done = false;
  std::string form;
  bool reduce = false;
};

// ------------------------------------------------------------ look-ups
bool is(std::string_view a, std::string_view b);  // equal without regard to case
using cp1251::one_of;
bool in_b(int row, const std::string& word);
const char* b_value(int row, const std::string& word);  // null: absent or no value
bool has_grave(std::string_view s);
bool has_apostrophe(std::string_view s);
std::string unmarked(std::string_view s);

// Morphology: every / some analysis of the word passes the test.
template <class Test>
bool every_analysis(const std::string& word, Test&& test) {
  bool found = false, all = true;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    found = true;
    if (!test(a)) {
      all = false;
      return true;
    }
    return false;
  });
  return found && all;
}
template <class Test>
bool some_analysis(const std::string& word, Test&& test) {
  bool any = false;
  walk_analyses(word.c_str(), [&](const Analysis& a) { return any = test(a); });
  return any;
}
bool verb_type(int type);
bool noun_type(int type);
bool adj_type(int type);
bool numeral_type(int type);
bool only_verb(const std::string& word);
bool has_verb(const std::string& word);
bool has_noun(const std::string& word);
bool has_adj(const std::string& word);
bool has_type(const std::string& word, int type);
bool only_type(const std::string& word, int type);
bool is_participle_suf(int suf);  // form index 38 to 55
bool single_participle(const std::string& word);
bool only_name(const std::string& word);             // only personal names
bool only_definite_singular_noun(const std::string& word);

// ------------------------------------------------------------ stages
// Stage 2 (clitics, particles, short words) and stage 4 (late rules and
// the unstressed words after "не").
Written clitic_stage(Context& c);
Written late_clitic_stage(Context& c);
// Stage 2's steps, by kind of word: each gives the rule's result for the
// words it knows, nothing for the others.
std::optional<Written> clitic_short_words(Context& c);
std::optional<Written> clitic_pronouns(Context& c);
std::optional<Written> clitic_prepositions(Context& c);
std::optional<Written> clitic_set_phrases(Context& c);
std::optional<Written> clitic_particles(Context& c);
// Stage 3 (context keys and homographs): a form, reduced by the caller.
Written context_stage(Context& c);
// After stage 4: a homograph whose readings the paradigms stress apart,
// decided by the word class its neighbours call for (phrase_classes.cpp).
Written class_stage(Context& c);

}  // namespace wb::phrase
