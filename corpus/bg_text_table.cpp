/*
 * Cuts the Bulgarian text into the token table that the passage search walks, and prepares the
 * word weights that go with it. translate_bgtext reads the pane and hands the string to
 * build_bgtext_table, which empties the table, runs the tokeniser over the text and then publishes
 * the token count. The weights come after the export, since they are worked out from the word
 * counts in set 1. The token table, the sets and the character classes are shared state, so the
 * quotes' class is restored on both ways out of the token loop.
 */
#include "corpus/bg_text_table.h"

#include <cinttypes>
#include <cmath>
#include <string>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "corpus/match_weights.h"
#include "dictionary/dictionary_state.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "pipeline/reports/token_export.h"
#include "pipeline/run/report_list.h"
#include "pipeline/tokens/token_quotes.h"
#include "pipeline/tokens/token_tables.h"
#include "pipeline/tokens/tokeniser.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"

namespace wb {

namespace p = platform;

Window hBgTextLabel = 0;

namespace {

constexpr char kNoForm = '\x06';  // what the pane's 8-bit read gives for a character 1251 lacks
constexpr long kProgressEvery = 100;
constexpr uint64_t kProgressAbove = 500;

void label_line(Window label, const std::string& text) {
  if (label) p::set_status_text_a(label, 0, text);
}

// A bar of (4 x percent) mod 40 bullets: it fills over every 10 percent.
std::string bar(long double percent) {
  // For example 37 percent gives 148 mod 40 = 28 bullets.
  return std::string(size_t(int64_t(percent * 4) % 40), '\x95');
}

// The weights of the text's own words, from its word counts in set 1.
void fill_weights() {
  // Emptied even when set 1 does not exist, so that no weights of an earlier text remain.
  ResetGmake4(kBgTextScoredSlot);
  // Weights are stored as whole hundredths, 1.25 as 125; the search divides them back.
  if (gl_fg_gmake4_created[kBgTextWordsSlot])
    for (TokenCounter* e = g_floor4[kBgTextWordsSlot]; e < g_nd4[kBgTextWordsSlot]; ++e)
      PutInG4_n(kBgTextScoredSlot, e->text, uint32_t(std::lround(100.0 * increase_match(e->text))));
  FinishGmakeAlphaCase4(kBgTextScoredSlot);
}

void refuse_full_table() {
  const std::string text = strf(
      "The option \"MAX_WORDS_IN_FILE\" (%li) is not big enough. Put a bigger value in settings.txt and try "
      "again. The Bulgarian text is not taken; it stays in its pane.",
      words_in_file_capacity());
  p::message_box_a(hMain, text, p::kOopsTitle, p::MB_ICONERROR);
}

}  // namespace

long respond_token() {
  const long n = long(option_int(opt_row::RESPOND_TOKEN)) * (9L * gl_SPELLING_MODE + 1);
  // The result is the divisor of a modulo in the token loop, so 0 or less becomes 1. An option of
  // 200 with gl_SPELLING_MODE 1 gives 2000.
  return n > 0 ? n : 1;
}

void reset_bgtext_table() {
  // Emptied with fresh guards: the tokens of the last text would otherwise
  // stand behind the end, their texts in pools the next build overwrites.
  if (bgtext_token_table.exists()) TokenFiller(bgtext_token_table).finish(0);
  gl_bg_text_token_ct = 0;
}

BgTextBuild build_bgtext_table(std::string text, Window label) {
  BgTextBuild out;
  if (!bgtext_token_table.exists()) return out;
  int32_t blanks = 0;
  while (size_t(blanks) < text.size() && text[size_t(blanks)] == ' ') ++blanks;
  // The tokeniser sees the text without its leading blanks; offset_shift hands it their number so
  // that offsets still fit the pane.
  text.erase(0, size_t(blanks));
  out.estimate = get_token_count_in_string(text.c_str());
  // Done before the early return below, so that a text that is not taken leaves no tokens of the
  // last one.
  reset_bgtext_table();
  if (out.estimate <= 1 && (text.empty() || !ascii_cyrillic.has(text[0]))) return out;

  QuoteClass quotes;  // „ “ ” are no word characters while the text is cut
  TokeniserOptions opt;
  opt.table = &bgtext_token_table;
  opt.offset_shift = blanks;
  TokeniserStates states;
  Tokeniser tok(text, opt, states);
  TokenStep step;
  const long pump_every = respond_token();
  for (;;) {
    const long kept = tok.stored();
    const TokenResult r = tok.next(step);
    if (r == TokenResult::end) break;
    if (r == TokenResult::table_full) {
      // Restored before the box opens, since a modal box dispatches messages and other code could
      // otherwise run with the quotes' class changed.
      quotes.restore();
      reset_bgtext_table();
      refuse_full_table();
      out.refused = true;
      return out;
    }
    if (kept % kProgressEvery == 0 && out.estimate > kProgressAbove) {
      const long double percent = (long double)kept * 100 / (long double)out.estimate;
      label_line(label, strf("%.2Lf%%  %" PRIu64 " / ~ %" PRIu64 "  %s", percent, uint64_t(kept), out.estimate,
                             bar(percent).c_str()));
    }
    if ((kept + 1) % pump_every == 0) unfreeze2();
  }
  quotes.restore();
  // After a build the three quotes are word characters, whatever they were.
  for (char q : kTokenQuotes) ascii_valid[uint8_t(q)] = 1;

  const long t = bgtext_token_table.count();
  out.tokens = t;
  gl_bg_text_token_ct = t;
  export_sorted_tokens_and_spaces(sen_floor2, sen_nd2);
  fill_weights();
  if (gl_REPEATED_PARTS) export_duplicate_strings(sen_floor2, sen_nd2);
  // Two tokens at least, as t - 1 may divide below.
  if (t >= 2) {
    // Taking t off removes one byte per token from the pool's size: 60 bytes for 10 tokens give
    // 5.0.
    const long double words = (long double)(malsen2.used() - size_t(t)) / t;
    const bool first_empty = sen_floor2[0].separator[0] == 0;
    // An empty first separator is left out of both the deduction and the divisor: 21 bytes for 11
    // tokens give (21 - 10) / 10 = 1.1.
    const long double seps = first_empty ? (long double)(malsen2c.used() - size_t(t) + 1) / (t - 1)
                                         : (long double)(malsen2c.used() - size_t(t)) / t;
    out.statistics = strf("100.00%%  %" PRIu64 " / ~ %" PRIu64 ", average word length: %.3Lf; aver. space length: %.3Lf",
                          uint64_t(t), out.estimate, words, seps);
    label_line(label, out.statistics);
  }
  return out;
}

BgTextBuild translate_bgtext(Pane pane, Window label) {
  if (!pane) return {};
  std::string text = p::get_text_a(pane, p::GT_DEFAULT, p::CP_ACP, kNoForm);
  if (!fg_from_add)
    ColorRangeOn(pane, 0, p::get_text_length(pane), p::CFM_COLOR | p::CFM_BOLD | p::CFM_UNDERLINE, 0, 0);
  BgTextBuild out = build_bgtext_table(std::move(text), label);
  if (out.tokens >= 2) pane->empty_undo_buffer();
  pane->hide_selection(false);
  return out;
}

}  // namespace wb
