// Comparative prefixes "по-" and "най-": strip, measure and check them.
// A prefix counts only when at least two characters follow it.
#pragma once

namespace wb {

// After one leading "най-" (н in either case, а and й lower case only),
// else after one leading "по-" (either case), else the word itself.
const char* po_nai(const char* word);
int nai_ct(const char* word);
int po_ct(const char* word);
int po_once_ct(const char* word);
int nai_many_po_once(const char* word);
// The prefix length of a proper comparative or superlative, 0 for a
// prefixed word that is not one, -1 for a word without a prefix.
int nai_many_po_once_WITH_CHECKS(const char* word);
// The rank of the word written together, -2 (not a proper one) or -3 (no
// prefix).
int nai_many_po_once_CONCAT(const char* word);

// The rest of a prefixed word is an adjective, adverb "188", participle or
// the pronoun type "105".
bool proper_comparative_rest(const char* rest);

}  // namespace wb
