/*
 * Turns the phrase selected in a rich-text pane into a stress log entry keyed by word position and
 * phrase. copy_concat drives the run: the selection is normalised to a key, split into words,
 * counted into three candidate groups and checked against the limits, then the user is asked for a
 * stressed form word by word. The mode decides which group counts, and a right click settles plain
 * cases without a question. gl_cancel is shared state: while it is set, the run ends in a folder
 * search instead of an entry, and finish_concat clears it. Later steps rely on the checks of
 * earlier ones, so their order matters.
 */
#include "shell/windows/curation/concat_entry.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/text_utils.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "shell/windows/curation/concat_folders.h"
#include "shell/windows/main/main_controls.h"
#include "spelling/bg_verdict.h"
#include "spelling/stress_verdicts.h"
#include "spelling/user_lists.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace p = platform;

namespace {

constexpr size_t kPhraseMax = 127;  // bytes of the phrase in key notation
// Keeps the position in front of an entry key to one digit; report_existing_concat probes the same
// range, 1 to 8.
constexpr int kWordsMax = 8;
constexpr char kBreak = '\xB6', kTab = '\x9B';

// The search resumes after the inserted text, so a replacement is not itself replaced again.
// `from` must not be empty: an empty pattern is found at every offset and the loop would not end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

int ask(const std::string& text, std::string_view caption, unsigned buttons) {
  return p::message_box_a(0, text, caption, buttons | p::MB_ICONQUESTION);
}

void oops(const std::string& text) { p::message_box_a(0, text, "Oops!", p::MB_OK | p::MB_ICONERROR); }

using cp1251::exactly_one_of;

// Strips both stress marks, so that an entry key does not depend on marks in the selected text.
std::string without_marks(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '`' || c == '\''; }), s.end());
  return s;
}

// The bytes allowed between two words besides "_".
bool separator_byte(char c) {
  // strchr also matches the terminating zero, so a zero byte would count as a separator;
  // concat_phrase has already cut the text at the first one.
  return ascii_punct.has(c) || ascii_left_quote.has(c) || ascii_right_quote.has(c) ||
         std::strchr("\x97()\x85%>=\xB6\x9B\x96", c) != nullptr;
}

// The prefix questions for a spelling: the chosen prefix, or none.
std::string prefix_choice(const std::string& x, std::string_view caption) {
  struct Q {
    const char* text;
    const char* prefix;
  };
  static const Q qs[] = {{"РИСКОВО? (с @)", "@"}, {"НАЧАЛО? (0)", "0"}, {"КРАЙ? (1)", "1"},
                         {"ЦЯЛО? (2)", "2"},      {"ЦЯЛО плюс 1? (3)", "3"}, {"ЦЯЛО плюс 2? (4)", "4"}};
  // Yes takes the prefix at hand, No goes on to the next question, Cancel gives up at once: No,
  // No, Yes returns "1" + x. Six times No gives the same empty result as Cancel, which the caller
  // reads as no form chosen for this word.
  for (const Q& q : qs) {
    const int a = ask(cp1251::from_utf8(q.text), caption, p::MB_YESNOCANCEL);
    if (a == p::IDYES) return q.prefix + x;
    if (a == p::IDCANCEL) return {};
  }
  return {};
}

// The variants of a stress verdict's text after " -> ".
std::vector<std::string> variants_of(const std::string& v) {
  std::vector<std::string> out;
  size_t from = 0;
  // With "a`b (x) | c`d" the first piece is "a`b (x) ", loses its last blank and then " (x)", and
  // leaves "a`b"; the next piece starts two bytes after the bar, at "c". A text without a bar
  // gives one variant, and an empty text one empty variant.
  while (from <= v.size()) {
    const size_t bar = v.find('|', from);
    std::string s = v.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    if (bar != std::string::npos && !s.empty()) s.pop_back();  // the blank before "|"
    // Cuts from the last "(" together with the blank before it; a piece that starts with its only
    // "(" becomes empty.
    if (const size_t paren = s.rfind('('); paren != std::string::npos) s = s.substr(0, paren > 0 ? paren - 1 : 0);
    out.push_back(s);
    if (bar == std::string::npos) break;
    from = bar + 2;
  }
  return out;
}

}  // namespace

