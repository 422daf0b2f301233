// English-Bulgarian sentence pairs from the Bulgarian message catalogues
// (the text msgunfmt prints for a .mo file), written as the bulk corpus
// lists of the example search.
//
// Each message gives a pair: English from its id, Bulgarian from its
// translation; a plural message gives one pair per form it has (the id
// with the first form, the plural id with the second). Format placeholders
// (%s, %1$d, %(name)s, {0}) and accelerator marks (_File, &File) are taken
// out, line breaks and tabs become blanks. Left out and counted: the header,
// fuzzy and empty translations, invalid UTF-8, control bytes, over-long
// messages, messages without words, untranslated ones, repeats.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wb::start_folder {

struct CataloguePair {
  std::string en, bg;  // Windows-1251, cleaned; en without its final mark added
};

struct PairCounts {
  long messages = 0;      // entries read (the header not counted)
  long pairs = 0;         // pairs made
  long fuzzy = 0, empty = 0, bad_utf8 = 0, control = 0, over_long = 0;
  long no_words = 0, untranslated = 0, repeated = 0, bad_line = 0;
  long adjusted = 0;      // characters Windows-1251 lacks, written as the nearest
  long skipped() const {
    return fuzzy + empty + bad_utf8 + control + over_long + no_words + untranslated + repeated +
           bad_line;
  }
  PairCounts& operator+=(const PairCounts& o);
};

// A message side longer than this (bytes of UTF-8) is left out.
inline constexpr size_t kMessageMax = 400;

// The pairs of one catalogue text (PO syntax, UTF-8).
std::vector<CataloguePair> catalogue_pairs(std::string_view po, PairCounts& counts);

// One side of a message cleaned as above, still UTF-8; empty when it holds
// no word. `control` is set when it holds a control byte, `bad` when it is
// no valid UTF-8 (then the result is empty).
std::string clean_message(std::string_view utf8, bool& control, bool& bad);

// The pairs of several sources as the lines of one bulk list (1251, CR LF):
// "%03x.%03x_<words><mark> <bulgarian>"; each source takes new text
// numbers from `next_text` on, a new one every 4,095 sentences. Lines the
// start-up reader would refuse are left out and counted in bad_line;
// repeats of an earlier (English, Bulgarian) pair of the same list too.
std::string bulk_list_text(const std::vector<std::vector<CataloguePair>>& sources, int& next_text,
                           PairCounts& counts);

}  // namespace wb::start_folder
