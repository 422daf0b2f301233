/*
 * Closes a report run by painting words in the source pane and, for subtitles, saving the text
 * without its time codes. report_end drives the passes in a fixed order; each pass walks the token
 * table itself and turns a token's offset into a pane range. The passes share the pane, the global
 * switches and the status line, so where two of them touch the same letter the later colour stays.
 * The word lists and the counting sets 96 and 97 are only read here and have to be filled earlier
 * in the run.
 */
#include "pipeline/report_end/report_end.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "foundation/result_files.h"
#include "foundation/settings.h"
#include "foundation/translation_lookup.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_core.h"
#include "pipeline/report_end/collocation_colouring.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/subtitle_table.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "stress/stress_marks.h"
#include "stress/unknown_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace c = colour;
using namespace report_detail;

namespace {

constexpr int kNoStressSlot = 96;       // words whose stress is not known
constexpr int kGuessedStressSlot = 97;  // stress only from the logs or a guess
constexpr long kStressColouringAsk = 50000;
constexpr size_t kMissingWordMax = 128;
constexpr std::string_view kNa = "на"_cp;
constexpr std::string_view kNaClitics = "на ти|ви|ми|й|и`|им|му|ни|н'и"_cp;

void status(const char* fmt, long a, long b) {
  format_glMsg(fmt, a, b);
  p::set_status_text_a(hBig, kBigStatusLine, glMsg);
}

long range_size(const TextRun& run) {
  return run.first_token && run.end_token > run.first_token ? long(run.end_token - run.first_token) : 0;
}

// Colour and bold are both in the mask, so bold = false takes bold away rather than leaving it as
// it was. The length test matters because callers pass len - 1, which is 0 for a one-letter word.
void paint(const TextRun& run, long first, long length, c::Colour col, bool bold) {
  if (length <= 0) return;
  ColorRangeOn(run.src, first, first + length, p::CFM_COLOR | p::CFM_BOLD, col, bold ? p::CFE_BOLD : 0u);
}

bool starts_latin(const char* w) { return w[0] && ascii_latin.has(w[0]); }

// ------------------------------------------------------------ missing English

bool in_english2(std::string_view w) { return in_m(mrow::wl_english2, std::string(w).c_str()); }

// A possessive of a word of wl_english2: "cat's", "cats'", "boxes'".
bool possessive_of_known(std::string_view w) {
  // The first test drops two characters: "cat's" and "cats'" have the minimum of five and leave
  // "cat". The second is for plurals in -es: "boxes'" has 'e' at index 3 and 'x' at index 2, so
  // three characters go and "box" is looked up.
  if (w.size() >= 5 && (cp1251::iends_with(w, "'s") || cp1251::iends_with(w, "s'")) &&
      in_english2(w.substr(0, w.size() - 2)))
    return true;
  if (w.size() >= 6 && cp1251::iends_with(w, "s'") && cp1251::to_lower(w[w.size() - 3]) == 'e') {
    const char before = cp1251::to_lower(w[w.size() - 4]);
    if ((before == 's' || before == 'x' || before == 'z') && in_english2(w.substr(0, w.size() - 3)))
      return true;
  }
  return false;
}

// The values of b_bulgarian_english_unsorted, folded, built on first use.
class EnglishValues {
 public:
  bool has(std::string_view w) {
    if (!built_) build();
    std::string k(w);
    cp1251::lower_in_place(k);
    return values_.count(k) != 0;
  }