std::string concat_phrase(std::string_view selection) {
  std::string s(selection);
  remove_extra_spaces(s.data());
  // The blanks are squeezed in place as a C string, so the string object must be shortened to the
  // new length before the searches below.
  s.resize(std::strlen(s.c_str()));
  // The three lists work in order, longer codes before the shorter ones they contain. If ",-" were
  // replaced before ",-,", the latter would become ",," and the next list would delete the comma
  // altogether, where it should leave one.
  for (std::string_view code : {",-,", ",,-", ",-", ",/", ",;"}) replace_all(s, code, ",");
  for (std::string_view code : {".-.", ",+", ".+", ".-", ",,:::", ",,::", ",,:", ",,"}) replace_all(s, code, "");
  for (std::string_view code : {",:::", ",::", ",:", ",."}) replace_all(s, code, ",");
  replace_all(s, "|", "");
  // A hyphen or short dash becomes the long dash when a blank stands beside it; a hyphen inside a
  // word has no blank next to it and stays.
  replace_all(s, "- ", "\x97 ");
  replace_all(s, "\x96 ", "\x97 ");
  replace_all(s, " -", " \x97");
  replace_all(s, " \x96", " \x97");
  replace_all(s, "\x94", "\x93");
  std::replace(s.begin(), s.end(), '\xA0', ' ');
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A whole run of CR and LF bytes becomes a single break mark, so "\r\n" and empty lines count
    // as one break.
    if (s[i] == '\r' || s[i] == '\n') {
      while (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n')) ++i;
      out += kBreak;
    } else {
      out += s[i] == '\t' ? kTab : s[i];
    }
  }
  // The back trim leaves at least one byte and the front trim removes that too if it is a mark, so
  // a selection of blanks alone ends up empty and concat_selection_key returns without a box.
  auto mark = [](char c) { return c == kBreak || c == kTab || c == '\r' || c == '\n' || c == '\t' || c == ' '; };
  while (out.size() > 1 && mark(out.back())) out.pop_back();
  size_t start = 0;
  while (start < out.size() && mark(out[start])) ++start;
  return out.substr(start);
}

std::vector<ConcatWord> concat_words(const std::string& key) {
  std::vector<ConcatWord> out;
  for (size_t i = 0; i < key.size();) {
    if (!ascii_word.has(key[i])) {
      ++i;
      continue;
    }
    // `end` is the offset just past the word: "да_ям" gives "да" with position 1 and end 2, then
    // "ям" with position 2 and end 5. scan_concat_words gets a word's start back as end minus
    // length.
    size_t e = i;
    while (e < key.size() && ascii_word.has(key[e])) ++e;
    out.push_back({key.substr(i, e - i), int(out.size()) + 1, e});
    i = e;
  }
  return out;
}

bool concat_variable_word(const std::string& word) {
  // The answer depends on the flag at the time of the call. Counting and choosing both ask here,
  // so the flag must not change between them, or the counters no longer fit the words the choice
  // visits.
  return is_stress_movable(word.c_str()) ||
         (gl_cancel && find_in_b(list_tables::b_list_row("b_S3_skip"), word.c_str()));
}

std::optional<std::string> concat_selection_key(Pane pane, int mode) {
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  if (!pane || sel.cpMin == sel.cpMax) {
    oops("Нищо не е избрано! Опитайте отново!"_cp.data());
    return std::nullopt;
  }
  const std::string text = concat_phrase(p::get_sel_text_a(pane));
  if (text.empty()) return std::nullopt;
  if (hBig != 0) p::status_labels().set_text(hBig, p::kWindowTitle, cp1251::to_utf16(text));
  std::string key = text;
  std::replace(key.begin(), key.end(), ' ', '_');
  // The blanks were replaced one for one, so this is also the length of the phrase in 1251 bytes.
  // The title has been set by now and shows a refused phrase too.
  if (key.size() > kPhraseMax) {
    oops("Long text, try again!");
    return std::nullopt;
  }
  // Returning none is how mode 4 ends the run: copy_concat stops on an empty key, with the
  // clipboard already filled.
  if (mode == 4) {
    CopyToClipboardA((key + " " + text.substr(0, 126)).c_str());
    return std::nullopt;
  }
  return key;
}

