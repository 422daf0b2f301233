/*
 * Finds where the stress of a word falls by asking several sources in a fixed order and letting
 * the first one that knows the word decide. The full chain runs from the compiled-in tables
 * through the override list, the morphology and the stress sets to one retry with the written form
 * of a spoken spelling. The offset look-up walks a shorter chain and yields a letter position, and
 * the colour look-up has a row order of its own. The two sorted word tables are shared global
 * state, filled on the first look-up, and their pointers refer to strings kept in the stores here.
 */
#include "stress/stress_sets.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_compare.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/spoken_spelling_internal.h"
#include "stress/spoken_spelling_tables.h"
#include "stress/stress_marks.h"
#include "foundation/run_boxes.h"
#include "stress/stress_sets_internal.h"
#include "stress/stress_sets_tables.h"

namespace wb {

std::vector<const char*> gl_fixed_without_stress;
long gl_fixed_without_stress_ct = 0;
std::vector<const char*> gl_fixed_drop_stress;
long gl_fixed_drop_stress_ct = 0;

namespace {

using namespace stress_rows;

// Search orders of is_in_stress_sets and is_in_stress_sets_NO_LOG.
constexpr int kSetOrder[] = {kSingle, kRisk, kSf,  kMisspelling, kMissFast, kUnsorted, kAlt,
                             kBroken, kDial, kLog, kLog2,        kLog3,     kNotFound};
// Keeps the relative order of kSetOrder. A word held by both the log and the not_found set gives
// its log entry with the first order and its not_found entry with this one.
constexpr int kSetOrderNoLog[] = {kSingle,   kRisk, kSf,   kMisspelling, kMissFast,
                                  kUnsorted, kAlt,  kBroken, kDial,      kNotFound};

// ------------------------------------------------ compiled-in tables

struct FixedTable {
  std::vector<std::string> words;  // storage of the text pointers
};

// A function-local static is constructed on the first call, so the store exists whenever a table
// is built.
FixedTable& without_store() {
  static FixedTable t;
  return t;
}
FixedTable& drop_store() {
  static FixedTable t;
  return t;
}

void build_table(std::string_view utf8, FixedTable& store, std::vector<const char*>& table,
                 long& count) {
  // The strings must all be in place before a pointer is taken: a later push_back could reallocate
  // the vector and move short strings, leaving the table with dangling pointers. Rebuilding also
  // ends the life of pointers taken from the table earlier.
  store.words.clear();
  for (std::string_view w : spoken::split_word_list(utf8)) store.words.push_back(cp1251::from_utf8(w));
  table.clear();
  for (const std::string& w : store.words) table.push_back(w.c_str());
  // cmp_simple takes the addresses of the text pointers, as a qsort comparator does. in_table
  // searches with the same function, and the binary search is valid only while both agree.
  std::sort(table.begin(), table.end(),
            [](const char* const& a, const char* const& b) { return cmp_simple(&a, &b) < 0; });
  count = long(table.size());
}

int in_table(const std::vector<const char*>& table, const char* word) {
  if (!word) return 0;
  // Either table being empty rebuilds both. table refers to one of these globals, so the search
  // below already sees the new contents.
  if (gl_fixed_without_stress.empty() || gl_fixed_drop_stress.empty()) init_fixed_stress_tables();
  // lower_bound gives the first entry not less than the word, which may be a larger one or the
  // end, hence the equality test that follows.
  auto it = std::lower_bound(table.begin(), table.end(), word,
                             [](const char* a, const char* w) { return cmp_simple(&a, &w) < 0; });
  return it != table.end() && cmp_simple(&*it, &word) == 0 ? 1 : 0;
}

// ------------------------------------------------ helpers

void copy_out(std::string_view text, char* out) { copy_text(text, out, kPreferredStressSize); }

// Accepts null. The half-stress mark ' does not count as a stress here.
bool has_grave(const char* s) { return s && std::strchr(s, '`') != nullptr; }

// Letter offsets (marks skipped) of the vowels after the first and the last
// grave mark; the number of grave marks.
struct MarkOffsets {
  // Stays -1, like last, when the text has no grave mark.
  int first = -1;
  int last = -1;
  int count = 0;
};
// A grave stands before its vowel, so the number of letters passed so far is the offset of that
// vowel. "вод`а" gives first = last = 3 and count 1; "`аб`а" gives first 0, last 2 and count 2.
MarkOffsets mark_offsets(const char* marked) {
  MarkOffsets m;
  int letter = 0;
  for (const char* p = marked; *p; ++p) {
    if (*p == '`') {
      if (m.count++ == 0) m.first = letter;
      m.last = letter;
    } else if (*p != '\'') {
      ++letter;
    }
  }
  return m;
}

// The preferred offset from a marked spelling of a word of `len` bytes.
int offset_from_marks(const char* marked, size_t len, int* second) {
  MarkOffsets m = mark_offsets(marked);
  // A grave after the final letter points at no vowel: with "вода`" the offset is 4, equal to the
  // length, and the result is -1.
  if (m.last < 0 || size_t(m.last) >= len) return -1;
  // The later mark is the preferred one and the earlier goes to second: "`аб`а" returns 2 and sets
  // *second to 0. Otherwise *second is left alone, so the caller must preset it.
  if (second && m.count >= 2 && m.first != m.last) *second = m.first;
  return m.last;
}

void broken_prefer_box(const char* word, const char* value) {
  char text[512];
  format_into(text, sizeof text, "Broken S3_prefer: %s %s", word, value);
  oops_box_once_per_run("Broken S3_prefer", text);
}

void missing_stress_box(const char* word, const char* value) {
  char text[512];
  format_into(text, sizeof text,
              "Missing stress! If correct, add the word (not the comment) to "
              "gl_fixed_without_stress!\r\n\r\n%s %s",
              word, value);
  oops_box_once_per_run("Missing stress!", text);
}

// The built form of the morphology: -1 when the dictionary lacks the word.
int morphology_form(const char* word, char* form) {
  // Emptied first so that the caller can read the buffer even if the call writes nothing; the last
  // byte is then forced to zero to bound the text.
  form[0] = 0;
  int r = get_stress_from_nonlemma(word, form);
  form[kStressWordSize - 1] = 0;
  return r;
}

// Each step either settles the result and returns or passes the word on. out must already be "",
// because the paths that only report a problem leave it untouched. again is true on the second
// pass, made with the written form of a spoken word.
void preferred(const char* word, char* out, bool again) {
  if (is_in_fixed_without_stress(word)) return copy_out(word, out);
  if (spoken::same_ci(word, "де"_cp)) return copy_out("де"_cp, out);

  if (const WordPair* e = find_in_b(kPrefer, word); e && e->value) {
    // An override with a grave is the answer as it stands. One listed among the half-stress
    // spellings means "no stress", so the bare word is returned, not the value. Another value is
    // reported and out stays empty. An entry without a value falls through to the morphology.
    if (has_grave(e->value.get())) return copy_out(e->value.get(), out);
    if (is_in_fixed_drop_stress(e->value)) return copy_out(word, out);
    return broken_prefer_box(word, e->value);
  }

  char form[kStressWordSize];
  if (morphology_form(word, form) != -1) return copy_out(form, out);

  // A word found in a set ends the search even when its entry has no usable mark: the problem is
  // reported and the word goes out unmarked.
  if (const WordPair* e = is_in_stress_sets(word)) {
    if (!e->value) {
      char text[512];
      format_into(text, sizeof text, "Missing comment! %s", word);
      oops_box_once_per_run("Missing comment!", text);
    } else if (has_grave(e->value)) {
      return copy_out(e->value.get(), out);
    } else {
      missing_stress_box(word, e->value);
    }
    return copy_out(word, out);
  }

  if (const std::string* fixed = stress_tables::fixed_preferred().find(word))
    return copy_out(*fixed, out);

  // again limits this to one retry; without it, a written form that is itself listed as a spoken
  // form could recurse without end.
  if (!again && stress_tables::spoken_forms().contains(word)) {
    char written[kPreferredStressSize];
    // unreduction2 rewrites its buffer in place, so it gets a copy and the caller's word stays
    // intact.
    copy_text(word, written, sizeof written);
    unreduction2(written);
    return preferred(written, out, true);
  }

  // Empty texts, phrases with a space and words with Latin letters are left unknown without a
  // report.
  if (!*word || std::strchr(word, ' ') || HasLatin(word)) return;
  char text[512];
  format_into(text, sizeof text, "(2) Липсваща ексклузивна дума в MANUAL, допълни кода! |%s|"_cp.data(),
              word);
  oops_box_once_per_run("(2) MANUAL", text);
}

}  // namespace

// ------------------------------------------------------------ tables

void init_fixed_stress_tables() {
  build_table(stress_tables::without_stress_text(), without_store(), gl_fixed_without_stress,
              gl_fixed_without_stress_ct);
  build_table(stress_tables::drop_stress_text(), drop_store(), gl_fixed_drop_stress,
              gl_fixed_drop_stress_ct);
}

// The pointer tables are cleared before the strings they point into. Empty tables are also the
// signal on which in_table builds again.
void reset_fixed_stress_tables() {
  gl_fixed_without_stress.clear();
  gl_fixed_drop_stress.clear();
  gl_fixed_without_stress_ct = gl_fixed_drop_stress_ct = 0;
  without_store().words.clear();
  drop_store().words.clear();
}

int is_in_fixed_without_stress(const char* word) { return in_table(gl_fixed_without_stress, word); }
int is_in_fixed_drop_stress(const char* word) { return in_table(gl_fixed_drop_stress, word); }

// ------------------------------------------------------------ sets

const WordPair* is_in_stress_sets(const char* word) {
  if (!word) return nullptr;
  for (int list : kSetOrder)
    if (const WordPair* e = find_in_b(list, word)) return e;
  return nullptr;
}

const WordPair* is_in_stress_sets_NO_LOG(const char* word) {
  if (!word) return nullptr;
  for (int list : kSetOrderNoLog)
    if (const WordPair* e = find_in_b(list, word)) return e;
  return nullptr;
}

// Membership is enough and the entries' values are not read, so 1 does not promise a marked
// spelling from get_preferred_stress: a word spoken without stress also gives 1.
int can_find_stress(const char* word) {
  if (!word) return 0;
  if (get_ct_stress(word) == 1 && !HasDigit(word)) return 1;
  if (find_in_b(kBulgarian, word) || is_in_stress_sets(word) || is_in_fixed_without_stress(word) ||
      find_in_b(kAudioReplace, word) || find_in_b(kAudioReduction, word) ||
      find_in_b(kPrefer, word) || find_in_b(kBulgarianNew, word))
    return 1;
  return 0;
}

// ------------------------------------------------------------ preferred

void get_preferred_stress(const char* word, char* out) {
  if (!out) return;
  // preferred() writes nothing for an unknown word, so this is what makes the result "".
  out[0] = 0;
  if (!word) {
    oops_box_once_per_run("get_preferred_stress: key is NULL", "get_preferred_stress: key is NULL");
    return;
  }
  preferred(word, out, false);
}

int is_preferred_stress(const char* marked_word) {
  if (!marked_word || !*marked_word) return 0;
  char bare[34];
  size_t o = 0;
  // At most 33 bytes are read, so bare has room for them and the final zero even when none is a
  // mark.
  for (size_t i = 0; marked_word[i] && i < 33; ++i)
    if (marked_word[i] != '`' && marked_word[i] != '\'') bare[o++] = marked_word[i];
  bare[o] = 0;
  char pref[kPreferredStressSize];
  get_preferred_stress(bare, pref);
  // The marks take part in the comparison: "вод`а" matches only if the spelling found for "вода"
  // has its grave in the same place. An unknown word gives "", which cannot equal the non-empty
  // argument.
  return cp1251::icmp(pref, marked_word) == 0 ? 1 : 0;
}

int get_preferred_stress_offset(const char* word, int* second) {
  if (second) *second = -1;
  if (!word || !*word) return -1;
  size_t len = std::strlen(word);

  // Follows the order override, morphology, sets, as preferred() does, but does not consult the
  // fixed spellings or retry spoken forms. The first source with an answer ends the search, even
  // when that answer is "no stress".
  if (const WordPair* e = find_in_b(kPrefer, word); e && e->value) {
    if (has_grave(e->value)) return offset_from_marks(e->value, len, second);
    if (!is_in_fixed_drop_stress(e->value)) broken_prefer_box(word, e->value);
    return -1;
  }
  char form[kStressWordSize];
  if (morphology_form(word, form) != -1)
    return has_grave(form) ? offset_from_marks(form, len, second) : -1;
  if (const WordPair* e = is_in_stress_sets(word); e && e->value) {
    if (has_grave(e->value)) return offset_from_marks(e->value, len, second);
    // A half-stress mark or a place in the table of unstressed words explains the absent grave, so
    // no box is shown for these.
    if (!std::strchr(e->value, '\'') && !is_in_fixed_without_stress(word))
      missing_stress_box(word, e->value);
  }
  return -1;
}

int is_zapochna(const char* word) {
  return word && stress_tables::phase_verbs().contains(word) ? 1 : 0;
}

void get_char_color_and_offset(const char* word, platform::COLORREF* colour, int* first,
                               int* second) {
  int f = -1, s = -1;
  platform::COLORREF c = kStressColourNone;
  struct ColourRow {
    int list;
    platform::COLORREF colour;
    bool maintainer_only;
  };
  // The first row holding the word decides, so the order matters for a word in several sets. Some
  // rows share their colour with kStressColourNone, and for them the colour alone does not show
  // that the word was found.
  static constexpr ColourRow kRows[] = {
      {kSingle, 0x2AAAFF, false},      {kRisk, 0x2AAAFF, false},     {kSf, 0x2AAAFF, false},
      {kAlt, 0x020202, false},         {kBroken, 0x888888, false},   {kDial, 0x888888, false},
      {kUnsorted, 0x888888, false},    {kMisspelling, 0xFF0099, true}, {kMissFast, 0xFF0099, true},
      {kNotFound, 0x020202, true},     {kLog, 0x020202, true},       {kLog2, 0x020202, true},
      {kLog3, 0x020202, true},
  };
  if (gl_COLOR_STRESSED_VOWELS && word && *word) {
    bool maintainer = is_maintainer_mode();
    for (const ColourRow& row : kRows) {
      if (row.maintainer_only && !maintainer) continue;
      const WordPair* e = find_in_b(row.list, word);
      if (!e) continue;
      c = row.colour;
      // The row's colour is kept although no offsets can be given.
      if (!e->value) {
        char text[512];
        format_into(text, sizeof text, "Comment missing in b_stress_XXX! %s", word);
        oops_box_once_per_run("Comment missing in b_stress_XXX!", text);
        break;
      }
      MarkOffsets m = mark_offsets(e->value);
      if (m.count == 0) break;
      int last_letter = int(std::strlen(word)) - 1;
      // Offsets are counted in the marked value, so they are capped at the last letter of the word
      // in case the two differ in length. Here first is the earlier mark and second the later, the
      // reverse of get_preferred_stress_offset. "вод`а" for "вода" gives 3 and -1.
      f = std::min(m.first, last_letter);
      if (m.count >= 2) s = std::min(m.last, last_letter);
      break;
    }
  }
  if (colour) *colour = c;
  if (first) *first = f;
  if (second) *second = s;
}

}  // namespace wb
