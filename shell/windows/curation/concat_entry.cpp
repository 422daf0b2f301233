#include "shell/windows/curation/concat_entry.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/shell_state.h"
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

namespace wb {

namespace p = platform;

namespace {

constexpr size_t kPhraseMax = 127;  // bytes of the phrase in key notation
constexpr int kWordsMax = 8;
constexpr char kBreak = '\xB6', kTab = '\x9B';

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

int ask(const std::string& text, std::string_view caption, unsigned buttons) {
  return p::message_box_a(0, text, caption, buttons | p::MB_ICONQUESTION);
}

void oops(const std::string& text) { p::message_box_a(0, text, "Oops!", p::MB_OK | p::MB_ICONERROR); }

bool one_of(std::string_view w, std::initializer_list<std::string_view> set) {
  return std::find(set.begin(), set.end(), w) != set.end();
}

std::string without_marks(std::string s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '`' || c == '\''; }), s.end());
  return s;
}

struct Word {
  std::string text;
  int position;  // 1-based
  size_t end;    // offset after the word in the phrase
};

std::vector<Word> words_of(const std::string& phrase) {
  std::vector<Word> out;
  for (size_t i = 0; i < phrase.size();) {
    if (!ascii_word.has(phrase[i])) {
      ++i;
      continue;
    }
    size_t e = i;
    while (e < phrase.size() && ascii_word.has(phrase[e])) ++e;
    out.push_back({phrase.substr(i, e - i), int(out.size()) + 1, e});
    i = e;
  }
  return out;
}

// The bytes allowed between two words besides "_".
bool separator_byte(char c) {
  return ascii_punct.has(c) || ascii_left_quote.has(c) || ascii_right_quote.has(c) ||
         std::strchr("\x97()\x85%>=\xB6\x9B\x96", c) != nullptr;
}

struct Counter {
  int n = 0;
  int position = 0;
};

// The prefix questions for a spelling: the chosen prefix, or none.
std::string prefix_choice(const std::string& x, std::string_view caption) {
  struct Q {
    const char* text;
    const char* prefix;
  };
  static const Q qs[] = {{"РИСКОВО? (с @)", "@"}, {"НАЧАЛО? (0)", "0"}, {"КРАЙ? (1)", "1"},
                         {"ЦЯЛО? (2)", "2"},      {"ЦЯЛО плюс 1? (3)", "3"}, {"ЦЯЛО плюс 2? (4)", "4"}};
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
  while (from <= v.size()) {
    const size_t bar = v.find('|', from);
    std::string s = v.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    if (bar != std::string::npos && !s.empty()) s.pop_back();  // the blank before "|"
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
  s.resize(std::strlen(s.c_str()));
  for (std::string_view code : {",-,", ",,-", ",-", ",/", ",;"}) replace_all(s, code, ",");
  for (std::string_view code : {".-.", ",+", ".+", ".-", ",,:::", ",,::", ",,:", ",,"}) replace_all(s, code, "");
  for (std::string_view code : {",:::", ",::", ",:", ",."}) replace_all(s, code, ",");
  replace_all(s, "|", "");
  replace_all(s, "- ", "\x97 ");
  replace_all(s, "\x96 ", "\x97 ");
  replace_all(s, " -", " \x97");
  replace_all(s, " \x96", " \x97");
  replace_all(s, "\x94", "\x93");
  std::replace(s.begin(), s.end(), '\xA0', ' ');
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      while (i + 1 < s.size() && (s[i + 1] == '\r' || s[i + 1] == '\n')) ++i;
      out += kBreak;
    } else {
      out += s[i] == '\t' ? kTab : s[i];
    }
  }
  auto mark = [](char c) { return c == kBreak || c == kTab || c == '\r' || c == '\n' || c == '\t' || c == ' '; };
  while (out.size() > 1 && mark(out.back())) out.pop_back();
  size_t start = 0;
  while (start < out.size() && mark(out[start])) ++start;
  return out.substr(start);
}