void report_existing_concat(const std::string& key) {
  // The position is part of the stored key, so the phrase is looked up as "1" + key up to "8" +
  // key, and the first hit is reported. This only informs: copy_concat goes on, and another word
  // of the same phrase can still be entered.
  for (int i = 1; i <= 8; ++i) {
    const WordPair* hit = find_in_b(conc_list::b_str_concat, (std::to_string(i) + key).c_str());
    if (!hit) continue;
    if (!hit->value)
      oops("Already in stress_concat, but COMMENT IS MISSING!:\r\n\r\n" + key);
    else if (!gl_cancel)
      oops("Already in stress_concat:\r\n\r\n" + key + " " + hit->value.get());
    return;
  }
}

std::optional<ConcatCounts> scan_concat_words(const std::string& key, const std::vector<ConcatWord>& words) {
  ConcatCounts c;
  const int b_audio_replace = list_tables::b_list_row("b_audio_replace");
  for (size_t wi = 0; wi < words.size(); ++wi) {
    const ConcatWord& W = words[wi];
    const WordPair* rep = find_in_b(b_audio_replace, W.text.c_str());
    if (rep && rep->value && W.text != "й"_cp &&
        ask(cp1251::from_utf8("Има дума в replace и няма да се обработи по-късно. Да я добавя ли (YES), или ще "
                              "изберете текст без думата (NO)?\r\n\r\n") +
                rep->value.get(),
            "", p::MB_YESNO) != p::IDYES)
      return std::nullopt;
    if (concat_variable_word(W.text)) {
      // A counter keeps the number and the last position, so the position identifies the candidate
      // only when n is 1; later steps test for that first.
      c.variable = {c.variable.n + 1, W.position};
      const bool clitic = is_in_fixed_without_stress(W.text.c_str()) ||
                          exactly_one_of(W.text, {"хора"_cp, "хората"_cp, "имам"_cp, "само"_cp, "нашия"_cp, "нашият"_cp});
      if (clitic) c.clitic = {c.clitic.n + 1, W.position};
      // The groups overlap: the four words listed here count as a change of stress even when they
      // are clitics, so a clitic "ти" raises all three counters. An ordinary clitic raises
      // variable and clitic, any other variable word variable and change.
      if (!clitic || exactly_one_of(W.text, {"те"_cp, "ти"_cp, "без"_cp, "край"_cp})) c.change = {c.change.n + 1, W.position};
    }
    // The gap runs from the end of this word to the start of the next one, or to the end of the
    // key after the last word.
    const size_t next = wi + 1 < words.size() ? words[wi + 1].end - words[wi + 1].text.size() : key.size();
    for (size_t b = W.end; b < next; ++b) {
      const char ch = key[b];
      if (ch == '_' || separator_byte(ch)) continue;
      // An asterisk is reported but does not stop the run, unlike the unknown bytes below.
      if (ch == '*') {
        oops("* will be added to S_log_conc, but you should also manually replace \"*\" with \"zvezdichka, \" and add again");
        continue;
      }
      format_glMsg("WRONG WHITE SPACE (%c, %X), SELECT AGAIN!", ch, unsigned(static_cast<unsigned char>(ch)));
      oops(glMsg);
      return std::nullopt;
    }
  }
  return c;
}

const ConcatCounter& concat_candidates(const ConcatCounts& c, int mode) {
  return mode == 1 ? c.change : mode == 2 ? c.clitic : c.variable;
}

