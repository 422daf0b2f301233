/*
 * Rewrites a pasted dictionary entry in ordered text passes and supplies small headword edits.
 * clean_up_entry() first blanks out boilerplate, line breaks and sense separators, then applies a
 * table of replacements row by row, and last trims the end and may add a marker. The passes are
 * free to leave doubled blanks, because squeeze() runs after each stage. The match count carried
 * through them has to be above 0 for a marker to be added. cut_headword() and toggle_case() stand
 * apart and keep no state.
 */
#include "dictionary/entry_cleanup.h"

#include <array>
#include <string>
#include <vector>

#include "text/cp1251.h"

namespace wb {

namespace {

using std::u16string;
using std::u16string_view;

// Drops leading and trailing blanks and reduces inner runs to one.
void squeeze(u16string& t) {
  u16string out;
  out.reserve(t.size());
  for (char16_t c : t) {
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == u' ') out.pop_back();
  t = std::move(out);
}

constexpr u16string_view kBoilerplate =
    u"err\r\nThank you for reporting! We really appreciate your help! We will contact you only if we have any "
    u"questions about your report!\r\ne-mail:\r\n\r\nComment:";

// Every occurrence blanked out (searched again from the start after each).
void blank_out(u16string& t, u16string_view what, int& matches) {
  for (size_t at = t.find(what); at != u16string::npos; at = t.find(what)) {
    t.replace(at, what.size(), what.size(), u' ');
    ++matches;
  }
}

// The 56 sense and group separators whose first character becomes a blank.
std::vector<u16string> separators() {
  std::vector<u16string> s;
  // Numbers 2 to 40 give 39 patterns, the Roman numerals 11 and the marks 6. The dot keeps "; 2."
  // from matching in "; 20.".
  for (int n = 2; n <= 40; ++n) s.push_back(u"; " + cp1251::to_utf16(std::to_string(n)) + u".");
  for (const char16_t* r : {u"I", u"II", u"III", u"IV", u"V", u"VI", u"VII", u"VIII", u"IX", u"X", u"XI"})
    s.push_back(u"; " + u16string(r) + u".");
  for (const char16_t* t : {u"; #", u", #", u", (", u",,", u", ,", u",  ,"}) s.push_back(t);
  return s;
}

// Where a hit stands: the text, the hit's place.
struct Hit {
  const u16string& t;
  size_t at;
  size_t size;
  bool before_blank() const { return at > 0 && t[at - 1] == u' '; }
  bool at_start() const { return at == 0; }
  char16_t before() const { return at > 0 ? t[at - 1] : 0; }
  // The character after the hit's first character (0: none).
  char16_t after() const { return at + 1 < t.size() ? t[at + 1] : 0; }
  // Looks at the whole rest of the text, so the comma rows leave alone a comma before a
  // transcription as well as one inside it.
  bool bracket_follows() const { return t.find(u']', at + 1) != u16string::npos; }
};

bool after_is_break(const Hit& h) {
  const char16_t a = h.after();
  return a == u' ' || a == u'\n';
}

using Condition = bool (*)(const Hit&);
bool always(const Hit&) { return true; }
// Also true at the start of the text, where the blank added before "[" is dropped by the final
// squeeze.
bool not_after_blank(const Hit& h) { return !h.before_blank(); }
bool no_break_after(const Hit& h) { return !after_is_break(h); }
bool word_start(const Hit& h) { return h.at_start() || h.before() == u' ' || h.before() == u'('; }

struct Replacement {
  u16string_view pattern;
  u16string_view replacement;  // empty for the headword
  Condition when;
};

// Row order matters: lookalikes turn into plain characters before the rows that space those
// characters, and "съкр. от " must precede "съкр.", which would otherwise consume its start. The
// array size has to equal the number of rows; a row left unfilled would have an empty pattern and
// a null condition.
const std::array<Replacement, 37>& replacements() {
  static const std::array<Replacement, 37> r = {{
      {u"\u00B4", u"'", always},
      {u"\u00B8", u",", always},
      {u"\u0259", u"\u04D9", always},
      {u"\u03B7", u"\u014B", always},
      {u"\u025B", u"e", always},
      {u"\u201C", u"\"", always},
      {u"\u201D", u"\"", always},
      {u"\u2019", u"'", always},
      {u"\u2022", u" ", always},
      {u"[", u" [", not_after_blank},
      {u"]", u"] ", no_break_after},
      {u"(", u" (", not_after_blank},
      {u")", u") ",
       [](const Hit& h) {
         const char16_t a = h.after();
         // "(x)y" becomes "(x) y", while "(x)." keeps its full stop attached.
         return u16string_view(u" \n.,;:!?").find(a) == u16string_view::npos || a == 0;
       }},
      {u",", u", ", [](const Hit& h) { return !h.bracket_follows() && !after_is_break(h); }},
      {u" ,", u",", [](const Hit& h) { return !h.bracket_follows(); }},
      {u"sl ", u"жарг. ", word_start},
      {u"pl ", u"pl. ", word_start},
      {u"( ", u"(", always},
      {u" )", u")", always},
      {u"[ ", u"[", always},
      {u" ]", u"]", always},
      {u"#", u" #", not_after_blank},
      {u"#", u"# ", no_break_after},
      {u"юрид.", u"юр.", always},
      {u"съкр. от ", u"abbr. for ", always},
      {u"съкр.", u"abbr. for", always},
      {u"~", u"", always},
      {u" ;", u";", always},
      {u"архит.", u"арх.", always},
      {u"обикн.", u"обик.", always},
      {u"филос.", u"фил.", always},
      {u"ретор.", u"рет.", always},
      {u"@", u" @", not_after_blank},
      {u"@", u"@ ", no_break_after},
      {u";", u"; ", no_break_after},
      {u"I.", u"I. ", always},
      {u"V.", u"V. ", always},
  }};
  return r;
}

bool holds_marker(u16string_view entry) {
  const u16string lower = [&] {
    u16string l(entry);
    for (char16_t& c : l) c = cp1251::to_lower_wide(c);
    return l;
  }();
  for (u16string_view m : {u"(e)", u"(m)", u"(m2)", u"(m3)"})
    if (lower.find(m) != u16string::npos) return true;
  return false;
}

// " (E)" or " (M)" for an entry with a transcription, else nothing.
u16string marker_for(const u16string& t) {
  const size_t open = t.find(u'[');
  if (open == u16string::npos || t.find(u']') == u16string::npos) return {};
  const u16string_view after = u16string_view(t).substr(open + 1);
  // A first bracket that starts "[]", "[B" or "[A" is not taken for a transcription, except that
  // "[AD" and "[ABB" are.
  if (after.empty() || after[0] == u']' || after[0] == u'B') return {};
  if (after[0] == u'A' && !after.starts_with(u"AD") && !after.starts_with(u"ABB")) return {};
  const size_t close = t.find(u']');
  // With 100 characters and the bracket at index 39, 60 follow and the result is (M); at index 38
  // it is (E).
  return t.size() - close - 1 > 60 ? u" (E)" : u" (M)";
}

}  // namespace

std::u16string cleanup_headword(std::u16string_view first_word) {
  return cp1251::to_utf16(cp1251::to_upper(cp1251::from_utf16(first_word)));
}

EntryCleanup clean_up_entry(std::u16string_view entry, std::u16string_view headword) {
  EntryCleanup r;
  u16string t(entry);
  // The boilerplate goes first because it contains CR LF itself and would no longer match after
  // the next call.
  blank_out(t, kBoilerplate, r.matches);
  blank_out(t, u"\r\n", r.matches);
  squeeze(t);

  static const std::vector<u16string> kSeparators = separators();
  for (const u16string& s : kSeparators) {
    for (size_t at = t.find(s); at != u16string::npos; at = t.find(s, at + 1)) {
      // Only the separator's first character goes: "a; 2. b" ends as "a 2. b" after the squeeze.
      t[at] = u' ';
      ++r.matches;
    }
  }
  squeeze(t);

  const u16string head = u" " + u16string(headword) + u" ";
  for (const Replacement& rep : replacements()) {
    const u16string_view with = rep.replacement.empty() && rep.pattern == u"~" ? u16string_view(head) : rep.replacement;
    size_t from = 0;
    for (size_t at = t.find(rep.pattern, from); at != u16string::npos; at = t.find(rep.pattern, from)) {
      // Counted even when the condition then refuses the change.
      ++r.matches;
      if (rep.when(Hit{t, at, rep.pattern.size()})) {
        t.replace(at, rep.pattern.size(), with);
        // Continuing behind the inserted text keeps a row from matching its own output; "I."
        // becoming "I. " would repeat forever.
        from = at + with.size();
      } else {
        from = at + 1;
      }
    }
  }
  squeeze(t);
  if (!t.empty() && (t.back() == u',' || t.back() == u'.' || t.back() == u';')) t.pop_back();
  if (r.matches > 0 && !holds_marker(entry)) t += marker_for(t);
  r.text = std::move(t);
  return r;
}

std::u16string cut_headword(std::u16string_view first_word, long& caret) {
  if (first_word.empty()) {
    caret = 0;
    return {};
  }
  // "house" with the caret at 2 gives "ho" and leaves the caret; at 0 or 5 it gives "hous" and
  // sets the caret to 4.
  if (caret > 0 && size_t(caret) < first_word.size()) return u16string(first_word.substr(0, size_t(caret)));
  u16string w(first_word.substr(0, first_word.size() - 1));
  caret = long(w.size());
  return w;
}

char16_t toggle_case(char16_t c) {
  if (c >= u'\u0410' && c <= u'\u042F') return char16_t(c + 32);
  if (c >= u'\u0430' && c <= u'\u044F') return char16_t(c - 32);
  const char16_t lower = cp1251::to_lower_wide(c);
  return lower != c ? lower : cp1251::to_upper_wide(c);
}

}  // namespace wb
