// The fixed row tables of the word-list store: the 113 general lists, the
// 635 translation sets, the 29 English lists and the sentence-set families,
// with the load rule of every general list. Pure data; the store fills the
// counts and first slots at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/settings.h"

namespace wb::list_tables {

inline constexpr int kBCount = 113;
inline constexpr int kCCount = 635;
inline constexpr int kMCount = 29;
inline constexpr int kSentencesPerFamily = 22;
inline constexpr int kSentenceFamilies = 12;
inline constexpr int kBulkCount = 9;

struct BRow {
  const char* name;
  uint8_t sort_check;
};

// General lists, by fixed list number.
inline constexpr std::array<BRow, kBCount> kBRows{{
    {"b_capit", 1},  // 0
    {"b_easy", 1},  // 1
    {"b_en_bg", 1},  // 2
    {"b_corpus", 1},  // 3
    {"b_statsbg", 1},  // 4
    {"b_statslr", 1},  // 5
    {"b_statsmiss", 1},  // 6
    {"b_trans", 1},  // 7
    {"b_ocrskip", 1},  // 8
    {"b_ospd_defs_fixed_stems", 1},  // 9
    {"b_english_deleted", 1},  // 10
    {"b_bulgarian", 1},  // 11
    {"b_bulgarian_corpus", 1},  // 12
    {"b_bulgarian_custom", 1},  // 13
    {"b_bulgarian_custom2", 1},  // 14
    {"b_bulgarian_new", 1},  // 15
    {"b_bulgarian_secondpart", 1},  // 16
    {"b_bulgarian_dialect", 1},  // 17
    {"b_bulgarian_synonym", 1},  // 18
    {"b_bulgarian_misspelling", 1},  // 19
    {"b_bulgarian_miss_fast", 1},  // 20
    {"b_bulgarian_risk", 1},  // 21
    {"b_bulgarian_po_nai", 1},  // 22
    {"b_bulgarian_comma1", 1},  // 23
    {"b_bulgarian_comma2", 1},  // 24
    {"b_bulgarian_192_verb", 1},  // 25
    {"b_bulgarian_two_letters", 0},  // 26
    {"b_bulgarian_capit", 1},  // 27
    {"b_bulgarian_concat", 1},  // 28
    {"b_bulgarian_pronoun", 1},  // 29
    {"b_bulgarian_obrasht", 1},  // 30
    {"b_stress_file3", 1},  // 31
    {"b_stress_file32", 1},  // 32
    {"b_S_single", 1},  // 33
    {"b_S_risk", 1},  // 34
    {"b_S_sf", 1},  // 35
    {"b_S_misspelling", 1},  // 36
    {"b_S_miss_fast", 1},  // 37
    {"b_S_unsorted", 1},  // 38
    {"b_S_alt", 1},  // 39
    {"b_S_broken", 1},  // 40
    {"b_S_dial", 1},  // 41
    {"b_S_not_found", 1},  // 42
    {"b_S_log", 1},  // 43
    {"b_S_log2", 1},  // 44
    {"b_S_log3", 1},  // 45
    {"b_S_log_conc", 1},  // 46
    {"b_S3_bulk", 1},  // 47
    {"b_S3_manual", 1},  // 48
    {"b_S3_skip", 1},  // 49
    {"b_S3_prefer", 1},  // 50
    {"b_S3_problem", 1},  // 51
    {"b_str_auto_da", 1},  // 52
    {"b_str_auto_da_strict", 1},  // 53
    {"b_str_auto_te_0", 1},  // 54
    {"b_str_auto_te_50", 1},  // 55
    {"b_str_auto_te_100", 1},  // 56
    {"b_str_verb_nonimperative", 1},  // 57
    {"b_str_verb_nonimperative_nonverb", 1},  // 58
    {"b_str_verb_imperative_only", 1},  // 59
    {"b_str_verb_imperative", 1},  // 60
    {"b_str_verb_unique", 1},  // 61
    {"b_str_verb_forbidden", 1},  // 62
    {"b_str_verb", 1},  // 63
    {"b_str_noun", 1},  // 64
    {"b_str_adj_noun_male", 1},  // 65
    {"b_str_adj_noun_fem", 1},  // 66
    {"b_str_adj_noun_sreden", 1},  // 67
    {"b_str_adj_noun_pl", 1},  // 68
    {"b_str_concat", 1},  // 69
    {"b_str_concat_NO", 1},  // 70
    {"b_str_concat_ERR", 1},  // 71
    {"b_bulgarian_n", 1},  // 72
    {"b_bulgarian_nolam", 1},  // 73
    {"b_bulgarian_kef", 1},  // 74
    {"b_bulgarian_M", 1},  // 75
    {"b_bulgarian_english_unsorted", 0},  // 76
    {"b_bulgarian_english", 1},  // 77
    {"b_english_bulgarian", 1},  // 78
    {"b_english_types", 1},  // 79
    {"b_english_ao0", 1},  // 80
    {"b_english_ao1", 1},  // 81
    {"b_english_ao2", 1},  // 82
    {"b_english_ao3", 1},  // 83
    {"b_english_ao4", 1},  // 84
    {"b_english_ao5", 1},  // 85
    {"b_english_ao6", 1},  // 86
    {"b_english_ao7", 1},  // 87
    {"b_english_ao8", 1},  // 88
    {"b_english_ao82", 1},  // 89
    {"b_english_rtf", 1},  // 90
    {"b_bulgarian_rtf", 1},  // 91
    {"b_audio_skip", 1},  // 92
    {"b_audio_reduction", 1},  // 93
    {"b_audio_replace", 1},  // 94
    {"b_audio_replace_old_forms", 1},  // 95
    {"b_audio_replace_eng", 1},  // 96
    {"b_audio_replace_latin", 1},  // 97
    {"b_audio_replace_num", 1},  // 98
    {"b_audio_replace_roman", 1},  // 99
    {"b_web_skip", 1},  // 100
    {"b_english_skip", 1},  // 101
    {"b_english_grouped", 1},  // 102
    {"b_bulgarian_lemma", 1},  // 103
    {"b_bulgarian_lemmas_av_adj", 1},  // 104
    {"b_bulgarian_lemmas_av_verb", 1},  // 105
    {"b_bg_notes", 1},  // 106
    {"b_english_tested_easy", 1},  // 107
    {"b_english_tested_hard", 1},  // 108
    {"b_english_tested_session", 1},  // 109
    {"b_english_tested_session_easy", 1},  // 110
    {"b_english_tested_session_hard", 1},  // 111
    {"b_bg_corpus_phrases", 1},  // 112
}};

// Number of a general list by its name, at compile time: a name that is not
// in kBRows does not compile. Code outside the store names its lists so.
consteval int b_list_row(std::string_view name) {
  for (int i = 0; i < kBCount; ++i)
    if (kBRows[size_t(i)].name && std::string_view(kBRows[size_t(i)].name) == name) return i;
  throw "no such list";
}

// Every row is named, and no name is used twice.
consteval bool b_rows_sound() {
  for (int i = 0; i < kBCount; ++i) {
    if (!kBRows[size_t(i)].name) return false;
    if (b_list_row(kBRows[size_t(i)].name) != i) return false;
  }
  return true;
}
static_assert(b_rows_sound(), "kBRows: a row without a name, or a name used twice");

// Fixed list numbers that code outside the store names.
namespace b_row {
inline constexpr int b_en_bg = b_list_row("b_en_bg");
inline constexpr int b_trans = b_list_row("b_trans");
inline constexpr int b_bulgarian = b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_custom = b_list_row("b_bulgarian_custom");
inline constexpr int b_bulgarian_custom2 = b_list_row("b_bulgarian_custom2");
inline constexpr int b_bulgarian_new = b_list_row("b_bulgarian_new");
inline constexpr int b_S_log2 = b_list_row("b_S_log2");
inline constexpr int b_S_log_conc = b_list_row("b_S_log_conc");
inline constexpr int b_bulgarian_english_unsorted = b_list_row("b_bulgarian_english_unsorted");
inline constexpr int b_bulgarian_english = b_list_row("b_bulgarian_english");
inline constexpr int b_web_skip = b_list_row("b_web_skip");
inline constexpr int b_english_grouped = b_list_row("b_english_grouped");
}  // namespace b_row

// How a general list loads. Rows without an entry in kBRules load always
// (outside the English edition), packed or plain by mode, without spare room.
enum class Spare : uint8_t {
  none,
  small,  // 5,000 slots
  big,    // 50,000 slots, 1,000 in the lite edition
};
inline constexpr long kSpareSmall = 5000;
inline constexpr long kSpareBig = 50000;
inline constexpr long kSpareBigLite = 1000;

inline constexpr int kAlways = -1;  // no settings key needed
inline constexpr int kNever = -2;   // never read from a file

struct BRule {
  int row;
  int needs = kAlways;         // opt_row key that must be non-zero, kAlways or kNever
  bool always_plain = false;   // the program rewrites it as plain text
  bool english_edition = false;  // also loaded in the English-interface edition
  Spare spare = Spare::none;
};

inline constexpr BRule kBRules[] = {
    {3, opt_row::LOAD_B_CORPUS},
    {7, kNever},
    {11, opt_row::LOAD_B_BULGARIAN},
    {13, kAlways, true, true, Spare::small},
    {14, kAlways, false, false, Spare::small},
    {15, kAlways, false, false, Spare::big},
    {44, kAlways, true, false, Spare::big},
    {46, kAlways, true, false, Spare::big},
    {76, opt_row::LOAD_B_BULGARIAN_ENGLISH},
    {77, kNever},  // the sorted copy of list 76
    {80, opt_row::LOAD_ENGLISH_AUDIO0},
    {81, opt_row::LOAD_ENGLISH_AUDIO1},
    {82, opt_row::LOAD_ENGLISH_AUDIO2},
    {84, opt_row::LOAD_ENGLISH_AUDIO0},
    {85, opt_row::LOAD_ENGLISH_AUDIO0},
    {88, opt_row::LOAD_AUDIO8},
    {89, opt_row::LOAD_AUDIO8},
    {90, opt_row::LOAD_ENGLISH_RTF},
    {91, opt_row::LOAD_BULGARIAN_RTF},
    {100, kAlways, false, true},
    {102, kAlways, false, true},
    // The tested-word lists: the test rewrites them as plain text.
    {107, kAlways, true, false, Spare::small},
    {108, kAlways, true, false, Spare::small},
    {109, kAlways, true, false, Spare::small},
    {110, kAlways, true, false, Spare::small},
    {111, kAlways, true, false, Spare::small},
};

// The rule of every row, defaults filled in.
inline constexpr std::array<BRule, kBCount> kBRuleOf = [] {
  std::array<BRule, kBCount> t{};
  for (int i = 0; i < kBCount; ++i) t[i] = BRule{i};
  for (const BRule& r : kBRules) t[r.row] = r;
  return t;
}();

// ---------------------------------------------------------------------------
// Translation sets. Each group is written as in the data description: a file
// stem with its suffixes in row order; the label is the suffix, a prefix plus
// the suffix, or an explicit list; the sense is the suffix's first digit or 1.

enum class Label : uint8_t { suffix, prefix_suffix, listed };

struct CGroup {
  int group;
  int first_row;
  const char* stem;
  const char* suffixes;  // blank-separated; "" for one file named by the stem
  Label label;
  const char* labels;    // the prefix, or the blank-separated label list
  bool sense_from_suffix;
};

// clang-format off
inline constexpr CGroup kCGroups[] = {
    {0, 0, "c_c", "11 12 13 14 15 16 17 18 19 21 22 23 24 25 26 27 28 29 31 32 33 34 35 36 37 38 39 41 42 43 51 52 53 61 62 63 71 72 73 81 82 83", Label::suffix, "", true},
    {1, 42, "c_c2", "", Label::listed, "n2", false},
    {2, 43, "c_c3", "", Label::listed, "n3", false},
    {3, 44, "c_c4", "", Label::listed, "n4", false},
    {4, 45, "c_c5", "", Label::listed, "n5", false},
    {5, 46, "c_two", "11 12 13 14 21 22 23 24 31 32 33 34", Label::prefix_suffix, "two", true},
    {6, 58, "c_three", "11 12 13 14 21 22 23 24 31 32 33 34", Label::prefix_suffix, "three", true},
    {7, 70, "c_adj", "11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 21 22 23 24 25 26 27 28 29 31 32 33 34 35 36 37 38 39 41 42 43 51 52 53", Label::prefix_suffix, "a", true},
    {8, 109, "c_advadj", "11 12 13 14 21 22 23 24 31 32 33 34", Label::prefix_suffix, "advj", true},
    {9, 121, "c_adj_post", "11 12 13 14 15 16 21 22 23 24 31 32", Label::prefix_suffix, "adj_post", true},
    {10, 133, "c_adv", "11 12 13 14 15 16 17 18 19 21 22 23 24 25 26 27 28 29 31 32 33 34 35 36 37 38 39 41 42 43 51 52 53", Label::prefix_suffix, "adv", true},
    {11, 166, "c_adv_when", "11 12 13 14 15 16 17 18 19 21 22 23 24 25 26", Label::prefix_suffix, "when", true},
    {12, 181, "c_adv_where", "11 12 13 14 15 16 21 22 23 24 31 32", Label::prefix_suffix, "where", true},
    {13, 193, "c_az", "11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 21 22 23 24 25 26 27 28 29 31 32 33 34 35 36 37 38 39 41 42 43 51 52 53 61 62 63", Label::prefix_suffix, "az", true},
    {14, 235, "c_da", "11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 21 22 23 24 25 26 27 28 29 31 32 33 34 35 36 37 38 39 41 42 43 51 52 53 61 62 63", Label::prefix_suffix, "da", true},
    {15, 277, "c_se", "11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 21 22 23 24 25 26 27 28 29 31 32 33 34 35 36", Label::prefix_suffix, "se", true},
    {16, 307, "c_si", "11 12 13 14 15 16 21 22 23 24 25 26", Label::prefix_suffix, "si", true},
    {17, 319, "c_vn", "11 12 13 14 21 22 23 24 31 32 41 42", Label::prefix_suffix, "vn", true},
    {18, 331, "c_abbm1", "1 2", Label::prefix_suffix, "abbm1", false},
    {19, 333, "c_abbf1", "1 2", Label::prefix_suffix, "abbf1", false},
    {20, 335, "c_abbn1", "1 2", Label::prefix_suffix, "abbn1", false},
    {21, 337, "c_abbpl1", "1 2", Label::prefix_suffix, "abbpl1", false},
    {22, 339, "c_num1", "1 2 3 4", Label::prefix_suffix, "num1", false},
    {23, 343, "c_num2", "1 2 3 4", Label::prefix_suffix, "num2", false},
    {24, 347, "c_attr", "11 12 13 14 15 16 21 22 23 24 31 32 33", Label::prefix_suffix, "at", true},
    {25, 360, "c_prep", "11 12 13 14 21 22 23 24 31 32 41 42", Label::prefix_suffix, "pr", true},
    {26, 372, "c_conj", "11 12 13 14 15 16 21 22", Label::prefix_suffix, "conj", true},
    {27, 380, "c_interj", "11 12 13 14 15 16 17 18 19 1a 1b 1c 21 22", Label::prefix_suffix, "interj", true},
    {28, 394, "c_pron", "11 12 13 14 21 22 23 24 31 32 41 42 51", Label::prefix_suffix, "pron", true},
    {29, 407, "c_misc", "11 12 13 14 15 16 17 18 21 22 23 24 31 32 33 34", Label::prefix_suffix, "msc", true},
    {62, 423, "c_notreal", "11 12 13 14 15 16 21 22 23 24 31", Label::prefix_suffix, "not_real", true},
    {30, 434, "z_name", "1 2 3 4 5 6 7 8", Label::listed, "name name2 name3 name4 name5 name6 name7 name8", false},
    {31, 442, "z_male", "1 2 3 4 5 6", Label::listed, "male male2 male3 male4 male5 male6", false},
    {32, 448, "z_fem", "1 2 3 4 5 6 7 8", Label::listed, "fem fem2 fem3 fem4 fem5 fem6 fem7 fem8", false},
    {33, 456, "z_place", "1 2 3 4 5 6", Label::listed, "place place2 place3 place4 place5 place6", false},
    {34, 462, "z_prop", "1 2 3 4 5", Label::listed, "prop prop2 prop3 prop4 prop5", false},
    {35, 467, "z_cult", "1 2 3 4", Label::listed, "cult cult2 cult3 cult4", false},
    {36, 471, "z_tran", "1 2 3 4", Label::listed, "tran tran2 tran3 tran4", false},
    {37, 475, "z_candidate", "1 2", Label::prefix_suffix, "candidate", false},
    {38, 477, "z_candidateM", "1 2 3 4", Label::prefix_suffix, "candidateM", false},
    {39, 481, "all_fem", "", Label::listed, "all_fem", false},
    {40, 482, "all_neu", "", Label::listed, "all_neu", false},
    {41, 483, "all_pl", "", Label::listed, "all_pl", false},
    {42, 484, "c_one", "11 12 13 14 21 22 23 24 31 32 33 34", Label::prefix_suffix, "o", true},
    {43, 496, "c_r_n", "11 12 13 14 21 22 23 24 31 32", Label::prefix_suffix, "r_n", true},
    {44, 506, "c_r_two", "11 12 21 22", Label::prefix_suffix, "r_two", true},
    {45, 510, "c_r_adj", "11 12 13 14 21 22 23 24", Label::prefix_suffix, "r_adj", true},
    {46, 518, "c_r_attr", "11 12 13 14 21 22 23 24", Label::prefix_suffix, "r_attr", true},
    {47, 526, "c_r_adv", "11 12 13 14 21 22 23 24", Label::prefix_suffix, "r_adv", true},
    {48, 534, "c_r_v", "11 12 13 14 21 22 23 24 31 32", Label::prefix_suffix, "r_v", true},
    {49, 544, "c_r_tran1", "1 2 3 4", Label::prefix_suffix, "r_tran1", false},
    {50, 548, "c_r_tran_us1", "1 2 3 4", Label::prefix_suffix, "r_tran_us1", false},
    {51, 552, "c_r_tran_uk1", "1 2 3 4", Label::prefix_suffix, "r_tran_uk1", false},
    {52, 556, "c_r_name1", "1 2 3 4", Label::prefix_suffix, "r_name1", false},
    {53, 560, "c_r_fem1", "1 2 3 4 5", Label::prefix_suffix, "r_fem1", false},
    {54, 565, "c_r_place1", "1 2 3 4", Label::prefix_suffix, "r_place1", false},
    {55, 569, "c_r_prop1", "1 2", Label::prefix_suffix, "r_prop1", false},
    {56, 571, "c_r_cult1", "1 2", Label::prefix_suffix, "r_cult1", false},
    {57, 573, "c_r_misc", "11 12 13 14 21 22 23 24", Label::prefix_suffix, "r_misc", true},
    {58, 581, "cs_1start1", "1 2", Label::listed, "start start+", false},
    {59, 583, "cs_1end1", "1 2", Label::listed, "end end+", false},
    {60, 585, "c_not", "11 12 13 14 15 16 17 18 21 22 23 24 31 32 41 42", Label::prefix_suffix, "not", true},
    {61, 601, "c_notnot1", "1 2 3 4 5 6 7 8", Label::prefix_suffix, "not_", false},
    {63, 609, "c_error_bg1", "1 2 3 4 5 6 7 8", Label::prefix_suffix, "error_bg1", false},
    {64, 617, "c_error_en", "11 12 13 14 21 22 23 31 32", Label::prefix_suffix, "error_en", true},
    {65, 626, "c_susp_en", "11 12 13 14 21 22", Label::prefix_suffix, "susp_en", true},
    {66, 632, "hard", "", Label::listed, "hard", false},
    {67, 633, "hard2", "", Label::listed, "hard2", false},
    {68, 634, "hard3", "", Label::listed, "hard3", false},
};
// clang-format on

// A text of at most 23 bytes held by value, so expanded rows are constexpr.
struct ShortName {
  char text[24]{};
  constexpr const char* c_str() const { return text; }
  constexpr std::string_view view() const {
    size_t n = 0;  // bounded by the array: no strlen past its end
    while (n < sizeof text && text[n]) ++n;
    return {text, n};
  }
};

struct CRow {
  ShortName name;
  ShortName label;
  int group = 0;
  int sense = 0;
};

namespace detail {
// The n-th blank-separated word of a list, as a view.
constexpr std::string_view word_at(std::string_view list, int n) {
  size_t pos = 0;
  for (;;) {
    while (pos < list.size() && list[pos] == ' ') ++pos;
    size_t end = pos;
    while (end < list.size() && list[end] != ' ') ++end;
    if (n-- == 0) return list.substr(pos, end - pos);
    pos = end;
  }
}
constexpr int word_count(std::string_view list) {
  int n = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] != ' ' && (i == 0 || list[i - 1] == ' ')) ++n;
  return n;
}
constexpr ShortName join(std::string_view a, std::string_view b) {
  if (a.size() + b.size() >= sizeof(ShortName::text)) throw "name too long";
  ShortName s;
  size_t o = 0;
  for (char c : a) s.text[o++] = c;
  for (char c : b) s.text[o++] = c;
  return s;
}
}  // namespace detail