bool concat_within_limits(const std::string& key, const std::vector<ConcatWord>& words, const ConcatCounts& c,
                          int mode, int right_click) {
  const ConcatCounter& mine = concat_candidates(c, mode);
  const int count = int(words.size());
  if (right_click) {
    // More than 7 words after the candidate means at least 9 in all, which the general limit
    // refuses as well; testing it first lets the box name the word. With 9 words and the candidate
    // at 2, exactly 7 follow, and the refusal comes from the general limit.
    if (mine.n == 1 && count - mine.position > 7) {
      format_glMsg("More than 7 words after \"%s\" (%d %d)! Try again!", words[size_t(mine.position - 1)].text.c_str(),
                   count, mine.position);
      oops(glMsg);
      return false;
    }
    // Without this, a right click would skip every word in choose_concat_stress and end silently.
    if (mine.n == 0) {
      oops("(1) NOTHING FOUND, try left click!");
      return false;
    }
  }
  if (count > kWordsMax) {
    format_glMsg("MORE THAN 8 WORDS IS NOT ALLOWED! TRY AGAIN (%d)!\r\n\r\n%s", count, key.c_str());
    oops(glMsg);
    return false;
  }
  return true;
}

namespace {

void finish_concat() {
  gl_cancel = 0;
  if (hBig != 0) p::status_labels().set_text(hBig, kBigLabelUp, u"");
}

// After Esc: the word whose example folders are searched is picked (or the
// pick cancelled) instead of a stressed form.
bool pick_search_word(const std::string& key, const ConcatWord& W, const ConcatCounts& c, int mode,
                      ConcatChoice& choice) {
  // In mode 1 the word is taken without a question when it is the only variable word, otherwise
  // when it is the only clitic. The result true ends the scan; No returns false and moves on to
  // the next word.
  const ConcatCounter& only = mode == 1 ? c.variable : c.clitic;
  if (only.n == 1 && W.position == only.position) {
    choice.stopped_at = W.position;
    return true;
  }
  format_glMsg("(%d) %s\r\n\r\n%s", c.change.n, key.c_str(), W.text.c_str());
  const int a = ask(glMsg, "?", p::MB_YESNOCANCEL);
  if (a == p::IDNO) return false;
  if (a == p::IDYES) choice.stopped_at = W.position;
  else choice.search_cancelled = true;
  return true;
}

// The stressed form chosen for one word (empty: none).
std::string stressed_form_for(const std::string& key, const ConcatWord& W, const ConcatCounts& c, int mode,
                              int right_click) {
  const bool u = is_in_fixed_without_stress(W.text.c_str());
  char preferred[kPreferredStressSize] = {};
  if (!u) get_preferred_stress(W.text.c_str(), preferred);
  // E is the form the word has by itself: the bare word for one fixed without stress, else its
  // preferred stress. Mode 3 offers E, the other modes offer the variants that differ from it.
  const std::string E = u ? W.text : std::string(preferred);
  char verdict[kGlSugSize] = {};
  get_lensug_stress(W.text.c_str(), verdict, nullptr, sizeof verdict);
  std::string V = verdict;
  if (V.rfind(" -> ", 0) == 0) V.erase(0, 4);
  // One bar means two variants. That is the plain case: with E as one of them, a single
  // alternative is left, and a right click can take it without asking.
  const int n = 1 + int(std::count(V.begin(), V.end(), '|'));
  auto question = [&](const std::string& s) {
    if (n == 2) format_glMsg("(%d) %s\r\n\r\n%s -> %s\r\n\r\n%s", c.change.n, key.c_str(), W.text.c_str(), s.c_str(), V.c_str());
    else
      format_glMsg("(%d) %s\r\n\r\n%s -> %s (ИМА %d ПРЕДЛОЖЕНИЯ)\r\n\r\n%s"_cp.data(), c.change.n, key.c_str(), W.text.c_str(),
                   s.c_str(), n, V.c_str());
    // glMsg is a shared buffer, so the text is returned as a copy.
    return std::string(glMsg);
  };
  if (mode == 3) {
    if (right_click && c.variable.n == 1) {
      // With one variable word and two variants, keeping the word's own stress needs no question;
      // with another number of variants a right click still asks, but without the way to the
      // prefixes.
      if (n == 2) return E;
      return ask(question(E), "?", p::MB_YESNO) == p::IDYES ? E : std::string();
    }
    const int a = ask(question(E), "?", p::MB_YESNOCANCEL);
    if (a == p::IDYES) return E;
    if (a == p::IDCANCEL) return prefix_choice(E, "?");
    return {};
  }
  for (std::string S : variants_of(V)) {
    // A variant with "'" but no "`" loses its mark and is looked up in the drop-stress list. The
    // box only warns; the bare variant stays in the run and is offered below.
    if (S.find('\'') != std::string::npos && S.find('`') == std::string::npos) {
      S.erase(std::remove(S.begin(), S.end(), '\''), S.end());
      if (!is_in_fixed_drop_stress(S.c_str()))
        oops(is_in_fixed_without_stress(S.c_str())
                 ? "ПРОБЛЕМ - ПРЕДЛОЖЕНИЕ СЪС СЛАБО У-Е, КОЕТО НЕ Е В DROP_STRESS!"_cp.data()
                 : "ПРОБЛЕМ - ПРЕДЛОЖЕНИЕ БЕЗ У-Е, КОЕТО НЕ Е КЛИТИКА!"_cp.data());
    }
    if (cp1251::icmp(S, E) == 0) continue;
    if (right_click && n == 2 && ((mode == 1 && c.change.n == 1) || (mode == 2 && c.clitic.n == 1))) return S;
    // No goes on to the next variant. Cancel leads to the prefix questions for this one, and an
    // empty answer there ends the word without trying its remaining variants.
    const int a = ask(question(S), "?", p::MB_YESNOCANCEL);
    if (a == p::IDNO) continue;
    return a == p::IDYES ? S : prefix_choice(S, "??");
  }
  return {};
}

// The entry made: logged, copied, and the phrase coloured in its pane.
void add_concat_entry(Pane pane, p::CHARRANGE sel, const std::string& key, const ConcatChoice& choice, int mode) {
  const std::string value = cp1251::to_lower(choice.value);
  // Position 2, key "да_ям" and value "я`м" are logged under "2да_ям" and copied as "2да_ям я`м".
  const std::string entry_key = std::to_string(choice.chosen_at) + without_marks(key);
  add_to_log_conc(entry_key.c_str(), value.c_str(), 1);
  CopyToClipboardA((entry_key + " " + value).c_str());
  // The pane's notifications are off while the range is coloured, and the saved mask must go back
  // afterwards or the pane would stay silent.
  const std::uint32_t mask = pane->set_event_mask(0);
  ColorRangeOn(pane, sel.cpMin, sel.cpMax, p::CFM_COLOR | p::CFM_BOLD, mode == 3 ? 0x232323 : 0x878787, p::CFE_BOLD);
  pane->set_event_mask(mask);
}

// No form chosen on a left click: the word is asked for and its position
// and the phrase copied for a manual entry.
void offer_manual_entry(const std::string& key, const std::vector<ConcatWord>& words) {
  for (const ConcatWord& W : words) {
    format_glMsg("%s\r\n\r\n%s", key.c_str(), W.text.c_str());
    const int a = ask(glMsg, "", p::MB_YESNOCANCEL);
    if (a == p::IDCANCEL) return;
    if (a == p::IDNO) continue;
    if (W.position > 8) {
      format_glMsg("TOO MANY (%d) WORDS BEFORE!: %s", W.position - 1, W.text.c_str());
      oops(glMsg);
    } else {
      // Nothing is logged here: Yes at the second word of "да_ям" puts "2да_ям ям" on the
      // clipboard, to be given its stress by hand.
      CopyToClipboardA(without_marks(std::to_string(W.position) + key + " " + W.text).c_str());
    }
    return;
  }
}

}  // namespace

