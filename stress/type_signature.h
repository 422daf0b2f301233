// The grammatical make-up of a word as a short text: which parts of speech
// and forms it can be (the type signature) and the lists and stress tests
// that concern it (the extra signature). The concatenation tool files words
// under folders named by them.
#pragma once

#include <string>

namespace wb {

// Appends the type signature of the word to out: two pieces of at most 63
// bytes each; "NO" for a word the word-form dictionary lacks; nothing for
// an empty word.
void get_types_string(const char* word, std::string& out);

// *out is emptied and receives the extra tags (_pl _fm _sr _ml, _RD2 or
// _RD3, _CL, _REPL, _H or _P). A null word shows a box and leaves out
// empty; out may be null.
void get_types_string_EXTRA(const char* word, std::string* out);

// 1 when the word is in b_S3_problem or one of the known problem words.
int is_problem_red(const char* word);

}  // namespace wb