inline constexpr std::array<CRow, kCCount> kCRows = [] {
  std::array<CRow, kCCount> t{};
  int row = 0;
  for (const CGroup& g : kCGroups) {
    if (g.first_row != row) throw "translation-set groups out of step";
    int n = detail::word_count(g.suffixes);
    if (n == 0) n = 1;  // one file named by its stem
    for (int i = 0; i < n; ++i, ++row) {
      std::string_view suffix = detail::word_count(g.suffixes) ? detail::word_at(g.suffixes, i) : "";
      CRow& r = t[row];
      r.name = detail::join(g.stem, suffix);
      switch (g.label) {
        case Label::suffix: r.label = detail::join(suffix, ""); break;
        case Label::prefix_suffix: r.label = detail::join(g.labels, suffix); break;
        case Label::listed: r.label = detail::join(detail::word_at(g.labels, i), ""); break;
      }
      r.group = g.group;
      r.sense = g.sense_from_suffix ? suffix[0] - '0' : 1;
    }
  }
  if (row != kCCount) throw "translation-set rows missing";
  return t;
}();

// Number of a translation set by its name, at compile time: a name that is
// not in kCRows does not compile.
consteval int c_set_row(std::string_view name) {
  for (int i = 0; i < kCCount; ++i)
    if (kCRows[size_t(i)].name.view() == name) return i;
  throw "no such translation set";
}

