/*
 * Loads pronunciation rules from delimited lines and runs them over a text in list order, so a
 * later rule sees what earlier ones wrote. TQVDList::load_lines settles the delimiter first and
 * then has TQVDRule::Create parse a line into a rule, with its search key, template and compiled
 * pattern prepared once. TQVDList::Apply sends plain rules to replace_plain and the others to the
 * rule's regex. Plain rules share a lower-case shadow of the text, which must match it unit for
 * unit. Problems are collected as issues and do not stop the work.
 */
#include "murcli/rule_dictionary.h"

#include <algorithm>

#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"

namespace wb::murcli {
namespace {

int hex_digit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The value of exactly n hexadecimal digits at s[from], or -1.
long hex_run(std::u16string_view s, size_t from, size_t n) {
  if (from + n > s.size()) return -1;
  long v = 0;
  for (size_t i = from; i < from + n; ++i) {
    int d = hex_digit(s[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The letters that form a case escape after a backslash; prepare_case_template doubles the
// backslash before these alone.
bool is_case_letter(char16_t c) { return c == u'E' || c == u'L' || c == u'U' || c == u'l' || c == u'u'; }

bool contains(std::u16string_view s, std::u16string_view what) { return s.find(what) != std::u16string_view::npos; }

// n counts from 1, like the field numbers in the problem messages.
std::u16string field_or_empty(const std::vector<std::u16string_view>& f, size_t n) {
  return n <= f.size() ? std::u16string(f[n - 1]) : std::u16string();
}

}  // namespace

std::string DictionaryIssue::text() const {
  return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// True for a character that blocks a match beside it: with both sides tested, "cat" is refused in
// "cat's" and "cat-like" but found in "(cat)".
bool is_boundary_char(char16_t c) {
  return IsWordChar(c) || c == u'\'' || c == u'-' || c == u'<' || c == u'>' || c == u'^' || c == u'`';
}

std::u16string DecodeEscapes(std::u16string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\' || i + 1 >= s.size()) {
      out.push_back(s[i]);
      continue;
    }
    const char16_t k = s[i + 1];
    if (k == u'x') {
      long v = hex_run(s, i + 2, 2);
      if (v >= 0) {
        char byte = static_cast<char>(v);
        std::u16string ch = ansi_to_utf16(std::string_view(&byte, 1));
        // A byte that is no character by itself (a UTF-8 code page) stands
        // for the code point of its value.
        out += ch.empty() || ch == u"\uFFFD" ? std::u16string(1, static_cast<char16_t>(v)) : ch;
        i += 3;
        continue;
      }
    }
    if (k == u'u') {
      long v = hex_run(s, i + 2, 4);
      if (v >= 0) {
        out.push_back(static_cast<char16_t>(v));
        i += 5;
        continue;
      }
    }
    if (k == u'x' && i + 2 < s.size() && s[i + 2] == u'{') {
      size_t close = s.find(u'}', i + 3);
      if (close != std::u16string_view::npos && close > i + 3 && close - (i + 3) <= 4) {
        long v = hex_run(s, i + 3, close - (i + 3));
        if (v >= 0) {
          out.push_back(static_cast<char16_t>(v));
          i = close;
          continue;
        }
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

// Readies a template for the two passes that follow: "\U$1" becomes "\U$1\E" and then "\\U$1\\E".
// Regex::replace_all decodes the doubled backslashes to single ones, fills in the groups and hands
// the result to ApplyCaseEscapes.
std::u16string prepare_case_template(std::u16string t, bool& has_case_escapes) {
  has_case_escapes = false;
  if (!contains(t, u"\\")) return t;
  has_case_escapes = contains(t, u"\\L") || contains(t, u"\\U") || contains(t, u"\\l") || contains(t, u"\\u");
  if (contains(t, u"\\L") || contains(t, u"\\U")) {
    // Searches backwards for the last span escape. If it opens a span, "\E" is added, because
    // ApplyCaseEscapes leaves the text of an unclosed span unchanged.
    for (size_t i = t.size(); i-- > 1;) {
      if (t[i - 1] != u'\\' || (t[i] != u'E' && t[i] != u'L' && t[i] != u'U')) continue;
      if (t[i] != u'E') t += u"\\E";
      break;
    }
  }
  if (!has_case_escapes) return t;
  std::u16string out;
  out.reserve(t.size() + 8);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'\\' && i + 1 < t.size() && is_case_letter(t[i + 1])) out.push_back(u'\\');
    out.push_back(t[i]);
  }
  return out;
}

std::u16string ApplyCaseEscapes(std::u16string s) {
  // One-letter escapes go first, so a span around them has the last word: "\U\lABC\E" becomes
  // "\UaBC\E" and then "ABC". At the end of the text, with no letter to change, the escape is just
  // removed.
  for (auto [escape, upper] : {std::pair{u"\\u", true}, std::pair{u"\\l", false}}) {
    for (size_t at = s.find(escape); at != std::u16string::npos; at = s.find(escape)) {
      if (at + 2 < s.size()) {
        char16_t c = upper ? upper_unit(s[at + 2]) : lower_unit(s[at + 2]);
        s.replace(at, 3, 1, c);
      } else {
        s.erase(at, 2);
      }
    }
  }
  constexpr size_t npos = std::u16string::npos;
  // Each round removes at least one escape, so the loop ends. Positions are searched afresh
  // because every edit shifts them. A missing escape is npos, the largest value, and so loses each
  // "<" comparison.
  for (;;) {
    const size_t iu = s.find(u"\\U"), il = s.find(u"\\L"), ie = s.find(u"\\E");
    if (iu == npos && il == npos && ie == npos) break;
    if (ie < iu && ie < il) {
      s.erase(ie, 2);
      continue;
    }
    const bool up = iu < il;
    const size_t open = up ? iu : il, other = up ? il : iu;
    auto map = [&](std::u16string_view span) { return up ? upper_span(span) : lower_span(span); };
    // The opposite escape also ends a span and stays to open the next: "\Uab\Lcd\E" becomes
    // "AB\Lcd\E" and then "ABcd".
    if (other != npos && (other < ie || ie == npos)) {
      std::u16string mid = map(std::u16string_view(s).substr(open + 2, other - open - 2));
      s = s.substr(0, open) + mid + s.substr(other);
    } else if (ie == npos) {
      s.erase(open, 2);
    } else {
      std::u16string mid = map(std::u16string_view(s).substr(open + 2, ie - open - 2));
      s = s.substr(0, open) + mid + s.substr(ie + 2);
    }
  }
  return s;
}

bool StartsUpperCase(std::u16string_view m, bool after_letter) {
  for (size_t i = 0; i < m.size(); ++i) {
    if (!IsWordLetter(m[i])) continue;
    // A match that begins inside a word says nothing about sentence or name case, so "Cat" found
    // in "xCat" does not count. A match without letters gives false too.
    if (i == 0 && after_letter) return false;
    return is_upper_case(m[i]);
  }
  return false;
}

std::u16string CapitalizeFirst(std::u16string r) {
  for (auto& c : r)
    if (IsWordLetter(c)) {
      c = upper_unit(c);
      break;
    }
  return r;
}

// The search runs in shadow unless the rule is case-sensitive, so the key must then be in lower
// case already. Neighbours and capitals are read from text, which still has the original case. An
// empty key would match everywhere and is turned away first.
bool replace_plain(std::u16string& text, std::u16string& shadow, const PlainReplace& how, ChangeListener listener,
                   void* context) {
  const size_t n = how.key.size();
  if (n == 0) return false;
  bool changed = false;
  size_t from = 0;
  for (;;) {
    const std::u16string& hay = how.case_sensitive ? text : shadow;
    const size_t s = hay.find(how.key, from);
    if (s == std::u16string::npos) break;
    if ((how.test_left && s > 0 && is_boundary_char(text[s - 1])) ||
        (how.test_right && s + n < text.size() && is_boundary_char(text[s + n]))) {
      from = s + n;
      continue;
    }
    const bool after_letter = s > 0 && is_letter_or_digit(text[s - 1]);
    std::u16string_view r = how.replacement;
    std::u16string capital;
    if (how.capitalize && StartsUpperCase(std::u16string_view(text).substr(s, n), after_letter)) {
      // capital is declared outside this block because r is a view into it and is used after the
      // block ends.
      capital = CapitalizeFirst(std::u16string(r));
      r = capital;
    }
    // Both strings get the same edit and the new part of shadow is lowered unit by unit, which
    // keeps their positions equal for the next search.
    text.replace(s, n, r);
    shadow.replace(s, n, r);
    for (size_t i = s; i < s + r.size(); ++i) shadow[i] = lower_unit(shadow[i]);
    if (listener) listener(context, s, n, r.size());
    changed = true;
    // Searching resumes after the inserted text, so a replacement that contains the key, such as
    // "cat" to "cat cat", is not replaced again without end.
    from = s + r.size();
  }
  return changed;
}

// A rule is returned even for a faulty line; problems may be null and only collects messages.
// Missing trailing fields are allowed.
TQVDRule TQVDRule::Create(std::u16string_view line, char16_t delimiter, std::vector<std::string>* problems) {
  TQVDRule rule;
  std::vector<std::u16string_view> f;
  for (size_t from = 0;;) {
    size_t d = line.find(delimiter, from);
    f.push_back(line.substr(from, d == std::u16string_view::npos ? d : d - from));
    if (d == std::u16string_view::npos) break;
    from = d + 1;
  }
  if (f.size() > 10) {
    bool lost = std::any_of(f.begin() + 10, f.end(), [](auto x) { return !x.empty(); });
    f.resize(10);
    if (lost && problems) problems->push_back("more than 10 fields; the rest of the line is ignored");
  }
  if (f.size() == 1 && problems) problems->push_back("no field delimiter; the rule never matches");

  auto number = [&](size_t n, const char* name) -> int32_t {
    // A missing or empty field quietly counts as 0; only text that is no number is reported.
    if (n > f.size() || f[n - 1].empty()) return 0;
    auto v = read_integer(f[n - 1]);
    if (!v) {
      if (problems) problems->push_back(std::string("field ") + std::to_string(n) + " (" + name + ") is not a number: \"" +
                                        utf16_to_utf8(f[n - 1]) + "\"");
      return 0;
    }
    return *v;
  };
  {
    std::u16string id = field_or_empty(f, 1);
    rule.Id.reserve(id.size());
    for (char16_t c : id) rule.Id.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  }
  rule.Number = number(2, "number");
  if (f.size() >= 3) rule.Enabled = f[2] != u"0";
  if (f.size() >= 4) rule.CaseSensitive = f[3] == u"1";
  rule.Kind = static_cast<uint8_t>(number(5, "kind"));
  rule.Bounds = static_cast<uint8_t>(number(6, "bounds"));
  rule.Output = static_cast<uint8_t>(number(7, "output"));
  rule.Find = field_or_empty(f, 8);
  // Lowered to suit the shadow that replace_plain searches. A pattern is compiled from Find as
  // written, since lowering would turn "\D" into "\d"; its case is ignored by a compile flag
  // instead.
  rule.FindKey = (rule.CaseSensitive || rule.Kind == 1) ? rule.Find : lower_units(rule.Find);
  rule.Replace = field_or_empty(f, 9);
  if (rule.Kind != 0) rule.Template = prepare_case_template(DecodeEscapes(rule.Replace), rule.HasCaseEscapes);
  rule.Comment = field_or_empty(f, 10);
  // problems is tested last so that the pattern is compiled even when nobody collects messages.
  if (rule.Kind != 0 && !rule.Find.empty() && !rule.regex.compile(rule.Find, !rule.CaseSensitive) && problems)
    problems->push_back("invalid regular expression: " + rule.regex.error());
  return rule;
}

// Tagged output takes Replace as written, also for regex rules. An empty Replace gives no tag, so
// the match is deleted.
std::u16string OutputText(const TQVDRule& rule) {
  if (rule.Replace.empty()) return {};
  if (rule.Output == 1) return u"<pron sym=\"" + rule.Replace + u"\"/>";
  if (rule.Output == 2) return u"<phoneme alphabet=\"ipa\" ph=\"" + rule.Replace + u"\"/>";
  return rule.Kind == 1 ? rule.Template : rule.Replace;
}

void TQVDList::load_lines(const std::vector<std::u16string>& lines, const std::string& file,
                          DictionaryIssues* issues) {
  // Eleven units are "delimiter=" plus one character, as in "Delimiter=;". Any other second line
  // leaves Delimiter as it was. Rules start at the fourth line and are added to those already
  // loaded.
  if (lines.size() >= 2 && lines[1].size() == 11 && lower_units(lines[1].substr(0, 10)) == u"delimiter=")
    Delimiter = lines[1][10];
  for (size_t i = 3; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    std::vector<std::string> problems;
    rules.push_back(TQVDRule::Create(lines[i], Delimiter, issues ? &problems : nullptr));
    for (auto& p : problems) issues->push_back({file, static_cast<long>(i + 1), std::move(p)});
  }
}

std::u16string TQVDList::Apply(std::u16string text, DictionaryIssues* issues) {
  if (text.empty()) return text;
  std::u16string shadow;
  bool stale = true;
  for (auto& rule : rules) {
    if (!rule.Enabled) continue;
    if (rule.Kind != 0) {
      // A regex rule edits text alone, so the shadow is rebuilt, but not before a plain rule needs
      // it. Runs of plain rules share one copy.
      stale = true;
      if (rule.Find.empty() || !rule.regex.valid()) continue;
      if (!rule.regex.replace_all(text, OutputText(rule), rule.HasCaseEscapes)) {
        if (issues && !rule.reported)
          issues->push_back({"rule \"" + utf16_to_utf8(rule.Find) + "\"", 0, rule.regex.error()});
        // A failing rule is reported once, not for every text; later rules still run on the
        // unchanged text.
        rule.reported = true;
      }
      continue;
    }
    if (rule.FindKey.empty()) continue;
    if (stale) {
      shadow = lower_units(text);
      stale = false;
    }
    const std::u16string r = OutputText(rule);
    // Bounds 0 tests both sides, 1 the left, 2 the right, and other values neither. Capitals apply
    // to untagged output only, as CapitalizeFirst would otherwise turn "<pron" into "<Pron".
    PlainReplace how{rule.FindKey, r, rule.CaseSensitive, rule.Bounds == 0 || rule.Bounds == 1,
                     rule.Bounds == 0 || rule.Bounds == 2, rule.Output == 0};
    replace_plain(text, shadow, how);
  }
  return text;
}

}  // namespace wb::murcli
