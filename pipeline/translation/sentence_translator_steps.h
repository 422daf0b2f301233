// The steps of SentenceTranslator::translate, in the order it takes them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/translation/machine_translation.h"

namespace wb::translation_steps {

// The sentence found whole in a sentence memory or in the one-word, start,
// end, general and name sets; false when it is not.
bool whole_sentence(const SentenceTranslator& t, std::span<const SentenceWord> words, std::string_view end,
                    TranslatedSentence& out);

// Windows of consecutive words, longest first, looked up in the clause
// memories and the sets. `records` has one record a word: the translation of
// a window stands at its first word (starts), `used` marks every word a
// window took.
struct Windows {
  std::vector<TranslationToken> records;
  std::vector<uint8_t> used, starts;
};
Windows translate_windows(const SentenceTranslator& t, std::span<const SentenceWord> words,
                          std::string_view end, TranslatedSentence& out);

// The words no window took keep their English; the records of the
// translated pieces, in order.
std::vector<TranslationToken> pieces(std::span<const SentenceWord> words, Windows windows);

// The agreement, each pass over the pieces.
void attributes_before_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec);
bool nouns_and_their_forms(std::vector<TranslationToken>& rec);  // false: a translation lacks its noun
void subjects_names_and_her(std::vector<TranslationToken>& rec);
void relative_pronouns(std::vector<TranslationToken>& rec);
void words_before_nouns_agree(std::vector<TranslationToken>& rec);
void articled_nouns_after_the(std::vector<TranslationToken>& rec);
void words_after_nouns_agree(std::vector<TranslationToken>& rec);
// A noun whose English is the plural of a noun key takes its plural form
// (houses: къщи), before the words around it agree with it.
void plural_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec);
// A verb of the present tense, and a form of "be", takes the person and
// number of the subject before it (she reads: тя чете; we are: ние сме).
void verbs_agree_with_subjects(std::vector<TranslationToken>& rec);
// A translation that ends in the sentence's own end mark loses it: the
// mark follows it once.
void one_end_mark(std::string& text, std::string_view end);

// The pieces joined: articles print as nothing, the first letter takes the
// case of the sentence's first letter.
std::string joined_text(std::vector<TranslationToken>& rec, std::span<const SentenceWord> words);

}  // namespace wb::translation_steps
