/*
 * Turns a mouse click in the result list into a search, and sometimes a correction, in the text
 * pane. A press switches the list's selection notices on, the selection change that follows runs
 * explain, and explain switches them off before it moves a selection itself. It checks the colour
 * at the click, has parse_clicked_line cut up the line, may put the clicked suggestion over the
 * selected word, and lets find_next look for the next occurrence. gl_word_start and
 * gl_search_start carry the place reached from click to click, so repeated clicks on one line walk
 * through the text.
 */
#include "shell/windows/main/result_list_click.h"

#include <algorithm>
#include <array>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/common.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/windows/main/main_controls.h"
#include "speech/word_pronunciation.h"
#include "spelling/user_lists.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

constexpr std::array<p::COLORREF, 35> kPassive = {
    0x000000, 0x010101, 0xFF00FF, 0x090909, 0xFE5500, 0x008000, 0x2900FF, 0x00A800, 0x0000FF,
    0x00E000, 0x6565FF, 0x557FFF, 0x007FFF, 0xFF00AB, 0x00AAFF, 0x277ABD, 0x2A55FF, 0x878787,
    0x007CB0, 0xCDCDCD, 0x008CC0, 0xFF3800, 0x00BCFF, 0xFFAA00, 0x9F9FF4, 0xB34517, 0x7D7DD4,
    0x00C000, 0x787878, 0x006800, 0xB4B4B4, 0xFF2A7F, 0x006F00, 0xFF2AD4, 0xFE0000};

// None of these is in kPassive, so text that a click has painted can be clicked again.
constexpr p::COLORREF kLineNumber = 0xFF5500, kDone = 0xC3C3C3, kStressLogged = 0xC1C1C1,
                      kWordWritten = 0x7F7FFF, kReplaced = 0x00A900;

// The punctuation texts searched as they are, not as whole words.
constexpr std::u16string_view kPunctuation[] = {
    u"!—", u"?—", u",—", u".—", u"—!", u"—?", u"—,", u"—.", u"——", u"––", u"--", u"—–", u"—-", u"–-",
    u"–—", u"-—", u"-–", u",,", u",-", u",?", u"?,", u",!", u"!,", u",:", u":,", u":-", u":–", u":—",
    u"::", u"……", u"………", u"…………", u"……………", u"$", u",\"", u",“", u",»", u"„,", u"«,", u"•",
    u"°", u"^", u"#", u"{", u"}", u"~", u"<", u">", u"@", u"¦", u"|", u"·", u"¶", u"&", u"§",
    u"†", u"¤", u"‹", u"›", u"є", u"±", u"€", u"©", u"№", u"`", u"\u00A0"};

bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool blank(char16_t c) { return c == u' '; }
// A letter or digit of the text (by its 1251 form).
bool alnum(char16_t c) {
  if (digit(c)) return true;
  const std::string b = cp1251::from_utf16(std::u16string_view(&c, 1));
  return !b.empty() && (cp1251::is_upper(b[0]) || cp1251::is_lower(b[0]));
}
bool cyrillic(char16_t c) { return c >= 0x0400 && c <= 0x04FF; }

// "N." from the line start up to `dot`, all digits before it.
bool numbered_up_to(std::u16string_view line, size_t dot) {
  // At least one digit is needed: in "12. дом" the dot at 2 passes, while a line beginning with a
  // dot does not.
  if (dot == 0 || dot >= line.size() || line[dot] != u'.') return false;
  return std::all_of(line.begin(), line.begin() + long(dot), digit);
}

void colour(Pane pane, long from, long to, p::COLORREF c, std::uint32_t effects = p::CFE_BOLD) {
  ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, c, effects);
}

void status(Window w, std::u16string_view text) { p::status_labels().set_text(w, kBigLabel, text); }

