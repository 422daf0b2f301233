/*
 * Handles one token of a text run: report_word_pass takes the run's current step, shows progress,
 * traces the separator, and sorts the word into number, digit-bearing, Latin, stress or Bulgarian
 * handling. The Bulgarian path gets a dictionary verdict in the shared glSug buffer, looks at the
 * neighbouring words for a listed multi-word spelling, then colours the source, writes the logs,
 * counts unknown words and adds a trace line. The last reported colour is kept between tokens and
 * reset at the first token of a run, so tokens must come in order and be counted before the call.
 * The helpers in report_detail hold the colouring, counting and skipping rules.
 */
#include "pipeline/word_pass/report_word_pass.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_stamp.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "foundation/flat_string_map.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/inflection_types.h"
#include "pipeline/word_pass/report_internal.h"
#include "pipeline/run/report_list.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "spelling/bg_verdict.h"
#include "spelling/stress_verdicts.h"
#include "spelling/suggestion_results.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
using namespace report_detail;
namespace c = colour;

namespace report_detail {

// The guard of both colouring functions below, so their callers may pass a run that has no source
// pane.
bool source_colourable(const TextRun& run) {
  return run.src != nullptr && run.src != hAddReShortCopy;
}

// The range is first up to, not including, first + length. Bold is in the mask even when it is not
// wanted, so a call with bold false asks for bold to be cleared, not left as it was.
void colour_source(const TextRun& run, long first, long length, c::Colour col, bool bold) {
  if (!source_colourable(run) || length <= 0) return;
  ColorRangeOn(run.src, first, first + length, p::CFM_COLOR | p::CFM_BOLD, col,
               bold ? p::CFE_BOLD : 0u);
}

// Bold is always set here. Underline is in the mask either way, so false asks for an earlier
// underline to be removed.
void colour_source_underlined(const TextRun& run, long first, long length, c::Colour col,
                              bool underline) {
  if (!source_colourable(run) || length <= 0) return;
  ColorRangeOn(run.src, first, first + length, p::CFM_COLOR | p::CFM_BOLD | p::CFM_UNDERLINE, col,
               p::CFE_BOLD | (underline ? p::CFE_UNDERLINE : 0u));
}

bool dictionary_trace_on() { return gl_SPELLING_MODE == 0 && hMain != 0 && hAddReSaved != nullptr; }

// The returned position is that of the line's first character; callers add byte offsets to it to
// repaint parts of the line, so the text must begin with the part they want to repaint.
long trace_line(std::string_view text, c::Colour col, bool bold) {
  return append_coloured(hAddReSaved, text, 1, col, bold);
}

// A word longer than the set accepts is not dropped: its offset in the source is kept in the run
// instead, and the word itself is not stored.
void count_latin(TextRun& run, const char* word) {
  if (int64_t(std::strlen(word)) > set3_max_token(1))
    run.unlisted_long_latin.push_back(run.step.offset);
  else
    PutInG3(1, word);
}

void put_unknown(TextRun& run, const char* word) {
  if (int64_t(std::strlen(word)) > single_set_max_token())
    run.unlisted_long_words.push_back(run.step.offset);
  else
    PutInG(word);
}

// Looks at no more than the first three bytes: a capital and a small letter, or a capital, an
// apostrophe and a capital as in "Д'Артанян". What follows is not checked, and a single letter is
// refused.
bool capitalised_bg(std::string_view w) {
  if (w.size() < 2 || !ascii_cyrillic_upper.has(w[0])) return false;
  if (ascii_cyrillic_lower.has(w[1])) return true;
  return w.size() >= 3 && ascii_apos.has(w[1]) && ascii_cyrillic_upper.has(w[2]);
}

// Differs from the Cyrillic test in two ways: a hyphen may follow the capital, as in "X-ray", and
// only the plain apostrophe counts, as in "O'Neil".
bool capitalised_latin(std::string_view w) {
  if (w.size() < 2 || !ascii_latin_upper.has(w[0])) return false;
  if (ascii_latin_lower.has(w[1]) || w[1] == '-') return true;
  return w.size() >= 3 && w[1] == '\'' && ascii_latin_upper.has(w[2]);
}

namespace {

bool starts_with_prefix(const char* word, std::string_view prefix) {
  return std::strlen(word) >= prefix.size() && cp1251::icmp_n(word, prefix.data(), prefix.size()) == 0;
}

// Compound adjectives made with a productive prefix.
bool prefixed_adjective(const char* word, std::string_view prefix, bool needs_type167) {
  // The prefix is cut off and the rest must be an adjective by itself. The match ignores case, so
  // a capitalised word gets this far too.
  if (!starts_with_prefix(word, prefix)) return false;
  const char* rest = word + prefix.size();
  // The rest needs at least 6 bytes, which are 6 letters in this single-byte encoding, and a
  // doubled prefix such as "суперсупер" is refused.
  if (std::strlen(rest) < 6 || starts_with_prefix(rest, prefix)) return false;
  if (in_b(row::b_bulgarian_risk, word)) return false;
  // Direction and age prefixes are held to a stricter rule: type 167 alone, and a small first
  // letter, so that a capitalised word beginning with "Ново" is not accepted on this ground.
  if (needs_type167) return TypeHas(rest, 167) == 1 && ascii_cyrillic_lower.has(word[0]);
  return TypeHasAscii(rest, ascii_adj) != -1;
}

constexpr std::string_view kPrefixesAny[] = {"полу"_cp, "псевдо"_cp, "супер"_cp, "хипер"_cp,
                                             "ултра"_cp, "свръх"_cp, "мега"_cp};
constexpr std::string_view kPrefixesDirection[] = {"ново"_cp,    "старо"_cp,  "древно"_cp,
                                                   "източно"_cp, "западно"_cp, "северно"_cp,
                                                   "южно"_cp};

// "тъмно-зелен": both parts adjectives of type 167, the first in form 5.
bool hyphenated_adjective(const char* word) {
  // Only the first hyphen splits the word; a second one stays in the right part, which is looked
  // up as a whole.
  const char* hy = std::strchr(word, '-');
  if (!hy || std::strlen(hy + 1) < 4) return false;
  std::string first(word, size_t(hy - word));
  if (TypeHas(first.c_str(), 167) != 1 || TypeHas(hy + 1, 167) != 1) return false;
  AgreementInfo info;
  // The form is read only after GetAdjInfo returns a positive count, so info is not used when
  // nothing was found.
  return GetAdjInfo(&info, 167, first.c_str()) > 0 && info.suf == 5;
}

}  // namespace

// True means the word is passed over without a report. The grounds are independent: a recognised
// compound, a listed word in lazy mode, or a risky word the settings hide. bulgarian_verdict asks
// this only for words that are neither known nor taken as capitalised.
bool verdict_skips(const char* word) {
  const bool lexicon = !gl_SHOW_CONTROLS && option_int(opt_row::LOAD_BG) != 0;
  if (lexicon) {
    if (hyphenated_adjective(word)) return true;
    for (std::string_view pre : kPrefixesAny)
      if (prefixed_adjective(word, pre, false)) return true;
    for (std::string_view pre : kPrefixesDirection)
      if (prefixed_adjective(word, pre, true)) return true;
  }
  if (gl_LAZY_MODE) {
    const bool logged = in_b(row::b_S_log, word) || in_b(row::b_S_unsorted, word) ||
                        in_b(row::b_S_alt, word) || in_b(row::b_S_broken, word) ||
                        in_b(row::b_S_dial, word) || in_b(row::b_S_sf, word);
    // A misspelling row outweighs the log rows, so a word that stands in both is still reported in
    // lazy mode.
    const bool misspelt =
        in_b(row::b_bulgarian_misspelling, word) || in_b(row::b_bulgarian_miss_fast, word) ||
        in_b(row::b_S_misspelling, word) || in_b(row::b_S_miss_fast, word);
    if (logged && !misspelt) return true;
  }
  return gl_DO_NOT_SHOW_RISKY_BG_WORDS && in_b(row::b_S_single, word);
}

}  // namespace report_detail

