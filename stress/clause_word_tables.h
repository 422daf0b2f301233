// The built-in word tables of the clause stress pass (numerals, count forms,
// question words, verb forms that are also names, months, possessives and
// the unstressed clitics). They live here, beside the phrase stress, which
// reads some of them too; gl_fixed_without_stress_ne is the phrase stress's
// own table (stress/clitic_tables.h), reached through the same calls. The
// others are the readable file stress/data/clause_word_tables.txt,
// compiled in and converted to 1251 on first use; nothing adds to them at
// run time.
//
// Membership ignores case (cp1251::icmp, the order of cmp_simple); a stress
// mark or an apostrophe in an entry must stand in the word too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace wb {

enum class ClauseTable : uint8_t {
  gl_fx_num1,
  gl_fx_num0,
  gl_fx_num_niva,
  gl_fx_num_dec,
  gl_fx_num00_chlen,
  gl_fx_num0_chlen,
  gl_fx_num_chlen,
  gl_fx_num1_chlen,
  gl_fx_num_sina,
  gl_fx_broini,
  gl_fixed_2nouns,
  gl_fixed_quest,
  gl_fixed_koito_pod,
  gl_fixed_verb_name,
  gl_fx_months,
  gl_fx_moite,
  gl_fixed_without_stress_ne,
};
inline constexpr size_t kClauseTableCount = size_t(ClauseTable::gl_fixed_without_stress_ne) + 1;

// The entries in search order (sorted without regard to case).
std::span<const char* const> clause_table(ClauseTable table);
std::string_view clause_table_name(ClauseTable table);
// The table of a name ("gl_fx_num1"); false when there is none.
bool find_clause_table(std::string_view name, ClauseTable& out);

// X in L: a binary search without regard to case. A null or empty word is
// in no table.
bool in_clause_table(ClauseTable table, const char* word);
bool in_clause_table(ClauseTable table, std::string_view word);

// The compiled-in text (UTF-8) and the parse of a text of that format;
// a malformed text (a count that does not match, an unknown name, a table
// missing, a stored order broken) is reported in `error` (first problem).
std::string_view clause_tables_source();
bool check_clause_tables_text(std::string_view utf8, std::string* error);

}  // namespace wb
