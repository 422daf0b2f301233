// Small printers of what the word lists know of an English word: its corpus
// line, its deleted and hard entries, its statistics lines, the lines of all
// its English forms and the Bulgarian words it translates. Each appends at
// the end of the pane (Windows-1251 word) and returns nothing; a list that
// is not loaded prints nothing. Built lines are cut to 1,023 bytes.
#pragma once

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

namespace stats_colour {
using platform::COLORREF;
inline constexpr COLORREF kCorpus = 0xB34517;
inline constexpr COLORREF kStats = 0xFF3800;
inline constexpr COLORREF kStatsLr = 0x006800;
inline constexpr COLORREF kGrey = 0x878787;
inline constexpr COLORREF kNearBlack = 0x010101;
inline constexpr COLORREF kMarkedForm = 0xFFAA00;
inline constexpr COLORREF kMissingMarked = 0xFF2AD4;
inline constexpr COLORREF kMissingOther = 0xFF2A7F;
}  // namespace stats_colour

inline constexpr int kRuleDashes = 36;

void print_corpus_data(Pane pane, const char* word);
void print_corpus_data_Double(Pane pane, const char* word);
void print_DEL_HARD_data(Pane pane, const char* word);
void print_statsmiss(Pane pane, const char* word);
void print_statsbg(Pane pane, const char* word);
void print_statslr(Pane pane, const char* word);
void print_all_eng_forms(Pane pane, const char* word);
void print_all_eng_forms_missing(Pane pane, const char* word);
void print_all_eng_forms_statsbg(Pane pane, const char* word);
void print_all_eng_from_bulgarian_english_unsorted(Pane pane, const char* word);

}  // namespace wb
