// Rule dictionaries (".qvd"): line 1 a title, line 2 may set the field
// delimiter ("Delimiter=" and one character), line 3 a header, then one rule
// per line with up to ten fields:
//   1 id, 2 number, 3 enabled ("0" disables), 4 case-sensitive ("1"),
//   5 kind (0 plain text, 1 regular expression, other: expression whose
//   replacement is used as written), 6 bounds (plain text: 0 whole word,
//   1 word start, 2 word end, 3+ anywhere), 7 output (0 text, 1 SAPI
//   pronunciation tag, 2 IPA phoneme tag), 8 find, 9 replace, 10 comment.
// All rules of all rule files are applied to a chunk in list order.
//
// Also the replacement helpers that the ".rex" dictionaries share: escape
// decoding, the case escapes \U \L \E \u \l, and capitalising a replacement
// that takes the place of a capitalised word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/regex.h"

namespace wb::murcli {

// A problem met while loading or applying a dictionary; loading goes on.
struct DictionaryIssue {
  std::string file;
  long line = 0;  // 1-based; 0 when the problem is not tied to a line
  std::string message;
  std::string text() const;  // "file:line: message"
};
using DictionaryIssues = std::vector<DictionaryIssue>;

inline constexpr char16_t kDefaultDelimiter = 0x0003;

struct TQVDRule {
  int32_t Number = 0;
  std::string Id;  // bytes in the ANSI code page
  std::u16string Find;
  std::u16string FindKey;
  std::u16string Replace;
  std::u16string Comment;
  std::u16string Template;
  bool Enabled = true;
  bool CaseSensitive = false;
  bool HasCaseEscapes = false;
  uint8_t Kind = 0;
  uint8_t Bounds = 0;
  uint8_t Output = 0;

  Regex regex;            // compiled Find of an expression rule
  bool reported = false;  // a matching error of this rule was reported

  // Builds a rule from one line; problems of the line go to issues (file and
  // line filled in by the caller).
  static TQVDRule Create(std::u16string_view line, char16_t delimiter, std::vector<std::string>* problems = nullptr);
};

class TQVDList {
 public:
  char16_t Delimiter = kDefaultDelimiter;
  std::vector<TQVDRule> rules;

  // Appends the rules of a file's lines (from the title line on).
  void load_lines(const std::vector<std::u16string>& lines, const std::string& file,
                  DictionaryIssues* issues = nullptr);
  // Every enabled rule in list order. An expression that fails to match
  // (invalid, or stopped by the match limit) leaves the text as it was; the
  // failure is reported once per rule.
  std::u16string Apply(std::u16string text, DictionaryIssues* issues = nullptr);
  void Clear() { rules.clear(); }
  bool empty() const { return rules.empty(); }
};

// The text that replaces an occurrence of the rule.
std::u16string OutputText(const TQVDRule& rule);

// "\xHH" (a byte of the ANSI code page), "\uHHHH" and "\x{H..HHHH}" (a code
// unit); any other backslash is copied.
std::u16string DecodeEscapes(std::u16string_view s);

// Prepares a replacement template for the case escapes: an open \U or \L at
// the end is closed with \E, and the case escapes' backslashes are doubled
// so that the engine's escape decoding hands them on. Sets has_case_escapes.
std::u16string prepare_case_template(std::u16string tmpl, bool& has_case_escapes);

// Carries out \u \l (next character) and \U \L ... \E (spans).
std::u16string ApplyCaseEscapes(std::u16string s);

// The first word letter of the match is upper case, and the match does not
// start inside a word.
bool StartsUpperCase(std::u16string_view match, bool after_letter);
std::u16string CapitalizeFirst(std::u16string r);

// A character that forbids a word boundary next to it: a word character or
// one of ' - < > ^ `.
bool is_boundary_char(char16_t c);

// Replaces the accepted occurrences of key in text (searched in shadow, the
// per-unit lower-cased text, unless case_sensitive), keeping shadow in step.
// A rejected occurrence is passed over whole; the search goes on after each
// replacement. With capitalize, a replacement of a capitalised occurrence
// starts upper case. Returns whether anything was replaced.
struct PlainReplace {
  std::u16string_view key;
  std::u16string_view replacement;
  bool case_sensitive = false;
  bool test_left = true;
  bool test_right = true;
  bool capitalize = true;
};
// Called with (position, old length, new length) after each replacement.
using ChangeListener = void (*)(void* context, size_t pos, size_t old_len, size_t new_len);
bool replace_plain(std::u16string& text, std::u16string& shadow, const PlainReplace& how,
                   ChangeListener listener = nullptr, void* context = nullptr);

}  // namespace wb::murcli