void copy_concat(int mode, int right_click) {
  Pane pane = hReFocus;
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  if (!pane || sel.cpMin == sel.cpMax) {
    oops("Нищо не е избрано! Опитайте отново!"_cp.data());
    return;
  }
  const std::string text = concat_phrase(p::get_sel_text_a(pane));
  if (text.empty()) return;
  if (hBig != 0) p::status_labels().set_text(hBig, p::kWindowTitle, cp1251::to_utf16(text));
  std::string key = text;
  std::replace(key.begin(), key.end(), ' ', '_');
  if (mode == 4) {
    if (key.size() > kPhraseMax) return oops("Long text, try again!");
    CopyToClipboardA((key + " " + text.substr(0, 126)).c_str());
    return;
  }
  if (key.size() > kPhraseMax) return oops("Long text, try again!");
  const std::string& P = key;
  for (int i = 1; i <= 8; ++i) {
    const WordPair* hit = find_in_b(conc_list::b_str_concat, (std::to_string(i) + P).c_str());
    if (!hit) continue;
    if (!hit->value)
      oops("Already in stress_concat, but COMMENT IS MISSING!:\r\n\r\n" + P);
    else if (!gl_cancel)
      oops("Already in stress_concat:\r\n\r\n" + P + " " + hit->value.get());
    break;
  }
  const std::vector<Word> words = words_of(P);
  if (words.empty()) return;
  Counter k, l, j;  // variable-stress words, clitic candidates, change candidates
  const int b_S3_skip = list_tables::b_list_row("b_S3_skip");
  const int b_audio_replace = list_tables::b_list_row("b_audio_replace");
  auto variable = [&](const std::string& w) {
    return is_stress_movable(w.c_str()) || (gl_cancel && find_in_b(b_S3_skip, w.c_str()));
  };
  for (size_t wi = 0; wi < words.size(); ++wi) {
    const Word& W = words[wi];
    const WordPair* rep = find_in_b(b_audio_replace, W.text.c_str());
    if (rep && rep->value && W.text != "й"_cp &&
        ask(cp1251::from_utf8("Има дума в replace и няма да се обработи по-късно. Да я добавя ли (YES), или ще "
                              "изберете текст без думата (NO)?\r\n\r\n") +
                rep->value.get(),
            "", p::MB_YESNO) != p::IDYES)
      return;
    if (variable(W.text)) {
      k = {k.n + 1, W.position};
      const bool clitic = is_in_fixed_without_stress(W.text.c_str()) ||
                          one_of(W.text, {"хора"_cp, "хората"_cp, "имам"_cp, "само"_cp, "нашия"_cp, "нашият"_cp});
      if (clitic) l = {l.n + 1, W.position};
      if (!clitic || one_of(W.text, {"те"_cp, "ти"_cp, "без"_cp, "край"_cp})) j = {j.n + 1, W.position};
    }
    const size_t next = wi + 1 < words.size() ? words[wi + 1].end - words[wi + 1].text.size() : P.size();
    for (size_t b = W.end; b < next; ++b) {
      const char c = P[b];
      if (c == '_' || separator_byte(c)) continue;
      if (c == '*') {
        oops("* will be added to S_log_conc, but you should also manually replace \"*\" with \"zvezdichka, \" and add again");
        continue;
      }
      format_glMsg("WRONG WHITE SPACE (%c, %X), SELECT AGAIN!", c, unsigned(static_cast<unsigned char>(c)));
      return oops(glMsg);
    }
  }
  const Counter& mine = mode == 1 ? j : mode == 2 ? l : k;
  const int count = int(words.size());
  if (right_click) {
    if (mine.n == 1 && count - mine.position > 7) {
      format_glMsg("More than 7 words after \"%s\" (%d %d)! Try again!", words[size_t(mine.position - 1)].text.c_str(),
                   count, mine.position);
      return oops(glMsg);
    }
    if (mine.n == 0) return oops("(1) NOTHING FOUND, try left click!");
  }
  if (count > kWordsMax) {
    format_glMsg("MORE THAN 8 WORDS IS NOT ALLOWED! TRY AGAIN (%d)!\r\n\r\n%s", count, P.c_str());
    return oops(glMsg);
  }
  auto finish = [] {
    gl_cancel = 0;
    if (hBig != 0) p::status_labels().set_text(hBig, kBigLabelUp, u"");
  };
  if (count == 1) {
    if (right_click) {
      std::string stat;
      print_stress_concat_stat(words[0].text.c_str(), gl_cancel ? 1 : 0, &stat);
    } else {
      oops("You can't add a single word to S_log_conc: \"" + words[0].text + "\"! (You can add it manually)");
    }
    return finish();
  }
  // After Esc the scan only picks the word whose example folders are searched.
  const bool search = gl_cancel != 0;
  bool search_cancelled = false;
  int stopped_at = 0;

  // The second scan: the first word whose stressed form is chosen.
  std::string value;
  int chosen_at = 0;
  for (const Word& W : words) {
    if (right_click && !(mine.n > 1 || (mine.n == 1 && W.position == mine.position))) continue;
    if (!variable(W.text)) continue;
    const bool u = is_in_fixed_without_stress(W.text.c_str());
    const bool special = one_of(W.text, {"те"_cp, "ти"_cp, "без"_cp, "край"_cp});
    if (!search && !special && ((mode == 1 && u) || (mode == 2 && !u))) continue;
    if (search && mode != 3) {
      const Counter& only = mode == 1 ? k : l;
      if (only.n == 1 && W.position == only.position) {
        stopped_at = W.position;
        break;
      }
      format_glMsg("(%d) %s\r\n\r\n%s", j.n, P.c_str(), W.text.c_str());
      const int a = ask(glMsg, "?", p::MB_YESNOCANCEL);
      if (a == p::IDNO) continue;
      if (a == p::IDYES) stopped_at = W.position;
      else search_cancelled = true;
      break;
    }
    char preferred[kPreferredStressSize] = {};
    if (!u) get_preferred_stress(W.text.c_str(), preferred);
    const std::string E = u ? W.text : std::string(preferred);
    char verdict[kGlSugSize] = {};
    get_lensug_stress(W.text.c_str(), verdict, nullptr, sizeof verdict);
    std::string V = verdict;
    if (V.rfind(" -> ", 0) == 0) V.erase(0, 4);
    const int n = 1 + int(std::count(V.begin(), V.end(), '|'));
    auto question = [&](const std::string& s) {
      if (n == 2) format_glMsg("(%d) %s\r\n\r\n%s -> %s\r\n\r\n%s", j.n, P.c_str(), W.text.c_str(), s.c_str(), V.c_str());
      else
        format_glMsg("(%d) %s\r\n\r\n%s -> %s (ИМА %d ПРЕДЛОЖЕНИЯ)\r\n\r\n%s"_cp.data(), j.n, P.c_str(), W.text.c_str(),
                     s.c_str(), n, V.c_str());
      return std::string(glMsg);
    };
    if (mode == 3) {
      if (right_click && k.n == 1) {
        if (n == 2) value = E;
        else if (ask(question(E), "?", p::MB_YESNO) == p::IDYES) value = E;
      } else {
        const int a = ask(question(E), "?", p::MB_YESNOCANCEL);
        if (a == p::IDYES) value = E;
        else if (a == p::IDCANCEL) value = prefix_choice(E, "?");
      }
    } else {
      for (std::string S : variants_of(V)) {
        if (S.find('\'') != std::string::npos && S.find('`') == std::string::npos) {
          S.erase(std::remove(S.begin(), S.end(), '\''), S.end());
          if (!is_in_fixed_drop_stress(S.c_str()))
            oops(is_in_fixed_without_stress(S.c_str())
                     ? "ПРОБЛЕМ - ПРЕДЛОЖЕНИЕ СЪС СЛАБО У-Е, КОЕТО НЕ Е В DROP_STRESS!"_cp.data()
                     : "ПРОБЛЕМ - ПРЕДЛОЖЕНИЕ БЕЗ У-Е, КОЕТО НЕ Е КЛИТИКА!"_cp.data());
        }
        if (cp1251::icmp(S, E) == 0) continue;
        if (right_click && n == 2 && ((mode == 1 && j.n == 1) || (mode == 2 && l.n == 1))) {
          value = S;
          break;
        }
        const int a = ask(question(S), "?", p::MB_YESNOCANCEL);
        if (a == p::IDNO) continue;
        value = a == p::IDYES ? S : prefix_choice(S, "??");
        break;
      }
    }
    if (!value.empty()) {
      chosen_at = W.position;
      break;
    }
  }
  if (search) {
    if (!search_cancelled) {
      std::vector<std::string> texts;
      for (const Word& W : words) texts.push_back(W.text);
      const int at = chosen_at ? chosen_at : stopped_at ? stopped_at : count;
      concat_folder_search(texts, at);
    }
    return finish();
  }
  if (!value.empty()) {
    value = cp1251::to_lower(value);
    const std::string bare = without_marks(P);
    const std::string entry_key = std::to_string(chosen_at) + bare;
    add_to_log_conc(entry_key.c_str(), value.c_str(), 1);
    CopyToClipboardA((entry_key + " " + value).c_str());
    const std::uint32_t mask = pane->set_event_mask(0);
    ColorRangeOn(pane, sel.cpMin, sel.cpMax, p::CFM_COLOR | p::CFM_BOLD, mode == 3 ? 0x232323 : 0x878787, p::CFE_BOLD);
    pane->set_event_mask(mask);
  } else if (!right_click) {
    for (const Word& W : words) {
      format_glMsg("%s\r\n\r\n%s", P.c_str(), W.text.c_str());
      const int a = ask(glMsg, "", p::MB_YESNOCANCEL);
      if (a == p::IDCANCEL) break;
      if (a == p::IDNO) continue;
      if (W.position > 8) {
        format_glMsg("TOO MANY (%d) WORDS BEFORE!: %s", W.position - 1, W.text.c_str());
        oops(glMsg);
      } else {
        CopyToClipboardA(without_marks(std::to_string(W.position) + P + " " + W.text).c_str());
      }
      break;
    }
  }
  finish();
}

void concat_key_command() {
  if (!gl_cancel) return copy_concat(4, 0);
  copy_concat(1, 0);
  gl_cancel = 0;
  if (hBig != 0) p::status_labels().set_text(hBig, kBigLabelUp, u"");
}

void concat_button(int id, int right_click) {
  copy_concat(id - kBigConcatFast + 1, right_click);
  if (hReFocus) {
    SetFocusWB(hReFocus);
    hReFocus->hide_selection(false);
  }
}

}  // namespace wb