ConcatChoice choose_concat_stress(const std::string& key, const std::vector<ConcatWord>& words, const ConcatCounts& c,
                                  int mode, int right_click) {
  const ConcatCounter& mine = concat_candidates(c, mode);
  const bool search = gl_cancel != 0;
  ConcatChoice choice;
  for (const ConcatWord& W : words) {
    // A right click with a single candidate goes straight to that word; with several it visits the
    // words in order like a left click.
    if (right_click && !(mine.n > 1 || (mine.n == 1 && W.position == mine.position))) continue;
    if (!concat_variable_word(W.text)) continue;
    const bool u = is_in_fixed_without_stress(W.text.c_str());
    const bool special = exactly_one_of(W.text, {"те"_cp, "ти"_cp, "без"_cp, "край"_cp});
    // Mode 1 passes over words fixed without stress and mode 2 over the others. The special four
    // are kept in both modes, since they can serve as either.
    if (!search && !special && ((mode == 1 && u) || (mode == 2 && !u))) continue;
    // In mode 3 a search still asks for a stressed form, but copy_concat then uses only the
    // position of the chosen word and adds no entry.
    if (search && mode != 3) {
      if (pick_search_word(key, W, c, mode, choice)) break;
      continue;
    }
    choice.value = stressed_form_for(key, W, c, mode, right_click);
    if (!choice.value.empty()) {
      choice.chosen_at = W.position;
      break;
    }
  }
  return choice;
}