unsigned search_flags(std::u16string_view word, bool passage) {
  // A literal word is matched without the whole-word flag and with its case, whatever the options
  // below say; "т.е." goes this way because of its full stops.
  const bool literal =
      passage || word.find_first_of(u" \t.;\u2013\u00AD\u001F") != std::u16string_view::npos ||
      std::find(std::begin(kPunctuation), std::end(kPunctuation), word) != std::end(kPunctuation);
  if (literal) return p::FR_DOWN | p::FR_MATCHCASE;
  if (gl_STRESS_MODE) return p::FR_DOWN | p::FR_WHOLEWORD | p::FR_MATCHCASE;
  // The first character picks the pair of options: Cyrillic takes the gl_TREAT_AS_UNKNOWN pair,
  // anything else the gl_ENGLIST pair. Case is ignored only when the first of the pair is on and
  // its CASE option is off.
  const bool case_free = !word.empty() && cyrillic(word[0]) ? gl_TREAT_AS_UNKNOWN && !gl_TREAT_AS_UNKNOWN_CASE
                                                            : gl_ENGLIST_ALL && !gl_ENGLIST_CASE;
  return case_free ? p::FR_DOWN | p::FR_WHOLEWORD : p::FR_DOWN | p::FR_WHOLEWORD | p::FR_MATCHCASE;
}

// The next occurrence at or after `from` that passes the filters; -1 none.
long find_next(Pane text, std::u16string_view word, unsigned flags, long from, p::CHARRANGE* hit) {
  const std::u16string all = p::get_text(text);
  auto at = [&](long i) -> char16_t { return i >= 0 && i < long(all.size()) ? all[size_t(i)] : u'\0'; };
  // A word with a blank is searched without the whole-word flag, so its ends are checked here
  // instead: "на дом" is refused inside "на домове" because a letter follows. The test for a blank
  // comes first and keeps front() and back() off an empty word.
  const bool phrase = word.find(u' ') != std::u16string_view::npos && alnum(word.front()) && alnum(word.back());
  while (true) {
    if (p::find_text(text, {from, -1}, word, flags, hit) < 0) return -1;
    const long a = hit->cpMin, b = hit->cpMax;
    // Moved on before the filters, so each continue resumes after the refused hit; an empty hit
    // still advances by one, which keeps the loop from standing still.
    from = b > a ? b : a + 1;
    if (gl_STRESS_MODE && (at(a - 1) == u'`' || at(a - 1) == u'\'' || at(b) == u'`' || at(b) == u'\''))
      continue;
    if (phrase && (alnum(at(a - 1)) || alnum(at(b)))) continue;
    if (word == u".." && at(b) == u'.') continue;
    return a;
  }
}

// The log line for a finished correction.
void log_correction(std::u16string_view line, size_t word_end, std::u16string_view word,
                    std::u16string_view suggestion) {
  const std::string w = cp1251::from_utf16(word), s = cp1251::from_utf16(suggestion);
  // parse_clicked_line puts word_end on the first of the two blanks before a count, so the digits
  // start two further on: in "дом  3 -> къща" word_end is 3 and the count is at 5. Without a count
  // that place holds the '>' of the arrow, and the two totals stay as they are.
  if (word_end + 2 < line.size() && digit(line[word_end + 2])) {
    long count = 0;
    for (size_t i = word_end + 2; i < line.size() && digit(line[i]); ++i) count = count * 10 + (line[i] - u'0');
    format_glMsg(count > 1 ? "%s -> %s (%i пъти)\r\n"_cp.data() : "%s -> %s\r\n", w.c_str(), s.c_str(), int(count));
    ++gl_log_ct;
    gl_log_ct2 += int(count);
  } else {
    format_glMsg("%s -> %s\r\n", w.c_str(), s.c_str());
  }
  gl_log += glMsg;  // the log grows as it needs
}

