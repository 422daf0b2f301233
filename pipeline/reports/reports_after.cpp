/*
 * Turns the finished token table of a run into colours, counters, a look-up or a summary line,
 * depending on the run. reports_after_word_pass drives it: stress colouring goes to the source
 * pane, a run over the main pane then refreshes the article counters and the text-kind flags, and
 * a lone Cyrillic word gets a dictionary look-up where longer texts get the statistics line. The
 * counters and flags are globals that outlive the run; gl_fg_sfb, for one, later decides which
 * tables the separator inventory uses. That inventory also needs the counts that main_pane_counts
 * puts into kSeparatorSlot.
 */
#include "pipeline/reports/reports_after.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/entry_colour.h"
#include "dictionary/entry_printers.h"
#include "dictionary/english_definition.h"
#include "dictionary/neighbourhood.h"
#include "dictionary/paradigm_print.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/token_export.h"
#include "pipeline/tokens/token_tables.h"
#include "morphology/context_patterns.h"
#include "stress/clause_word_tables.h"
#include "stress/context_stress.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace p = platform;
using namespace report_detail;

int gl_the_ct = 0, gl_a_ct = 0, gl_an_ct = 0, gl_of_ct = 0;
uint8_t gl_fg_subtitle = 0, gl_fg_sfb = 0;