 private:
  void build() {
    built_ = true;
    const ListInfo& l = b_glob[list_tables::b_row::b_bulgarian_english_unsorted];
    for (long i = 0; i < l.count; ++i)
      if (const char* v = l.first[i].value) {
        std::string k(v);
        cp1251::lower_in_place(k);
        values_.insert(std::move(k));
      }
  }
  bool built_ = false;
  std::unordered_set<std::string> values_;
};

// ------------------------------------------------------------ stress sets

// A counting set's texts, sorted without regard to case.
std::vector<std::string_view> sorted_slot(int slot) {
  // The views point into the texts of the counting set, so the set must stay unchanged while the
  // vector is in use. A slot that was never created gives an empty vector, and then no word
  // matches. in_sorted has to compare the same way as the sort here, or its binary search would
  // miss words.
  std::vector<std::string_view> out;
  if (!gl_fg_gmake4_created[slot] || !g_floor4[slot]) return out;
  for (const TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e)
    if (e->text) out.emplace_back(e->text);
  std::sort(out.begin(), out.end(), [](std::string_view a, std::string_view b) { return cp1251::icmp(a, b) < 0; });
  return out;
}

bool in_sorted(const std::vector<std::string_view>& set, std::string_view w) {
  auto it = std::lower_bound(set.begin(), set.end(), w,
                             [](std::string_view a, std::string_view b) { return cp1251::icmp(a, b) < 0; });
  return it != set.end() && cp1251::icmp(*it, w) == 0;
}

void oops(const char* fmt, const char* word) {
  format_glMsg(fmt, word);
  pipeline_ask_a(hBig, glMsg, "Oops!", p::MB_OK | p::MB_ICONERROR);
}

}  // namespace

// ------------------------------------------------------------ result files


void write_subtitle_files(const TextRun& run) {
  if (!gl_STRIP_TIMECODE || !gl_fg_subtitle) return;
  save_file_or_say(result_file_path("NO_TIME_CODE"), subtitle_table_text());
  if (!is_maintainer_mode()) return;
  std::string all;
  for (const TextToken* t = run.first_token; t && t < run.end_token; ++t) all.append(t->separator).append(t->word);
  save_file_or_say(result_file_path("TIME_CODE"), all);
}

// ------------------------------------------------------------ English words

void colour_missing_english(const TextRun& run) {
  if (!gl_COLOR_MISSING || run.src == nullptr || run.src == hAddReShortCopy) return;
  const long total = range_size(run);
  const bool english_bulgarian = b_glob[row::b_english_bulgarian].count > 0;
  EnglishValues values;
  for (long i = 0; i < total; ++i) {
    if (i % 100 == 0) status("coloring one: %ld / %ld", i, total);
    const TextToken& t = run.first_token[i];
    const size_t len = std::strlen(t.word);
    if (!starts_latin(t.word) || len >= kMissingWordMax) continue;
    std::string w(t.word, len);
    // 0x92 is the curly apostrophe of cp1251; the lists are asked with the plain one. One byte
    // replaces one byte, and only in the copy, so t.offset still fits the pane.
    std::replace(w.begin(), w.end(), '\x92', '\'');
    if (possessive_of_known(w)) continue;
    // "No. 5" goes on to the lookups, while "No." before anything but a digit is passed over. For
    // the last word this reads the entry at end_token, which therefore has to be readable.
    if (cp1251::icmp(w, "no.") == 0 && !ascii_digit.has(run.first_token[i + 1].word[0])) continue;
    if (is_in_c_set(w.c_str())) continue;
    // Only the first letter is marked. A lower-case word gets the first colour, a capitalised one
    // gets it only if b_english_bulgarian has it. Other capitalised words get the second colour,
    // in bold when they are a value of the unsorted list, so that list is scanned only once such a
    // word turns up.
    if (!cp1251::is_upper(w[0])) {
      paint(run, t.offset, 1, c::kMissingEnglishFirst, true);
    } else if (english_bulgarian && in_b(row::b_english_bulgarian, w.c_str())) {
      paint(run, t.offset, 1, c::kMissingEnglishFirst, true);
    } else if (values.has(w)) {
      paint(run, t.offset, 1, c::kMissingEnglishFirst2, true);
    } else {
      // The mask has no bold bit, so the letter keeps its weight; paint would take bold away.
      ColorRangeOn(run.src, t.offset, t.offset + 1, p::CFM_COLOR, c::kMissingEnglishFirst2, 0);
    }
  }
}

