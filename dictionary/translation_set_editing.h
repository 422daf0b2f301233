// The maintainer's editor of the translation sets: the English key selected
// in the main window's text pane is stored with its Bulgarian translation
// (the selection of the first other pane that holds one) in one of the 635
// sets, or updated or deleted there.
//
// The sets come in families (consecutive sets of one group and sense); with
// the next-free-slot flag on the first set of a family the pair goes into
// the first slot of the family that does not hold the key yet. Before a
// pair is stored it is checked against the set's part of speech and what
// the family already holds, and the maintainer is asked at every doubt.
//
// The set's file is written first, in the form the store read (the plain
// file in the data folder's "c", or its packed twin in "__c"), after its
// "_old" copy, each through a temporary file and a rename; only then does
// the set change in memory. A line goes to "cdate.txt" beside the set
// files with running totals; with gl_SHOW_ONCE the rank coverage report
// "C_TEMP_RANK.txt" is written there too. The result shows in a "Done!" box, or on the main
// window's status line with gl_SHOW_MESSAGES off. Every refusal and every
// No leaves the sets and their files as they were (the key's green colour
// may stay).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "dictionary/dictionary_editing.h"

namespace wb {

// Sets with rules of their own.
namespace c_set {
inline constexpr int kCandidate1 = 475, kCandidate2 = 476;  // toggle lists
inline constexpr int kHard = 632, kHard2 = 633, kHard3 = 634;  // 633, 634: keys alone
inline constexpr int kNthWordFirst = 42, kNthWordLast = 45;  // "n2" .. "n5"
}  // namespace c_set

// set: 0-634; next_free: the first free slot of the family that starts at
// the set; lower_case: key and translation stored in lower case.
EditOutcome write_to_c(int set, uint8_t next_free, uint8_t lower_case);

// The n-th word (from 1) of a text whose words each end at a blank: it runs
// to the next blank, comma or the end and is copied cut to capacity - 1
// units. A text with fewer blanks shows "Няма толкова думи в дефиницията.
// Опитайте пак." and gives 0.
uint8_t Get_Nth_Token(int n, std::u16string_view text, char16_t* out, size_t capacity);

// Whether the set starts its family (set 0, or its group or sense differs
// from the set before it), and the set after its family's last.
bool is_family_first(int set);
int family_end(int set);

// The totals of the log: every set, and the sets of the real groups.
struct SetTotals {
  long real = 0, all = 0;
};
SetTotals translation_set_totals();

// The rank coverage of the sets' keys in wl_english: how many ranks of
// 1-160,000 some key has, and of the first 18,003, 28,006 and 40,418.
// Writes the report file into `folder`; false after a box when it could
// not be written.
struct RankCoverage {
  long ranks = 0, r18 = 0, r28 = 0, r40 = 0;
};
bool write_rank_report(const std::filesystem::path& folder, RankCoverage& coverage);

}  // namespace wb
