/*
 * Collects the syllables of all loaded words in a set, where a syllable shared by many words is
 * kept once. Bulgarian keys, word forms and the Cyrillic readings of Latin words all pass through
 * add_syllable_keys, which splits a word and keeps the recordable syllables. Its false result is
 * what the spelled count adds up.
 */
#include "speech/syllable_inventory.h"

#include <algorithm>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/word_forms.h"
#include "speech/reading_walk.h"
#include "speech/speech_lists.h"
#include "speech/syllables.h"

namespace wb {
namespace {

// A name that is not in the table reaches the throw during constant evaluation, so a misspelled
// list stops the build.
consteval int english_row(std::string_view name) {
  for (int i = 0; i < list_tables::kMCount; ++i)
    if (list_tables::kMRows[size_t(i)].name && name == list_tables::kMRows[size_t(i)].name) return i;
  throw "no such English list";
}

// An empty syllable passes all_of but fails any_of, so it never becomes a key.
bool recordable(std::string_view syllable) {
  return std::all_of(syllable.begin(), syllable.end(), [](char c) { return ascii_cyrillic.has(c); }) &&
         std::any_of(syllable.begin(), syllable.end(), [](char c) { return ascii_cyrillic_vowel.has(c); });
}

// Every word of a list's keys, counted in `read`.
template <class Lists>
void add_keys_of(const Lists& row, long& read, SyllableInventory& out) {
  for (long i = 0; i < row.count; ++i) {
    const char* key = row.first[i].key;
    if (!key || !*key) continue;
    ++read;
    out.spelled += !add_syllable_keys(key, out.keys);
  }
}

}  // namespace

// True means that the split worked, even if no syllable of the word was fit to be a key. A word
// with "_" is refused before the split.
bool add_syllable_keys(std::string_view word, std::set<std::string>& keys) {
  std::string syllables;
  if (word.empty() || word.find('_') != std::string_view::npos || generate_syllables(word, syllables) == -1)
    return false;
  size_t at = 0;
  while (at < syllables.size()) {
    size_t end = syllables.find(' ', at);
    if (end == std::string::npos) end = syllables.size();
    const std::string_view syllable = std::string_view(syllables).substr(at, end - at);
    if (recordable(syllable)) keys.insert("3" + std::string(syllable));
    at = end + 1;
  }
  return true;
}

SyllableInventory folder_syllable_inventory() {
  SyllableInventory out;
  add_keys_of(b_glob[size_t(speech_row::b_bulgarian)], out.words, out);
  for (long i = 0; i < bgmul_ct; ++i) {
    const char* form = bgmul_bottom[i].form();
    if (!form || !*form) continue;
    ++out.forms;
    out.spelled += !add_syllable_keys(form, out.keys);
  }
  for (int row : {english_row("wl_english"), english_row("wl_surname")}) {
    const EnglishListInfo& list = m_glob[size_t(row)];
    for (long i = 0; i < list.count; ++i) {
      const char* key = list.first[i].key;
      // Keys that don't start with a Latin letter, and below those without a reading, are skipped
      // before counting, so they appear neither in latin_words nor in spelled.
      if (!key || !*key || !ascii_latin.has(key[0])) continue;
      const LatinForm form = latin_reading_form(key);
      if (form.text.empty()) continue;
      ++out.latin_words;
      out.spelled += !add_syllable_keys(form.text, out.keys);
    }
  }
  return out;
}

}  // namespace wb