void colour_hard_and_rare(const TextRun& run) {
  if ((!gl_COLOR_HARD && !gl_COLOR_RARE) || run.src == nullptr || run.src == hAddReShortCopy) return;
  struct Band {
    int from;
    c::Colour colour;
  };
  // Highest first, because the loop stops at the first band the rank reaches: 30000 fails 97243,
  // 78724, 57843 and 40420 and takes 28008. A rank under 8000 gets no colour, and neither does a
  // value that atoi reads as 0.
  static constexpr Band kBands[] = {{97243, c::kEnglishBand97243}, {78724, c::kEnglishBand78724},
                                    {57843, c::kEnglishBand57843}, {40420, c::kEnglishBand40420},
                                    {28008, c::kEnglishBand28008}, {18005, c::kEnglishBand18005},
                                    {8000, c::kEnglishBand8000}};
  const long total = range_size(run);
  for (long i = 0; i < total; ++i) {
    if ((i + 1) % 1000 == 0) status("coloring hard and rare: %ld / %ld", i, total);
    const TextToken& t = run.first_token[i];
    const long len = long(std::strlen(t.word));
    // Everything below starts at the second letter or later, which leaves the first-letter mark of
    // colour_missing_english in place.
    if (!starts_latin(t.word) || len < 2) continue;
    if (gl_COLOR_HARD) {
      if (is_in_hard(t.word)) paint(run, t.offset + 1, len - 1, c::kHardSecond, true);
      if (is_in_hard3(t.word)) paint(run, t.offset + 1, 1, c::kPreferStress, true);
    }
    if (!gl_COLOR_RARE) continue;
    const WordPair* e = find_in_m(mrow::wl_english, t.word);
    if (!e) continue;
    if (!e->value) {
      paint(run, t.offset + 1, len - 1, c::kNoRank, true);
      continue;
    }
    const int rank = std::atoi(e->value);
    for (const Band& b : kBands)
      if (rank >= b.from) {
        // The back half, rounded up: a word of seven letters is painted from index 3 for 4
        // letters. In longer words the hard-word colour stays visible in front of it.
        paint(run, t.offset + len / 2, len - len / 2, b.colour, true);
        break;
      }
  }
}

// ------------------------------------------------------------ stress colours

void colour_variable_stress(const TextRun& run) {
  if (!gl_STRESS_MODE || !gl_STRESS_COLORING || run.src == nullptr || run.src == hAddReShortCopy) return;
  const long total = range_size(run);
  // The question offers to go on without colouring, so Yes leaves the pass.
  if (total > kStressColouringAsk) {
    const std::string q = std::to_string(total) + " " +
        std::string("думи! Оцветяването на ударенията ще е бавно. Искате ли без оцветяване?"_cp);
    if (pipeline_ask(hBig, cp1251::to_utf16(q), u"Warning!", p::MB_YESNO | p::MB_ICONQUESTION) == p::IDYES)
      return;
  }
  const std::vector<std::string_view> unknown = sorted_slot(kNoStressSlot);
  const std::vector<std::string_view> guessed = sorted_slot(kGuessedStressSlot);
  std::set<std::string> said;  // faulty b_S3_prefer entries, each told once
  const bool maintainer = is_maintainer_mode();
  for (long i = 0; i < total; ++i) {
    if (i % 1000 == 0) status("Coloring no stress: %ld / %ld", i, total);
    const TextToken& t = run.first_token[i];
    const char* w = t.word;
    if (!w[0] || !ascii_cyrillic.has(w[0])) continue;
    const long len = long(std::strlen(w));
    if (len >= 3 && (in_b(row::b_S3_bulk, w) || in_b(row::b_S3_manual, w)) && !in_b(row::b_S3_skip, w)) {
      const WordPair* prefer = find_in_b(row::b_S3_prefer, w);
      const c::Colour col = in_b(row::b_S3_problem, w) ? c::kReported : prefer ? c::kRisky : c::kCapitalUnknown;
      paint(run, t.offset, len, col, true);
      if (prefer) {
        // The index of the last grave in the value is used as a letter index in the word: a grave
        // at index 2 paints the third letter. An index at or past the word's end would colour text
        // outside the word, so it counts as missing stress.
        const char* grave = prefer->value ? std::strrchr(prefer->value, '`') : nullptr;
        if (grave && grave - prefer->value < len) {
          paint(run, t.offset + long(grave - prefer->value), 1, c::kPreferStress, true);
        } else if (said.insert(w).second) {
          oops(prefer->value ? "|%s| Missing stress in S3_prefer" : "|%s| Missing comment in S3_prefer", w);
        }
      }
    }
    if (in_sorted(unknown, w)) paint(run, t.offset + 1, len - 1, c::kCorpusMany, true);
    if (in_sorted(guessed, w)) {
      // For a logged word just the stressed letter is painted; -1 means no position was found.
      // Otherwise the tail, the Latin letters and the guessed vowel follow, each painted over the
      // one before.
      if (in_b(row::b_S_log, w) || in_b(list_tables::b_row::b_S_log2, w) || in_b(row::b_S_log3, w)) {
        const int at = get_stressed_LOG_char(w);
        if (at != -1) paint(run, t.offset + at, 1, c::kCorpusFew, true);
      } else {
        paint(run, t.offset + 1, len - 1, c::kCorpusFew, true);
        for (long k = 0; k < len; ++k)
          if (ascii_latin.has(w[k])) paint(run, t.offset + k, 1, c::kLatinStressPass, true);
        if (const int vowel = guess_stress_from_suggestion(w)) {
          const int at = get_stressed_char_from_syl(w, vowel);
          if (at != -1) paint(run, t.offset + at, 1, c::kRareGuessed, true);
        }
      }
    }
    if (maintainer) {
      int analyses = 0;
      std::string key;
      walk_analyses(w, [&](const Analysis& a) {
        // The key is made from the first analysis alone, as lemma_code, and is used only when no
        // second one turns up, so an ambiguous word is not marked.
        if (++analyses == 1) key = std::string(a.lemma) + "_" + std::string(a.code);
        return analyses > 1;
      });
      if (analyses == 1 && in_b(morph_list::b_stress_file32, key.c_str()))
        paint(run, t.offset, 1, c::kStressChar, true);
    }
  }
}

