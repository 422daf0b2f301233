/*
 * Searches one term after another in the source pane and copies the text around each hit into the
 * target pane as one line, with the hit coloured and bold. print_context quiets both panes,
 * collects the terms, runs search_term on each, and then does the same for the forms built from
 * the word's lemma. The hit counts gather in two strings, found and missing, which context_summary
 * joins for the status line. Event masks, redraw, selection and scroll position are changed or
 * saved near the start and restored at the end, so a new early return belongs before that point.
 */
#include "dictionary/word_context.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/window_handles.h"
#include "base/window_switches.h"
#include "dictionary/c_colored_lines.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/text_utils.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"

namespace wb {

namespace {

namespace p = platform;

constexpr int kEnglishGrouped = list_tables::b_list_row("b_english_grouped");
constexpr char16_t kMiddleDot = 0x00B7;
// The question comes before the current hit is printed, so at 2001 exactly 2000 lines of this term
// are in the target.
constexpr int kAskAt[] = {2001, 10001};

// Searches one term and prints its contexts; returns its hits.
int search_term(const std::u16string& term, Pane source, Pane target, unsigned flags, bool embedded,
                COLORREF colour, long length) {
  int hits = 0;
  long from = 0;
  for (;;) {
    p::CHARRANGE found{};
    if (source->find_text({from, -1}, term, flags, &found) < 0) break;
    // The search goes on behind the hit. The cpMin + 1 keeps an empty match from being found for
    // ever: a match from 40 to 40 moves on to 41.
    from = std::max(found.cpMax, found.cpMin + 1);
    if (embedded && is_surrounded_by_vaild(source, found.cpMin, found.cpMax, length) == 0) continue;
    ++hits;
    if (hits % kContextStatusEvery == 0)
      p::set_status_text_a(hMachine, kMachineStatusLine, "count: " + std::to_string(hits));
    if (hits % kContextPumpEvery == 0) unfreeze2();
    if (std::find(std::begin(kAskAt), std::end(kAskAt), hits) != std::end(kAskAt)) {
      const std::u16string question =
          u"Context: printed " + cp1251::to_utf16(std::to_string(hits - 1)) + u", enough?";
      const int answer = p::message_box(p::dialog_items().dialog_of(source), question, u"",
                                        p::MB_YESNO | p::MB_ICONQUESTION);
      if (answer == p::IDYES) {
        // The hit that raised the question was counted but not printed, so it is taken back:
        // stopping at 2001 returns 2000.
        --hits;
        break;
      }
    }
    // Both ends are clamped to the text: a hit at 30 to 35 in a text of 80 characters gives the
    // range 0 to 80, not -45 to 95.
    const long start = std::max(0L, found.cpMin - kContextBefore);
    std::u16string line = source->get_text_range(start, std::min(length, found.cpMax + kContextAfter));
    if (line.size() > kContextLineMax) line.resize(kContextLineMax);
    // One character replaces one character, so the line stays a single line and the offsets into
    // it still match the source.
    std::replace(line.begin(), line.end(), u'\r', kMiddleDot);
    std::replace(line.begin(), line.end(), u'\n', kMiddleDot);
    // Taken before the line is appended, because end.cpMin serves as the position where the new
    // line begins.
    CHARRANGE end{};
    SelectReEnd(target, &end);
    WordbenchShowMessageW(target, line.c_str(), 1);
    // With end.cpMin 500, start 25 and the hit at 100, the colour begins at 575. The upper bound
    // below keeps it inside a line that was cut to kContextLineMax.
    const long hit_at = end.cpMin + (found.cpMin - start);
    ColorRangeOn(target, hit_at, std::min(end.cpMin + long(line.size()), hit_at + (found.cpMax - found.cpMin)),
                 p::CFM_COLOR | p::CFM_BOLD, colour, p::CFE_BOLD);
  }
  return hits;
}

}  // namespace

COLORREF context_term_colour(int number) {
  static constexpr COLORREF kColours[] = {0x0000FF, 0xB34517, 0xFF9800, 0xFF0099, 0x6699CC, 0x319F71, 0x0099CC};
  // Numbers outside 1 to 7 take the nearest end, so the eighth and later terms share the seventh
  // colour.
  return kColours[std::clamp(number, 1, 7) - 1];
}

COLORREF context_form_colour(int number) {
  static constexpr COLORREF kColours[] = {0x389822, 0x0000FF, 0xB34517, 0xFF9800,
                                          0xFF0099, 0x6699CC, 0x319F71, 0x0099CC};
  // The second modulo brings negative numbers into range too: -1 gives -1 + 8 = 7.
  return kColours[((number % 8) + 8) % 8];
}

std::string context_summary(std::string found, std::string missing) {
  remove_extra_spaces(missing.data());
  // The blanks are collapsed in place inside the buffer, so the string must be cut to its new
  // terminator; otherwise later appends would land behind the old bytes.
  missing.resize(std::strlen(missing.c_str()));
  if (!missing.empty()) found += "  (" + missing + ")";
  remove_extra_spaces(found.data());
  found.resize(std::strlen(found.c_str()));
  for (char& c : found) {
    if (c == '\r' || c == '\n' || c == '\f') c = '\xB7';
    else if (c == '\t') c = '\x9B';
  }
  return found;
}

void print_context(const char16_t* word, Pane source, Pane target, int find_flags, int embedded_check) {
  p::WindowHost& host = p::window_host();
  if (word == nullptr || source == nullptr || target == nullptr || !hMachine || !host.is_window(hMachine) ||
      !gl_MACHINE_ON)
    return;
  // Nothing has been changed before this point, so the return above has nothing to restore.
  Pane focused = p::focused_pane();
  const std::uint32_t source_mask = source->set_event_mask(0);
  const std::uint32_t target_mask = target->set_event_mask(0);
  const long first_line = source->first_visible_line();
  const p::CHARRANGE selection = source->get_selection();
  source->set_redraw(false);
  target->set_redraw(false);
  target->set_text(u"");
  const long length = source->text_length();

  const std::u16string w16(word);
  const std::string w = cp1251::from_utf16(w16);
  unsigned flags = unsigned(find_flags);
  std::vector<std::string> terms{w};
  bool phrase = false;
  const WordPair* grouped = b_glob[size_t(kEnglishGrouped)].count > 0 ? find_in_b(kEnglishGrouped, w.c_str()) : nullptr;
  if (grouped && grouped->value) {
    const std::string_view v(grouped->value);
    for (size_t i = 0; i < v.size();) {
      // The last word has no blank behind it; min turns npos into the size and so ends the loop.
      // Doubled blanks give e == i and add no term.
      const size_t e = std::min(v.find(' ', i), v.size());
      if (e > i) terms.emplace_back(v.substr(i, e - i));
      i = e + 1;
    }
  } else if (w.find_first_of(" \t") != std::string::npos) {
    phrase = true;
    flags &= ~unsigned(p::FR_WHOLEWORD);
  }

  std::string found, missing;
  int number = 1;
  for (std::string term : terms) {
    // The '+' goes first, so "+~x" is skipped just like "~x". Skipped terms take no colour number.
    if (!term.empty() && term[0] == '+') term.erase(0, 1);
    if (term.empty() || term[0] == '~') continue;
    const int hits = search_term(cp1251::to_utf16(term), source, target, flags, embedded_check != 0,
                                 context_term_colour(number), length);
    (hits > 0 ? found : missing) += term + " " + std::to_string(hits) + " ";
    // Counts every searched term, with or without hits. The forms below carry on from this number
    // but advance it only on a hit.
    ++number;
  }

  if (!phrase && !gl_STRESS_MODE && !w.empty() && ascii_cyrillic.has(w[0])) {
    char lemma[128];
    const int type = GetBgLemma(w.c_str(), -1, lemma);
    if (type >= 0) {
      const InflectionType& t = bgtype_ar[size_t(type)];
      const bool endings_only = t.suff_ct > 7;
      for (int i = 0; i < t.suff_ct; ++i) {
        if (ending_is_none(type, i) || ending_flag(type, i) == 1 || ending_flag(type, i) == 2) continue;
        std::string form;
        // The word itself was already searched as the first term, so a form that differs from it
        // only in case is left out.
        if (!build_form(lemma, type, i, form) || cp1251::icmp(form, w) == 0) continue;
        const int hits = search_term(cp1251::to_utf16(form), source, target, flags & ~unsigned(p::FR_WHOLEWORD),
                                     embedded_check != 0, context_form_colour(number), length);
        if (hits > 0) ++number;
        const std::string ending = t.endings[i].ending_a ? t.endings[i].ending_a : "";
        // Long paradigms list bare endings to keep the summary short. A form with hits and an
        // empty ending is still shown whole, as its count would otherwise stand alone.
        const std::string shown = endings_only && !(hits > 0 && ending.empty()) ? ending : form;
        if (hits > 0) found += shown + " " + std::to_string(hits) + " ";
        else missing += shown + " ";
      }
    }
  }
  p::set_status_text_a(hMachine, kMachineStatusLine, context_summary(found, missing));

  move_carret_to_the_start(target);
  source->set_redraw(true);
  target->set_redraw(true);
  source->invalidate();
  target->invalidate();
  source->set_selection(selection);
  // line_scroll takes a difference: if the first line was 40 and is 52 after the selection is set,
  // it scrolls by -12.
  source->line_scroll(first_line - source->first_visible_line());
  source->hide_selection(false);
  // The masks come back last, so that restoring the selection and the scroll position sends no
  // notifications.
  source->set_event_mask(source_mask);
  target->set_event_mask(target_mask);
  if (focused) {
    SetFocusWB(target);
    SetFocusWB(focused);
  }
}

}  // namespace wb