void explain(Window w, Pane list) {
  // Must come before the selection calls below, which would otherwise send the list's own
  // selection notice and bring control back here.
  list->set_event_mask(list->event_mask() & ~std::uint32_t(p::ENM_SELCHANGE));
  const p::COLORREF c = list->get_char_format(p::SCF_SELECTION).color;
  // Exact shades carry the meaning: 0x008100 marks a stress line, while its neighbour 0x008000 is
  // passive and ends the click on the next line.
  const bool stress_line = c == 0x008100 || c == 0x868686 || c == kStressLogged || gl_ALLWAYS_SUGGEST;
  if (passive_colour(c)) return;
  status(w, u"");
  const p::CHARRANGE click = list->get_selection();
  const std::u16string all = p::get_text(list);
  if (all.empty() || click.cpMin != click.cpMax) return;
  list->hide_selection(true);
  const long pos = click.cpMin;
  if (pos >= long(all.size()) || all[size_t(pos)] == u'\r') return;
  // The search starts one before the click, and position 0 is kept out because 0 - 1 would wrap
  // round. In "аб\rвг" a click at 4 finds the break at 2, so the line starts at 3.
  const size_t cr = pos > 0 ? all.rfind(u'\r', size_t(pos - 1)) : std::u16string::npos;
  const long line_start = cr == std::u16string::npos ? 0 : long(cr) + 1;
  const size_t line_end = std::min(all.find(u'\r', size_t(pos)), all.size());
  const std::u16string line = all.substr(size_t(line_start), line_end - size_t(line_start));
  list->v_scroll(p::SB_TOP);  // back to the left edge: no sideways scroll is kept

  const ClickedLine cl = parse_clicked_line(line, size_t(pos - line_start));
  // A different line starts its search at the top of the text; the same line goes on after the
  // last hit.
  if (gl_word_start != line_start) {
    gl_word_start = int(line_start);
    gl_search_start = 0;
  }
  if (cl.on_line_number) {
    const size_t dot = line.find(u'.');
    colour(list, line_start, line_start + long(dot) + 1, kLineNumber);
    return;
  }
  std::u16string word = line.substr(cl.word_start, cl.word_end - cl.word_start);
  // From here on the two may differ: word gets real line breaks and tabs for searching, shown
  // stays as the list has it for messages and the log.
  const std::u16string shown = word;
  // The colour at offset k - 1 decides about character k. The first match becomes a line break and
  // ends the loop, so at most one is put in here.
  for (size_t k = 1; k < word.size(); ++k) {
    const p::COLORREF kc = list->char_format_at(line_start + long(cl.word_start + k - 1)).color;
    if (kc == 0x7F7FFF || kc == 0x5C5C5C) {
      word[k] = u'\r';
      break;
    }
  }
  bool passage = false;
  if (word.size() > 2 && word.front() == u'|' && word.back() == u'|') {
    word = word.substr(1, word.size() - 2);
    for (char16_t& ch : word) ch = ch == 0x00B7 ? u'\r' : ch == 0x203A ? u'\t' : ch;
    passage = true;
  }
  if (is_maintainer_mode() && hAddReShort) {
    const std::uint32_t m = hAddReShort->set_event_mask(0);
    hAddReShort->set_text(word);
    hAddReShort->set_event_mask(m);
  }
  if (hInput != 0 && hInputRe1) hInputRe1->set_text(word);
  CopyToClipboard(word.c_str());

  const long word_from = line_start + long(cl.word_start), word_to = line_start + long(cl.word_end);
  long sel_from = word_from, sel_to = word_to;
  std::u16string suggestion;
  const bool clicked_suggestion = cl.suggestion_start != std::u16string::npos;
  if (clicked_suggestion) {
    suggestion = line.substr(cl.suggestion_start, cl.suggestion_end - cl.suggestion_start);
    sel_from = line_start + long(cl.suggestion_start);
    sel_to = line_start + long(cl.suggestion_end);
    const bool grave = suggestion.find(u'`') != std::u16string::npos;
    if (stress_line && grave &&
        add_to_log2(cp1251::from_utf16(word).c_str(), cp1251::from_utf16(suggestion).c_str(), 1) == 1) {
      colour(list, word_from, word_to, kDone);
      colour(list, sel_from, sel_to, kStressLogged);
    }
    // A passage may hold line breaks and still be replaced, since its suggestion is turned back
    // from '·' and '›' in the same way.
    const bool two_lines = word.find(u'\r') != std::u16string::npos && !passage;
    if (cp1251::icmp(suggestion, u"no suggestions") != 0) {
      // A replacement needs the word already selected in the text pane, so the usual course is one
      // click to find it and another to replace it. The comparison takes 511 characters of the
      // selection, and a longer word therefore never matches. After each of these branches the
      // search below still runs.
      if (word == suggestion) {
        p::message_box(w,
                       u"Предложението \"" + shown +
                           u"\" е еднакво с думата. Изключете \"On\" и коригирайте ръчно предложението. "
                           u"После включете \"On\" и опитайте пак",
                       u"Oops!", p::MB_OK | p::MB_ICONERROR);
      } else if (p::get_sel_text(hBigReRight).substr(0, 511) == word && !(stress_line && grave)) {
        if (two_lines) {
          p::message_box(w, u"\"" + shown + u"\" е на два реда, коригирайте го ръчно в десния панел.", u"Oops!",
                         p::MB_OK | p::MB_ICONERROR);
        } else {
          const std::uint32_t m = hBigReRight->set_event_mask(hBigReRight->event_mask() & ~std::uint32_t(p::ENM_CHANGE));
          // Read before the text is replaced, because the new text's range is counted from the old
          // selection's start.
          const long at = p::ex_get_sel(hBigReRight).cpMin;
          std::u16string with = suggestion;
          if (passage)
            for (char16_t& ch : with) ch = ch == 0x00B7 ? u'\r' : ch == 0x203A ? u'\t' : ch;
          p::set_text_ex(hBigReRight, with, p::ST_SELECTION | p::ST_KEEPUNDO);
          // The suggestion is green; the word it replaced keeps its own
          // colours, which an undo brings back with it.
          const long end = at + long(with.size());
          p::ex_set_sel(hBigReRight, at, end);
          p::set_char_format(hBigReRight, p::SCF_SELECTION,
                             p::CharFormat{p::CFM_COLOR | p::CFM_BOLD | p::CFM_UNDERLINE, 0, kReplaced, 0, 0});
          // Leaves nothing selected; if the search below finds no further occurrence, that empty
          // selection is what gets the line painted as done.
          p::ex_set_sel(hBigReRight, end, end);
          hBigReRight->set_event_mask(m);
        }
      }
    } else if (two_lines) {
      p::message_box(w, u"\"" + shown + u"\" е на два реда, коригирайте го ръчно в десния панел.", u"Oops!",
                     p::MB_OK | p::MB_ICONERROR);
    } else {
      p::ex_set_sel(list, sel_from, sel_to);
      p::set_char_format(list, p::SCF_SELECTION, p::CharFormat{p::CFM_COLOR | p::CFM_BOLD, p::CFE_BOLD, kWordWritten, 0, 0});
      p::set_text_ex(list, shown, p::ST_SELECTION);
      // The written word seldom has the length of "no suggestions", so the end is counted anew:
      // for "къща" it is sel_from + 4. The line then reads "къща -> къща", and another click on
      // the right side meets the equal-word message above.
      sel_to = sel_from + long(shown.size());
    }
  }
  p::ex_set_sel(list, sel_from, sel_to);
  list->hide_selection(false);
  if (gl_PRINT_DOWN) {
    // Explained, not spoken.
    gl_say_word = 0;
    GetCleanToken(list, kCallerResultList);
    gl_say_word = 1;
  }

  const unsigned flags = search_flags(word, passage);
  // The text pane sends no notices until the mask is put back near the end; a return added in
  // between would leave it silent.
  const std::uint32_t text_mask = hBigReRight->set_event_mask(0);
  p::CHARRANGE hit;
  if (find_next(hBigReRight, word, flags, gl_search_start, &hit) >= 0) {
    gl_search_start = int(hit.cpMax);
    p::ex_set_sel(hBigReRight, hit);
    hBigReRight->hide_selection(false);
    hBigReRight->v_scroll(p::SB_TOP);
    hBigReRight->line_scroll(hBigReRight->line_from_char(hit.cpMin) - 10);
  } else {
    // The next click starts from the top again; -1 matches no line start, so even the same line
    // counts as new.
    gl_search_start = 0;
    gl_word_start = -1;
    const std::u16string selected = p::get_sel_text(hBigReRight);
    const std::u16string& dq = u"\"";
    // A selection other than the word means that the word was not found; the word itself, or no
    // selection, means that its occurrences have run out.
    if (!selected.empty() && selected.substr(0, 511) != word) {
      p::message_box(w, shown + u" " + gl_lang[42], u"Oops!", p::MB_OK | p::MB_ICONERROR);
    } else {
      const bool stressed_choice = stress_line && suggestion.find(u'`') != std::u16string::npos;
      if (!stressed_choice) status(w, gl_lang[40] + u" " + dq + shown + dq + u" " + gl_lang[41]);
      if (selected.empty()) {
        colour(list, sel_from, sel_to, kDone);
        colour(list, word_from, word_to, kDone);
        if (!is_maintainer_mode() && gl_SPELL_CHECKER_LOG && clicked_suggestion)
          log_correction(line, cl.word_end, shown, suggestion);
      }
    }
  }
  SetFocusWB(list);
  if (!word.empty() && digit(word.front()) && word.back() == u'.') list->hide_selection(true);
  hBigReRight->set_event_mask(text_mask);
  list->set_event_mask(list->event_mask() & ~std::uint32_t(p::ENM_SELCHANGE));
}

}  // namespace

