/*
 * Runs the translation phase over a token range and prints the result in the machine-translation
 * pane. machine_translation cuts the tokens into sentences at end marks, at a closing "no." or at
 * the length limit, and builds two word lists for each: one with the original separators, for the
 * time codes, and one to translate. A SentenceTranslator turns the latter into Bulgarian, and
 * print_known or print_pieces applies the filter, writes the text and colours it. The counts
 * gathered on the way go to gl_subtitle_statistics, which is printed in the report for subtitle
 * texts.
 */
#include "pipeline/translation/machine_translation.h"

#include <algorithm>
#include <cstring>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/pane_output.h"
#include "foundation/text_sentence.h"
#include "foundation/text_utils.h"
#include "pipeline/reports/reports_after.h"
#include "pipeline/tokens/subtitle_table.h"
#include "pipeline/translation/time_code_merge.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

SubtitleStatistics gl_subtitle_statistics;

namespace {

constexpr COLORREF kEnglishColour = 0xFF5500, kFilterColour = 0xFF55FF;
constexpr COLORREF kMemoryColour = 0xFF2AAA, kClauseColour = 0x277ABD, kFilterRecordColour = 0x2A00FF;
constexpr COLORREF kStatisticsColour = 0xFF3800;
constexpr std::string_view kSentenceMarks = "!.:;?";

bool has_mark(std::string_view sep) { return sep.find_first_of(kSentenceMarks) != std::string_view::npos; }

// Appends 1251 text and gives its range in the pane.
std::pair<long, long> append(Pane pane, std::string_view text, uint8_t breaks) {
  // The offset has to be read before the text is written. The length counts the UTF-16 units of
  // the text alone, so anything added for breaks lies outside the range.
  const long start = GetReEndOffset(pane);
  const std::string s(text);
  WordbenchShowMessage(pane, s.c_str(), breaks);
  return {start, start + long(cp1251::to_utf16(text).size())};
}

void colour(Pane pane, long from, long to, COLORREF c, bool bold) {
  if (to <= from) return;
  ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, c, bold ? uint32_t(p::CFE_BOLD) : 0u);
}

// The first sentence mark at or after `from` that is not between digits.
size_t mark_not_between_digits(std::string_view text, size_t from, std::string_view marks) {
  for (size_t i = from; i < text.size(); ++i) {
    if (marks.find(text[i]) == std::string_view::npos) continue;
    // The point in "3.5" is skipped, but the one in "at 5. Then" is found, as a blank follows it.
    // A mark at either end of the text always counts.
    const bool digits = i > 0 && i + 1 < text.size() && ascii_digit.has(text[i - 1]) &&
                        ascii_digit.has(text[i + 1]);
    if (!digits) return i;
  }
  return std::string_view::npos;
}

// What both printing functions need for a run. An empty filter lets every sentence through.
struct Output {
  Pane pane;
  std::string filter;
  uint8_t breaks;
};

void print_known(const Output& o, const TranslatedSentence& tr, const std::string& english,
                 std::string_view timed, std::string_view end) {
  // Here the filter is matched byte for byte against the whole English sentence, whereas
  // print_pieces looks for it in the keys of the pieces.
  if (!o.filter.empty() && english.find(o.filter) == std::string::npos) return;
  if (gl_SHOW_PARALLEL_TRANSLATION) {
    auto [a, b] = append(o.pane, english + std::string(end), o.breaks);
    colour(o.pane, a, b, kEnglishColour, false);
  }
  const MergedText merged = mix_many_time_codes(tr.text, timed);
  const long start = GetReEndOffset(o.pane);
  append(o.pane, merged.text + std::string(end), o.breaks);
  if (tr.source != TranslationSource::memory) return;
  size_t to = merged.text.size();
  // If the merged text holds an empty line, the colour stops at the first sentence mark after it;
  // otherwise it runs to the end of the text.
  const size_t blank = merged.text.find("\r\r");
  if (blank != std::string::npos) {
    const size_t m = mark_not_between_digits(merged.text, blank + 2, kSentenceMarks);
    if (m != std::string::npos) to = m;
  }
  // The mark may lie before the start of the translation; the smaller value then gives an empty
  // range, which colour ignores.
  const size_t from = std::min(merged.translation_at, to);
  // Positions in merged.text are bytes, while the pane counts UTF-16 units, so each prefix is
  // converted and measured.
  colour(o.pane, start + long(cp1251::to_utf16(merged.text.substr(0, from)).size()),
         start + long(cp1251::to_utf16(merged.text.substr(0, to)).size()), kMemoryColour, false);
}