namespace {

constexpr uint64_t kProgressMinWords = 991;
constexpr uint64_t kProgressEvery = 1000;
constexpr uint64_t kRespondEvery = 1000;
constexpr uint64_t kTraceTokens = 2048;
constexpr size_t kUnchangedMax = 1023;
constexpr size_t kNeighbourGapMax = 15;
constexpr size_t kNeighbourMax = 39;

// Each value is an index into run.spell_logs, so the order must match the order of the files
// there.
enum Log { kAll, kMissing, kUpperOnly, kLowerOnly, kFirstUpper, kMixed };

// A log that is not open is passed over silently, so callers need not test for it. The line end is
// written out as two bytes.
void log_line(TextRun& run, int which, const std::string& word, std::string_view verdict) {
  std::FILE* f = run.spell_logs[size_t(which)].get();
  if (!f) return;
  std::fwrite(word.data(), 1, word.size(), f);
  std::fwrite(verdict.data(), 1, verdict.size(), f);
  std::fwrite("\r\n", 1, 2, f);
}

// The log of a reported word's case shape.
int case_log(std::string_view w) {
  // Hyphens count for neither side. The order of the tests matters: a lone "А" has no small
  // letters and is kUpperOnly, not kFirstUpper; "Иван" is kFirstUpper; "Иван-Петров" has two
  // capitals and is kMixed. A word with no letters but hyphens ends as kLowerOnly.
  int caps = 0, smalls = 0;
  for (char ch : w) {
    if (ascii_upper.has(ch)) ++caps;
    else if (ascii_lower.has(ch)) ++smalls;
    else if (ch != '-') ++smalls, ++caps;  // other bytes make it mixed
  }
  if (caps == 0) return kLowerOnly;
  if (smalls == 0) return kUpperOnly;
  if (caps == 1 && ascii_upper.has(w[0])) return kFirstUpper;
  return kMixed;
}

// A neighbour read from the text: after (or before) a gap of 1 to 15 bytes
// of blanks and line breaks, a run of word characters of at most 39 bytes.
std::string next_word_in_text(std::string_view text, size_t from) {
  // The loop may go one byte past the limit, to 16, which is how a gap that is too long is told
  // from one of exactly 15.
  size_t i = from;
  while (i < text.size() && i - from <= kNeighbourGapMax &&
         (ascii_space.has(text[i]) || ascii_nl.has(text[i])))
    ++i;
  const size_t gap = i - from;
  if (gap < 1 || gap > kNeighbourGapMax) return {};
  size_t e = i;
  while (e < text.size() && ascii_word.has(text[e]) && e - i < kNeighbourMax) ++e;
  std::string w(text.substr(i, e - i));
  // A run that goes on after 39 bytes gives no neighbour at all, since a cut piece could match a
  // listed key by chance.
  if (e < text.size() && ascii_word.has(text[e])) return {};  // longer than the limit
  return w == "-" ? std::string() : w;
}

// The mirror of next_word_in_text, walking left with the same limits. The position must not lie
// beyond the end of the text, because the byte before it is read at once.
std::string previous_word_in_text(std::string_view text, size_t before) {
  size_t i = before;
  while (i > 0 && before - i <= kNeighbourGapMax &&
         (ascii_space.has(text[i - 1]) || ascii_nl.has(text[i - 1])))
    --i;
  const size_t gap = before - i;
  if (gap < 1 || gap > kNeighbourGapMax) return {};
  size_t s = i;
  while (s > 0 && ascii_word.has(text[s - 1]) && i - s < kNeighbourMax) --s;
  if (s > 0 && ascii_word.has(text[s - 1])) return {};
  std::string w(text.substr(s, i - s));
  return w == "-" ? std::string() : w;
}

// The words are joined with underscores, so "по" and "малко" are looked up as "по_малко". One
// empty word makes the answer false, which lets callers pass neighbours that were not found.
bool concat_key(std::initializer_list<const std::string*> words) {
  std::string key;
  for (const std::string* w : words) {
    if (w->empty()) return false;
    if (!key.empty()) key += '_';
    key += *w;
  }
  return in_b(row::b_bulgarian_concat, key.c_str());
}

// The word and its neighbours form a listed multi-word spelling.
bool multi_word_spelling(const TextRun& run, const std::string& word) {
  const std::string_view text = run.text;
  // The step's offset counts from the start of the source, as the colouring needs it; taking off
  // the leading blanks gives the index in run.text. An index outside the text means no match.
  const long at = long(run.step.offset) - run.leading_blanks;
  if (at < 0 || size_t(at) > text.size()) return false;
  const size_t start = size_t(at), end = start + run.step.word.size();
  const std::string next = next_word_in_text(text, std::min(end, text.size()));
  // A non-empty next proves that end lies inside the text, so substr is valid, and only blanks
  // stand between, so find lands on the neighbour itself. In "a b c" with the word "a", end is 1,
  // find gives 1, and the search for the second neighbour starts at 3, just after "b".
  const std::string next2 =
      next.empty() ? std::string() : next_word_in_text(text, end + (text.substr(end).find(next)) + next.size());
  const std::string prev = previous_word_in_text(text, start);
  std::string prev2;
  if (!prev.empty()) {
    const size_t prev_at = text.rfind(prev, start);
    if (prev_at != std::string_view::npos) prev2 = previous_word_in_text(text, prev_at);
  }
  // Windows of two or three words around the current one are tried until one is listed. At the
  // edges of the text a missing neighbour is empty and its windows fail by themselves.
  if (concat_key({&word, &next})) return true;
  if (!next.empty() && concat_key({&word, &next, &next2})) return true;
  if (run.tokens_seen >= 2 && concat_key({&prev, &word})) return true;
  if (concat_key({&prev, &word, &next})) return true;
  return run.tokens_seen >= 3 && concat_key({&prev2, &prev, &word});
}

// The colour of a rare known word by its rank (none for 5,000 and above).
bool rank_colour(long rank, c::Colour* out) {
  // When the answer is false, out is left unset, so it may be read only after true.
  if (rank < 4996) *out = c::kRareRankBelow4996;
  else if (rank == 4996) *out = c::kRareRank4996;
  else if (rank == 4997) *out = c::kRareRank4997;
  else if (rank == 4998) *out = c::kRareRank4998;
  else if (rank == 4999) *out = c::kRareRank4999;
  else return false;
  return true;
}

// Risk comes before the shape of the word. One capital at the start, or two around an apostrophe
// as in "Д'Артанян", gives the colour of an unknown capitalised word; "ДАртанян" and words all in
// capitals get the ordinary one.
c::Colour reported_colour(const std::string& word, c::Colour verdict) {
  if (verdict == verdict_colour::kRisk || in_b(row::b_S_single, word.c_str())) return c::kRisky;
  int caps = 0;
  for (char ch : word)
    if (ascii_upper.has(ch)) ++caps;
  if (caps == 1 && ascii_upper.has(word[0])) return c::kCapitalUnknown;
  if (caps == 2 && word.size() >= 3 && ascii_upper.has(word[0]) && ascii_apos.has(word[1]) &&
      ascii_upper.has(word[2]))
    return c::kCapitalUnknown;
  return c::kReported;
}

// Each byte of the word is one position in the pane, so a letter's index is added straight to
// first.
void colour_latin_letters(Pane pane, long first, std::string_view word) {
  for (size_t i = 0; i < word.size(); ++i)
    if (ascii_latin.has(word[i])) paint(pane, first + long(i), first + long(i) + 1, c::kLatinInCyrillic, true);
}

// Puts the written apostrophe back into the first apostrophe of a text.
void put_apostrophe_back(std::string& s, char written) {
  const size_t at = s.find('\'');
  if (at != std::string::npos) s[at] = written;
}

// A skipped word is traced in the colour of the last reported word of the
// run (the known-word colour before the first).
c::Colour last_reported = c::kTraceKnown;

// The run is not looked at: there is one colour for the whole program. Runs whose tokens alternate
// would therefore see each other's colour.
c::Colour last_reported_colour(const TextRun&) { return last_reported; }
void remember_reported_colour(const TextRun&, c::Colour colour) { last_reported = colour; }

// Whether a row of the words whose spelling may be part of a listed
// multi-word spelling holds the word. Asked of every Bulgarian word: while
// a suggestion memo's era lasts (the main window's runs share one), the
// answer comes from a set of the rows' keys, folded as the rows compare
// them, made again when a row changes (place, size or stamp). The rows are
// looked at once while the memo's tick and the store's newest stamp stay
// the same (once a run): a write through the store shows at once.
bool in_multi_word_rows(const std::string& word) {
  static constexpr int kRows[] = {row::b_S_single, row::b_S_risk, row::b_S_sf, row::b_S_log3};
  struct Kept {
    bool made = false;
    uint64_t looked_tick = 0, looked_stamp = 0;
    RowsSeen<std::size(kRows)> rows;
    FlatStringMap<bool> keys;
  };
  static Kept* const kept = new Kept;  // outlives every static memo scope
  // Without an era there is no tick to tell when the set is stale, so the rows are asked directly.
  if (suggestion_memo_era() == 0) {
    for (int r : kRows)
      if (in_b(r, word.c_str())) return true;
    return false;
  }
  Kept& k = *kept;
  const uint64_t tick = suggestion_memo_tick(), stamp = last_list_stamp();
  if (!k.made || k.looked_tick != tick || k.looked_stamp != stamp) {
    // A changed tick or stamp does not by itself mean new rows; the set is rebuilt only if the
    // rows themselves differ from those it was made from.
    if (!k.made || !k.rows.same(kRows)) {
      k.keys.clear();
      for (int r : kRows) {
        // A row with no storage adds nothing, and an entry with a null key counts as an empty key.
        const ListInfo& l = b_glob[size_t(r)];
        for (long i = 0; l.first && i < l.count; ++i) {
          const char* key = l.first[i].key.get();
          k.keys.insert_or_assign(cp1251::to_lower(key ? key : ""), true);
        }
      }
      k.rows.take(kRows);
      k.made = true;
    }
    // Stored even when the rows proved unchanged, so that the next word skips the comparison.
    k.looked_tick = tick;
    k.looked_stamp = stamp;
  }
  // Folded on the stack (a word of ordinary length).
  char folded[64];
  // A word of exactly 64 bytes still fits, since the view carries its length and needs no
  // terminator. Longer ones take the path that allocates.
  if (word.size() > sizeof folded) return k.keys.find(cp1251::to_lower(word)) != nullptr;
  for (size_t i = 0; i < word.size(); ++i) folded[i] = cp1251::to_lower(word[i]);
  return k.keys.find(std::string_view(folded, word.size())) != nullptr;
}

void bulgarian_verdict(TextRun& run, std::string& word, char written, const std::string& unchanged) {
  c::Colour verdict = 0;
  uint8_t has_latin = 0, known = 0, capital = 0, is_new = 0;
  const char* rank_text = nullptr;
  int len;
  // This path fills only the colour and the settled flag. Latin, capital and new stay 0 and the
  // rank stays null, so a settled word is treated below as known without a rank.
  if (hInput != 0) {
    uint8_t settled = 0;
    len = get_lensug_input(word.c_str(), glSug, &verdict, &settled);
    known = settled;
  } else {
    len = get_lensug(word.c_str(), glSug, 1, &verdict, &has_latin, &known, &rank_text, &capital,
                     &is_new);
  }
  if (len < 0) len = 0;
  // Copied at once, because glSug is a shared buffer; a negative length has become an empty text
  // by now.
  std::string verdict_text(glSug, size_t(len));

  // The cheap tests come first, so the neighbours are read only for a word that may be part of a
  // listed spelling. This runs before the written apostrophe returns, so the lookups see the plain
  // one.
  const bool multi = (verdict == verdict_colour::kRisk || in_multi_word_rows(word)) && multi_word_spelling(run, word);

  if (written) {
    put_apostrophe_back(word, written);
    put_apostrophe_back(verdict_text, written);
  }
  const long at = run.step.offset;
  const long n = long(word.size());
  // A word of a multi-word spelling is not coloured, counted or traced; it reaches only the log of
  // all words.
  if (!multi) {
    c::Colour word_colour = c::kTraceKnown;
    bool reported = false;
    if (known && gl_COLOR_RARE) {
      if (rank_text && *rank_text) {
        const long rank = std::strtol(rank_text, nullptr, 10);
        c::Colour rc;
        // Two limits apply: the rank must reach gl_RANK_RARE and also have a colour, so a rank of
        // 5000 is left alone whatever the setting.
        if (rank >= gl_RANK_RARE && rank_colour(rank, &rc)) colour_source(run, at, n, rc, true);
      } else if (word.find('.') == std::string::npos) {
        colour_source(run, at, n, c::kNoRank, true);
      }
    } else if (known || capital) {
    } else if (verdict_skips(word.c_str())) {
      word_colour = last_reported_colour(run);
    } else {
      reported = true;
      word_colour = reported_colour(word, verdict);
      // Remembered even when the source is not coloured, since the trace of later skipped words
      // depends on it.
      remember_reported_colour(run, word_colour);
      if (gl_TEXT_COLORING && !gl_TREAT_AS_UNKNOWN && !gl_ALLWAYS_SUGGEST && source_colourable(run)) {
        // The whole word is painted first and single letters over it. Latin letters come last, so
        // their colour wins where a letter is also marked for stress.
        colour_source(run, at, n, word_colour, true);
        c::Colour stress = 0x020202;
        // Offsets that stay at -1 fail the range tests below, so a word may have none, one or two
        // marked letters.
        int first = -1, second = -1;
        get_char_color_and_offset(word.c_str(), &stress, &first, &second);
        if (first >= 0 && first < n) colour_source(run, at + first, 1, stress, true);
        if (second >= 0 && second < n) colour_source(run, at + second, 1, stress, true);
        if (has_latin)
          for (long i = 0; i < n; ++i)
            if (ascii_latin.has(word[size_t(i)])) colour_source(run, at + i, 1, c::kLatinInCyrillic, true);
      }
      log_line(run, kMissing, word, verdict_text);
      log_line(run, case_log(word), word, verdict_text);
      // unchanged is empty for a word that had no apostrophes, so it is used only when a byte was
      // replaced.
      put_unknown(run, written ? unchanged.c_str() : word.c_str());
    }
    (void)reported;
    // Only tokens before number 2048 are traced, which bounds the trace of a long text.
    if (!gl_STRESS_MODE && dictionary_trace_on() && run.tokens_seen < kTraceTokens) {
      const long line = trace_line(word + verdict_text, word_colour, false);
      // The line is the word followed directly by its verdict, so n bytes from its start are the
      // word and the rest is the verdict; each part gets its own colour.
      paint(hAddReSaved, line, line + n, word_colour, true);
      if (has_latin) colour_latin_letters(hAddReSaved, line, word);
      paint(hAddReSaved, line + n, line + n + long(verdict_text.size()),
            (is_new || capital) ? c::kTraceVerdict : verdict, false);
    }
  }
  log_line(run, kAll, word, verdict_text);
}

struct SeparatorShown {
  std::string_view separator, shown;
};
// The whole separator must match. One that is not listed, such as a blank followed by a line
// break, is shown as it is.
constexpr SeparatorShown kSeparatorShown[] = {
    {"\r\n", "NL"},
    {",\n", ",\r\nNL"},
    {",\r", ",\r\nNL"},
    {",\r\n", ",\r\nNL"},
    {",\r\n\r\n", ",\r\nNL\r\nNL"},
    {".\n", ".\r\nNL"},
    {".\r", ".\r\nNL"},
    {".\r\n", ".\r\n"},
    {".\r\n\r\n", ".\r\nNL\r\nNL"},
    {".'\r\n", ".'\r\nNL"},
};

bool has_slavic_letter(const WordProfile& pr) {
  return pr.bg_small + pr.bg_capital + pr.russian > 0 || pr.other_slav;
}

// The line must begin with the word, because its first bytes, as many as the word has, are made
// bold.
void trace_number(const TextRun& run, const std::string& line) {
  const long at = trace_line(line, c::kNumber, false);
  paint(hAddReSaved, at, at + long(run.step.word.size()), c::kNumber, true);
}

// The number forms; false when the word is none of them.
bool number_word(const TextRun& run, const std::string& word) {
  // Both forms hold only digits, hyphens, en dashes and ".,:": most words are
  // passed over at their first byte.
  const unsigned char first = uint8_t(word[0]);
  if ((first < '0' || first > '9') && first != '-' && first != 0x96 && first != '.' && first != ',' &&
      first != ':')
    return false;
  const bool trace = dictionary_trace_on() && gl_PRINT_FILTERED;
  if (IsDigitsOnly(word.c_str())) {
    if (trace) trace_number(run, strf("%s (number)", word.c_str()));
    return true;
  }
  const int dots = int(std::count(word.begin(), word.end(), '.'));
  const int commas = run.step.profile.digit_commas;
  // A form with neither a point nor a counted comma, even if IsNumber takes it, is left to the
  // caller's rule for words with digits.
  if (!IsNumber(word.c_str()) || (dots == 0 && commas == 0)) return false;
  if (trace) {
    std::string line;
    // Mixed separators are tested first: "1.234,5" has one of each and would otherwise be
    // described by its comma alone.
    if (dots && commas)
      line = strf("%s (number with mixed decimal separators: %i . and %i , )", word.c_str(), dots,
                  commas);
    else if (commas == 1)
      line = strf("%s (number with 1 decimal separator , )", word.c_str());
    else if (commas)
      line = strf("%s (number with %i decimal separators , )", word.c_str(), commas);
    else if (dots == 1)
      line = strf("%s (number with 1 decimal separator . )", word.c_str());
    else if (dots == 3)
      line = strf("%s (number with 3 decimal separators . IP?)", word.c_str());
    else
      line = strf("%s (number with %i decimal separators . )", word.c_str(), dots);
    trace_number(run, line);
  }
  return true;
}

}  // namespace

