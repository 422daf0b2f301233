// What the report-mode files share: list rows by name, source-pane
// colouring and the per-word state of the word pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "pipeline/run/colours.h"
#include "pipeline/run/text_run.h"

namespace wb::report_detail {

namespace row {
using list_tables::b_list_row;
inline constexpr int b_en_bg = b_list_row("b_en_bg");
inline constexpr int b_corpus = b_list_row("b_corpus");
inline constexpr int b_bulgarian = b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_custom = b_list_row("b_bulgarian_custom");
inline constexpr int b_bulgarian_dialect = b_list_row("b_bulgarian_dialect");
inline constexpr int b_bulgarian_synonym = b_list_row("b_bulgarian_synonym");
inline constexpr int b_bulgarian_misspelling = b_list_row("b_bulgarian_misspelling");
inline constexpr int b_bulgarian_miss_fast = b_list_row("b_bulgarian_miss_fast");
inline constexpr int b_bulgarian_risk = b_list_row("b_bulgarian_risk");
inline constexpr int b_bulgarian_concat = b_list_row("b_bulgarian_concat");
inline constexpr int b_bulgarian_english = b_list_row("b_bulgarian_english");
inline constexpr int b_english_bulgarian = b_list_row("b_english_bulgarian");
inline constexpr int b_S_single = b_list_row("b_S_single");
inline constexpr int b_S_risk = b_list_row("b_S_risk");
inline constexpr int b_S_sf = b_list_row("b_S_sf");
inline constexpr int b_S_misspelling = b_list_row("b_S_misspelling");
inline constexpr int b_S_miss_fast = b_list_row("b_S_miss_fast");
inline constexpr int b_S_unsorted = b_list_row("b_S_unsorted");
inline constexpr int b_S_alt = b_list_row("b_S_alt");
inline constexpr int b_S_broken = b_list_row("b_S_broken");
inline constexpr int b_S_dial = b_list_row("b_S_dial");
inline constexpr int b_S_log = b_list_row("b_S_log");
inline constexpr int b_S_log3 = b_list_row("b_S_log3");
inline constexpr int b_S3_bulk = b_list_row("b_S3_bulk");
inline constexpr int b_S3_manual = b_list_row("b_S3_manual");
inline constexpr int b_S3_skip = b_list_row("b_S3_skip");
inline constexpr int b_S3_prefer = b_list_row("b_S3_prefer");
inline constexpr int b_S3_problem = b_list_row("b_S3_problem");
inline constexpr int b_str_verb_imperative = b_list_row("b_str_verb_imperative");
inline constexpr int b_str_verb_nonimperative_nonverb =
    b_list_row("b_str_verb_nonimperative_nonverb");
inline constexpr int b_str_concat_NO = b_list_row("b_str_concat_NO");
inline constexpr int b_audio_replace_eng = b_list_row("b_audio_replace_eng");
inline constexpr int b_audio_replace_latin = b_list_row("b_audio_replace_latin");
inline constexpr int b_audio_replace_roman = b_list_row("b_audio_replace_roman");
inline constexpr int b_web_skip = b_list_row("b_web_skip");
inline constexpr int b_english_skip = b_list_row("b_english_skip");
}  // namespace row

// Rows of the English lists (m_glob).
namespace mrow {
inline constexpr int wl_english = 0, wl_toponym = 1, wl_english2 = 2, wl_surname = 3,
                     wl_eponym = 4, wl_proprietary = 5, wl_place = 6, wl_place_name = 7,
                     wl_abbreviation = 8, wl_foreign = 9, wl_taxa = 10, wl_website = 11,
                     wl_culture = 12, wl_multip = 13, wl_mixedcap = 14, wl_tech = 15,
                     wl_misc3 = 16, wl_misc3_risky = 17, wl_term = 18, wl_informal = 19,
                     wl_misspelling = 20, wl_misspelling_french = 21, wl_misspelling2 = 22,
                     wl_riskyname = 23, wl_diacritic = 24;
}  // namespace mrow

inline bool in_b(int b_row, const char* key) { return find_in_b(b_row, key) != nullptr; }
inline bool in_m(int m_row, const char* key) { return find_in_m(m_row, key) != nullptr; }
inline bool has_value(const WordPair* e) { return e && e->value && *e->value; }

// Colours a range of the source pane (never the dictionary window's copy
// field): colour and bold masks, bold or not.
void colour_source(const TextRun& run, long first, long length, colour::Colour c, bool bold);
// The same with the underline mask too.
void colour_source_underlined(const TextRun& run, long first, long length, colour::Colour c,
                              bool underline);
bool source_colourable(const TextRun& run);

// The dictionary window's trace is on: it was activated after the main
// window and exists with its trace pane.
bool dictionary_trace_on();

// A line into the trace pane; returns where it starts.
long trace_line(std::string_view text, colour::Colour c, bool bold);

// Family-3 set 1 with the word as counted (the written apostrophe back);
// a word too long for the set is noted in the run instead.
void count_latin(TextRun& run, const char* word);

// The single set with an unknown word at the current token; a word too long
// for the set is noted in the run instead.
void put_unknown(TextRun& run, const char* word);

// The Latin words of the word pass (no Cyrillic letter).
void latin_word(TextRun& run, std::string& word, char written_apostrophe, size_t apostrophe_at,
                const std::string& unchanged);

// One Latin word as latin_word's steps see it. Each step that returns true
// has dealt with the word; latin_word then only lists it as correct when
// no step listed it.
struct LatinWord {
  LatinWord(TextRun& run, const std::string& word, char written, size_t apostrophe_at);
  TextRun& run;
  const std::string& word;
  const char* w;        // word.c_str()
  std::string counted;  // the word with its written apostrophe back
  long at, n;           // the word in the source pane
  int rank = 0;
  bool coloured = false;  // the source pane takes colours
  bool listed = false;    // a step listed it in the report
  std::string base;       // the word without its apostrophe ending
  int base_rank = 0;
};
// Without a Latin letter the word is only shown (controls on) as strange.
bool latin_strange_word(const LatinWord& lw);
// Stress mode: counted unless audio or a transcription covers it.
void latin_stress_mode_count(const LatinWord& lw);
// Known to the English lists, or to a category list.
bool latin_known_word(const LatinWord& lw);
bool latin_category_word(const LatinWord& lw);
// With an apostrophe: its base found, filtered by rank, or known.
bool latin_known_base(LatinWord& lw);
// Filtered by rank, or in the second English list.
bool latin_rank_filtered_or_listed(const LatinWord& lw);
// The apostrophe word whose base differs: reported when both are unknown.
bool latin_apostrophe_word(LatinWord& lw);
// A single character, and the web and skip lists.
bool latin_single_character(const LatinWord& lw);
bool latin_skipped(const LatinWord& lw);
// An unknown word: spell-checked, coloured and listed.
void latin_unknown_word(LatinWord& lw);
// The line "<word> -> correct" (gl_PRINT_ALL_LATIN) for a word no step listed.
void latin_listed_as_correct(const LatinWord& lw);
// A Bulgarian word in stress mode.
void stress_word(TextRun& run, std::string& word);

// The skip rules of the verdict: the word is not reported.
bool verdict_skips(const char* word);

// Capital followed by a small letter, or by an apostrophe and a capital.
bool capitalised_bg(std::string_view w);
bool capitalised_latin(std::string_view w);

}  // namespace wb::report_detail

namespace wb::report_detail {
// Stress mode: the Latin words without stress (family-3 set 1).
void latin_words_without_stress(TextRun& run);
}  // namespace wb::report_detail