void copy_concat(int mode, int right_click) {
  Pane pane = hReFocus;
  const std::optional<std::string> key = concat_selection_key(pane, mode);
  if (!key) return;
  // Taken before the questions, so the range coloured at the end is the one the run began with.
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  report_existing_concat(*key);
  const std::vector<ConcatWord> words = concat_words(*key);
  if (words.empty()) return;
  const std::optional<ConcatCounts> counts = scan_concat_words(*key, words);
  if (!counts || !concat_within_limits(*key, words, *counts, mode, right_click)) return;
  // The limits were checked first, so a right click on a single word that is no candidate has
  // already ended in a box.
  if (words.size() == 1) {
    if (right_click) {
      std::string stat;
      print_stress_concat_stat(words[0].text.c_str(), gl_cancel ? 1 : 0, &stat);
    } else {
      oops("You can't add a single word to S_log_conc: \"" + words[0].text + "\"! (You can add it manually)");
    }
    return finish_concat();
  }
  // Kept in a local because concat_folder_search clears gl_cancel itself.
  const bool search = gl_cancel != 0;
  const ConcatChoice choice = choose_concat_stress(*key, words, *counts, mode, right_click);
  if (search) {
    if (!choice.search_cancelled) {
      std::vector<std::string> texts;
      for (const ConcatWord& W : words) texts.push_back(W.text);
      const int count = int(words.size());
      // The word with a chosen form comes first, then the one the scan stopped at, else the last
      // word: No to all in a three-word phrase searches for position 3.
      concat_folder_search(texts, choice.chosen_at ? choice.chosen_at : choice.stopped_at ? choice.stopped_at : count);
    }
    return finish_concat();
  }
  if (!choice.value.empty()) add_concat_entry(pane, sel, *key, choice, mode);
  else if (!right_click) offer_manual_entry(*key, words);
  finish_concat();
}

void concat_key_command() {
  if (!gl_cancel) return copy_concat(4, 0);
  // The flag is still set here, so the run takes its search branch. It is cleared again below
  // because copy_concat can return early without reaching finish_concat.
  copy_concat(1, 0);
  gl_cancel = 0;
  if (hBig != 0) p::status_labels().set_text(hBig, kBigLabelUp, u"");
}

void concat_button(int id, int right_click) {
  // The three button ids are consecutive, so the first gives mode 1 and the third mode 3.
  copy_concat(id - kBigConcatFast + 1, right_click);
  if (hReFocus) {
    SetFocusWB(hReFocus);
    hReFocus->hide_selection(false);
  }
}

}  // namespace wb