void print_pieces(const Output& o, const TranslatedSentence& tr, const std::string& english,
                  std::string_view timed, std::string_view end) {
  const TranslationToken* match = nullptr;
  if (!o.filter.empty()) {
    // The first piece whose key holds the filter decides that the sentence is shown, and its
    // Bulgarian text is highlighted further down. Without such a piece nothing is printed, not
    // even the English.
    for (const TranslationToken& r : tr.records)
      if (my_strcasestr_word(r.english.c_str(), o.filter.c_str())) {
        match = &r;
        break;
      }
    if (!match) return;
  }
  if (gl_SHOW_PARALLEL_TRANSLATION) {
    auto [a, b] = append(o.pane, english + std::string(end), o.breaks);
    colour(o.pane, a, b, kEnglishColour, false);
    if (match)
      if (const char* at = my_strcasestr_word(english.c_str(), o.filter.c_str())) {
        const long f = a + long(at - english.c_str());
        colour(o.pane, f, f + long(o.filter.size()), kFilterColour, true);
      }
  }
  std::string shown = tr.text;
  size_t from = 0;
  // Time codes are merged in only when the English is not shown beside the translation. From then
  // on the offsets refer to shown, not to tr.text, and from marks where the translation begins in
  // it.
  if (!gl_SHOW_PARALLEL_TRANSLATION) {
    const MergedText merged = mix_many_time_codes(tr.text, timed);
    shown = merged.text;
    from = merged.translation_at;
  }
  const long start = GetReEndOffset(o.pane);
  append(o.pane, shown + std::string(end), o.breaks);
  auto pos = [&](size_t byte) { return start + long(cp1251::to_utf16(std::string_view(shown).substr(0, byte)).size()); };
  if (tr.clause_start) {
    // The clause memory gave the start of the sentence, so the colour ends at the first comma that
    // is not inside a number such as 1,000, or at the end of the text.
    const size_t comma = mark_not_between_digits(shown, from, ",");
    colour(o.pane, pos(from), pos(comma == std::string::npos ? shown.size() : comma), kClauseColour, false);
  }
  if (match && !match->bulgarian.empty()) {
    // The search begins at from, so that what precedes the translation cannot match.
    const size_t at = shown.find(match->bulgarian, from);
    if (at != std::string::npos) colour(o.pane, pos(at), pos(at + match->bulgarian.size()), kFilterRecordColour, true);
  }
}

