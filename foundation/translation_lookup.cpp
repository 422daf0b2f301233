/*
 * Answers membership questions about a key and builds one-line translations by scanning the rows
 * of c_glob from 0 up. The membership tests differ mainly in which rows or groups they admit
 * before searching a set. The five line builders share one walk, which gathers a group's values
 * into a GroupHit and hands it to a callback; the callback appends separators, marks, values, a
 * label and sometimes a rank. Label tables are built once, on first use, and only read afterwards.
 * The buffer forms build the same line in a string and then copy it out within the caller's bound.
 */
#include "foundation/translation_lookup.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "foundation/common.h"
#include "foundation/list_compare.h"
#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "text/cp1251.h"

namespace wb {

using namespace list_tables;

namespace {

// ------------------------------------------------------------ searching

// The entry of the key in one set: of several equal keys the first with a
// value, else the first. Null when the set lacks the key.
const WordPair* find_entry(int row, const char* key) {
  const TranslationSetInfo& set = c_glob[size_t(row)];
  const WordPair* hit = find_in_c(row, key);
  if (!hit) return nullptr;
  const WordPair* begin = set.first;
  const WordPair* end = set.first + set.count;
  // The search may meet any one of several equal keys, so the start of the run is found first.
  // This relies on equal keys standing next to each other in the set.
  const WordPair* lo = hit;
  while (lo > begin && cmp_g(key, lo[-1]) == 0) --lo;
  for (const WordPair* p = lo; p < end && cmp_g(key, *p) == 0; ++p)
    if (p->value) return p;
  // The key is present but none of its entries has a value. Returning the entry rather than null
  // lets callers tell this case from an absent key.
  return lo;
}

// The row is not checked here or in sense_of; callers must keep it from 0 to kCCount - 1.
int group_of(int row) { return c_glob[size_t(row)].group; }
int sense_of(int row) { return c_glob[size_t(row)].sense; }
// Row 0 is tested first so that row - 1 is never read below the table. A change of group between
// neighbouring rows marks a new group, so the rows of one group must stand together.
bool is_first_row(int row) { return row == 0 || group_of(row) != group_of(row - 1); }
// The bound comes before the table read, so callers may pass r + 1 even when r is the last row.
bool in_group(int row, int group) { return row < kCCount && group_of(row) == group; }

// Stops at the first set that holds the key. The row filter runs before the search, so rejected
// sets are not searched; a null key gives 0.
template <class Pred>
int any_set(const char* key, Pred take_row) {
  if (!key) return 0;
  for (int row = 0; row < kCCount; ++row)
    if (take_row(row) && find_in_c(row, key)) return 1;
  return 0;
}

bool in(int g, std::initializer_list<int> groups) {
  for (int x : groups)
    if (x == g) return true;
  return false;
}
bool between(int g, int lo, int hi) { return g >= lo && g <= hi; }

// Groups without their own sets in is_in_c_set: the all_* and hard sets and
// the negative and error groups.
bool outside_c_set(int g) { return in(g, {39, 40, 41, 60, 61, 63, 64, 65, 66, 67, 68}); }

// These are row indices into c_glob, not group numbers. Inserting or removing a set before them
// shifts the rows, and both constants must follow.
constexpr int kCandidate1 = 475, kCandidate2 = 476;

// ------------------------------------------------------------ group walk

// One value position of a group in a line.
struct Item {
  // The kind says how the item joins what stands before it. same_sense and new_sense compare the
  // sense of the row with that of the row just above it, whether or not that row held the key.
  enum Kind : uint8_t { first, same_sense, new_sense, empty_slot };
  Kind kind;
  const char* value;  // null: the entry has no value (or an empty slot)
};

// One object is refilled for each group during a walk, so a callback must use it before returning
// and must not keep a reference to it or its items.
struct GroupHit {
  int group;
  int first_row;
  std::vector<Item> items;
};

// Walks the first rows of all groups in row order; a group counts when
// `include` takes it and its first set holds the key (with a value unless
// first_may_lack_value). The rest of the group gives its further values and
// the empty slot before a filled slot of the same sense.
template <class Include, class OnGroup>
void walk_groups(const char* key, Include include, bool first_may_lack_value, OnGroup on_group) {
  // With a null key the callback never runs, which leaves a line that was cleared beforehand
  // empty.
  if (!key) return;
  GroupHit hit;
  for (int f = 0; f < kCCount; ++f) {
    if (!is_first_row(f)) continue;
    const int g = group_of(f);
    if (!include(g)) continue;
    const WordPair* p = find_entry(f, key);
    // The first set decides for the whole group: if it lacks the key, later rows of the group are
    // not looked at, even if they hold it.
    if (!p || (!p->value && !first_may_lack_value)) continue;
    hit.group = g;
    hit.first_row = f;
    hit.items.clear();
    hit.items.push_back({Item::first, p->value});
    // A gap leaves at most one empty slot, because only the missing row directly before a filled
    // one adds it. With four rows of one sense and the key in the first and fourth, row two adds
    // nothing, row three adds the slot and row four its value, which a ";"-line shows as "a, (),
    // d".
    for (int r = f + 1; in_group(r, g); ++r) {
      if (const WordPair* q = find_entry(r, key)) {
        hit.items.push_back({sense_of(r) != sense_of(r - 1) ? Item::new_sense : Item::same_sense,
                             q->value});
      } else if (in_group(r + 1, g) && sense_of(r + 1) == sense_of(r) && find_entry(r + 1, key)) {
        hit.items.push_back({Item::empty_slot, nullptr});
      }
    }
    on_group(hit);
  }
}

// A further entry without a value (the data holds none) keeps its place.
constexpr const char* kNoValue = "()";
const char* shown(const char* v) { return v ? v : kNoValue; }

// ------------------------------------------------------------ labels

using LabelTable = std::array<std::string_view, kTranslationGroups>;
struct LabelRow {
  int group;
  std::string_view label;
};

// The table is taken by value, so the base table stays unchanged while the given rows replace its
// entries. Group numbers are used as indexes unchecked and must lie below kTranslationGroups.
template <size_t N>
LabelTable with(LabelTable t, const LabelRow (&rows)[N]) {
  for (const LabelRow& r : rows) t[size_t(r.group)] = r.label;
  return t;
}
// The table holds views and not copies, so the text must outlive it; the callers pass literals or
// an empty view.
LabelTable filled(std::string_view text) {
  LabelTable t;
  t.fill(text);
  return t;
}

// The labels of the groups that have one: in the lines of
// concatenate_c_words (every other group gets "; ") and on the vertical
// line (every other group gets " | ").
struct GroupLabel {
  int group;
  std::string_view model, vert;
};
// Rows are stored by group number, so their order is free as long as no group appears twice; a
// repeated group would take its last row. Each model label ends in "; " and each vert label in " |
// ", which the final trimming of the lines depends on.
constexpr GroupLabel kGroupLabels[] = {
    {0, " n; ", " (n) | "},
    {43, " n; ", " (n) | "},
    {7, " a; ", " (a) | "},
    {8, " a; ", " (a) | "},
    {9, " a; ", " (a) | "},
    {45, " a; ", " (a) | "},
    {10, " adv; ", " (adv) | "},
    {47, " adv; ", " (adv) | "},
    {13, " v; ", " (v) | "},
    {14, " v; ", " (v) | "},
    {15, " v; ", " (v) | "},
    {16, " v; ", " (v) | "},
    {48, " v; ", " (v) | "},
    {24, " attr; ", " (attr) | "},
    {46, " attr; ", " (attr) | "},
    {11, " adv (кога); "_cp, " (adv кога) | "_cp},
    {12, " adv (къде); "_cp, " (adv къде) | "_cp},
    {30, " (име); "_cp, " (име) | "_cp},
    {52, " (име); "_cp, " (име) | "_cp},
    {31, " (име м.р.); "_cp, " (име м.р.) | "_cp},
    {32, " (име ж.р.); "_cp, " (име ж.р.) | "_cp},
    {53, " (име ж.р.); "_cp, " (име ж.р.) | "_cp},
    {33, " (място); "_cp, " (място) | "_cp},
    {54, " (място); "_cp, " (място) | "_cp},
    {34, " (марка); "_cp, " (марка) | "_cp},
    {55, " (марка); "_cp, " (марка) | "_cp},
    {35, " (култ.); "_cp, " (култ.) | "_cp},
    {56, " (култ.); "_cp, " (култ.) | "_cp},
    {36, " (тран.); "_cp, " (тран.) | "_cp},
    {37, " (канд.); "_cp, " (канд.) | "_cp},
    {38, " (канд.ръчно); "_cp, " (канд.ръчно) | "_cp},
    {58, " (в нач. на изр.); "_cp, " (в начало на изр.) | "_cp},
    {59, " (в край на изр.); "_cp, " (в край на изр.) | "_cp},
    {25, " prep; ", " (prep) | "},
    {26, " conj; ", " (conj) | "},
    {27, " interj; ", " (interj) | "},
    {28, " pron; ", " (pron) | "},
    {17, " (отгл. същ.); "_cp, " (отгл. същ.) | "_cp},
    {22, " num бройно; "_cp, " (num бройно) | "_cp},
    {23, " num редно; "_cp, " (num редно) | "_cp},
};

// The member pointer picks the model or the vert column, so both label tables come from the same
// rows.
LabelTable with(LabelTable t, std::string_view GroupLabel::*column) {
  for (const GroupLabel& r : kGroupLabels) t[size_t(r.group)] = r.*column;
  return t;
}

// Laid over the model labels, these give groups 60 to 62 a label of their own in place of the
// plain "; ".
constexpr LabelRow kStressRows[] = {{60, " (NO); "}, {61, " (NONO); "}, {62, " (NOREAL); "}};
constexpr LabelRow kShortRows[] = {{14, " v+; "}};


// The labels of the all-sets line beyond the model labels it keeps.
constexpr LabelRow kAllSetsRows[] = {
    {5, " (two); "},        {14, " v+; "},          {15, " se; "},
    {16, " si; "},          {29, " (misc); "},      {42, " (ONE); "},
    {43, " (n_rare); "},    {44, " (n_two_rare); "}, {45, " (a_rare); "},
    {46, " (attr_rare); "}, {47, " (adv_rare); "},  {48, " (v_rare); "},
    {49, " (тран rare); "_cp},       {50, " (тран-us rare); "_cp},
    {51, " (тран-uk rare); "_cp},    {52, " (име rare); "_cp},
    {53, " (име ж.р. rare); "_cp},   {54, " (място rare); "_cp},
    {55, " (марка rare); "_cp},      {56, " (култ. rare); "_cp},
    {57, " (misc_rare); "}, {60, " (NOT); "},       {61, " (NOTNOT); "},
    {62, " (not_real); "},  {66, " (h); "},         {67, " (h2); "},
    {68, " (h3); "},
};
// Groups whose model label the all-sets line keeps.
constexpr int kAllSetsModelGroups[] = {0,  7,  8,  9,  10, 11, 12, 13, 17, 22, 23, 24, 25, 26,
                                       27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 58, 59};

const LabelTable& model_labels() {
  static const LabelTable t = with(filled("; "), &GroupLabel::model);
  return t;
}
const LabelTable& stress_labels() {
  static const LabelTable t = with(model_labels(), kStressRows);
  return t;
}
const LabelTable& short_labels() {
  static const LabelTable t = with(model_labels(), kShortRows);
  return t;
}
const LabelTable& vert_labels() {
  static const LabelTable t = with(filled(" | "), &GroupLabel::vert);
  return t;
}
// An empty entry stands for " (<label of the group's first set>); ".
const LabelTable& all_sets_labels() {
  // Starts from empty entries instead of "; ", so that a group without a fixed label can be
  // recognised. Groups 1 to 4, 6, 18 to 21, 39 to 41 and 63 to 65 stay empty and take the label of
  // their first set.
  static const LabelTable t = [] {
    LabelTable a = filled({});
    for (int g : kAllSetsModelGroups) a[size_t(g)] = model_labels()[size_t(g)];
    return with(a, kAllSetsRows);
  }();
  return t;
}

// ------------------------------------------------------------ line pieces

std::string_view model_mark(int g) { return g == 62 ? "`" : g == 60 ? "+" : g == 61 ? "-" : ""; }

std::string english_rank(const char* key) {
  char rank[kRankTextSize];
  GetRank(key, rank);
  return rank;
}

const char* hard_mark(const char* key) { return is_in_hard(key) ? "!" : ""; }

// The short rank: "-en<mark>" for an absent word, else thousands.
std::string short_rank(int r, const char* mark) {
  char buf[48];
  // The division drops the remainder: rank 12345 with mark "!" gives "12!", and a rank of 999
  // gives "0".
  if (r == kRankAbsent) std::snprintf(buf, sizeof buf, "-en%s", mark);
  else std::snprintf(buf, sizeof buf, "%d%s", r / 1000, mark);
  return buf;
}

// The end of every ";"-line: a final blank, then a final ';' taken off.
void trim_end(std::string& out) {
  // The blank must go first, since it hides the semicolon. "x n; " becomes "x n", while a line
  // ending in a rank, such as "x n; 523 ", loses only its blank.
  if (!out.empty() && out.back() == ' ') out.pop_back();
  if (!out.empty() && out.back() == ';') out.pop_back();
}

const char* item_separator(Item::Kind k) {
  switch (k) {
    case Item::same_sense: return ", ";
    case Item::new_sense: return "; ";
    // The slot's own text is part of its separator, so the ";"-line builders append this and go
    // straight on to the next item.
    case Item::empty_slot: return ", ()";
    case Item::first: break;
  }
  return "";
}

void to_buffer(const std::string& line, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  // The line is passed as an argument and not as the format, so a percent sign in a translation is
  // copied as it is.
  format_into(out, out_size, "%s", line.c_str());
}

}  // namespace

// ------------------------------------------------------------ membership

int is_in_c_set(const char* key) {
  return any_set(key, [](int row) { return !outside_c_set(group_of(row)); });
}

int is_in_c_set_ALL(const char* key) {
  return any_set(key, [](int) { return true; });
}

// Filters by row and not by group, so the other sets in the groups of these two rows still count.
int is_in_c_set_NO_CANDIDATE(const char* key) {
  return any_set(key, [](int row) { return row != kCandidate1 && row != kCandidate2; });
}

int is_in_c_COMMENT_NO_CANDIDATE(const char* key, const char* text) {
  if (!key || !text) return 0;
  for (int row = 0; row < kCCount; ++row) {
    if (row == kCandidate1 || row == kCandidate2) continue;
    const WordPair* hit = find_in_c(row, key);
    if (!hit) continue;
    // Every entry of the key counts, not only the one the search met.
    const TranslationSetInfo& set = c_glob[size_t(row)];
    // Goes back to the start of the run of equal keys, because the matching value may stand before
    // the entry the search met.
    const WordPair* p = hit;
    while (p > set.first && cmp_g(key, p[-1]) == 0) --p;
    for (; p < set.first + set.count && cmp_g(key, *p) == 0; ++p)
      if (p->value && cp1251::icmp(p->value, text) == 0) return 1;
  }
  return 0;
}

int is_in_c_set_no_rare(const char* key) {
  return any_set(key, [](int row) {
    int g = group_of(row);
    return !outside_c_set(g) && g != 17 && !between(g, 43, 59);
  });
}

const WordPair* first_bg_word_from_c(const char* key) {
  if (!key || !*key) return nullptr;
  for (int row = 0; row < kCCount; ++row) {
    int g = group_of(row);
    if (!(between(g, 29, 38) || between(g, 49, 57) || in(g, {60, 61, 63, 65}))) continue;
    const WordPair* p = find_entry(row, key);
    // An entry without a value does not end the search; later rows are still tried. The result
    // points into the store itself and is not a copy.
    if (p && p->value) return p;
  }
  return nullptr;
}

// ------------------------------------------------------------ translation lines

void concatenate_c_words(const char* key, std::string& out, uint8_t no_labels,
                         uint8_t rank_at_end, uint8_t with_negatives) {
  // The line is cleared before the key is read, so key must not point into out. This holds for
  // each of the string forms.
  out.clear();
  bool rank_written = false;
  auto include = [&](int g) {
    if (in(g, {39, 40, 41, 63, 64, 66, 67, 68})) return false;
    return with_negatives || !in(g, {60, 61});
  };
  walk_groups(key, include, false, [&](const GroupHit& hit) {
    // Each value of the group gets the mark, not just the first: two values in group 60 give "+a,
    // +b".
    std::string_view mark = model_mark(hit.group);
    for (const Item& it : hit.items) {
      out += item_separator(it.kind);
      if (it.kind == Item::empty_slot) continue;
      out += mark;
      out += shown(it.value);
    }
    if (no_labels) {
      out += "; ";
    } else {
      // For values a and b of one sense and c of the next in group 0, then d in group 7, the line
      // grows to "a, b; c n; R d a; ", where R is the rank. It is written once, after the first
      // label.
      out += model_labels()[size_t(hit.group)];
      if (!rank_written) {
        out += english_rank(key);
        out += ' ';
        rank_written = true;
      }
    }
  });
  if (out.empty()) return;
  trim_end(out);
  // Any group that counts writes the rank when labels are on, so this adds one only to lines
  // without labels.
  if (rank_at_end && !rank_written) {
    out += ' ';
    out += english_rank(key);
  }
}

void concatenate_c_words_stressed_by(const char* key, std::string& out, uint8_t no_labels,
                                     uint8_t rank_at_end, const StressedFormFn& stressed_form) {
  out.clear();
  auto include = [](int g) { return !in(g, {39, 40, 41, 63, 64, 66, 67, 68}); };
  walk_groups(key, include, false, [&](const GroupHit& hit) {
    std::string_view mark = model_mark(hit.group);
    for (const Item& it : hit.items) {
      out += item_separator(it.kind);
      if (it.kind == Item::empty_slot) continue;
      out += mark;
      // An entry without a value has nothing to stress or rank, so the null pointer is kept away
      // from both calls below.
      if (!it.value) {
        out += kNoValue;
        continue;
      }
      // Calling an empty std::function would throw, so it is tested first; an empty result then
      // means that the plain value is shown.
      std::string stressed = stressed_form ? stressed_form(it.value) : std::string();
      out += stressed.empty() ? std::string_view(it.value) : std::string_view(stressed);
      char rank[kRankTextSize];
      // The rank is looked up by the plain value, not by its stressed form, and is added only when
      // the call returns 1.
      if (rank5000(it.value, rank) == 1) {
        out += ' ';
        out += rank;
      }
    }
    out += no_labels ? std::string_view("; ") : stress_labels()[size_t(hit.group)];
  });
  if (out.empty()) return;
  trim_end(out);
  // No English rank is written inside this line, so the request is met with or without labels.
  if (rank_at_end) {
    out += ' ';
    out += english_rank(key);
  }
}

void concatenate_c_words_SHORT_RANK(const char* key, std::string& out, uint8_t no_labels,
                                    uint8_t rank_at_end) {
  out.clear();
  // Must come before the hard-word test and the rank look-up, which both use the key directly.
  if (!key) return;
  const char* mark = hard_mark(key);
  bool rank_written = false;
  auto include = [](int g) { return !in(g, {39, 40, 41, 60, 61, 63, 64, 66, 67, 68}); };
  walk_groups(key, include, false, [&](const GroupHit& hit) {
    for (const Item& it : hit.items) {
      out += item_separator(it.kind);
      if (it.kind == Item::empty_slot) continue;
      // Only the first value of group 62 is marked here, whereas concatenate_c_words marks every
      // one.
      if (it.kind == Item::first && hit.group == 62) out += '`';
      out += shown(it.value);
    }
    if (no_labels) {
      out += "; ";
    } else {
      out += short_labels()[size_t(hit.group)];
      if (!rank_written) {
        out += short_rank(GetRankInt(key), mark);
        out += ' ';
        rank_written = true;
      }
    }
  });
  if (out.empty()) return;
  trim_end(out);
  if (rank_at_end && !rank_written) {
    char buf[48];
    std::snprintf(buf, sizeof buf, " %d%s", GetRankInt(key) / 1000, mark);
    out += buf;
  }
}

void concatenate_c_words_vert(const char* key, std::string& out, uint8_t no_labels) {
  out.clear();
  auto include = [](int g) { return !in(g, {39, 40, 41, 60, 61, 63, 64, 66, 67, 68}); };
  walk_groups(key, include, false, [&](const GroupHit& hit) {
    for (const Item& it : hit.items) {
      // The slot brings its own blanks and no bar; the bar comes from the value after it. Senses
      // make no difference in this form, as further values are joined by " | " either way.
      if (it.kind == Item::empty_slot) {
        out += " () ";
        continue;
      }
      if (it.kind != Item::first) out += " | ";
      out += shown(it.value);
    }
    out += no_labels ? std::string_view(" | ") : vert_labels()[size_t(hit.group)];
  });
  // Each group ends in " | " with or without labels, so exactly one trailing bar of three bytes is
  // taken off: "a (n) | " becomes "a (n)".
  if (out.ends_with(" | ")) out.resize(out.size() - 3);
}

void concatenate_c_words_ALL_SETS(const char* key, std::string& out, uint8_t no_labels,
                                  uint8_t rank_after_first_label, uint8_t with_other_groups,
                                  uint8_t with_hard) {
  out.clear();
  if (!key) return;
  const char* mark = hard_mark(key);
  bool rank_written = false;
  // Group 65 is in neither list and is therefore taken whatever the two switches say.
  auto include = [&](int g) {
    if (in(g, {39, 40, 41, 60, 61, 63, 64})) return with_other_groups != 0;
    if (in(g, {66, 67, 68})) return with_hard != 0;
    return true;
  };
  // Passing true lets a group count even when its first set holds the key without a value.
  walk_groups(key, include, true, [&](const GroupHit& hit) {
    for (const Item& it : hit.items) {
      out += item_separator(it.kind);
      if (it.kind == Item::empty_slot) continue;
      // A missing first value shows as "-" in groups 67 and 68 and as "(null)" elsewhere; a
      // missing further value shows as "()".
      if (it.kind == Item::first && !it.value) out += in(hit.group, {67, 68}) ? "-" : "(null)";
      else out += shown(it.value);
    }
    if (no_labels) {
      out += "; ";
      // Leaves only the callback, so the walk goes on with the next group. The rank code below is
      // skipped too, so a line without labels never carries a rank.
      return;
    }
    std::string_view label = all_sets_labels()[size_t(hit.group)];
    if (label.empty()) {
      out += " (";
      // A set without a label gives " (); ", because appending a null pointer to a string is not
      // allowed.
      out += c_glob[size_t(hit.first_row)].label ? c_glob[size_t(hit.first_row)].label : "";
      out += "); ";
    } else {
      out += label;
    }
    if (rank_after_first_label && !rank_written) {
      out += short_rank(GetRankInt(key), mark);
      out += ' ';
      rank_written = true;
    }
  });
  if (out.empty()) return;
  trim_end(out);
}

// ------------------------------------------------------------ buffer forms

void concatenate_c_words(const char* key, char* out, size_t out_size, uint8_t no_labels,
                         uint8_t rank_at_end, uint8_t with_negatives) {
  // The whole line is built in a separate string before out is written, so in the buffer forms key
  // may point into out.
  std::string line;
  concatenate_c_words(key, line, no_labels, rank_at_end, with_negatives);
  to_buffer(line, out, out_size);
}

void concatenate_c_words_stressed_by(const char* key, char* out, size_t out_size,
                                     uint8_t no_labels, uint8_t rank_at_end,
                                     const StressedFormFn& stressed_form) {
  std::string line;
  concatenate_c_words_stressed_by(key, line, no_labels, rank_at_end, stressed_form);
  to_buffer(line, out, out_size);
}

void concatenate_c_words_SHORT_RANK(const char* key, char* out, size_t out_size,
                                    uint8_t no_labels, uint8_t rank_at_end) {
  std::string line;
  concatenate_c_words_SHORT_RANK(key, line, no_labels, rank_at_end);
  to_buffer(line, out, out_size);
}

void concatenate_c_words_vert(const char* key, char* out, size_t out_size, uint8_t no_labels) {
  std::string line;
  concatenate_c_words_vert(key, line, no_labels);
  to_buffer(line, out, out_size);
}

void concatenate_c_words_ALL_SETS(const char* key, char* out, size_t out_size, uint8_t no_labels,
                                  uint8_t rank_after_first_label, uint8_t with_other_groups,
                                  uint8_t with_hard) {
  std::string line;
  concatenate_c_words_ALL_SETS(key, line, no_labels, rank_after_first_label, with_other_groups,
                               with_hard);
  to_buffer(line, out, out_size);
}

}  // namespace wb