// ---------------------------------------------------------------------------
// English word lists.

struct MRow {
  const char* name;
  uint8_t sort_check;
  const char* marker;
  const char* category;
};

inline constexpr std::array<MRow, kMCount> kMRows{{
    {"wl_english", 1, "e", "Eng"},
    {"wl_toponym", 1, "t1", "toponym"},
    {"wl_english2", 1, "E", "Eng2"},  // only with LOAD_WL_ENGLISH2
    {"wl_surname", 1, "s", "name"},
    {"wl_eponym", 1, "P", "eponym"},
    {"wl_proprietary", 1, "\xAE", "propr"},  // the registered sign
    {"wl_place", 1, "p", "place"},
    {"wl_place_name", 1, "p+", "place_name"},
    {"wl_abbreviation", 1, "a", "abbr"},
    {"wl_foreign", 1, "F", "foreign"},
    {"wl_taxa", 1, "t", "taxon"},
    {"wl_website", 1, "w", "website"},
    {"wl_culture", 1, "c", "culture"},
    {"wl_multip", 1, "M", "multi"},
    {"wl_mixedcap", 1, "M", "mixedcap"},
    {"wl_tech", 1, "T", "tech"},
    {"wl_misc3", 1, "m3", "misc3"},
    {"wl_misc3_risky", 1, "r3", "risky3"},
    {"wl_term", 1, "R", "term"},
    {"wl_informal", 1, "i", "informal"},
    {"wl_misspelling", 1, "m4", "misspelling"},
    {"wl_misspelling_french", 1, "mF", "misspelling_french"},
    {"wl_misspelling2", 1, "m4+", "misspelling2"},
    {"wl_riskyname", 1, "n+", "risky"},
    {"wl_diacritic", 1, "d", "diacritic"},
    // Rows 25 to 28 are skipped in the English-interface edition.
    {"a", 1, "", ""},
    {"a", 0, "", ""},
    {"b", 1, "", ""},
    {"b", 0, "", ""},
}};
inline constexpr int kMWlEnglish2 = 2;
inline constexpr int kMFirstNotInEnglishEdition = 25;
inline constexpr long kSpareM = 20;
inline constexpr long kSpareMMaintainer = 500;