namespace {

// Passed to GetRichChunkBg as the reach around the word and used again for the scroll position, so
// both uses must keep the same number.
constexpr long kNeighbourHalf = 110;
constexpr size_t kNeighbourMax = 0x200000;

// ------------------------------------------------------------ concatenation colouring

using cp1251::one_of;

// Decides whether the word after "над" or "под" reads as a quantity: a hit in one of three clause
// tables, a first byte that is a digit ("3-ма" passes on its "3"), or one of the words listed
// here.
bool number_like(const char* w) {
  if (in_clause_table(ClauseTable::gl_fx_num0_chlen, w) || in_clause_table(ClauseTable::gl_fx_num1, w) ||
      in_clause_table(ClauseTable::gl_fx_num_sina, w) || ascii_digit.has(w[0]))
    return true;
  return one_of(w, {"нула"_cp, "една"_cp, "две"_cp, "двете"_cp, "няколко"_cp, "няколкото"_cp,
                    "средния"_cp, "средната"_cp, "средното"_cp});
}

// Phrases after "над"/"под" that are not numbers of things.
constexpr std::string_view kNotNumberPhrases[] = {
    "един от|или|ил'и|покрив|храст|навес|дъб|камък|мост|чадър|знаменател|свод|стол|прозорец|бор|бряст|"
    "фенер|кестен|хълм|чинар|надлез|ъгъл|балкон|бук|балдахин|чаршаф|кипарис|водопад|клен|сенник|брезент|"
    "шкаф|смърч|камион"_cp,
    "един голям|стар|огромен|висок|общ|уличен|грамаден|скален|гигантски|вековен|гъст"_cp,
    "един и същ"_cp,
    "една от|или|ил'и|улична|скала|арка|маса|палма|лампа|мишница|върба|пейка|стряха|възглавница|купчина|"
    "завивка|акация|сянка|ябълка|врата|смокиня|круша|греда|ела|липа|шапка|седалка|издатина|саксия|плоча|"
    "снимка|тента|бреза|каруца|шатра|маслина|скамейка"_cp,
    "една голяма|стара|огромна|висока|надвиснала|скална|дебела|издадена|разхлабена|плачеща|дива|каменна|"
    "ниска"_cp};

// Works in two passes. The first colours the words for which get_stress_from_conc gives a result;
// the second looks at "над" and "под" before a number and may colour over what the first pass did.
void concatenation_colouring(const TextRun& run) {
  const TextToken* first = run.first_token;
  const TextToken* end = run.end_token;
  if (!first) return;
  // The bound is inclusive, so the guard token at end_token is looked at too; the second loop
  // stops earlier because it reads t[1].
  for (const TextToken* t = first; t <= end; ++t) {
    std::string result;
    char risk = 0;
    get_stress_from_conc(t, result, &risk, 0);
    if (result.empty()) continue;
    const long n = long(std::strlen(t->word));
    // A result of one byte, or of two bytes starting with a grave, colours the whole word; a
    // longer one leaves out the last byte. For a word of 4 bytes that makes 4 and 3.
    const long length = result.size() < 2 || (result.size() == 2 && result[0] == '`') ? n : n - 1;
    // Risk '@' is coloured whatever gl_STRESS_COLORING_CONCAT says; the switch governs the other
    // results.
    if (risk == '@') {
      colour_source(run, t->offset, length, colour::kStressConcatPreposition, true);
    } else if (gl_STRESS_COLORING_CONCAT) {
      // These numerals are one byte long, so n - 1 would leave nothing to colour.
      const bool roman = one_of(t->word, {"I", "V", "X"});
      colour_source(run, t->offset, roman ? n : length, colour::kStressConcat, true);
    }
  }
  // t + 1 < end keeps t[1] a real token and not the guard.
  for (const TextToken* t = first; t + 1 < end; ++t) {
    if (!one_of(t->word, {"над"_cp, "под"_cp, "п'од"_cp, "п'от"_cp, "п`од"_cp, "п`от"_cp})) continue;
    if (!number_like(t[1].word)) continue;
    bool phrase = false;
    // The patterns are matched from the word after the preposition, and one match is enough: "под
    // един дъб" speaks of a tree, not of a number.
    for (std::string_view pattern : kNotNumberPhrases)
      phrase = phrase || iz1(t + 1, std::string(pattern).c_str()) == 1;
    if (phrase) continue;
    std::string result;
    get_stress_from_conc(t, result, nullptr, 0);
    // The colour shows whether get_stress_from_conc has an answer for this preposition: kReported
    // when it has none. The length passed is one less than the word, so 2 for "над".
    colour_source(run, t->offset, long(std::strlen(t->word)) - 1,
                  result.empty() ? colour::kReported : colour::kStressConcat, true);
  }
}

// The null test matters when hBigReRight is itself null: without it a run with no source pane
// would pass as the main one.
bool main_pane(const TextRun& run) { return run.src != nullptr && run.src == hBigReRight; }

void count_articles(const TextRun& run) {
  gl_the_ct = gl_a_ct = gl_an_ct = gl_of_ct = 0;
  for (const TextToken* t = run.first_token; t && t < run.end_token; ++t) {
    const char* w = t->word;
    // The bytes are tested in turn and the test stops at the first zero, so a short word is not
    // read past its end.
    if (w[0] == 0 || (w[1] != 0 && w[2] != 0 && w[3] != 0)) continue;  // none of them: over three bytes
    if (cp1251::icmp(t->word, "the") == 0) ++gl_the_ct;
    else if (cp1251::icmp(t->word, "a") == 0) ++gl_a_ct;
    else if (cp1251::icmp(t->word, "an") == 0) ++gl_an_ct;
    else if (cp1251::icmp(t->word, "of") == 0) ++gl_of_ct;
  }
}

// The separators are counted in stress mode too, although the token export is skipped there.
void main_pane_counts(const TextRun& run) {
  count_articles(run);
  if (!gl_STRESS_MODE) export_sorted_tokens_and_spaces(run.first_token, run.end_token);
  count_separators(run.first_token, run.end_token, kSeparatorSlot);
  if (gl_REPEATED_PARTS) export_duplicate_strings(run.first_token, run.end_token);
}

void text_kind(const TextRun& run) {
  const TextToken* t = run.first_token;
  // The tests below read t[0] to t[2], and a text of three tokens or fewer clears both flags, so a
  // short text does not inherit the kind of the one before.
  if (!t || run.end_token - t <= 3) {
    gl_fg_subtitle = gl_fg_sfb = 0;
    return;
  }
  // In a subtitle text the arrow stands between the two times, that is, before the third token:
  // "1", then the start time, then " --> " and the end time.
  gl_fg_subtitle = std::strcmp(t[2].separator, " --> ") == 0;
  if (gl_fg_subtitle) {
    smakeS();
    empty_subtitle_table();
  }
  // Matches a text that opens with a tab and "[Kodirane UTF-8]", then two CRs, a bar and a tab, as
  // spread over the first three tokens; a text that opens directly with a bar and a tab also
  // counts.
  gl_fg_sfb = (std::strcmp(t[0].separator, "\t[") == 0 && std::strcmp(t[0].word, "Kodirane") == 0 &&
               std::strcmp(t[1].separator, " ") == 0 && std::strcmp(t[1].word, "UTF-8") == 0 &&
               std::strcmp(t[2].separator, "]\r\r|\t") == 0) ||
              std::strcmp(t[0].separator, "|\t") == 0;
}

// One Cyrillic word: its English value in the label, its neighbourhood in
// the Bulgarian word list in the report pane.
void single_word_lookup(const TextRun& run) {
  const char* text = run.text.c_str();
  if (const ListInfo& be = b_glob[row::b_bulgarian_english]; be.count > 0) {
    if (const WordPair* e = find_in_b(row::b_bulgarian_english, text)) {
      p::status_labels().set_text(run.label, 0, cp1251::to_utf16(e->value.get() ? e->value.get() : ""));
      if (hInfoReTop) {
        // Redraw stays off while several printers append to the pane; it must be turned on again
        // and the pane invalidated, or the new text would not show.
        hInfoReTop->set_redraw(false);
        p::set_text_ex(hInfoReTop, u"", p::ST_DEFAULT);
        p::set_target_device(hInfoReTop, 0);
        const char* v = e->value ? e->value : "";
        print_multiline_english_definition_to_re(hInfoReTop, v);
        if (gl_PRINT_ENGLISH_ENGLISH_UP) print_English_definition(hInfoReTop, v, 1);
        print_EN_detailed_SHORTER(hInfoReTop, v, 0, 0, 0);
        // Puts the caret back at the start after the printers have appended their text.
        p::ex_set_sel(hInfoReTop, 0, 0);
        hInfoReTop->set_redraw(true);
        hInfoReTop->invalidate();
      }
    } else {
      // Clears the label, so the value of an earlier word does not stay beside this one.
      p::status_labels().set_text(run.label, 0, u"");
    }
  }
  const ListInfo& bg = b_glob[row::b_bulgarian];
  if (bg.count <= 0) return;
  ChunkMark mark;
  // Fetches the part of the sorted list around the word; mark receives the offset of the word in
  // the chunk and whether it was really found.
  std::string chunk = GetRichChunkBg(text, bg.first, bg.count, kNeighbourHalf, &mark);
  // A word that is found clears all three side panes before it is printed; one that is not found
  // clears hAddReHyphen and leaves the other two as they are.
  if (option_int(opt_row::LOAD_BG) != 0) {
    if (mark.found) {
      for (Pane pane : {hAddReBg, hAddReLong, hAddReHyphen}) p::set_text_ex(pane, u"", p::ST_DEFAULT);
      if (!option_int(opt_row::SPELL_CHECKER)) PrintBgTypeAuto(hAddReBg, text);
    } else {
      p::set_text_ex(hAddReHyphen, u"", p::ST_DEFAULT);
    }
  }
  long q = mark.offset;
  // Counts the line breaks before the word for the scroll below; min keeps the range inside the
  // chunk if the offset lies beyond it.
  const long line = long(std::count(chunk.begin(), chunk.begin() + std::min<long>(q, long(chunk.size())), '\n'));
  // Moves q on by one for each grave before the word. The bound grows with q, so the characters it
  // newly takes in are checked too: offset 10 with graves at 3 and 7 ends at 12.
  for (long i = 0; i < q && size_t(i) < chunk.size(); ++i)
    if (ascii_grave.has(chunk[size_t(i)])) ++q;
  // cp1251 has one byte per character, so an offset in chunk is the same offset in wide.
  std::u16string wide = cp1251::to_utf16(chunk);
  if (wide.size() > kNeighbourMax) wide.resize(kNeighbourMax);
  p::set_text_ex(run.report, u"", p::ST_DEFAULT);
  WideToREdef(run.report, wide);
  p::line_scroll(run.report, line < kNeighbourHalf ? line - 15 : 95);
  const long n = long(run.text.size());
  // A found word is painted over its full length with the selection hidden; otherwise two
  // characters at the offset are selected and painted to mark the place.
  if (mark.found) {
    paint(run.report, q, q + n, colour::kNeighbourhoodKey, true);
    ColorTranscription(run.report, p::get_text(run.report), q, 1);
    p::hide_selection(run.report, true);
  } else {
    p::ex_set_sel(run.report, q, q + 2);
    p::hide_selection(run.report, false);
    paint(run.report, q, q + 2, colour::kNeighbourhoodKey, true);
  }
}

}  // namespace

