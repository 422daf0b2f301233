// The constant tables of the syllable split: prefixes, whole words and the
// consonant clusters with the place of their cut. They are compiled in from
// speech/data/syllable_tables.txt (UTF-8 there, 1251 here) and built on
// first use; they never change afterwards.
//
// Every table keeps its entries in stored order (the two prefix tables are
// scanned in that order) and answers whole-entry look-ups without regard to
// letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace wb {

namespace speech_data {
extern const std::string_view kSyllableTablesText;  // UTF-8
}  // namespace speech_data

class SyllableTable {
 public:
  SyllableTable() = default;
  SyllableTable(std::string name, std::vector<std::string> entries);
  const std::string& name() const { return name_; }
  // Entries in stored order, 1251.
  const std::vector<std::string>& entries() const { return entries_; }
  size_t size() const { return entries_.size(); }
  // Whole entry, without regard to letter case.
  bool contains(std::string_view text) const;

 private:
  std::string name_;
  std::vector<std::string> entries_;
  std::unordered_set<std::string> folded_;  // lower case
};

struct SyllableTables {
  SyllableTable gl_syl_pref1, gl_syl_pref2, gl_syl_pref22, gl_syl_whole, gl_syl_good, gl_syl, gl_syl31, gl_syl32,
      gl_syl41, gl_syl42, gl_syl43, gl_syl52, gl_syl53, gl_syl54, gl_syl_bulk;
  // Every table by name, in file order.
  std::vector<const SyllableTable*> all() const;
};

// The compiled-in tables.
const SyllableTables& syllable_tables();

// Reads tables in the file's format ("name count" line, entries separated
// by blanks up to a blank line; '#' lines are comments). A table whose
// entries differ from its count, an unknown name or a missing table throws
// std::runtime_error naming the line.
SyllableTables parse_syllable_tables(std::string_view utf8);

}  // namespace wb
