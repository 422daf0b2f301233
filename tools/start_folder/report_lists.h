// The word lists that the report's checks read, made for a start folder
// from the closed-class words, our data files (tools/lists/) and Debian's
// data:
//   b_bulgarian_comma1   the prepositions (closed-class words of type "192")
//   b_bulgarian_comma2   the data file's relative words
//   b_bulgarian_capit    words written with a capital: the data file's, the
//                        capitalised entries of the word list, and the
//                        country names
//                        of iso-codes (one word, or two joined by "_" for
//                        each capitalised word and the word after it)
//   b_bulgarian_pronoun  every form of the closed-class pronouns
//   b_bulgarian_two_letters  the data file's letter pairs
//   b_audio_replace_roman    the data file's Roman numerals (read by the
//                        prepared reading text)
//   b_bulgarian_secondpart   the data file's endings of numerals written in
//                        digits (1-ви, 90-те), read by the spelling verdict
//                        and the stress of hyphenated words
// and the abbreviations that the Bulgarian word list takes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/start_folder/lemma_induction.h"

namespace wb::start_folder {

// Key and value (empty for none), Windows-1251.
using ListEntry = std::pair<std::string, std::string>;

// A data file: UTF-8, "key" or "key value" lines, '#' begins a comment
// line, blank lines are left out. A key that Windows-1251 cannot hold or a
// line of more than two fields throws std::runtime_error "<name>:<line>:
// <what>".
std::vector<ListEntry> parse_list_file(std::string_view utf8, const std::string& name);

struct ListSources {
  std::vector<InducedLemma> closed_words;    // the given lemmas with their types
  std::vector<ListEntry> comma2, capit, two_letters;  // data files
  std::vector<ListEntry> roman;                       // data file
  std::vector<ListEntry> secondpart;                  // data file
  std::string_view bulgarian_words;          // UTF-8, one word a line
  std::string country_names;                 // UTF-8, one name a line
};

struct ReportList {
  std::string name;                  // the list's name, as its file is named
  std::vector<ListEntry> entries;    // in no particular order
};

// The lists above, in the order of the header's table (none left out, an
// empty source gives an empty list).
std::vector<ReportList> report_lists(const ListSources& in);

// The words of country names that begin with a capital: every such word
// alone when the name has one word, and "<word>_<next word>" for every
// capitalised word that another word follows; a comma or a bracket parts
// a line into names. Windows-1251.
std::vector<std::string> capitalised_name_keys(std::string_view names_utf8);

}  // namespace wb::start_folder
