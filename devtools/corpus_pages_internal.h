// What the batch search hands its statistics and its page: the word's
// figures, the texts built for the page and the helpers both use.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "devtools/corpus_pages.h"
#include "foundation/gmake.h"
#include "foundation/string_format.h"
#include "platform/rich_pane.h"

namespace wb::corpus_pages {

// The figures of one list.
struct ListFigures {
  long tot = 0, with_hits = 0, at_limit = 0, max_hits = 0, checked = 0;
  std::string max_id;
  bool cut = false;  // left at the total limit
};

struct WordRun {
  std::string word;
  Pane pane = nullptr, stats = nullptr;
  Window label = 0;
  BatchLogs* logs = nullptr;
  BatchTotals* totals = nullptr;
  int id_length = 0;
  bool one_list = false;
  long missing = 0, two_tr = 0;
  std::vector<ListFigures> lists;  // one per list of cs_glob_bulk
  bool any_list = false, last_cut = false;

  // Built by the statistics for the page.
  std::string list_figures, header_block, orphans_all, orphans_grey;
  long summary_end = 0;                 // end of main_summary in header_block
  long translations_at = 0, translations_end = 0;  // the translations line
  long total = 0, used = 0;

  long first_list_hits() const { return lists.empty() ? 0 : lists[0].tot; }
};

// A line to a caller's log, flushed; nothing for a null log.
void put(std::FILE* f, const std::string& line);
void put_bucket(WordRun& run, int slot, const std::string& line);

TokenCounter* first4(int slot);
TokenCounter* end4(int slot);
void sort_by_count(int slot);
void sort_by_text(int slot);
// Whole-text membership without regard to case, in any order of the set.
const TokenCounter* find_any_order(int slot, const char* text);

// Appends to the statistics pane; returns where the text starts.
long stats_line(WordRun& run, const std::string& text, uint8_t breaks, platform::COLORREF colour);

// The list lines at the end of list i.
void write_list_lines(WordRun& run, size_t i);
// Everything after the lists, in order.
void write_word_statistics(WordRun& run);
// The page from the pane and the saves.
void write_page(WordRun& run);

}  // namespace wb::corpus_pages
