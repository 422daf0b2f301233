/*
 * Turns the text of a gettext catalogue into English and Bulgarian pairs, and the pairs into
 * numbered list lines. catalogue_pairs gathers one message at a time and flushes it when the next
 * begins or the text ends; add_message and add_side_pair then clean, convert and test each side. A
 * side that is refused is counted under the first reason met, so the order of the tests decides
 * the counts. bulk_list_text afterwards drops repeats across all sources and gives out the
 * numbers. The counts are only added to, so one PairCounts can serve several calls.
 */
#include "tools/start_folder/catalogue_pairs.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "corpus/bulk_lists.h"
#include "foundation/char_classes.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

bool starts(std::string_view line, std::string_view word) {
  return line.substr(0, word.size()) == word;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text between the first and the last quote, with C escapes resolved.
std::string unquote(std::string_view s) {
  std::string out;
  // Taking the last quote leaves escaped quotes inside the text. Without two quotes the result is
  // empty.
  const size_t a = s.find('"'), b = s.rfind('"');
  if (a == std::string_view::npos || b <= a) return out;
  for (size_t i = a + 1; i < b; ++i) {
    char c = s[i];
    if (c != '\\' || i + 1 >= b) {
      out += c;
      continue;
    }
    const char e = s[++i];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case 'x': {
        // At most two digits are taken: \x41 gives "A", and a digit after them is plain text.
        int v = 0, n = 0;
        while (n < 2 && i + 1 < b && hex_value(s[i + 1]) >= 0) v = v * 16 + hex_value(s[++i]), ++n;
        out += char(v);
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          // Up to three octal digits make one byte, \101 giving "A". Escapes can spell the bytes
          // of a UTF-8 letter, so validity can be tested only after they are resolved.
          int v = e - '0', n = 1;
          while (n < 3 && i + 1 < b && s[i + 1] >= '0' && s[i + 1] <= '7') v = v * 8 + (s[++i] - '0'), ++n;
          out += char(v);
        } else {
          out += e;
        }
    }
  }
  return out;
}

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t c = uint8_t(s[i]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Lead bytes C0 and C1 are refused, as they could only spell ASCII in two bytes. The length
    // test keeps the loop below inside the text.
    if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Length of a format placeholder at s[i] ('%' or '{'), 0 when none.
size_t placeholder(std::string_view s, size_t i) {
  if (s[i] == '{') {
    // "{0}" gives 3 and "{name}" 6; "{}" has no name and gives 0.
    size_t j = i + 1;
    while (j < s.size() && (ascii_letter(s[j]) || (s[j] >= '0' && s[j] <= '9') || s[j] == '_')) ++j;
    return j > i + 1 && j < s.size() && s[j] == '}' ? j - i + 1 : 0;
  }
  size_t j = i + 1;
  if (j < s.size() && s[j] == '(') {  // %(name)s
    const size_t close = s.find(')', j);
    if (close == std::string_view::npos) return 0;
    j = close + 1;
  } else {
    // Digits are a position only when "$" follows; otherwise j stays put and they are read as the
    // width below.
    size_t k = j;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
    if (k > j && k < s.size() && s[k] == '$') j = k + 1;  // %1$s
  }
  while (j < s.size() && std::string_view("-+ #0'").find(s[j]) != std::string_view::npos) ++j;
  while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '*')) ++j;
  if (j < s.size() && s[j] == '.') {
    ++j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '*')) ++j;
  }
  while (j < s.size() && std::string_view("hlLqjztI").find(s[j]) != std::string_view::npos) ++j;
  // The parts must be passed in this order to reach the conversion letter: "%-5.2lf" is flag,
  // width, precision, length and f, 7 bytes in all. A blank is a flag too, so "% d" counts as a
  // placeholder.
  if (j < s.size() && std::string_view("diouxXeEfFgGaAcspnmCS").find(s[j]) != std::string_view::npos)
    return j - i + 1;
  return 0;
}