// Needs at least two tokens, since it divides by t and, with an empty first separator, by t - 1.
std::string statistics_line(uint64_t tokens, uint64_t word_count, size_t word_bytes,
                            size_t separator_bytes, bool first_separator_empty) {
  const long double t = (long double)tokens;
  // Each pooled word carries one terminating byte, which is taken off first: 3 words in 12 bytes
  // give (12 - 3) / 3 = 3.000.
  const long double words = ((long double)word_bytes - t) / t;
  // An empty first separator is left out of the average, as it is no gap between words: 3 tokens
  // and 4 bytes give (4 - 3 + 1) / 2 = 1.000.
  const long double seps = first_separator_empty
                               ? ((long double)separator_bytes - t + 1) / (t - 1)
                               : ((long double)separator_bytes - t) / t;
  return strf("100.00%%  %llu / ~ %llu, average word length: %.3Lf; aver. space length: %.3Lf",
              (unsigned long long)tokens, (unsigned long long)word_count, words, seps);
}

void reports_after_word_pass(TextRun& run) {
  // Runs for any source pane, unlike the counts below, but not for a run started by the audio
  // button.
  if (!gl_from_audio_button && gl_STRESS_MODE && gl_TEXT_COLORING) concatenation_colouring(run);
  if (main_pane(run)) {
    main_pane_counts(run);
    text_kind(run);
  }
  // The report is output, not the user's; the source pane keeps its undo
  // history, since colouring records nothing in it.
  if (run.tokens_seen >= 2) p::empty_undo_buffer(run.report);
  // The first byte alone decides whether the single word goes to the Bulgarian look-up.
  if (run.tokens_seen == 1 && !run.text.empty() && ascii_cyrillic_rus.has(run.text[0]))
    single_word_lookup(run);
  close_spell_logs(run);
  WordbenchShowMessage(hAddReSaved,
                       strf("\nDONE! %llu words found (%i characters)",
                            (unsigned long long)run.tokens_seen, run.pane_length)
                           .c_str(),
                       1);
  // The pools of the run's own table: a run over the dictionary window says
  // nothing about the main text.
  if (run.tokens_seen >= 2 && run.table && run.table->words && run.table->words->created()) {
    // Tells statistics_line whether the text starts with a word; the test for two tokens above
    // keeps its divisors from being zero.
    const bool first_empty = run.first_token && run.first_token->separator[0] == 0;
    p::status_labels().set_text(
        run.label, 0,
        cp1251::to_utf16(statistics_line(run.tokens_seen, run.word_count, run.table->words->used(),
                                         run.table->separators->used(), first_empty)));
  }
}

// Clears the globals that would otherwise carry the last text's counts and kind over, together
// with the kept word counts.
void reset_report_state() {
  gl_the_ct = gl_a_ct = gl_an_ct = gl_of_ct = 0;
  gl_fg_subtitle = gl_fg_sfb = 0;
  reset_kept_word_counts();
}

}  // namespace wb
