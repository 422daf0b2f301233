// The prepared reading text: any tokens (separator and word pieces parted
// by 0x01 bytes, any other bytes inside them, separators without letters) are prepared in the three
// modes without reading outside the table or its texts, and every word of
// seven or more Bulgarian letters (and nothing else) comes out again, in
// order: no rule names such a word without writing it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "fuzz/fuzz_support.h"
#include "pipeline/tokens/token_tables.h"
#include "speech/reading_text.h"

using namespace wb;

namespace {

std::vector<std::string> long_words(std::string_view text) {
  std::vector<std::string> out;
  std::string w;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && ascii_cyrillic.has(text[i])) {
      w += text[i];
      continue;
    }
    if (w.size() >= 7) out.push_back(w);
    w.clear();
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    smakeR();
    static const WordPair roman[] = {{"C", "100"}, {"I", "1"}, {"IV", "4"}, {"V", "5"}, {"X", "10"}, {"XL", "40"}};
    b_glob[size_t(list_tables::b_list_row("b_audio_replace_roman"))].first = const_cast<WordPair*>(roman);
    b_glob[size_t(list_tables::b_list_row("b_audio_replace_roman"))].count = 6;
    return true;
  }();
  (void)ready;
  std::string in(reinterpret_cast<const char*>(data), size);
  for (char& c : in)
    if (c == 0) c = ' ';
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t at; (at = in.find('\x01', from)) != std::string::npos; from = at + 1)
    pieces.push_back(in.substr(from, at - from));
  pieces.push_back(in.substr(from));
  // Separators hold no letters and part two words, as the tokeniser
  // leaves them.
  for (size_t k = 0; k < pieces.size(); k += 2) {
    for (char& c : pieces[k])
      if (ascii_cyrillic.has(c)) c = ' ';
    if (k > 0 && pieces[k].empty()) pieces[k] = " ";
  }
  std::vector<SeparatorWord> pairs;
  size_t i = 0;
  for (; i + 1 < pieces.size(); i += 2) pairs.emplace_back(pieces[i], pieces[i + 1]);
  fill_token_table(main_token_table, pairs, i < pieces.size() ? std::string_view(pieces[i]) : std::string_view());
  // Words of seven or more Bulgarian letters and nothing else (a word
  // that mixes in digits or Latin letters may be spelled out).
  std::vector<std::string> kept;
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) {
    const std::string_view w = t->word;
    if (w.size() >= 7 && long_words(w).size() == 1 && long_words(w)[0].size() == w.size()) kept.emplace_back(w);
  }
  for (int mode = 0; mode < 3; ++mode) {
    std::string out;
    prepare_reading_text(sen_floorR, sen_ndR, mode, out);
    size_t at = 0;
    for (const std::string& w : kept) {
      at = out.find(w, at);
      fuzz::check(at != std::string::npos, "every long word is kept", w);
      at += w.size();
    }
  }
  return 0;
}
