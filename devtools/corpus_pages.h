// The batch corpus example search: for one English word per call, every
// sentence pair of the bulk corpus (cs_glob_bulk) whose English side holds
// it goes into a page pane, coloured as the interactive search colours it
// (corpus/example_analysis.h); the statistics of the translations found,
// the untranslated Bulgarian lemmas and the English context words go into
// the caller's logs, and the pane becomes the word's example page, saved as
// RTF under the page root (dir_alt unless set):
//   rtf/<word>.rtf           the page with the short context lists
//   rtf_/<page name>.rtf     the full page: dictionary line, long lists, footer
//   rtf_!/<page name>.rtf    the same, for words of the translation set hard
//   rtf_BG_MISSING/<...>.txt the untranslated lemmas of the word
// Every page and lemma file is saved whole through platform/file_replace.h.
//
// build_rtf_cache packs the pages of rtf/ into the big file and the index
// list the example cache reads (corpus/rtf_cache.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/handle_types.h"
#include "platform/rich_pane.h"

namespace wb {

inline constexpr size_t kBucketSlots = 93;

// The caller's open logs (null: not written). The caller opens, names and
// closes them.
struct BatchLogs {
  std::FILE* fl_summary = nullptr;       // per word: lists, figures, translations
  std::FILE* fl_complete = nullptr;      // words whose last list was searched to its end
  std::FILE* fl_cut = nullptr;           // words whose last list was left at the total limit
  std::FILE* fl_phrase_left1 = nullptr;  // "<left>_<word> n" (one word left)
  std::FILE* fl_phrase_left2 = nullptr;  // two words left
  std::FILE* fl_phrase_right1 = nullptr;
  std::FILE* fl_phrase_right2 = nullptr;
  std::FILE* fl_files = nullptr;         // per source text and per list
  std::FILE* fl_compact_all = nullptr;   // compact line with the negative groups
  std::FILE* fl_compact = nullptr;
  std::array<std::FILE*, kBucketSlots> fl_buckets{};  // share and count buckets
  std::FILE* fl_context = nullptr;
  std::FILE* fl_context_short = nullptr;
  std::FILE* fl_ctx_left1 = nullptr;
  std::FILE* fl_ctx_left23 = nullptr;
  std::FILE* fl_ctx_right1 = nullptr;
  std::FILE* fl_ctx_right23 = nullptr;
  std::FILE* fl_ctx_left2 = nullptr;
  std::FILE* fl_ctx_right2 = nullptr;
  std::FILE* fl_header = nullptr;        // the page's header block, one line per word
};

// Running totals over the calls of one batch.
struct BatchTotals {
  int all_hits = 0;
  int missing_hits = 0;  // hit pairs without a recognised translation
  int lists_done = 0;
};

// Lowered and raised to the number of source texts checked in each list.
extern int gl_min_rtf_files_checked, gl_max_rtf_files_checked;

// Pages saved and saves (pages and lemma lists) that failed, with the last
// failure's file and reason; a failed save leaves the old file whole.
extern long gl_rtf_pages_saved, gl_rtf_save_failures;
extern std::string gl_rtf_last_save_error;

// Where the page folders go; empty: dir_alt.
extern std::filesystem::path gl_rtf_pages_root;

// 1 when at least one pair of any list held the word, else 0. An empty
// first list returns 0 and leaves the panes alone.
uint8_t search_EN_in_bulk2(const char* word, Pane pane, const char* header,
                           platform::COLORREF label_colour, BatchLogs& logs, BatchTotals& totals);

// The bucket slots of a word's main summary line (by the share of pairs
// with a translation, from 20 pairs on) and of its top-share line (by the
// counts of its translations, largest first).
std::vector<int> share_slots(long total, double share);
std::vector<int> top_share_slots(long total, const std::vector<long>& counts);

// Bytes a page or lemma file name may take in UTF-8: the 255 of a Linux
// file name less what the save's temporary name adds. A name in 1251 of
// Cyrillic letters takes two bytes a letter, so names are cut to this too.
inline constexpr size_t kFileNameBytes = 200;

// The page name: head (word and transcription), short translations,
// dictionary mark, found and total; at most 122 characters, the
// translations cut with "\x85" when they do not fit (in 122 characters, or
// in kFileNameBytes bytes of UTF-8 with ".rtf").
std::string rtf_page_name(const std::string& head, const std::string& short_translations,
                          const char* dictionary_mark, const char* hard_mark, int rank_thousands,
                          int found, int total);

// A whole batch: one search per word with its logs under `logs_dir` (each
// a 1251 text saved whole at the end); pages under gl_rtf_pages_root.
struct BatchReport {
  long words = 0, with_hits = 0, pages = 0;
  BatchTotals totals;
  double seconds = 0;
};
// False with the reason when a log cannot be saved.
bool run_corpus_batch(const std::vector<std::string>& words, const std::filesystem::path& logs_dir,
                      BatchReport& report, std::string& why);

// The first n distinct English words of the bulk corpus (lower case, three
// letters or more, no function word), in the order the pairs give them.
std::vector<std::string> corpus_english_words(size_t n);

// Loads a start folder as wbdev does (settings, character classes, word
// lists, corpus and word forms); the data folder becomes dir_alt.
void load_start_folder(const std::filesystem::path& start);

// Packs the pages of <root>/rtf into <root>/RTF_BIG/rtf and the index list
// <root>/b_english_rtf.txt ("key value" lines, CR LF, sorted without regard
// to case); the pairs go to `index` as well. A page the list cannot key (an
// empty file, a name with a blank or a control character, where a list
// key ends) is left out and named, with why, in `left_out`. False with the
// reason.
bool build_rtf_cache(const std::filesystem::path& root,
                     std::vector<std::pair<std::string, std::string>>& index, std::string& why,
                     std::vector<std::string>* left_out = nullptr);

}  // namespace wb