bool passive_colour(p::COLORREF c) { return std::find(kPassive.begin(), kPassive.end(), c) != kPassive.end(); }

ClickedLine parse_clicked_line(std::u16string_view line, size_t at) {
  ClickedLine r;
  // Worked example, "12. дом  3 -> къща | дим" clicked at 22: the suggestion starts at 21 and ends
  // at 24, the word runs from 4 to 7 and the count is 3.
  const size_t arrow = line.find(u" -> ");
  // Word start and the clicked suggestion: leftwards from the click.
  for (long i = long(std::min(at, line.size())) - 1; i >= 0; --i) {
    if (!blank(line[size_t(i)])) continue;
    if (i >= 2 && numbered_up_to(line, size_t(i - 1))) {
      r.word_start = size_t(i) + 1;
      break;
    }
    // Going leftwards, the separator nearest the click wins and later ones are passed over. The
    // arrow test keeps a '>' or '|' inside the word itself from starting a suggestion.
    if (i >= 1 && (line[size_t(i - 1)] == u'>' || line[size_t(i - 1)] == u'|') && arrow != std::u16string_view::npos &&
        arrow < size_t(i) && r.suggestion_start == std::u16string::npos)
      r.suggestion_start = size_t(i) + 1;
  }
  // Word end: " ->" whose '-' is not among the first two characters.
  r.word_end = line.size();
  for (size_t j = r.word_start; j + 2 < line.size(); ++j) {
    if (!(blank(line[j]) && line[j + 1] == u'-' && line[j + 2] == u'>' && j + 1 >= 2)) continue;
    r.word_end = j;
    if (j > 0 && digit(line[j - 1])) {
      size_t k = j - 1;
      while (k > 0 && digit(line[k - 1])) --k;
      // Exactly two blanks make the number a count; in "глава 3 -> " there is one, so the 3 stays
      // part of the word.
      if (k >= 2 && blank(line[k - 1]) && blank(line[k - 2]) && (k < 3 || !blank(line[k - 3]))) {
        r.word_end = k - 2;
        for (size_t d = k; d < j; ++d) r.count = r.count * 10 + (line[d] - u'0');
      }
    }
    break;
  }
  // In "1.  3 -> x" the blank after the dot is also the first of the count's two, which gives an
  // end of 2 and a start of 3. Without this the length taken by explain would wrap round.
  if (r.word_end < r.word_start) r.word_end = r.word_start;
  // A click on the number of a numbered line.
  if (r.word_start == 0) {
    size_t d = 0;
    while (d < line.size() && digit(line[d])) ++d;
    // A click up to the blank after the dot finds no blank to its left, so word_start is still 0
    // here.
    r.on_line_number = d > 0 && d + 1 < line.size() && line[d] == u'.' && blank(line[d + 1]);
  }
  if (r.suggestion_start != std::u16string::npos) {
    size_t end = line.size();
    // A stop that is missing gives npos, which min drops in favour of the line's end.
    for (std::u16string_view stop : {u" |", u"\r", u" ("}) end = std::min(end, line.find(stop, r.suggestion_start));
    r.suggestion_end = end;
  }
  return r;
}

bool result_list_notice(Window w, int id, p::RichPane* pane, const p::PaneNotification& n) {
  if (n.code == p::EN_MSGFILTER && n.message == p::WM_LBUTTONUP && pane) hReFocus = pane;
  if (id != kBigReLeft || !pane) return false;
  if (n.code == p::EN_MSGFILTER && n.message == p::WM_LBUTTONDOWN) {
    pane->set_event_mask(pane->event_mask() | 0x00080001);
    return true;
  }
  if (n.code == p::EN_SELCHANGE) {
    // Without a text pane there is nothing to search, so the notices are just switched off again.
    if (hBigReRight) explain(w, pane);
    else pane->set_event_mask(pane->event_mask() & ~std::uint32_t(p::ENM_SELCHANGE));
    return true;
  }
  return false;
}

}  // namespace wb
