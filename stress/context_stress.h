// Context stress: the concatenation lists decide the stress of a word by
// its neighbours (на р`ъка, but в ръц`е).
//
// A key is a position digit 1-9 followed by the words of a short context
// and the separators between them: blanks written "_", a run of line breaks
// as 0xB6, a tab as 0x9B (2в_ръце decides its second word). Values of the
// three positive lists: an optional clause digit 0-4, an optional "@" (a
// risky stress), then the stressed form. Lists are looked up without
// regard to case: b_str_concat, then b_str_concat_ERR, then b_S_log_conc;
// b_str_concat_NO holds the contexts where a context stress must not
// apply.
//
// The token may belong to the dictionary, subtitle or main table; the
// clause-boundary test reads the main table only. Texts are Windows-1251.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/list_tables.h"
#include "foundation/token_bounds.h"
#include "foundation/word_pair.h"

namespace wb {

namespace conc_list {
inline constexpr int b_str_concat = list_tables::b_list_row("b_str_concat");
inline constexpr int b_str_concat_ERR = list_tables::b_list_row("b_str_concat_ERR");
inline constexpr int b_S_log_conc = list_tables::b_list_row("b_S_log_conc");
inline constexpr int b_str_concat_NO = list_tables::b_list_row("b_str_concat_NO");
}  // namespace conc_list

// The entry of a concatenation list that decides the token's stress, or
// null (out and *risk untouched). The key text of the window around the
// token is kept for the next call, which reuses what is still there
// unchanged (tokens in text order cost one token each). On a decision out = the stressed form
// (value without its clause digit and "@"), *risk (may be null) = '@' for a
// risky entry. log_mode 1 writes the decision into the log files below.
const WordPair* get_stress_from_conc(const TextToken* token, std::string& out, char* risk,
                                     int log_mode);

// Class of the boundary before a main-table token: 0 none, 1, 2, 3 or 31;
// -1 for a token outside the main table. previous_class is the class of
// the boundary before the previous token.
int is_clause_end(const TextToken* token, int previous_class);

// The first entry of b_str_concat_NO, b_str_concat or b_str_concat_ERR that
// matches one of the target's three- and two-word contexts; null when none.
// before / after: the words available on each side; the word texts may be
// null when not available.
const WordPair* is_tsen_in_concat_NO(int before, int after, const char* before2,
                                     const char* before1, const char* target,
                                     const char* after1, const char* after2);

// The key of the first positive entry that has the same words around the
// same decided word as the negative entry (key, value) but another stressed
// form; null when there is none.
const char* is_NO_in_stress_concat(const char* key, const char* value);

// out = the key's word at the position of its digit; the result is the
// number of words of the key, 0 (with a box) for a key without a leading
// digit or a null key.
int get_indexed_word(const char* key, std::string& out);

// Counts the word's concatenation entries and writes the summary line into
// *out, or into the main window's status line when out is null. With show
// set and the info window open, the entries are listed there, one "key
// value" line each with the key coloured: the deciding entries of
// b_str_concat in the upper pane, those of b_str_concat_NO in the lower;
// each pane is emptied before its first entry. Result: the number of
// entries that decide the word.
int print_stress_concat_stat(const char* word, int show, std::string* out);

// out (emptied first) = the variable-stress notes of the word; 1 when a
// list held the word, else 0.
int print_stress_prefer_problem_skip_manual(const char* word, std::string& out);

// The relative words that may follow и at a clause boundary (31), filled
// by init_fixed_koito; is_clause_end fills it on first use.
extern std::vector<const char*> gl_fixed_koito;
void init_fixed_koito();

// ------------------------------------------------ log mode

// Where log-mode decisions go. Files are written only below `folder`
// (nothing when it is empty); the four concordance logs are open only
// while the main window's first automatic stress pass runs. context_line
// gives the context line of a token (6 words left, 4 right, the token
// marked); without it the line is empty.
struct ConcLogs {
  std::filesystem::path folder;
  FILE* short_context = nullptr;
  FILE* long_context = nullptr;
  FILE* short_change = nullptr;
  FILE* long_change = nullptr;
  std::function<std::string(const TextToken*)> context_line;
};
extern ConcLogs gl_conc_logs;

// Clears gl_conc_logs, the index of the lists' keys and the window text kept
// from the last look-up (tests).
void reset_context_stress_state();

}  // namespace wb