// Gives an empty text unless a line is due; the minimum word count also rules out division by
// zero. For 2000 seen of 8000, percent is 25 and the bar has 100 % 40 = 20 bullets. The bar grows
// to 39 and starts again every 10 percent. The bullet is a cp1251 byte, so the caller must convert
// the text.
std::string word_pass_progress(uint64_t seen, uint64_t words) {
  if (words < kProgressMinWords || seen % kProgressEvery != 0) return {};
  const double percent = double(seen) * 100.0 / double(words);
  const int bullets = int(percent * 4) % 40;
  return strf("%.2f%%  %llu / ~ %llu  %s", percent, (unsigned long long)seen,
              (unsigned long long)words, std::string(size_t(bullets), '\x95').c_str());
}

std::string trace_separator(std::string_view separator) {
  for (const SeparatorShown& s : kSeparatorShown)
    if (s.separator == separator) return std::string(s.shown);
  return std::string(separator);
}

// Needs tokens_seen to be at least 1, since the count before this token is found by unsigned
// subtraction.
void report_word_pass(TextRun& run) {
  // The run counted this token already; the progress line goes by the count before it.
  const uint64_t before = run.tokens_seen - 1;
  if (before == 0) last_reported = c::kTraceKnown;
  if (before % kProgressEvery == 0) {
    const std::string progress = word_pass_progress(before, run.word_count);
    if (!progress.empty()) p::status_labels().set_text(run.label, 0, cp1251::to_utf16(progress));
  }
  // This goes by the count that includes the current token, so it falls on the 1000th call, while
  // the progress line falls on the 1001st.
  if (run.tokens_seen % kRespondEvery == 0) run_pause(run);

  const TokenStep& step = run.step;
  // Traced before the word is tested, so a separator followed by no word still shows. Single
  // blanks are left out.
  if (dictionary_trace_on() && gl_PRINT_FILTERED && !step.separator.empty() && step.separator != " ")
    trace_line(trace_separator(step.separator), c::kNumber, true);

  std::string word(step.word);
  if (word.empty()) return;
  // Must come before the rule for digits: a plain number also has digits and no Slavic letter, and
  // would be coloured in the source and traced as skipped.
  if (number_word(run, word)) return;
  const WordProfile& pr = step.profile;
  // "mp3" stops here, while "5-ти" has Slavic letters and goes on to the dictionary.
  if (pr.digits > 0 && !has_slavic_letter(pr)) {
    if (dictionary_trace_on()) {
      const long at = trace_line(strf("%s (has digit(s), skipped)", word.c_str()), c::kNumber, false);
      paint(hAddReSaved, at, at + long(word.size()), c::kNumber, true);
    }
    if (gl_TEXT_COLORING) colour_source(run, step.offset, long(word.size()), c::kNumber, true);
    return;
  }

  char written = 0;
  size_t apostrophe_at = std::string::npos;
  std::string unchanged;
  if (!gl_STRESS_MODE && pr.apostrophes > 0 && word.size() <= kUnchangedMax) {
    unchanged = word;
    // Only the first apostrophe of another form is made plain, and its byte is kept for putting
    // back. One byte replaces one byte, so the offsets into the source stay valid.
    for (size_t i = 0; i < word.size(); ++i)
      if (ascii_apos.has(word[i]) && word[i] != '\'') {
        written = word[i];
        apostrophe_at = i;
        word[i] = '\'';
        break;
      }
  }
  // In the English version every word that gets this far goes to latin_word, whatever its letters,
  // and the stress branch below is not reached.
  if (gl_ENGLISH_VERSION || !has_slavic_letter(pr)) {
    latin_word(run, word, written, apostrophe_at, unchanged);
    return;
  }
  // The apostrophe step was passed over in this mode, so stress_word gets the word as written.
  if (gl_STRESS_MODE) {
    stress_word(run, word);
    return;
  }
  bulgarian_verdict(run, word, written, unchanged);
}

// Drops the remembered colour without needing a first token to do it.
void reset_word_pass_state() { last_reported = c::kTraceKnown; }

}  // namespace wb