void colour_clitics_after_na(const TextRun& run) {
  if (!gl_STRESS_MODE || !gl_TEXT_COLORING || run.src == nullptr) return;
  const std::string pattern(kNaClitics);
  for (const TextToken* t = run.first_token; t && t < run.end_token; ++t) {
    if (cp1251::icmp(t->word, kNa) != 0) continue;
    // The separator before the next word must be blanks or carriage returns only; a comma or a
    // dash between the two words rules the pair out, and so does an empty separator.
    const char* next = t[1].separator;
    if (!*next || std::strspn(next, " \r") != std::strlen(next)) continue;
    if (iz2(t, pattern.c_str())) paint(run, t->offset, long(std::strlen(t->word)), c::kReported, true);
  }
}

// ------------------------------------------------------------ the phase

void report_end(TextRun& run) {
  punctuation_block_end(run);
  if (punctuation_block_runs(run) && !run.punctuation_folder.empty()) {
    std::error_code ec;
    std::filesystem::current_path(run.punctuation_folder, ec);
  }
  // Stands after the punctuation block's end, which is thus reached for an empty text too.
  if (!run.first_token || run.end_token <= run.first_token) return;
  if (gl_fg_subtitle) {
    gl_big_left_ratio = 0.5;
    if (hBig) p::window_host().send(hBig, p::WM_SIZE);
    fill_subtitle_table(run.first_token, run.end_token);
  }
  write_subtitle_files(run);

  Pane src = run.src;
  // No return stands between here and set_redraw(true) below; one added there would leave the pane
  // frozen. The invalidate is needed because turning redraw back on does not by itself repaint
  // what changed meanwhile.
  if (src) src->set_redraw(false);
  colour_collocations(run);
  if (src != nullptr && src == hBigReRight && gl_STRESS_MODE && gl_TEXT_COLORING) {
    color_consecutive_words_stress(2, 0, run.first_token, run.end_token, src);
    color_consecutive_words_stress(3, 0, run.first_token, run.end_token, src);
  }
  colour_missing_english(run);
  colour_hard_and_rare(run);
  colour_variable_stress(run);
  colour_clitics_after_na(run);
  if (src) {
    src->set_redraw(true);
    src->invalidate();
  }
}

}  // namespace wb
