// Turning a stressed speech text back into plain text, token by token:
// phrasing codes out of the separators, spoken spellings and respellings
// back to the written word, stress marks removed.
//
// A word is turned back in this order: the respellings of the clause
// rules (п`от -> под, истърв`ъ -> изтърва) and "п'от"; the stressed
// spoken endings (чет`Ъ -> чета, строЙ`Ъ -> строя, заболЙ`Ът -> заболят);
// the unstressed spoken endings of a marked word (к`ъщЪ -> къща: a capital
// Ъ, ЙЪ, ЪТ or ЙЪТ after a small letter); then the marks. An ending goes
// back in small letters, or in capitals when the letters before it are
// two or more capitals (ЧЕТ`Ъ -> ЧЕТА).
//
// Texts are Windows-1251.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/token_bounds.h"

namespace wb {

// The separator with the first phrasing code that occurs in it replaced
// wherever it occurs (",-," -> ",", ".+" removed ...); other text as it is.
std::string restore_separator(std::string_view separator);

// The word with its spellings turned back; the marks are left.
std::string restore_spelling(std::string_view word);

// Asked for a word whose marks stand before something other than a vowel
// (the word as it is): true removes every mark, false keeps them all.
using MisplacedMarkQuestion = std::function<bool(const std::string& word)>;

// The word of a token turned back and without marks; "кр`ай" keeps its
// mark before " на бележката". A word without Cyrillic letters is left as
// it is (its apostrophes are no stress marks).
std::string restore_word(const TextToken* token, const MisplacedMarkQuestion& ask);

// Every token from first to end (exclusive), separators and words in
// order, turned back.
std::string restore_tokens(const TextToken* first, const TextToken* end,
                           const MisplacedMarkQuestion& ask);

// What a stress-output run was given and what it wrote: the text as given
// (leading blanks included), the output, and for each word written the
// offset of its start in the output and in the given text. Between two
// such starts the output holds the stressed form of the text between the
// same two starts of the input.
struct StressRecord {
  std::string input;
  std::string output;
  std::vector<std::pair<size_t, size_t>> anchors;  // (output, input), ascending
};

// The plain text of the tokens [first, end), using the records of the
// stress runs that wrote it (oldest first; a run over the output of the
// one before it continues the chain). Where the tokens read as the
// newest record's output, the given text comes back byte for byte; a
// passage edited since is turned back word by word (restore_tokens), the
// text before and after it still from the record. The result goes back
// through older records while it is exactly the output of one.
std::string restore_recorded(const TextToken* first, const TextToken* end,
                             const MisplacedMarkQuestion& ask,
                             const std::vector<StressRecord>& records);

}  // namespace wb
