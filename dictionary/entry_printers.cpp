/*
 * Finds the entries that belong to an English word and sends them to panes through the writers in
 * entry_writers and the summary and statistics printers. The entry's value can name a stem, which
 * is looked up in the same set, so the printers follow a word to its stem and compare the two
 * before printing to avoid repeating it. Output goes to the end of a pane or to a position the
 * caller gives, and colouring relies on offsets taken before the text is added. The larger views
 * hold back redrawing until their last line is in place.
 */
#include "dictionary/entry_printers.h"

#include <cstring>
#include <string>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/c_colored_lines.h"
#include "dictionary/english_definition.h"
#include "dictionary/set_searches.h"
#include "dictionary/entry_writers.h"
#include "dictionary/stats_printers.h"
#include "dictionary/summary_line.h"
#include "dictionary/text/entry_format.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/rich_pane.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "spelling/english_sets.h"

namespace wb {

namespace {

namespace p = platform;

constexpr int kBEnBg = 2;
constexpr int kStatsbg = 4;
constexpr int kStatslr = 5;
constexpr int kStatsmiss = 6;
constexpr int kEnglishBulgarian = 78;
constexpr int kEnglishGrouped = 102;
constexpr COLORREF kBulk = 0xFF3800;
constexpr COLORREF kStemArrow = 0xFF55D4;
constexpr COLORREF kStemRule = 0x878787;
// Counts bytes of Windows-1251 text, where one byte becomes one UTF-16 unit, so the clipped length
// also serves as the colour range.
constexpr size_t kBulkLineMax = 1023;
constexpr unsigned kCutLimit = 8000;
constexpr unsigned kStemCutLimit = 9000;

bool loaded(int row) { return b_glob[size_t(row)].count > 0; }

// Gives null both for a set that is not loaded and for a word that is not found, so callers need a
// single test; the value of a found entry can still be null.
const WordPair* entry_of(const char* word) {
  return loaded(kBEnBg) ? find_in_b(kBEnBg, word) : nullptr;
}

bool has_apostrophe(const char* word) {
  for (const char* c = word; *c != '\0'; ++c)
    if (ascii_apos.has(*c)) return true;
  return false;
}

std::string stem_of(const char* value) {
  // The fixed buffer lives in this call alone; the returned string owns its copy. An empty result
  // means there is no stem to follow.
  char stem[kStemSize];
  GetStem(value, stem);
  return stem;
}

// The one-line entry of a pair whose value is cut for display on a copy.
std::u16string write_cut_line(Pane pane, const WordPair& entry, const std::u16string& head,
                              int rank, unsigned hard_limit, long start) {
  // The cut is made inside a private copy, so the stored entry keeps its full value. The pair
  // below points into that copy, which therefore has to outlive the writer call.
  std::string value = entry.value.get();
  DefinitionCut cut;
  shorten_definition(value.data(), cut, hard_limit);
  WordPair shown{entry.key, value.c_str()};
  std::u16string line = WriteOneColoredLine(pane, shown, head, rank, false, start);
  // The returned line is already built from the shortened text, so undoing the cut here does not
  // change it.
  restore_definition(cut);
  return line;
}

}  // namespace

// Writes the word, its apostrophe form if there is one, then the stem and the stem's own stem. A
// result of -1 from WriteCompleteToken ends the whole sequence.
void print_multiline_english_definition_to_re(Pane pane, const char* word) {
  if (word == nullptr) return;
  if (WriteCompleteToken(pane, word, 1) == -1) return;
  if (has_apostrophe(word)) {
    // isapostrophe writes its result into this string, which is sized for the word plus eight
    // spare bytes. Passing c_str() afterwards ends the text at the first terminator and ignores
    // the unused rest.
    std::string form(std::strlen(word) + 8, '\0');
    gl_aposcase = isapostrophe(word, form.data());
    if (gl_aposcase != 2 && WriteCompleteToken(pane, form.c_str(), 2) == -1) return;
  }
  const WordPair* entry = entry_of(word);
  if (entry == nullptr || entry->value == nullptr) return;
  std::string stem = stem_of(entry->value);
  if (stem.empty() || cp1251::icmp(stem, word) == 0) return;
  if (WriteCompleteToken(pane, stem.c_str(), 3) == -1) return;
  const WordPair* stem_entry = entry_of(stem.c_str());
  if (stem_entry == nullptr || stem_entry->value == nullptr) return;
  std::string second = stem_of(stem_entry->value);
  // The second stem is compared with both earlier words, so two entries that refer to each other
  // do not bring the starting word back.
  if (!second.empty() && cp1251::icmp(second, stem) != 0 && cp1251::icmp(second, word) != 0)
    WriteCompleteToken(pane, second.c_str(), 3);
}

void print_in_info(const char* word) {
  if (hInfo == 0) return;
  p::set_redraw(hInfoReTop, false);
  p::set_text_ex(hInfoReTop, u"", p::ST_DEFAULT);
  p::set_target_device(hInfoReTop, 0);
  // WriteCompleteToken appends to balloon, so text from the previous word has to go before the new
  // one is written.
  balloon.clear();
  corpusaccrue.clear();
  harddelaccrue.clear();
  print_multiline_english_definition_to_re(hInfoReTop, word);
  if (gl_PRINT_ENGLISH_ENGLISH_UP) print_English_definition(hInfoReTop, word, 1);
  move_carret_to_the_start(hInfoReTop);
  p::set_redraw(hInfoReTop, true);
  p::invalidate(hInfoReTop);
}

// Freeze and redraw_at_end are separate so that a caller can add more after this view: with freeze
// set and redraw_at_end clear, the pane stays frozen and the caller must switch redrawing on
// again.
void print_EN_detailed_SHORTER(Pane pane, const char* word, uint8_t force_corpus, uint8_t freeze,
                               uint8_t redraw_at_end) {
  if (word == nullptr) return;
  if (freeze) p::set_redraw(pane, false);
  print_c_colored_lines(pane, word);
  if (is_maintainer_mode()) search_EN_BG_pairs(word, pane);
  WordbenchShowMessage(pane, "", 1);
  PrintH_Triple(pane, word);
  const bool bulgarian_edition = !gl_ENGLISH_VERSION;
  if (bulgarian_edition) print_DEL_HARD_data(pane, word);
  if (force_corpus || entry_of(word) != nullptr) print_corpus_data_Double(pane, word);
  print_bulk(pane, word);
  if (bulgarian_edition && loaded(kStatsmiss)) {
    WordbenchShowMessage(pane, "", 1);
    print_statsmiss(pane, word);
  }
  print_all_eng_forms(pane, word);
  if (bulgarian_edition && loaded(kStatsbg)) {
    WordbenchShowMessage(pane, "", 1);
    print_statsbg(pane, word);
  }
  if (bulgarian_edition) print_all_eng_forms_statsbg(pane, word);
  if (loaded(kEnglishGrouped) && find_in_b(kEnglishGrouped, word) != nullptr)
    print_all_eng_forms_missing(pane, word);
  if (bulgarian_edition && loaded(kStatslr)) {
    WordbenchShowMessage(pane, "", 1);
    print_statslr(pane, word);
  }
  if (redraw_at_end) {
    p::set_redraw(pane, true);
    p::invalidate(pane);
  }
}

void print_EN_detailed(Pane pane, const char* word, uint8_t force_corpus) {
  if (word == nullptr) return;
  // Leaves the pane frozen; the end of this function turns redrawing back on after the searches
  // have added their lines.
  print_EN_detailed_SHORTER(pane, word, force_corpus, 1, 0);
  WordbenchShowMessage(pane, "", 1);
  const int found = search_EN_in_c_word(word, pane);
  if (gl_SEARCH_IN_C_LEMMA)
    if (const WordPair* entry = entry_of(word); entry != nullptr && entry->value != nullptr) {
      const std::string stem = stem_of(entry->value);
      if (!stem.empty() && cp1251::icmp(stem, word) != 0) {
        // The rule separates two result lists, so it is left out when the search for the word
        // itself reported nothing.
        if (found) append_coloured(pane, "\n------------ stem ------------", 0, kStemRule, false);
        search_EN_in_c_word(stem.c_str(), pane);
      }
    }
  print_all_eng_from_bulgarian_english_unsorted(pane, word);
  print_EN_in_c_partial(pane, word);
  p::set_redraw(pane, true);
  p::invalidate(pane);
}

void WriteOneLineKeyPlusStem(Pane pane, const char* word, const WordPair& entry, long start) {
  if (word == nullptr || entry.value == nullptr) return;
  std::u16string head = cp1251::to_utf16(word);
  std::u16string first = write_cut_line(pane, entry, head, GetRankInt(word), kCutLimit, start);
  std::string stem = stem_of(entry.value);
  if (stem.empty() || cp1251::icmp(stem, word) == 0) return;
  const WordPair* stem_entry = entry_of(stem.c_str());
  if (stem_entry == nullptr) return;
  // The one-line writer inserts the line and one paragraph break, hence the extra 1. With start
  // 100 and a returned line of 20 units, next is 121; for the word "ran" the arrow text takes 7
  // units and the stem entry starts at 128.
  long next = start + long(first.size()) + 1;
  std::u16string arrow = head + u" -> ";
  // Notifications are off while the arrow text goes in, and the saved mask is put back straight
  // after.
  std::uint32_t mask = p::set_event_mask(pane, 0);
  p::ex_set_sel(pane, next, next);
  p::replace_sel(pane, arrow, false);
  p::set_event_mask(pane, mask);
  ColorRangeOn(pane, next, next + long(head.size()), p::CFM_COLOR | p::CFM_BOLD, kStemArrow,
               p::CFE_BOLD);
  if (stem_entry->value == nullptr) return;
  write_cut_line(pane, *stem_entry, cp1251::to_utf16(stem), GetRankInt(stem.c_str()),
                 kStemCutLimit, next + long(arrow.size()));
}

void print_bulk(Pane pane, const char* word) {
  if (word == nullptr || !loaded(kEnglishBulgarian)) return;
  const WordPair* e = find_in_b(kEnglishBulgarian, word);
  if (e == nullptr || e->value == nullptr) return;
  std::string line = "bulk: " + std::string(e->key.get()) + " " + e->value.get();
  if (line.size() > kBulkLineMax) line.resize(kBulkLineMax);
  // The end offset must be read before the append, as it is where the new line will begin.
  long at = GetReEndOffset(pane);
  WordbenchShowMessage(pane, line.c_str(), 1);
  ColorRangeOn(pane, at, at + long(line.size()), p::CFM_COLOR | p::CFM_BOLD, kBulk, 0);
}

}  // namespace wb