std::string squeeze(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

bool has_letter(std::string_view s_1251, bool cyrillic) {
  for (char c : s_1251)
    if (cyrillic ? ascii_cyrillic.has(c) : ascii_latin.has(c)) return true;
  return false;
}

struct Message {
  // An empty `id` marks the catalogue's header, and an empty `plural` a message with a single
  // form.
  std::string id, plural;
  std::vector<std::string> forms;
  bool fuzzy = false;
  bool header() const { return id.empty(); }
};

void add_side_pair(std::vector<CataloguePair>& out, PairCounts& counts, const std::string& en_raw,
                   const std::string& bg_raw) {
  if (bg_raw.empty()) {
    ++counts.empty;
    return;
  }
  bool control = false, bad = false;
  std::string en = clean_message(en_raw, control, bad);
  bool control_bg = false, bad_bg = false;
  std::string bg = clean_message(bg_raw, control_bg, bad_bg);
  if (bad || bad_bg) {
    ++counts.bad_utf8;
    return;
  }
  if (control || control_bg) {
    ++counts.control;
    return;
  }
  // Measured on the cleaned UTF-8, where a Cyrillic letter takes two bytes.
  if (en.size() > kMessageMax || bg.size() > kMessageMax) {
    ++counts.over_long;
    return;
  }
  bool changed_en = false, changed_bg = false;
  std::string en1251 = cp1251::from_utf8_nearest(en, &changed_en);
  std::string bg1251 = cp1251::from_utf8_nearest(bg, &changed_bg);
  // Counted per side and before the tests for letters, so a pair refused below may have added to
  // it.
  counts.adjusted += (changed_en ? 1 : 0) + (changed_bg ? 1 : 0);
  if (!has_letter(en1251, false)) {
    ++counts.no_words;
    return;
  }
  // A translation without a Cyrillic letter, such as a copy of the English, is taken as
  // untranslated.
  if (!has_letter(bg1251, true)) {
    ++counts.untranslated;
    return;
  }
  out.push_back({std::move(en1251), std::move(bg1251)});
  ++counts.pairs;
}

void add_message(const Message& m, std::vector<CataloguePair>& out, PairCounts& counts) {
  if (m.header()) return;
  ++counts.messages;
  if (m.fuzzy) {
    ++counts.fuzzy;
    return;
  }
  if (m.plural.empty()) {
    add_side_pair(out, counts, m.id, m.forms.empty() ? std::string() : m.forms[0]);
    return;
  }
  // The singular goes with the first form and the plural with the second; further forms are not
  // used. One message can thus give two pairs.
  add_side_pair(out, counts, m.id, m.forms.empty() ? std::string() : m.forms[0]);
  if (m.forms.size() > 1) add_side_pair(out, counts, m.plural, m.forms[1]);
}

}  // namespace

PairCounts& PairCounts::operator+=(const PairCounts& o) {
  // A counter added to PairCounts needs its line here, or sums over catalogues lose it.
  messages += o.messages;
  pairs += o.pairs;
  fuzzy += o.fuzzy;
  empty += o.empty;
  bad_utf8 += o.bad_utf8;
  control += o.control;
  over_long += o.over_long;
  no_words += o.no_words;
  untranslated += o.untranslated;
  repeated += o.repeated;
  bad_line += o.bad_line;
  adjusted += o.adjusted;
  return *this;
}

std::string clean_message(std::string_view utf8, bool& control, bool& bad) {
  control = false;
  bad = !valid_utf8(utf8);
  if (bad) return {};
  std::string s;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\n' || c == '\t') {
      s += ' ';
    } else if (uint8_t(c) < 0x20 || c == 0x7F) {
      // One control character refuses the whole message; the empty result means nothing without
      // the flag.
      control = true;
      return {};
    } else if (c == '%' && i + 1 < utf8.size() && utf8[i + 1] == '%') {
      // Taking both signs at once keeps the second from opening a placeholder: "%%d" gives "%d" as
      // text.
      s += '%';
      ++i;
    } else if ((c == '%' || c == '{') && placeholder(utf8, i) > 0) {
      // Moves to the placeholder's last byte, the loop stepping past it. The blank keeps the words
      // apart and squeeze merges the extra ones: "Copied %d files" becomes "Copied files".
      i += placeholder(utf8, i) - 1;
      s += ' ';
    } else if (c == '&' && i + 1 < utf8.size() && utf8[i + 1] == '&') {
      s += '&';
      ++i;
    } else if ((c == '&' || c == '_') && i + 1 < utf8.size() && uint8_t(utf8[i + 1]) >= 0x41 &&
               (i == 0 || utf8[i - 1] == ' ') && utf8[i + 1] != '_') {
      // An accelerator mark before the letter it marks.
    } else if (c == '_') {
      // An underscore inside a word parts it, "file_name" giving "file name"; the list lines use
      // "_" for a blank anyway.
      s += ' ';
    } else {
      s += c;
    }
  }
  return squeeze(s.substr(s.find_first_not_of(' ') == std::string::npos ? s.size()
                                                                          : s.find_first_not_of(' ')));
}

