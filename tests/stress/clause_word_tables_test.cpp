/*
 * Checks the word tables behind clause_table: the source text must pass its own checker, each
 * table listed here must have its expected size and order, look-ups must fold case but respect
 * stress marks, and damaged text must be refused with a telling error. Words are written here in
 * UTF-8 and pass through cp before a look-up. The malformed cases alter copies of the source text,
 * so the tests keep no state between them.
 */
#include "stress/clause_word_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp1251.h"

namespace wb {
namespace {

std::string cp(const char* utf8) { return cp1251::from_utf8(utf8); }

TEST(ClauseWordTables, CompiledTextIsSoundAndEveryTableHasItsSize) {
  std::string error;
  EXPECT_TRUE(check_clause_tables_text(clause_tables_source(), &error)) << error;
  // The counts are written out by hand, so adding or dropping a word means changing its number
  // here too, even when the count in the table's own header line agrees.
  struct Size {
    ClauseTable t;
    size_t n;
  };
  // The fused entry of the two definite-numeral tables is split in two.
  const Size sizes[] = {{ClauseTable::gl_fx_num1, 182},        {ClauseTable::gl_fx_num0, 176},
                        {ClauseTable::gl_fx_num_niva, 182},    {ClauseTable::gl_fx_num_dec, 24},
                        {ClauseTable::gl_fx_num00_chlen, 62},  {ClauseTable::gl_fx_num0_chlen, 68},
                        {ClauseTable::gl_fx_num_chlen, 68},    {ClauseTable::gl_fx_num1_chlen, 6},
                        {ClauseTable::gl_fx_num_sina, 125},    {ClauseTable::gl_fx_broini, 190},
                        {ClauseTable::gl_fixed_2nouns, 93},    {ClauseTable::gl_fixed_quest, 298},
                        {ClauseTable::gl_fixed_koito_pod, 21}, {ClauseTable::gl_fixed_verb_name, 209},
                        {ClauseTable::gl_fx_months, 17},       {ClauseTable::gl_fx_moite, 9},
                        {ClauseTable::gl_fixed_without_stress_ne, 78}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::string(clause_table_name(s.t)));
    const auto list = clause_table(s.t);
    EXPECT_EQ(list.size(), s.n);
    // Starting at 1 leaves a pair to compare at every step. Equal neighbours pass; only a descent
    // under the case-blind comparison fails.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(cp1251::icmp(list[i - 1], list[i]), 0) << i;
  }
}

TEST(ClauseWordTables, MembershipIgnoresCaseButNotMarks) {
  struct Case {
    ClauseTable t;
    const char* word;
    bool in;
  };
  // A mark is compared, not stripped: "пет`има" and "петима" are both found, but "пе`тима", with
  // the mark one letter earlier, is not. Likewise both apostrophes after "кат" match while the
  // backtick does not.
  const Case cases[] = {
      {ClauseTable::gl_fx_broini, "Часа", true},
      {ClauseTable::gl_fx_num_sina, "ДВАМА", true},
      {ClauseTable::gl_fx_num_sina, "пет`има", true},
      {ClauseTable::gl_fx_num_sina, "петима", true},
      {ClauseTable::gl_fx_num_sina, "пе`тима", false},
      {ClauseTable::gl_fixed_quest, "кат’", true},
      {ClauseTable::gl_fixed_quest, "кат'", true},
      {ClauseTable::gl_fixed_quest, "кат`", false},
      {ClauseTable::gl_fx_months, "Май", true},
      {ClauseTable::gl_fx_moite, "нашите", true},
      {ClauseTable::gl_fixed_without_stress_ne, "ш’те", true},
      {ClauseTable::gl_fixed_without_stress_ne, "", false},
      {ClauseTable::gl_fx_num1, "един", true},
      {ClauseTable::gl_fx_num0, "един", false},
      {ClauseTable::gl_fx_num_niva, "две", true},
      {ClauseTable::gl_fx_num_niva, "два", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(in_clause_table(c.t, cp(c.word)), c.in) << clause_table_name(c.t) << " " << c.word;
  // A null word counts as absent. The cast gives the argument the type of a C string pointer.
  EXPECT_FALSE(in_clause_table(ClauseTable::gl_fx_num1, static_cast<const char*>(nullptr)));
}

// Entries that could never match a word (fused, misspelt) are mended.
TEST(ClauseWordTables, MendedEntriesMatchRealWords) {
  struct Case {
    ClauseTable t;
    const char* good;
    const char* bad;
  };
  const Case cases[] = {
      {ClauseTable::gl_fx_num1, "петстотин-шестстотин", "петстоти-шестстотин"},
      {ClauseTable::gl_fx_num0, "петстотин-шестстотин", "петстоти-шестстотин"},
      {ClauseTable::gl_fx_num_niva, "петстотин-шестстотин", "петстоти-шестстотин"},
      {ClauseTable::gl_fx_num0_chlen, "хилядате", "хилядатедесетките"},
      {ClauseTable::gl_fx_num0_chlen, "десетките", "хилядатедесетките"},
      {ClauseTable::gl_fx_num_chlen, "десетките", "хилядатедесетките"},
      {ClauseTable::gl_fixed_2nouns, "хилядата", "хидядата"},
      {ClauseTable::gl_fixed_2nouns, "хиляди", "хидяди"},
      {ClauseTable::gl_fx_num_sina, "тридесетимата", "тридесетимате"},
      {ClauseTable::gl_fixed_quest, "задет'", "задет'’"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.good);
    EXPECT_TRUE(in_clause_table(c.t, cp(c.good)));
    // The wrong spelling must be gone as well, so a table that holds both forms fails.
    EXPECT_FALSE(in_clause_table(c.t, cp(c.bad)));
  }
}

TEST(ClauseWordTables, NamesAreFound) {
  ClauseTable t;
  // Must be an ASSERT: t has no initial value, and comparing it after a failed look-up could read
  // an unset variable.
  ASSERT_TRUE(find_clause_table("gl_fixed_without_stress_ne", t));
  EXPECT_EQ(t, ClauseTable::gl_fixed_without_stress_ne);
  EXPECT_FALSE(find_clause_table("gl_fixed_nothing", t));
}

TEST(ClauseWordTables, MalformedTextsAreRefused) {
  std::string good(clause_tables_source());
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  // Changes the first occurrence only. If the searched text is absent, the failure is recorded and
  // the text comes back unaltered. ASSERT cannot be used here because the lambda returns a value.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? s : s.replace(at, from.size(), to);
  };
  // Each case breaks one rule. Raising the header to 25 leaves 24 entries, the number the error
  // reports; swapping two months keeps the count right, so only the order is wrong.
  const Case cases[] = {
      {"count", replace("gl_fx_num_dec 24", "gl_fx_num_dec 25"), "gl_fx_num_dec: 24 entries"},
      {"unknown", replace("gl_fx_num_dec 24", "gl_fx_dec 24"), "unknown table line"},
      {"missing", good.substr(0, good.find("\ngl_fx_moite")), "table missing: gl_fx_moite"},
      {"shared", good + "\ngl_fixed_without_stress_ne 1\nви\n", "table kept elsewhere"},
      {"order", replace("август, април", "април, август"), "not in ascending order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(check_clause_tables_text(c.text, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace wb