void print_statistics(Pane report, const SubtitleStatistics& s) {
  append_coloured_w(report, cp1251::to_utf16("\r\nСтатистика за субтитрите:"_cp), 1, kStatisticsColour, true);
  long over8 = s.known;
  // Longer sentences have no counter of their own: known sentences less those of 1 to 8 words
  // leaves them. With 10 known and 7 counted by length, over8 is 3.
  for (int i = 1; i <= 8; ++i) over8 -= s.known_by_words[i];
  // The first percentage takes words in fully known sentences; the second adds the words known up
  // to or from a comma. With 200 words, 50 in known sentences, 20 to a comma and 10 from one, they
  // are 25 and 40. Without words both are 0.
  const long double pct1 = s.words ? (long double)s.words_in_known * 100 / s.words : 0;
  const long double pct2 =
      s.words ? (long double)(s.words_in_known + s.known_to_comma + s.known_from_comma) * 100 / s.words : 0;
  std::string t;
  char line[256];
  auto row = [&](std::string_view label, long v) {
    std::snprintf(line, sizeof line, "%s %ld\r", std::string(label).c_str(), v);
    t += line;
  };
  row("Брой изречения:"_cp, s.sentences);
  row("Познати изречения:"_cp, s.known);
  row("от 1 дума:"_cp, s.known_by_words[1]);
  static const std::string_view kBy[] = {"от 2 думи:"_cp, "от 3 думи:"_cp, "от 4 думи:"_cp,
                                         "от 5 думи:"_cp, "от 6 думи:"_cp, "от 7 думи:"_cp,
                                         "от 8 думи:"_cp};
  for (int i = 2; i <= 8; ++i) row(kBy[i - 2], s.known_by_words[i]);
  row("от над 8 думи:"_cp, over8);
  t += "----------------\r";
  row("Брой думи общо:"_cp, s.words);
  row("Брой думи в познати изречения:"_cp, s.words_in_known);
  row("Брой познати думи от начало на изреч. до запетая:"_cp, s.known_to_comma);
  row("Брой познати думи от запетая до пунктуация:"_cp, s.known_from_comma);
  t += "----------------\r";
  std::snprintf(line, sizeof line, "%s %.2Lf%%\r", std::string("Брой думи в познати изречения към всички думи:"_cp).c_str(), pct1);
  t += line;
  std::snprintf(line, sizeof line, "%s %.2Lf%%)\r", std::string("Успеваемост:"_cp).c_str(), pct2);
  t += line;
  const long at = append_coloured(report, t, 0, kStatisticsColour, false);
  p::ex_set_sel(report, at, at);
}

}  // namespace

