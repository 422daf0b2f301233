/*
 * Looks a word up in a fixed table of word lists and joins one tag for each list that holds it.
 * The table's order is the order of the tags. A word found in no list may get a second pass over
 * the same table with its apostrophe replaced, so one legend never mixes tags of both passes.
 */
#include "devtools/stress_legend.h"

#include <cstring>

#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "stress/stress_marks.h"

namespace wb {

namespace {

// A list's row, looked up by name at compile time, with the tag it gives. Each tag starts with a
// blank, so tags can be appended without a separator.
struct Tag {
  int row;
  const char* tag;
};

// Spelling lists first, then the stress lists, then speech.
constexpr Tag kTags[] = {
    {list_tables::b_list_row("b_bulgarian_misspelling"), " MISS"},
    {list_tables::b_list_row("b_bulgarian_miss_fast"), " FAST"},
    {list_tables::b_list_row("b_bulgarian_risk"), " RISK"},
    {list_tables::b_list_row("b_bulgarian_dialect"), " DIALECT"},
    {list_tables::b_list_row("b_bulgarian_synonym"), " BETTER"},
    {list_tables::b_list_row("b_bulgarian_obrasht"), " OBRASHT"},
    {list_tables::b_list_row("b_S_misspelling"), " STRESS_MISS"},
    {list_tables::b_list_row("b_S_miss_fast"), " STRESS_FAST"},
    {list_tables::b_list_row("b_S_single"), " STRESS_SING"},
    {list_tables::b_list_row("b_S_risk"), " STRESS_RISK"},
    {list_tables::b_list_row("b_S_alt"), " STRESS_ALT"},
    {list_tables::b_list_row("b_S_broken"), " STRESS_BROKEN"},
    {list_tables::b_list_row("b_S_dial"), " STRESS_DIAL"},
    {list_tables::b_list_row("b_S_sf"), " STRESS_SF"},
    {list_tables::b_list_row("b_S_unsorted"), " UNSORT"},
    {list_tables::b_list_row("b_S_not_found"), " NOTF"},
    {list_tables::b_list_row("b_audio_replace"), " REPL"},
    {list_tables::b_list_row("b_S_log"), " LOG"},
    {list_tables::b_list_row("b_S_log2"), " LOG2"},
    {list_tables::b_list_row("b_S_log3"), " LOG3"},
    {list_tables::b_list_row("b_audio_reduction"), " REDUCT"},
};

// Appends to out without emptying it, and returns how many lists matched. The suffix follows each
// tag, not the whole legend: with " 92" two hits read " MISS 92 RISK 92".
int tags(const char* word, const char* suffix, std::string& out) {
  int n = 0;
  for (const Tag& t : kTags)
    if (find_in_b(t.row, word) != nullptr) {
      out += t.tag;
      out += suffix;
      ++n;
    }
  return n;
}

}  // namespace

int make_stress_legend(const char* word, std::string& out) {
  // Emptied before the early return, so a null or empty word does not leave the previous word's
  // tags in a reused string.
  out.clear();
  if (word == nullptr || *word == 0) return 0;
  int n = tags(word, "", out);
  if (n == 0 && std::strchr(word, '\x92') != nullptr && std::strlen(word) <= 128) {
    char apostrophe[128];
    replace_apos92(word, apostrophe);
    n = tags(apostrophe, " 92", out);
  }
  return n;
}

}  // namespace wb