std::vector<CataloguePair> catalogue_pairs(std::string_view po, PairCounts& counts) {
  std::vector<CataloguePair> out;
  Message m;
  bool have = false;
  bool next_fuzzy = false;
  // The string that continuation lines add to, a member of `m`; null where such a line belongs to
  // nothing that is kept.
  std::string* target = nullptr;
  auto flush = [&] {
    if (have) add_message(m, out, counts);
    m = Message{};
    have = false;
    target = nullptr;
  };
  size_t pos = 0;
  while (pos <= po.size()) {
    size_t end = po.find('\n', pos);
    if (end == std::string_view::npos) end = po.size();
    std::string_view line = po.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    if (starts(line, "#,")) {
      if (have) flush();
      // The flag line stands before its message, so the mark waits here until the next msgid takes
      // it.
      if (line.find("fuzzy") != std::string_view::npos) next_fuzzy = true;
    } else if (starts(line, "msgctxt")) {
      if (have) flush();
    } else if (starts(line, "msgid_plural")) {
      // Tested ahead of "msgid", which is a prefix of this word and would otherwise start a new
      // message.
      m.plural = unquote(line);
      target = &m.plural;
    } else if (starts(line, "msgid")) {
      if (have) flush();
      m.id = unquote(line);
      m.fuzzy = next_fuzzy;
      next_fuzzy = false;
      have = true;
      target = &m.id;
    } else if (starts(line, "msgstr")) {
      m.forms.push_back(unquote(line));
      // push_back may move the earlier forms, so the pointer is taken anew each time.
      target = &m.forms.back();
    } else if (starts(line, "\"")) {
      if (target) *target += unquote(line);
    } else if (line.empty() || starts(line, "#")) {
      // Ends the string but not the message. Entries commented out with "#~" land here too and are
      // passed over.
      target = nullptr;
    }
    if (end == po.size()) break;
  }
  // The last message has no successor to flush it.
  flush();
  return out;
}

std::string bulk_list_text(const std::vector<std::vector<CataloguePair>>& sources, int& next_text,
                           PairCounts& counts) {
  // Both limits are the largest number three hex digits can write, 4095.
  constexpr int kPerText = 0xFFF, kLastText = 0xFFF;
  std::string out;
  std::set<std::pair<std::string, std::string>> seen;
  char prefix[32];
  for (const auto& source : sources) {
    int sentence = 0;
    bool started = false;
    for (const CataloguePair& p : source) {
      // English is compared without regard to case, Bulgarian exactly. A pair counts as seen even
      // if its line is refused below.
      if (!seen.insert({cp1251::to_lower(p.en), p.bg}).second) {
        ++counts.repeated;
        continue;
      }
      // A text is opened only when a new pair needs it, so a source of repeats alone uses no
      // number. Each source starts a text of its own.
      if (!started || sentence == kPerText) {
        if (next_text > kLastText) {
          ++counts.bad_line;
          continue;
        }
        ++next_text;
        sentence = 0;
        started = true;
      }
      ++sentence;
      // next_text has already moved on, hence the - 1: with 5 on entry, the first line begins
      // "005.001_".
      std::snprintf(prefix, sizeof prefix, "%03x.%03x_", next_text - 1, sentence);
      std::string en = prefix + p.en;
      // The first blank of a line parts English from Bulgarian, so the English may hold none.
      for (char& c : en)
        if (c == ' ') c = '_';
      // 0x85 is the ellipsis in Windows-1251; it ends a sentence as punctuation does.
      if (!ascii_punct.has(en.back()) && uint8_t(en.back()) != 0x85) en += '.';
      // "open :" ends as "open:" (no blank before the final mark).
      while (en.size() > 2 && en[en.size() - 2] == '_' && en[en.size() - 3] != '_' &&
             en.size() - 2 > std::strlen(prefix))
        en.erase(en.size() - 2, 1);
      const std::string line = en + " " + p.bg;
      if (bulk_line_fault(line) != BulkLineFault::kNone) {
        ++counts.bad_line;
        // Gives the number back, so the sentences of a text run without gaps.
        --sentence;
        continue;
      }
      out += line;
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace wb::start_folder