void machine_translation(TextRun& run) {
  Pane pane = hMachineRe;
  // This comes before the pane is cleared, so with an empty token range the earlier text stays.
  if (!pane || !run.first_token || run.first_token >= run.end_token) return;
  // Clearing the pane loses the selection and the scroll position, so both are saved first and
  // restored after the last sentence.
  const CHARRANGE sel = pane->get_selection();
  const long first_line = pane->first_visible_line();
  set_text_ex(pane, u"", p::ST_DEFAULT);

  Output o{pane, {}, uint8_t(gl_fg_subtitle ? 0 : 1)};
  if (hMachineReFilter) o.filter = cp1251::from_utf16(hMachineReFilter->get_text());
  const bool subtitle = gl_fg_subtitle != 0;
  SubtitleStatistics& stats = gl_subtitle_statistics;
  // The counts start afresh on each run, for subtitles or not, although only a subtitle run prints
  // them.
  stats = {};

  const TextToken* first = run.first_token;
  const TextToken* end = run.end_token;
  // A subtitle text is translated from its subtitle table (the end of the
  // report block fills it; a run without that phase fills it here).
  if (subtitle && sen_ndS == sen_floorS) fill_subtitle_table(first, end);
  // Indexed by a token's distance from first; a null entry keeps that token out of the words to
  // translate.
  const std::vector<const char*> lines =
      subtitle ? subtitle_separators(first, end) : std::vector<const char*>();
  const SentenceTranslator translator;
  const long total = long(end - first);

  const TextToken* start = first;
  std::string moved_stop;  // "." of a "no." that ended a sentence
  // t is the token after the sentence, and its separator holds the end mark. The loop therefore
  // includes end, whose separator is read as well, so end must point to a real token. Starting at
  // first + 1 gives each sentence at least one token.
  for (const TextToken* t = first + 1; t <= end; ++t) {
    const long index = long(t - first);
    if (index % 1000 == 0) {
      format_glMsg("machine: %ld / %ld", index, total);
      p::set_status_text_a(hBig, kBigStatusLine, glMsg);
    }
    const std::string_view sep = t < end ? std::string_view(t->separator) : std::string_view(end->separator);
    // The length limit also bounds text without end marks: after 2048 tokens the sentence is cut
    // wherever it stands.
    bool stop = t == end || has_mark(sep) || t - start >= long(kSentenceWordsMax);
    bool no_stop = false;
    // "no." may abbreviate "number". It ends the sentence unless the next word starts with a digit
    // on the same line: "no. 5" goes on, "He said no. Then" stops. t is before end here, because t
    // == end has already set stop.
    if (!stop && t > start + 0 && cp1251::icmp(t[-1].word, "no.") == 0) {
      const bool number = ascii_digit.has(t->word[0]) && sep.find('\r') == std::string_view::npos;
      if (!number) stop = no_stop = true;
    }
    if (!stop) continue;

    // The sentence [start, t).
    std::string end_sep = no_stop ? "." + std::string(sep) : std::string(sep);
    if (!has_mark(sep) && !no_stop && t != end) end_sep.clear();  // cut for length
    if (!subtitle) {
      // The line break and what follows it are left for the next sentence, which takes them as its
      // opening. With a separator of a full stop, a line break and a quote, only the full stop is
      // printed here.
      const size_t cr = end_sep.find('\r');
      if (cr != std::string::npos) end_sep.resize(cr);
    }
    std::vector<SentenceWord> timed, words;
    // The lists hold views into this string, so it must stay unchanged until the sentence has been
    // translated and printed.
    std::string last_word;
    // What opens the sentence and was not printed with the sentence before
    // it (all of it before the first sentence; after a line break, an
    // opening bracket or quote): the translation starts with it.
    std::string_view opening;
    if (!subtitle && start->separator) {
      const std::string_view s = start->separator;
      const size_t cr = s.find('\r');
      opening = start == first ? s : cr == std::string_view::npos ? std::string_view() : s.substr(cr);
    }
    for (const TextToken* k = start; k < t; ++k) {
      std::string_view w = k->word;
      if (no_stop && k + 1 == t) {
        last_word = std::string(w.substr(0, w.size() - 1));
        w = last_word;
      }
      // timed takes each token, even an empty one, so that the time codes in the separators are
      // not lost; words takes only what is to be translated.
      timed.push_back({k->separator, w});
      if (w.empty()) continue;
      if (!subtitle) {
        words.push_back({words.empty() ? opening : std::string_view(k->separator), w});
        continue;
      }
      if (const char* line_sep = lines[size_t(k - first)])
        words.push_back({words.empty() ? std::string_view() : std::string_view(line_sep), w});
    }
    const std::string timed_text = sentence_text(timed);
    const std::string english = sentence_text(words);
    if (!words.empty()) {
      TranslatedSentence tr = translator.translate(words, end_sep);
      // A failure ends the whole run at once: later phases can see run.stopped, and neither the
      // statistics nor the old selection and scroll position follow.
      if (tr.failed) {
        run.stopped = true;
        return;
      }
      ++stats.sentences;
      stats.words += long(words.size());
      if (tr.source != TranslationSource::pieces) {
        ++stats.known;
        stats.words_in_known += long(words.size());
        // The array ends at index 8, so longer sentences are counted in known alone.
        if (words.size() <= 8) ++stats.known_by_words[words.size()];
        print_known(o, tr, english, timed_text, end_sep);
      } else {
        stats.known_to_comma += tr.known_to_comma;
        stats.known_from_comma += tr.known_from_comma;
        print_pieces(o, tr, english, timed_text, end_sep);
      }
    }
    // This also happens when the sentence had no words, so its tokens are not gathered again with
    // the next one.
    start = t;
  }
  if (subtitle) print_statistics(run.report, stats);
  pane->set_selection(sel);
  // Setting the selection may itself scroll the pane, so the distance is measured after it.
  pane->line_scroll(first_line - pane->first_visible_line());
}

// Calling this again adds nothing, since a phase with the same function is looked for first.
void register_translation_phase() {
  for (const RunPhase& ph : run_phases())
    if (ph.run == &machine_translation) return;
  add_run_phase({PhaseId::translation, "machine translation", &machine_translation});
}

void reset_translation_state() { gl_subtitle_statistics = {}; }

}  // namespace wb
