// English suggestions: every one-edit variant, English spelling rule,
// prefix, split and suffix analysis of a word that a word list holds, and a
// fuzzy pass over the whole list when DEEP_SPELL asks for it; candidates are
// scored by frequency (lower is better), sorted and written into the shared
// suggestion results (suggestion_results.h).
#pragma once

#include <cstddef>

#include "foundation/word_pair.h"
#include "spelling/suggestion_results.h"

namespace wb {

// Limits of one check: the candidates kept (later ones are dropped) and the
// word lengths checked at all.
inline constexpr size_t kEnglishMaxCandidates = 1024;
inline constexpr size_t kEnglishMinWord = 2;
inline constexpr size_t kEnglishMaxWord = 63;

// Score bonuses of the split and of the prefix and suffix rules.
inline constexpr int kSplitBonus = 5000;
inline constexpr int kAffixBonus = 20000;

// Checks `word` against one sorted list slice (wl_english, whose values are
// ranks, or another English list, scored through GetRankInt /
// GetCorpusRankInt) and writes spelling_sh, spelling_long, gl_suggest_ct and
// false_positive. `second` and `third` are not read (callers pass 0). The
// word is only read. Entries that no longer fit the 16,384-byte result texts
// are left out whole; the count then covers the entries written and the long
// list ends with " ..." after its last entry.
void spellcheck(const char* word, int second, int third, const WordPair* list, long count);

// Inside a SuggestionMemo (suggestion_results.h) a repeated check of the
// same word against the same slice with the same options is not made again.

// Forgets the first bytes of the keys of the list last checked, kept for
// the next check (reset_spelling_state).
void reset_english_key_heads();

}  // namespace wb
