/*
 * Prints, for one English word, a coloured line from each translation set that holds it as a key,
 * and tests whether a range of the main text pane is glued to word characters.
 * print_c_colored_lines reads the word's statistics once with statistics_slots, then walks the
 * sets: analyse finds which parts of a translation belong to which slot, and statistics_colours
 * turns the figures into colours. The slot vector is reused from set to set, so its matches must
 * be painted before the next value is analysed. Offsets are bytes of Windows-1251 text, one per
 * character, and so are added straight to pane positions.
 */
#include "dictionary/c_colored_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "base/pane_handles.h"
#include "dictionary/set_search_lines.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "foundation/translation_lookup.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "stress/inflected_stress.h"

namespace wb {

namespace {

namespace p = platform;

constexpr int kStatsbg = list_tables::b_list_row("b_statsbg");
constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kBulgarianCorpus = list_tables::b_list_row("b_bulgarian_corpus");
constexpr int kStressFile32 = list_tables::b_list_row("b_stress_file32");
// Sets of this group are coloured by comparing their translation with the list from
// concatenate_c_words, and they get no statistics.
constexpr int kHardGroup = 66;
// A COLORREF keeps red in its low byte and blue in its high one, so 0x0000FF is pure red and
// 0xFF3800 a blue.
constexpr COLORREF kBlack = 0x010101, kStressGrey = 0xB4B4B4, kLowGrey = 0x787878;

bool loaded(int row) { return b_glob[size_t(row)].count > 0; }

bool is_word_char(char c) { return ascii_latin_cyrillic.has(c) || c == '-'; }

// Up to kStatLemmas lemmas of a word.
std::vector<std::string> lemmas_of(const std::string& word, const TypeFlagTable* same_pos = nullptr) {
  LemmaSlot slots[kStatLemmas];
  const int n = same_pos ? GetLemmasSamePos(word.c_str(), *same_pos, slots, int(kStatLemmas))
                         : GetLemmasAll(word.c_str(), slots, int(kStatLemmas));
  std::vector<std::string> out;
  // The count is cut to the size of the array before the slots are read; a zero or negative count
  // gives an empty list.
  for (int i = 0; i < std::min(n, int(kStatLemmas)); ++i) out.emplace_back(slots[i]);
  return out;
}

// Case is ignored. An empty list on either side shares nothing, so a word without lemmas matches
// no slot.
bool share_a_lemma(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (const std::string& x : a)
    for (const std::string& y : b)
      if (cp1251::icmp(x, y) == 0) return true;
  return false;
}

// The run of digits and '/' at `at`.
std::string figures_at(std::string_view v, size_t at) {
  // With `at` on another character or at the end of the value the result is empty, which the
  // callers treat as "no figures".
  size_t e = at;
  while (e < v.size() && (std::isdigit(uint8_t(v[e])) || v[e] == '/')) ++e;
  return std::string(v.substr(at, e - at));
}

// A missing second number is not the same as zero: "12" leaves `second` unset, and an ordinary
// slot is then ranked by its first number, while "12/0" gives 0 and turns the slot low grey.
struct Numbers {
  long first = 0;
  std::optional<long> second;
};
Numbers numbers_of(const std::string& figures) {
  Numbers n;
  n.first = std::atol(figures.c_str());
  if (const size_t slash = figures.find('/'); slash != std::string::npos)
    n.second = std::atol(figures.c_str() + slash + 1);
  return n;
}

// A word of the translation: its text and byte offset in the value.
struct Word {
  std::string text;
  size_t offset;
};

// The first and second words of a translation, split at blanks and '_';
// leading quotes skipped, a word ends at a blank, '_', comma or quote.
std::vector<Word> leading_words(std::string_view v, size_t count) {
  // Offsets point past a leading quote, so only the word itself is coloured: "ab,cd ef" with its
  // opening quote gives ab at 1 and ef at 7, the cut-off cd being skipped. A piece without text,
  // such as a lone comma, is passed over and does not use up the count.
  std::vector<Word> out;
  size_t i = 0;
  while (out.size() < count && i < v.size()) {
    while (i < v.size() && (v[i] == ' ' || v[i] == '_')) ++i;
    while (i < v.size() && (v[i] == '"' || v[i] == '\x84')) ++i;
    const size_t start = i;
    while (i < v.size() && v[i] != ' ' && v[i] != '_' && v[i] != ',' && v[i] != '"' && v[i] != '\x93') ++i;
    if (i > start) out.push_back({std::string(v.substr(start, i - start)), start});
    while (i < v.size() && v[i] != ' ' && v[i] != '_') ++i;  // the rest of a cut word
  }
  return out;
}

// The words of the value for the scan: runs of letters and '-'.
std::vector<Word> scan_words(std::string_view v) {
  // These runs are what scan_from in analyse counts, and they can differ from leading_words, which
  // does not split at a full stop: "ab.cd ef" is three runs here but two words there.
  std::vector<Word> out;
  for (size_t i = 0; i < v.size();) {
    if (!is_word_char(v[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < v.size() && is_word_char(v[i])) ++i;
    out.push_back({std::string(v.substr(start, i - start)), start});
  }
  return out;
}

// Sets the first-word (or second-word) match of the slots whose lemmas the
// list shares: slots 0 and 1 always, a later slot only while no slot from 1
// on before it has taken the word.
void match_list(std::vector<StatSlot>& slots, const std::vector<std::string>& list, const Word& w,
                StatSlot::Match StatSlot::*which) {
  if (list.empty()) return;
  bool taken_from_1 = false;
  for (size_t s = 0; s < slots.size(); ++s) {
    // If the list shares lemmas with slots 0, 2 and 4, slots 0 and 2 take the word and the loop
    // ends at slot 3. Slot 0 never blocks the others, because the marked word may also stand among
    // the ordinary ones.
    if (s >= 2 && taken_from_1) break;
    if (share_a_lemma(list, slots[s].lemmas)) {
      slots[s].*which = {true, w.offset, w.text.size()};
      if (s >= 1) taken_from_1 = true;
    }
  }
}

// The analysis of one translation V of a set of `group`: which slots its
// first and second words and its scan take.
void analyse(std::vector<StatSlot>& slots, int group, std::string_view v) {
  // The slots still carry the matches of the previous set's value, whose offsets mean nothing in
  // this one.
  for (StatSlot& s : slots) s.first_word = s.second_word = s.scan = {};
  const std::vector<Word> lead = leading_words(v, 2);
  const size_t words = lead.size();
  std::vector<std::string> first, second;
  bool scan = false;
  size_t scan_from = 0;  // words of the scan to skip
  const auto expect_first = [&](const TypeFlagTable& pos, bool comparative) {
    if (words == 0) return;
    const std::string w = comparative ? po_nai(lead[0].text.c_str()) : lead[0].text;
    first = lemmas_of(w, &pos);
    // Without a lemma of the expected kind the whole value is scanned. Otherwise the first word is
    // left to match_list and the scan covers only what follows it.
    if (first.empty()) scan = true;
    else if (words >= 2) scan = true, scan_from = 1;
  };
  const auto adverb_first = [&] {
    if (words == 0) return false;
    // A known adverb is compared with the lemmas as spelled, case included, and marks each slot
    // that has it; no scan follows. Any other first word leads to a scan of the whole value, but
    // only if a second word exists.
    if (TypeHas(lead[0].text.c_str(), kTypeAdverb188)) {
      for (StatSlot& s : slots)
        for (const std::string& l : s.lemmas)
          if (l == lead[0].text) {
            s.first_word = {true, lead[0].offset, lead[0].text.size()};
            break;
          }
      return true;
    }
    if (words >= 2) scan = true;
    return false;
  };
  switch (group) {
    case 0: case 1: case 2: case 3: case 4: case 43: expect_first(ascii_noun, false); break;
    case 7: case 24: case 45: case 46: expect_first(ascii_adj, true); break;
    case 13: expect_first(ascii_verb_az, false); break;
    case 14: expect_first(ascii_verb_da, false); break;
    case 48: expect_first(ascii_verb, false); break;
    case 8:
      adverb_first();
      if (words >= 2) second = lemmas_of(po_nai(lead[1].text.c_str()), &ascii_adj);
      break;
    case 10: case 47: adverb_first(); break;
    // With two or more words the verb is looked for in second place. If it is found there the scan
    // starts at the third run, else at the first, so the opening word is still tried.
    case 15:
      if (words == 1) {
        first = lemmas_of(lead[0].text, &ascii_verb);
      } else if (words >= 2) {
        second = lemmas_of(lead[1].text, &ascii_verb);
        scan = true;
        scan_from = second.empty() ? 0 : 2;
      }
      break;
    case 5: case 6: case 44: {
      // The scan is left out only when the value fits the pattern: an adjective alone, or an
      // adjective followed by a noun. A half fit keeps the lemmas it found and is scanned as well.
      bool ok = words > 0 && TypeHasAscii(lead[0].text.c_str(), ascii_adj) != -1;
      if (ok) first = lemmas_of(lead[0].text, &ascii_adj);
      if (words >= 2) {
        const bool noun = TypeHasAscii(lead[1].text.c_str(), ascii_noun) != -1;
        if (noun) second = lemmas_of(lead[1].text, &ascii_noun);
        ok = ok && noun;
      }
      if (!ok) scan = true;
      break;
    }
    default: scan = true; break;
  }
  if (scan) {
    const std::vector<Word> all = scan_words(v);
    // Lemmas of any part of speech count here. A later run overwrites an earlier one, so a slot
    // ends up with its last match in the value.
    for (size_t i = scan_from; i < all.size(); ++i) {
      const std::vector<std::string> l = lemmas_of(all[i].text);
      for (StatSlot& s : slots)
        if (share_a_lemma(l, s.lemmas)) s.scan = {true, all[i].offset, all[i].text.size()};
    }
  }
  // An empty list makes match_list return at once, which keeps the first-word matches that
  // adverb_first has already set itself.
  if (words >= 1) match_list(slots, first, lead[0], &StatSlot::first_word);
  if (words >= 2) match_list(slots, second, lead[1], &StatSlot::second_word);
}

// Stress lists read for the stress text, in this order.
constexpr int kStressLists[] = {
    list_tables::b_list_row("b_S_single"), list_tables::b_list_row("b_S_risk"),
    list_tables::b_list_row("b_S_unsorted"), list_tables::b_list_row("b_S_alt"),
    list_tables::b_list_row("b_S_broken"), list_tables::b_list_row("b_S_dial"),
    list_tables::b_list_row("b_S_not_found"), list_tables::b_list_row("b_S_sf"),
    list_tables::b_list_row("b_S_log"), list_tables::b_list_row("b_S_log2"),
    list_tables::b_list_row("b_S_log3")};

// The text after a translation: its stress from the Bulgarian list, else
// from the first stress list that holds it; its rank; an unverified stress.
std::string stress_and_rank(const char* v) {
  std::string out;
  if (loaded(kBulgarian) && find_in_b(kBulgarian, v)) {
    char stressed[256] = "";
    // A result without a grave accent carries no stress mark, so only the source is named.
    if (get_stress_from_nonlemma(v, stressed) != -1)
      out += std::strchr(stressed, '`') ? std::string("  ") + stressed : std::string(" бг"_cp);
  } else {
    for (int row : kStressLists) {
      if (!loaded(row)) continue;
      // The first list that holds the word ends the search even when its entry has no value, so
      // the order of kStressLists decides which source is shown.
      if (const WordPair* e = find_in_b(row, v)) {
        if (e->value.get()) out += std::string(" ") + e->value.get() + ", " + translation_stress_label(row);
        break;
      }
    }
  }
  char rank[kRankTextSize];
  if (loaded(kBulgarianCorpus) && rank5000(v, rank) == 1) out += std::string(" (") + rank + ")";
  if (loaded(kStressFile32)) {
    const int type = IsLemma(v);
    // The type is checked against the table's bounds and for a missing code before it becomes part
    // of the key, which is the word, '_' and that code.
    if (type >= 0 && type < kTypeCount && bgtype_ar[size_t(type)].code) {
      const std::string key = std::string(v) + "_" + bgtype_ar[size_t(type)].code;
      if (find_in_b(kStressFile32, key.c_str())) out += " (непров. ударение)"_cp;
    }
  }
  return out;
}

}  // namespace

COLORREF stat_slot_colour(int slot) {
  // Slots past the palette share its last colour, and a negative number gets the first: 9 becomes
  // 6, -1 becomes 0.
  return kStatSlotColours[size_t(std::clamp(slot, 0, int(kStatSlotColours.size()) - 1))];
}

std::vector<StatSlot> statistics_slots(const char* english, int* marked) {
  std::vector<StatSlot> slots(1);
  if (marked) *marked = 0;
  if (english == nullptr || !loaded(kStatsbg)) return slots;
  const WordPair* e = find_in_b(kStatsbg, english);
  // A value that begins with ':' is not read as a word list; the caller still gets the one empty
  // slot 0.
  if (e == nullptr || e->value == nullptr || e->value[0] == ':') return slots;
  const std::string_view v(e->value);
  // The limit includes slot 0, so at most 19 ordinary words are kept.
  for (size_t i = 0; i < v.size() && slots.size() < size_t(kStatSlots);) {
    if (!ascii_latin_cyrillic.has(v[i])) {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < v.size() && is_word_char(v[i])) ++i;
    const std::string word(v.substr(start, i - start));
    // A word can start only on a letter, so a leading '-' or '+' is stepped over first and found
    // here just before the word; a '-' inside a word stays part of it.
    const bool is_marked = start > 0 && (v[start - 1] == '-' || v[start - 1] == '+');
    if (is_marked) {
      // The test is on lemmas, not figures: a marked word for which no lemma is found does not
      // settle slot 0, and the next marked word replaces it. Once settled, further marked words
      // are dropped and take no ordinary slot.
      if (slots[0].lemmas.empty()) {
        slots[0].figures = figures_at(v, i);
        slots[0].lemmas = lemmas_of(word);
        // Slot 0 is counted too, so this is the place the marked word would have had among the
        // ordinary ones: after two unmarked words it is 3.
        if (marked) *marked = int(slots.size());
      }
      continue;
    }
    size_t at = i;
    if (at < v.size() && v[at] == '~') ++at;
    StatSlot s;
    s.figures = figures_at(v, at);
    s.lemmas = lemmas_of(word);
    slots.push_back(std::move(s));
  }
  return slots;
}

std::vector<COLORREF> statistics_colours(const std::vector<StatSlot>& slots, int group, int marked) {
  std::vector<COLORREF> colour(slots.size(), 0);
  std::vector<Numbers> num(slots.size());
  for (size_t s = 0; s < slots.size(); ++s) num[s] = numbers_of(slots[s].figures);
  if (!slots.empty() && !slots[0].figures.empty()) {
    const StatSlot& s0 = slots[0];
    if (s0.figures[0] == '0') {
      colour[0] = 0x878787;
    } else if (group != 62) {
      colour[0] = 0x008CC0;
    } else {
      // The marked word starts from the colour of its own place. With marked 2 and figures "7/5"
      // the second number is at most 9, so 0x00AAFF becomes 0x00BFFF.
      COLORREF c = stat_slot_colour(marked);
      if (const auto& sec = num[0].second) {
        if (*sec <= 1) c = kLowGrey;
        else if (marked == 1 && *sec >= 50) c = 0x0000FF;
        else if (marked == 2 && *sec <= 9) c = 0x00BFFF;
        else if (marked == 3 && *sec <= 9) c = 0x9F9FF4;
      }
      colour[0] = c;
    }
  }
  // The order must be ascending, because a slot whose first number equals that of the slot before
  // it may copy the colour already worked out there.
  for (size_t s = 1; s < slots.size(); ++s) {
    COLORREF c = stat_slot_colour(int(s));
    const long f = num[s].first;
    const auto& sec = num[s].second;
    // A missing second number counts as 0 here and so falls under the low limits.
    const auto second_of = [&](size_t k) { return num[k].second.value_or(0); };
    if (!slots[s].figures.empty() && slots[s].figures[0] == '0') {
      c = kStressGrey;
    } else if (!sec) {
      if (f == 0) {
        c = kStressGrey;
      } else {
        // Ranks by the first number among the slots so far: for 10, 30, 20 the third slot has one
        // larger before it, gets rank 2 and so 0x00AAFF. Equal numbers do not raise the rank.
        int r = 1;
        for (size_t k = 1; k < s; ++k) r += num[k].first > f;
        c = stat_slot_colour(r);
      }
    } else if (*sec <= 1) {
      c = kLowGrey;
    } else if (s == 1) {
      if (*sec >= 50) c = 0x0000FF;
    } else if (s == 2) {
      // With "40/60" in slot 1, "20/15" here turns 0x00BCFF, since 15 is at most 19 and 60 is over
      // 50; beside "40/45" it would keep the slot's own colour.
      if (f == num[1].first) c = second_of(1) >= 50 ? 0x0000FF : colour[1];
      else if (*sec <= 9 || (*sec <= 19 && second_of(1) > 50)) c = 0x00BCFF;
    } else if (s == 3) {
      if (f == num[2].first)
        c = (second_of(2) <= 9 || (second_of(2) <= 19 && second_of(1) > 50)) ? 0x00BCFF : colour[2];
      else if (*sec <= 9) c = 0x9F9FF4;
    } else if (s == 4) {
      if (f == num[3].first) c = second_of(3) <= 9 ? 0x9F9FF4 : colour[3];
    } else if (f == num[s - 1].first) {
      c = colour[s - 1];
    }
    colour[s] = c;
  }
  return colour;
}

COLORREF c_line_colour(int group, int sense) {
  const bool odd = sense % 2 != 0;
  switch (group) {
    case 0: case 1: case 2: case 3: case 4: case 43: return odd ? 0xFF3800 : 0xFFAA00;
    case 7: case 8: case 9: return odd ? 0x00A800 : 0x00E000;
    case 24: case 46: return 0x557FFF;
    case 13: return odd ? 0x0000FF : 0x6565FF;
    case 14: return odd ? 0x007FFF : 0x00AAFF;
    case 48: return 0x2A55FF;
    case 15: return odd ? 0x007CB0 : 0x008CC0;
    case 5: case 6: case 44: return 0xFF00AB;
    default: return 0x277ABD;  // 10, 47 and every other group
  }
}

void print_c_colored_lines(Pane pane, const char* english) {
  if (!gl_PRINT_C_SYNSETS || english == nullptr || *english == '\0') return;
  int marked = 0;
  // One lookup serves all sets; only the matches inside the slots change from set to set.
  std::vector<StatSlot> slots = statistics_slots(english, &marked);
  for (int row = 0; row < list_tables::kCCount; ++row) {
    const TranslationSetInfo& set = c_glob[size_t(row)];
    if (set.count <= 0) continue;
    const WordPair* pair = find_in_c(row, english);
    if (pair == nullptr) continue;
    const std::string label = set.label ? set.label : "";
    const std::string_view key(pair->key);
    std::string line = label + ": " + pair->key.get() + " " + (pair->value.get() ? pair->value.get() : "(no definition)");
    std::replace(line.begin(), line.end(), '_', ' ');
    // The 3 is the ": " after the label and the blank after the key: label "n1" and key "dog" put
    // the value at 8. Turning '_' into ' ' keeps the length, so offsets found in the raw value
    // still fit the line.
    const size_t value_at = label.size() + key.size() + 3;

    COLORREF line_colour = c_line_colour(set.group, set.sense);
    if (set.group == kHardGroup) {
      line_colour = 0x277ABD;
      if (pair->value) {
        std::string list;
        concatenate_c_words(pair->key, list, 1, 0, 0);
        // The stress marks are removed from the joined list before it is compared with the
        // translation; an equal list gives red, one that merely contains the translation gives
        // 0x007FFF.
        list.erase(std::remove(list.begin(), list.end(), '`'), list.end());
        if (list == pair->value.get()) line_colour = 0x0000FF;
        else if (list.find(pair->value) != std::string::npos) line_colour = 0x007FFF;
      }
    }
    std::vector<COLORREF> stat_colour;
    if (pair->value && set.group != kHardGroup) {
      analyse(slots, set.group, pair->value.get());
      // The modulo moves the marked word to the end: four slots are visited as 1, 2, 3, 0, and a
      // single slot as 0.
      for (size_t s = 1; s <= slots.size(); ++s) {  // slots from 1 up, then slot 0
        const StatSlot& sl = slots[s % slots.size()];
        if (sl.matched() && !sl.figures.empty()) line += " " + sl.figures;
      }
      stat_colour = statistics_colours(slots, set.group, marked);
    }
    // Marks the end of the bold part, value and figures; what stress_and_rank adds after it is
    // painted grey.
    const size_t base = line.size();
    if (pair->value) line += stress_and_rank(pair->value);

    const long at = append_set_line(pane, line, false);
    colour_range(pane, at, at + long(label.size() + 1), line_colour);
    colour_range(pane, at + long(label.size() + 1), at + long(value_at), kBlack);
    ColorRangeOn(pane, at + long(value_at), at + long(base), p::CFM_COLOR | p::CFM_BOLD, kBlack, p::CFE_BOLD);
    if (line.size() > base) colour_range(pane, at + long(base), at + long(line.size()), kStressGrey);
    // Also keeps out the group 66 sets and empty values, for which analyse has not run and the
    // slots still hold another set's offsets.
    if (stat_colour.empty()) continue;
    // Must follow the black and bold pass over the value, which would wipe these colours. Where
    // slot 0 and an ordinary slot took the same word, the ordinary one is painted later and shows.
    for (size_t s = 0; s < slots.size(); ++s) {
      if (s == 0 && slots[0].figures.empty()) continue;
      for (const StatSlot::Match* m : {&slots[s].first_word, &slots[s].second_word, &slots[s].scan})
        if (m->on)
          ColorRangeOn(pane, at + long(value_at + m->offset), at + long(value_at + m->offset + m->length),
                       p::CFM_COLOR | p::CFM_BOLD, stat_colour[s], p::CFE_BOLD);
    }
  }
}

int is_surrounded_by_vaild(Pane, long start, long end, long text_length) {
  Pane text = hBigReRight;
  if (text == nullptr) return 0;
  static const std::string_view kNotGlue = "-'`\x84\x93\x94\x91\x92";  // - ' ` „ “ ” ‘ ’
  const auto gluing = [](char c) { return ascii_valid.has(c) && kNotGlue.find(c) == std::string_view::npos; };
  if (end < text_length) {
    const std::string after = cp1251::from_utf16(text->get_text_range(end, end + 1));
    if (after.empty() || !gluing(after[0])) return 0;
  }
  if (start <= 0) return 1;
  // One character would do for the glue test; up to 12 are fetched so that a dotted abbreviation
  // can be looked up.
  const std::string before = cp1251::from_utf16(text->get_text_range(std::max(0L, start - 12), start));
  if (before.empty()) return 0;
  const char last = before.back();
  if (last == '.' && loaded(kBulgarian)) {
    const size_t cut = before.find_last_of(" \t\r\n([");
    // The token keeps its dot and loses an opening bracket, so "(abc." is looked up as "abc.". If
    // no separator lies within the fetched text, all of it is the token.
    const std::string token = cut == std::string::npos ? before : before.substr(cut + 1);
    if (find_in_b(kBulgarian, token.c_str())) return 1;
  }
  return gluing(last) ? 1 : 0;
}

}  // namespace wb
