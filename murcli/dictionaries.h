// Pronunciation dictionaries named with -d, read by extension: rule files
// ".qvd" (rule_dictionary.h), word lists ".dic" and regular-expression lists
// ".rex". Before a chunk is spoken they are applied in this order: runs of
// blanks collapse, then every rule, then every expression entry, then every
// word entry (longest key first).
//
// ".dic" lines: "key=replacement". "#" starts a comment, "##" a key that
// begins with "#". In the key a leading "$" makes it case-sensitive, a
// leading or trailing "*" drops the word-boundary test on that side, and a
// doubled "*", "#", "=" or "$" stands for the character itself.
// ".rex" lines: "pattern=replacement"; "\=" is a literal "=" in the pattern,
// a leading "@" makes it case-sensitive, "#" starts a comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "murcli/regex.h"
#include "murcli/rule_dictionary.h"

namespace wb::murcli {

struct TDICItem {
  std::u16string Key;
  std::u16string Replace;
  bool OpenStart = false;
  bool OpenEnd = false;
  bool CaseSensitive = false;
  int32_t Index = 0;  // place in load order

  // An entry from one line; an empty Key when the line has no usable key.
  static TDICItem Create(std::u16string_view line);
};

struct TREXItem {
  std::u16string Pattern;
  std::u16string Replace;  // the prepared template
  bool CaseSensitive = false;
  bool HasCaseEscapes = false;
  Regex regex;
  bool reported = false;  // a matching error of this entry was reported

  // False when the line has no separator or an empty pattern.
  static bool Create(std::u16string_view line, TREXItem& item);
};

// Finds, for a chunk, the word entries that occur in it, so that entries
// without an occurrence cost nothing. Built once the entries are sorted.
class WordIndex {
 public:
  void build(const std::vector<TDICItem>& items);
  void clear();

  // Entries of one kind: case-sensitive or not, each side tested or open.
  struct Table {
    bool sensitive = false, open_start = false, open_end = false;
    std::vector<bool> has_length;                             // by key length
    std::unordered_map<uint64_t, std::vector<uint32_t>> ids;  // by hash of key and length
  };
  std::vector<Table> tables;
  std::vector<uint64_t> filter;  // one bit per hash slot of every key
  size_t max_length = 0;
  size_t max_open_start_length = 0;  // longest key without the left test

  bool may_hold(uint64_t key) const;
};

struct Dictionaries {
  std::vector<std::string> DictionaryFiles;  // -d names in option order
  TQVDList QVDRules;
  std::vector<TDICItem> DicItems;
  std::vector<TREXItem> RexItems;
  bool DictionariesLoaded = false;
  WordIndex word_index;

  void reset();
};

// The process-wide dictionaries of the run.
Dictionaries& dictionaries();
void reset_dictionaries();

// Reads every named file once, through the checked read of
// file_reading.h; a missing file, one that is no regular file (a device, a
// FIFO, a folder), one over kSideFileLimit bytes, an unreadable one and a
// name with another extension add nothing (and are reported). Problems of
// single lines are reported with file and line; the other lines load.
void LoadDictionaries(Dictionaries& d, DictionaryIssues* issues = nullptr);
// Loading from lines already read (for tests and tools); call
// finish_loading after the last file.
void load_dic_lines(Dictionaries& d, const std::vector<std::u16string>& lines, const std::string& file,
                    DictionaryIssues* issues = nullptr);
void load_rex_lines(Dictionaries& d, const std::vector<std::u16string>& lines, const std::string& file,
                    DictionaryIssues* issues = nullptr);
// Sorts the word entries (longer key first, then case-sensitive first, then
// load order) and indexes them.
void finish_loading(Dictionaries& d);

// Applies all loaded dictionaries to one chunk. Expression entries that fail
// to match (the match limit, for example) leave the text as it was and are
// reported once.
std::u16string ApplyDictionaries(Dictionaries& d, std::u16string text, DictionaryIssues* issues = nullptr);

}  // namespace wb::murcli
