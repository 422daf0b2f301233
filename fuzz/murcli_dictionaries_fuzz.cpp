// murcli's pronunciation dictionaries. The input is four parts separated by
// a line "--": a rule file (.qvd), a word list (.dic), an expression list
// (.rex) and the text to apply them to. Promises: every line is an entry, a
// comment or a reported problem with its own line number; word entries are
// sorted longest key first, case-sensitive first, then in load order; the
// indexed word pass gives what the plain algorithm (every entry over the
// whole text, one after the other) gives; rules and expressions never stop
// the run, and a failing expression is reported once; the parts written as
// files and loaded by name give what their bytes' lines give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/murcli_lines.h"
#include "murcli/dictionaries.h"
#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"
#include "tests/murcli/plain_words.h"

using namespace wb;
using namespace wb::murcli;

namespace {

std::vector<std::string_view> parts_of(std::string_view in) {
  std::vector<std::string_view> parts;
  for (int k = 0; k < 3; ++k) {
    size_t at = in.find("\n--\n");
    if (at == std::string_view::npos) break;
    parts.push_back(in.substr(0, at));
    in.remove_prefix(at + 4);
  }
  parts.push_back(in);
  while (parts.size() < 4) parts.insert(parts.begin(), std::string_view());
  return parts;
}

bool collapses(const std::u16string& text) {
  if (text.find(u"  ") == std::u16string::npos) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (IsWordLetter(text[i - 1]) && IsWordLetter(text[i])) return true;
  return false;
}

void check_lines(const DictionaryIssues& issues, size_t line_count, std::string_view file, std::string_view in) {
  long last = 0;
  for (const DictionaryIssue& i : issues) {
    if (i.file != file) continue;
    fuzz::check(i.line >= 1 && size_t(i.line) <= line_count, "a problem names a line of its file", in);
    fuzz::check(i.line >= last, "problems in line order", in);
    last = i.line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  if (size > 4096) return 0;
  const std::vector<std::string_view> parts = parts_of(in);
  const auto qvd = fuzz::utf16_lines(parts[0]), dic = fuzz::utf16_lines(parts[1]),
             rex = fuzz::utf16_lines(parts[2]);
  const std::u16string text = utf8_to_utf16(parts[3]);

  Dictionaries d;
  DictionaryIssues issues;
  d.QVDRules.load_lines(qvd, "r.qvd", &issues);
  load_dic_lines(d, dic, "w.dic", &issues);
  load_rex_lines(d, rex, "e.rex", &issues);
  finish_loading(d);
  check_lines(issues, qvd.size(), "r.qvd", in);
  check_lines(issues, dic.size(), "w.dic", in);
  check_lines(issues, rex.size(), "e.rex", in);

  size_t rule_lines = 0;
  for (size_t i = 3; i < qvd.size(); ++i) rule_lines += !qvd[i].empty();
  fuzz::check(d.QVDRules.rules.size() == rule_lines, "one rule per rule line", in);

  size_t dic_entries = 0, dic_problems = 0;
  for (const std::u16string& l : dic)
    if (!l.empty() && (l[0] != u'#' || (l.size() >= 2 && l[1] == u'#'))) ++dic_entries;
  for (const DictionaryIssue& i : issues) dic_problems += i.file == "w.dic";
  fuzz::check(d.DicItems.size() + dic_problems == dic_entries, "every word line loads or is reported", in);
  std::vector<bool> seen(d.DicItems.size(), false);
  for (size_t k = 0; k < d.DicItems.size(); ++k) {
    const TDICItem& e = d.DicItems[k];
    fuzz::check(!e.Key.empty(), "no empty key", in);
    fuzz::check(e.Index >= 0 && size_t(e.Index) < seen.size() && !seen[size_t(e.Index)], "load order kept", in);
    seen[size_t(e.Index)] = true;
    if (k == 0) continue;
    const TDICItem& p = d.DicItems[k - 1];
    const bool ordered = p.Key.size() != e.Key.size()
                             ? p.Key.size() > e.Key.size()
                             : (p.CaseSensitive != e.CaseSensitive ? p.CaseSensitive : p.Index < e.Index);
    fuzz::check(ordered, "longest key first, case-sensitive first, then load order", in);
  }
  for (const TREXItem& e : d.RexItems) fuzz::check(!e.Pattern.empty(), "no empty pattern", in);

  // The word pass alone against the plain algorithm.
  if (!d.DicItems.empty() && !text.empty() && !collapses(text)) {
    Dictionaries words;
    words.DicItems = d.DicItems;
    words.word_index.build(words.DicItems);
    fuzz::check(ApplyDictionaries(words, text) == reference::plain_words(words.DicItems, text),
                "indexed word pass = plain algorithm", in);
  }

  // The parts' bytes as files, read as a run reads them: what their
  // decoded lines give.
  Dictionaries from_files, from_bytes;
  DictionaryIssues file_issues, byte_issues;
  const char* const names[] = {"r.qvd", "w.dic", "e.rex"};
  for (int k = 0; k < 3; ++k) from_files.DictionaryFiles.push_back(fuzz::put(names[k], parts[size_t(k)]).string());
  LoadDictionaries(from_files, &file_issues);
  from_bytes.QVDRules.load_lines(decode_text_lines(parts[0]), from_files.DictionaryFiles[0], &byte_issues);
  load_dic_lines(from_bytes, decode_text_lines(parts[1]), from_files.DictionaryFiles[1], &byte_issues);
  load_rex_lines(from_bytes, decode_text_lines(parts[2]), from_files.DictionaryFiles[2], &byte_issues);
  finish_loading(from_bytes);
  bool same = from_files.DictionariesLoaded && from_files.QVDRules.rules.size() == from_bytes.QVDRules.rules.size() &&
              from_files.DicItems.size() == from_bytes.DicItems.size() &&
              from_files.RexItems.size() == from_bytes.RexItems.size() && file_issues.size() == byte_issues.size();
  for (size_t k = 0; same && k < from_files.DicItems.size(); ++k)
    same = from_files.DicItems[k].Key == from_bytes.DicItems[k].Key &&
           from_files.DicItems[k].Replace == from_bytes.DicItems[k].Replace;
  for (size_t k = 0; same && k < from_files.RexItems.size(); ++k)
    same = from_files.RexItems[k].Pattern == from_bytes.RexItems[k].Pattern;
  for (size_t k = 0; same && k < file_issues.size(); ++k) same = file_issues[k].text() == byte_issues[k].text();
  fuzz::check(same, "dictionary files load as their bytes' lines", in);

  // Everything together, twice: a failing expression is reported once.
  DictionaryIssues applied;
  const std::u16string once = ApplyDictionaries(d, text, &applied);
  const size_t reported = applied.size();
  ApplyDictionaries(d, text, &applied);
  fuzz::check(applied.size() == reported, "a failing expression is reported once", in);
  (void)once;
  return 0;
}