// ---------------------------------------------------------------------------
// Sentence sets.

// The numbers of the 22 sets of a family, in row order.
inline constexpr std::array<const char*, kSentencesPerFamily> kSentenceNumbers{
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "21", "22",
    "23", "24", "25", "26", "27", "28", "29", "31", "32", "33", "34"};

struct SentenceFamily {
  const char* table;         // the name of the row table
  const char* file_prefix;   // + number = file base name
  const char* label_prefix;  // + number = label
};

// In load order.
inline constexpr std::array<SentenceFamily, kSentenceFamilies> kSentenceFamilyRows{{
    {"cs_glob", "cs_", "s"},
    {"csq_glob", "csq_", "q"},
    {"cse_glob", "cse_", "e"},
    {"csc_glob", "csc_", "c"},
    {"cs_globC", "cs,_", ",s"},
    {"csq_globC", "cs,q_", ",q"},
    {"cse_globC", "cs,e_", ",e"},
    {"csc_globC", "cs,c_", ",c"},
    {"cs_cust_glob", "cs_cust", "+s"},
    {"csq_cust_glob", "csq_cust", "+q"},
    {"cse_cust_glob", "cse_cust", "+e"},
    {"csc_cust_glob", "csc_cust", "+c"},
}};

struct SentenceRow {
  ShortName name;
  ShortName label;
};

