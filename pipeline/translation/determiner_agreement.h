// One token of the word-by-word translation and the agreement of a word
// in front of a noun with that noun (fix_adj).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "morphology/queries_agreement.h"

namespace wb {

inline constexpr size_t kTranslationKeyMax = 254;
inline constexpr size_t kTranslationSeparatorMax = 254;
inline constexpr size_t kTranslationTextMax = 511;

// Rows of c_glob whose translations the agreement rules tell apart.
namespace mt_class {
inline constexpr int none = -1;
inline constexpr int noun = 0, noun2 = 42, noun3 = 43, noun4 = 44, noun5 = 45;
inline constexpr int two = 46, three = 58, adj = 70, adv = 133, when = 166, where = 181;
inline constexpr int az = 193, da = 235;
inline constexpr int abbm = 331, abbf = 333, abbn = 335, abbpl = 337;
inline constexpr int num2 = 343, attr = 347, prep = 360, conj = 372, interj = 380, pron = 394;
inline constexpr int name = 434, male = 442, fem = 448, place = 456, prop = 462, cult = 467,
                     tran = 471;
inline constexpr int error = 617, suspect = 626;
}  // namespace mt_class

// How a rule settled a token (TranslationToken::settled).
inline constexpr uint8_t kSettled = 1, kSettledPast = 2, kSettledPastGoingOn = 3;

// One English token of a sentence and its Bulgarian text (1251).
struct TranslationToken {
  std::string english;    // the key of the window that gave the translation
  std::string separator;  // the English text before the token
  std::string bulgarian;  // at most kTranslationTextMax bytes
  uint8_t noun = 0;       // the agreement of the sentence's nouns is known
  uint8_t agreed = 0;     // agreement was applied; not asked again
  uint8_t word_kind = 0;  // 2: made to agree as an adjective
  // A rule has settled its reading (a verb after "do"): kSettled, or its
  // tense too, which the English spelling may not tell (read, put).
  uint8_t settled = 0;
  AgreementInfo agreement;
  int set_index = mt_class::none;  // row of c_glob that gave the translation
};

// Makes tokens[index] agree with the noun: an adjective or participle takes
// the noun's gender and number (definite after "the" or a possessive); the
// determiners такъв, някой, всеки and the translations of "this", "whose"
// and of c_num21 take the matching form. Returns 1 when the token was
// treated (even when no form resulted), 0 when the rule does not apply.
int fix_adj(int index, std::span<TranslationToken> tokens, const AgreementInfo& noun);

}  // namespace wb
