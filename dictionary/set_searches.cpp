/*
 * Searches the loaded translation and sentence sets for an English word and prints the hits as
 * coloured lines in a pane. search_EN_in_c_word covers whole words in translation keys and then in
 * three variants of the sentence sets, print_EN_in_c_partial covers parts of words, and
 * search_EN_BG_pairs lists translations with the source of their stress. The key searches share
 * for_each_found_pair, which picks the pairs and leaves the layout to a callback. An empty line
 * goes out before a search's first hit, so a search without hits prints nothing.
 */
#include "dictionary/set_searches.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "text/cp1251.h"
#include "base/live_settings.h"

namespace wb {

namespace {

using namespace set_colour;

constexpr COLORREF kPartialRest = 0xFF00AB;

// Cuts an offset to the line's end, so that colouring cannot run past the appended line.
long clamp(size_t x, const std::string& line) { return long(std::min(x, line.size())); }

bool is_skipped_by_word_search(int row) {
  const int g = c_glob[size_t(row)].group;
  return is_never_searched_set(row) || g == 60 || g == 61 || g == 63 || g == 64;
}

// Unlike the word search, this one does visit groups 39 to 41 and group 60.
bool is_skipped_by_partial_search(int row) {
  const int g = c_glob[size_t(row)].group;
  return (g >= 66 && g <= 68) || g == 61 || g == 63 || g == 64;
}

// "label: English. Bulgarian." with the word bold in the English sentence.
void print_sentence_line(Pane pane, const SentenceSetInfo& set, const SentencePair& pair,
                         const WordFinder& finder, COLORREF label_colour) {
  // Offsets in the string serve as pane positions, because showing '_' as a blank keeps the
  // length. For label "A" and "Stop!" with "Спри" the line is "A: Stop! Спри": label colour on 0
  // to 2, key colour on 2 to 8, Bulgarian from 8.
  const std::string label = set.label ? set.label : "";
  std::string line = label + ": " + pair.en.get();
  if (pair.en_mark) line += char(pair.en_mark);
  const size_t english_end = line.size();
  line += ' ';
  // The Bulgarian text must not be null here; search_EN_in_c_sentence passes over pairs without
  // one.
  line += pair.bg;
  if (pair.bg_mark) line += char(pair.bg_mark);
  const long at = append_set_line(pane, line);
  const long end = long(line.size());
  colour_range(pane, at, at + clamp(label.size() + 1, line), label_colour);
  colour_range(pane, at + clamp(label.size() + 1, line), at + clamp(english_end, line), kKey);
  colour_range(pane, at + clamp(english_end, line), at + end, kBulgarian);
  // The 2 stands for the colon and the blank after the label. Bold is set last because
  // colour_range clears it.
  const size_t en_at = label.size() + 2;
  const size_t hit = finder.find(pair.en.get());
  if (hit != std::string_view::npos)
    bold_range(pane, at + clamp(en_at + hit, line), at + clamp(en_at + hit + finder.size(), line));
}

// Stress lists read by search_EN_BG_pairs, in its order.
constexpr int kStressSources[] = {
    list_tables::b_list_row("b_S_single"), list_tables::b_list_row("b_S_risk"),
    list_tables::b_list_row("b_S_unsorted"), list_tables::b_list_row("b_S_alt"),
    list_tables::b_list_row("b_S_broken"), list_tables::b_list_row("b_S_dial"),
    list_tables::b_list_row("b_S_sf"), list_tables::b_list_row("b_S_log"),
    list_tables::b_list_row("b_S_log2"), list_tables::b_list_row("b_S_log3"),
    list_tables::b_list_row("b_S_not_found")};

constexpr int kBBulgarian = list_tables::b_list_row("b_bulgarian");

const WordPair* find_loaded(int row, const char* key) {
  // A list without entries is not searched at all.
  return b_glob[size_t(row)].count > 0 ? find_in_b(row, key) : nullptr;
}

// Where the translation V takes its stress from.
std::string stress_source_line(const char* v) {
  // The plain Bulgarian list comes first and gives the word twice with ", bg". After it the first
  // stress list in kStressSources order that holds the word decides, and a word found nowhere is
  // printed twice without a source.
  if (find_loaded(kBBulgarian, v)) return std::string(v) + " " + v + ", bg";
  for (int row : kStressSources)
    if (const WordPair* e = find_loaded(row, v))
      return std::string(v) + " " + (e->value.get() ? e->value.get() : "(no stressed form)") + ", " +
             translation_stress_label(row);
  return std::string(v) + " " + v;
}

// Every pair of the sets not skipped whose key holds the word (but is not
// the word itself), handed to `print` after an empty line before the first;
// true when there was one.
template <class Skip, class Print>
bool for_each_found_pair(const WordFinder& finder, const char* word, Skip skip, Pane pane, Print print) {
  bool printed = false;
  for (int row = 0; row < list_tables::kCCount; ++row) {
    if (skip(row)) continue;
    const TranslationSetInfo& set = c_glob[size_t(row)];
    for (long i = 0; i < set.count; ++i) {
      const WordPair& pair = set.first[i];
      // finder.in turns down a null key, so it has to stand before icmp. A key equal to the word
      // itself is left out even though the finder would hit it.
      if (!pair.value || !finder.in(pair.key) || cp1251::icmp(pair.key, word) == 0) continue;
      if (!printed) append_empty_line(pane);
      printed = true;
      print(set, pair);
    }
  }
  return printed;
}

}  // namespace

SentenceVariant custom_sentence_sets() {
  // The order of the tables is the order in which their sentences are printed: full stop,
  // exclamation mark, question mark, comma.
  return {{&cs_cust_glob, &cse_cust_glob, &csq_cust_glob, &csc_cust_glob}};
}
SentenceVariant plain_sentence_sets() { return {{&cs_glob, &cse_glob, &csq_glob, &csc_glob}}; }
SentenceVariant comma_sentence_sets() { return {{&cs_globC, &cse_globC, &csq_globC, &csc_globC}}; }

int search_EN_in_c_word(const char* word, Pane pane) {
  // Words of one character are refused, as they would hit far too many keys.
  if (!gl_SEARCH_IN_C_WORD || word == nullptr || std::string_view(word).size() <= 1) return 0;
  show_stage_text("1: whole English word in all c files");
  const WordFinder finder(word, true);
  const bool printed = for_each_found_pair(finder, word, is_skipped_by_word_search, pane,
                                           [&](const TranslationSetInfo& set, const WordPair& pair) {
    const std::string label = set.label ? set.label : "";
    const std::string line = label + ": " + pair.key.get() + " " + pair.value.get();
    const long at = append_set_line(pane, line);
    const size_t key_at = label.size() + 2;
    const size_t key_end = key_at + std::string_view(pair.key).size();
    colour_range(pane, at, at + clamp(label.size() + 1, line), c_set_colour(set.group, set.sense));
    colour_range(pane, at + clamp(label.size() + 1, line), at + clamp(key_end, line), kKey);
    colour_range(pane, at + clamp(key_end, line), at + long(line.size()), kBulgarian);
    // Needs no test for npos: for_each_found_pair only hands over pairs whose key this same finder
    // has matched.
    const size_t hit = finder.find(pair.key.get());
    bold_range(pane, at + clamp(key_at + hit, line), at + clamp(key_at + hit + finder.size(), line));
  });
  const size_t length = std::string_view(word).size();
  int found = printed ? 1 : 0;
  // The results are joined with |= so that all three sentence searches run and print, whatever was
  // found before.
  found |= search_EN_in_c_sentence(word, length, pane, custom_sentence_sets(),
                                   "----- whole sentence (custom) -----",
                                   "-------- sentence (custom) -----", 0x0000FF);
  found |= search_EN_in_c_sentence(word, length, pane, plain_sentence_sets(),
                                   "-------- whole sentence --------", "-------- sentence --------",
                                   0x277ABD);
  found |= search_EN_in_c_sentence(word, length, pane, comma_sentence_sets(),
                                   "----- whole sentence (comma) -----",
                                   "----- sentence (comma) -----", 0x0000FF);
  return found;
}

void print_EN_in_c_partial(Pane pane, const char* word) {
  // Takes words of four characters or more. Without the whole-word rule "rain" also finds "train",
  // and a key that holds the word on its own matches here as well.
  if (!gl_SEARCH_IN_C_PART || word == nullptr || std::string_view(word).size() <= 3) return;
  show_stage_text("2: partial English word in all c files");
  const WordFinder finder(word, false);
  for_each_found_pair(finder, word, is_skipped_by_partial_search, pane,
                      [&](const TranslationSetInfo&, const WordPair& pair) {
    const std::string line = std::string(pair.key.get()) + " " + pair.value.get();
    // Underscores stay visible in these lines, unlike in those of the whole-word search.
    const long at = append_set_line(pane, line, false);
    const long key_end = clamp(std::string_view(pair.key).size(), line);
    colour_range(pane, at, at + key_end, kKey);
    colour_range(pane, at + key_end, at + long(line.size()), kPartialRest);
  });
}

int search_EN_in_c_sentence(const char* word, size_t length, Pane pane,
                            const SentenceVariant& sets, const char* whole_title,
                            const char* title, COLORREF label_colour) {
  if (word == nullptr || length == 0) return 0;
  // The view is bounded by length, so the word may be the front part of a longer text.
  const std::string_view w(word, length);
  const WordFinder finder(w, true);
  bool any = false;
  // The sets are walked twice so that sentences equal to the word come before those that merely
  // contain it, across all four tables.
  for (int pass = 1; pass <= 2; ++pass) {
    bool pass_started = false;
    for (const SentenceFamilyTable* family : sets.families) {
      for (const SentenceSetInfo& set : *family) {
        for (long i = 0; i < set.count; ++i) {
          const SentencePair& pair = set.first[i];
          if (!pair.en || !pair.bg) continue;
          const bool equal = cp1251::icmp(pair.en.get(), w) == 0;
          // The first pass takes only equal sentences; the second leaves them out, so no pair is
          // printed by both.
          if (pass == 1 ? !equal : (equal || !finder.in(pair.en))) continue;
          if (!any) append_empty_line(pane);
          any = true;
          // The title is held back until the pass has a hit, so each pass shows its title once or
          // not at all.
          if (!pass_started) {
            append_coloured(pane, pass == 1 ? whole_title : title, 1, kGrey, false);
            pass_started = true;
          }
          print_sentence_line(pane, set, pair, finder, label_colour);
        }
      }
    }
  }
  return any ? 1 : 0;
}

int search_EN_BG_pairs(const char* word, Pane pane) {
  if (word == nullptr || std::string_view(word).size() <= 1) return 0;
  bool printed = false;
  for (int row = 0; row < list_tables::kCCount; ++row) {
    // Besides the sets that walks pass over, empty sets are skipped before any lookup.
    if (is_never_searched_set(row) || c_glob[size_t(row)].count <= 0) continue;
    const WordPair* pair = find_in_c(row, word);
    if (pair == nullptr || pair->value == nullptr) continue;
    if (!printed) append_empty_line(pane);
    printed = true;
    // The walk does not stop at the first hit: a word held by two sets gives two lines, even when
    // the translation is the same.
    const std::string line = stress_source_line(pair->value);
    const long at = append_set_line(pane, line, false);
    // The line opens with the translation itself, so its length is where the second colour starts.
    const long v_end = clamp(std::string_view(pair->value).size(), line);
    colour_range(pane, at, at + v_end, kKey);
    colour_range(pane, at + v_end, at + long(line.size()), kBulgarian);
  }
  return printed ? 1 : 0;
}

}  // namespace wb