// Every set of the twelve families, expanded: [family][set].
inline constexpr auto kSentenceRows = [] {
  std::array<std::array<SentenceRow, kSentencesPerFamily>, kSentenceFamilies> t{};
  for (int f = 0; f < kSentenceFamilies; ++f)
    for (int i = 0; i < kSentencesPerFamily; ++i) {
      t[f][i].name = detail::join(kSentenceFamilyRows[f].file_prefix, kSentenceNumbers[i]);
      t[f][i].label = detail::join(kSentenceFamilyRows[f].label_prefix, kSentenceNumbers[i]);
    }
  return t;
}();

struct BulkRow {
  const char* name;
  const char* label;
};
inline constexpr std::array<BulkRow, kBulkCount> kBulkRows{{
    {"csb_11_(9_end).1", ""},
    {"csb_12_(good_9).1", "2"},
    {"csb_13_(4_good).1", "3"},
    {"csb_14_(0_4).1", "4"},
    {"csb_15.1", "b5"},
    {"csb_16.1", "b6"},
    {"csb_17.1", "b7"},
    {"csb_18.1", "b8"},
    {"csb_19.1", "b9"},
}};

// Spare room of each translation set and sentence set (in maintainer mode
// the start-up's gl_ct_max_added_to_c, kSpareSetMaintainer).
inline constexpr long kSpareSetMissingFolder = 1;
inline constexpr long kSpareSet = 20;
inline constexpr long kSpareSetMaintainer = 100;

// The slots maintainer mode reserves beyond ordinary mode for the same
// lists: the larger spare room of `sets` translation (or sentence) sets and
// of `english` English lists.
constexpr long maintainer_extra_slots(long sets, long english) {
  return sets * (kSpareSetMaintainer - kSpareSet) + english * (kSpareMMaintainer - kSpareM);
}

// Tables written out by hand: every row is filled (a short list would leave
// rows without a name).
template <class Rows>
consteval bool all_rows_named(const Rows& rows) {
  for (const auto& r : rows)
    if (!r.name) return false;
  return true;
}
static_assert(all_rows_named(kMRows), "kMRows: fewer rows than kMCount");
static_assert(all_rows_named(kBulkRows), "kBulkRows: fewer rows than kBulkCount");

}  // namespace wb::list_tables
