/*
 * Looks for a Bulgarian word in the values of English-keyed lists and prints or collects the keys
 * that match. For a search into a pane, the word's analyses first choose the translation set
 * groups; those sets are scanned, then the bulk pairs, the dictionary entries and three kinds of
 * sentence sets. One header object serves the hits before the sentences, so the word is announced
 * once and only if something is found. A busy flag guards the search, because window messages are
 * handled between sets and can call it again. The plain-text variant uses a fixed choice of groups
 * and handles no messages.
 */
#include "dictionary/reverse_search.h"

#include <cstdio>
#include <string>
#include <utility>

#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/entry_printers.h"
#include "dictionary/text/entry_text.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/rank_lookup.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "platform/event_pump.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "stress/translation_stress.h"

namespace wb {

namespace {

namespace p = platform;
using namespace set_colour;

constexpr int kBBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kBEnBg = list_tables::b_list_row("b_en_bg");
constexpr int kEnglishBulgarian = list_tables::b_list_row("b_english_bulgarian");
constexpr size_t kListMax = 1023;   // bytes of a key's translation list
constexpr size_t kSenseMax = 300;   // bytes of a dictionary sense shown whole
constexpr size_t kSenseSide = 140;  // bytes kept on each side of a hit in a longer one

// The function-local static is built at first use, so installing a shower does not depend on the
// start-up order of globals. It stays empty until one is installed.
CitationShower& citations() {
  static CitationShower shower;
  return shower;
}

bool loaded(int b_row) { return b_glob[size_t(b_row)].count > 0; }

GroupSet groups(std::initializer_list<int> list) {
  GroupSet g;
  for (int i : list) g.set(size_t(i));
  return g;
}

// Both ends are included: group_range(18, 21) sets 18, 19, 20 and 21.
GroupSet group_range(int from, int to) {
  GroupSet g;
  for (int i = from; i <= to; ++i) g.set(size_t(i));
  return g;
}

// The range check must precede the index; a type outside the table matches no code.
bool code_is(const Analysis& a, std::string_view code) {
  return a.type >= 0 && a.type < kTypeCount && kTypeCodes[size_t(a.type)] == code;
}

// The groups an analysis of the word opens.
GroupSet groups_of(const Analysis& a) {
  // The tests are independent and their groups add up. An analysis with code "name_place" opens
  // the name groups 30, 31, 32, 52, 53 and also the place groups 33 and 54.
  GroupSet g;
  if (ascii_noun[a.type]) g |= groups({0, 1, 2, 3, 4, 5, 6, 9, 17, 43, 44});
  if (ascii_adj[a.type]) g |= groups({5, 7, 8, 9, 24, 44, 45, 46});
  if (code_is(a, "188")) g |= groups({8, 10, 11, 12});
  if (ascii_verb_az[a.type]) g |= groups({9, 13, 15, 16, 24, 46, 48});
  if (ascii_verb_da[a.type]) g |= groups({9, 14, 15, 16, 24, 46, 48});
  if (code_is(a, "189")) g |= groups({26});
  if (code_is(a, "190")) g |= groups({27});
  if (code_is(a, "192")) g |= groups({8, 10, 11, 12, 25, 26, 47});
  if (code_is(a, "propr")) g |= groups({34, 55});
  if (code_is(a, "name") || code_is(a, "name_place")) g |= groups({30, 31, 32, 52, 53});
  if (code_is(a, "place") || code_is(a, "name_place")) g |= groups({33, 54});
  if (code_is(a, "cult")) g |= groups({35, 56});
  if (code_is(a, "trans")) g |= groups({36, 49, 50, 51});
  if (ascii_numeral[a.type]) g |= groups({22, 23});
  return g;
}

// The key's full translation list with stress marks, without the "(-en)"
// rank of a word wl_english lacks; a list longer than kListMax bytes ends
// at a separator with " ..." so that the cut shows.
std::string translation_list(const char* key) {
  std::string list;
  concatenate_c_words_stress(key, list, 0, 1, 1, 0);
  static const std::string_view kNoRank = " (-en)";
  if (list.size() > 5 && list.ends_with(kNoRank)) list.resize(list.size() - kNoRank.size());
  if (list.size() > kListMax) {
    // Four bytes are held back for " ...". The search starts at byte 1019, so the result has at
    // most 1019 + 4 = 1023 bytes, which is kListMax; without a separator the cut falls at 1019
    // itself.
    size_t at = list.rfind(", ", kListMax - 4);
    list.resize(at == std::string::npos ? kListMax - 4 : at);
    list += " ...";
  }
  return list;
}

// One pending message; an accelerator key sends its command instead.
void pump_one() {
  // Dispatching a message can run window code that starts another search, which is why
  // search_BG_in_c_word keeps a busy flag.
  p::EventPump& pump = p::event_pump();
  p::Msg m;
  if (!pump.peek(m, true)) return;
  if (p::window_host().translate_accelerator(m)) return;
  pump.translate(m);
  pump.dispatch(m);
}

bool main_window_open() { return hBig && p::window_host().is_window(hBig); }

void set_status(const std::string& text) {
  if (main_window_open()) p::set_status_text_a(hBig, kBigStatusLine, text);
}

// The header "word:" before the first hit of a search.
struct Header {
  Pane pane;
  const char* word;
  bool done = false;
  void once() {
    if (done) return;
    done = true;
    append_empty_line(pane);
    append_coloured(pane, std::string(word) + ":", 1, kHeader, false);
  }
};

// "label: key value [list]" with the word bold in the value.
void print_set_hit(Pane out, const TranslationSetInfo& set, const WordPair& pair,
                   const WordFinder& finder) {
  const std::string label = set.label ? set.label : "";
  const std::string_view key(pair.key), value(pair.value);
  std::string list = translation_list(pair.key);
  // Only the lengths are compared: an equal length counts as the same translations, and the list
  // is left out.
  if (list.size() == value.size()) list.clear();
  std::string line = label + ": " + pair.key.get() + " " + pair.value.get();
  const size_t value_end = line.size();
  if (!list.empty()) line += " " + list;
  const long at = append_set_line(out, line);
  // Label "ab" and key "cat" give "ab: cat ...", so key_end is 2+2+3 = 7 and the value begins at
  // 8. The hit offset is relative to the value, hence the extra 1 for the space below.
  const size_t key_end = label.size() + 2 + key.size();
  colour_range(out, at, at + long(label.size() + 1), c_set_colour(set.group, set.sense));
  colour_range(out, at + long(label.size() + 1), at + long(key_end), kKey);
  colour_range(out, at + long(key_end), at + long(value_end), kBulgarian);
  if (!list.empty()) colour_range(out, at + long(value_end), at + long(line.size()), kGrey);
  // scan_set passes only pairs whose value holds the word, so a hit exists here. Only the first
  // one is made bold.
  const size_t hit = finder.find(value);
  const long hit_at = at + long(key_end + 1 + hit);
  bold_range(out, hit_at, hit_at + long(finder.size()));
}

// "dict: key sense" with the word bold; the sense shown as entries are.
void print_dictionary_hit(Pane out, const WordPair& entry, size_t hit, size_t word_size) {
  const std::string_view value(entry.value);
  std::string_view sense = sense_around(value, hit);
  // The sense is a view into the value, so the pointer difference gives its offset there, and hit
  // can stay relative to the value.
  size_t sense_at = size_t(sense.data() - value.data());
  std::string shown_before, shown_after;
  if (sense.size() > kSenseMax) {  // a window around the hit, cut visibly
    // With a sense of 900 bytes at offset 0, a hit at 500 and a 5-byte word, from is 360 and to is
    // min(900, 645) = 645. Both sides were cut, so both get dots. A side that reaches the edge of
    // the sense gets none.
    const size_t from = hit - sense_at > kSenseSide ? hit - kSenseSide : sense_at;
    const size_t to = std::min(sense_at + sense.size(), hit + word_size + kSenseSide);
    if (from > sense_at) shown_before = "... ";
    if (to < sense_at + sense.size()) shown_after = " ...";
    sense = value.substr(from, to - from);
    sense_at = from;
  }
  const std::u16string head = u"dict: " + cp1251::to_utf16(entry.key.get()) + u" ";
  // The text before the hit, the hit and the rest are converted separately, because ReplaceAChars
  // may change a length. The bold range is therefore measured on the finished pieces, not on byte
  // offsets in the value.
  std::u16string before = cp1251::to_utf16(shown_before) +
                          cp1251::to_utf16(sense.substr(0, hit - sense_at));
  ReplaceAChars(before);
  std::u16string hit_text = cp1251::to_utf16(sense.substr(hit - sense_at, word_size));
  ReplaceAChars(hit_text);
  std::u16string rest = cp1251::to_utf16(sense.substr(hit - sense_at + word_size)) +
                        cp1251::to_utf16(shown_after);
  ReplaceAChars(rest);
  CHARRANGE start{};
  SelectReEnd(out, &start);
  WordbenchShowMessageW(out, (head + before + hit_text + rest).c_str(), 1);
  const long at = start.cpMin;
  const long key_end = at + long(head.size()) - 1;
  const long hit_at = key_end + 1 + long(before.size());
  colour_range(out, at, key_end, kKey);
  colour_range(out, key_end, hit_at + long(hit_text.size() + rest.size()), kBulgarian);
  bold_range(out, hit_at, hit_at + long(hit_text.size()));
}

// Scans one set; returns its hits.
int scan_set(const TranslationSetInfo& set, const WordFinder& finder, Header& header, Pane source,
             Pane out, int hits_before) {
  int hits = 0;
  for (long i = 0; i < set.count; ++i) {
    const WordPair& pair = set.first[i];
    if (!pair.value || !finder.in(pair.value)) continue;
    header.once();
    print_set_hit(out, set, pair, finder);
    // Only a search from the main text pane into the lower info pane also fills the upper info
    // pane with the English entry of each hit.
    if (source && source == hBigReRight && out && out == hInfoReBot) {
      print_EN_detailed(hInfoReTop, pair.key, 1);
      // The sum is zero only at the first hit of the whole search, so citations appear at most
      // once. The last test matters because calling an empty std::function throws.
      if (hits_before + hits == 0 && gl_SEARCH_IN_BULK_EN && std::string_view(pair.key).size() > 1 &&
          (!gl_SEARCH_IN_BULK_BG || first_loaded_bulk_row() < 0) && citations())
        citations()(pair.key);
    }
    ++hits;
  }
  return hits;
}

}  // namespace

void set_reverse_search_citations(CitationShower shower) { citations() = std::move(shower); }

GroupSet reverse_search_groups(const char* word) {
  // These groups are searched whatever the analyses say, so even a word with no analysis gets a
  // non-empty set.
  GroupSet any = groups({29, 57, 60, 61, 62, 63, 65});
  bool analysed = false;
  walk_analyses(word, [&](const Analysis& a) {
    any |= groups_of(a);
    analysed = true;
    return false;
  });
  // If b_bulgarian is not loaded, nothing can be said to be known, and the word counts as open.
  // The analyses decide the result only for a word that is not open.
  const bool open = !loaded(kBBulgarian) || find_in_b(kBBulgarian, word) == nullptr ||
                    IsTypeProperOnly(word) == 1;
  if (!open) return any;
  if (ascii_upper.has(word[0]))
    return group_range(29, 38) | group_range(49, 57) | groups({60, 61, 63, 65});
  (void)analysed;
  return GroupSet().set();
}

std::string_view sense_around(std::string_view value, size_t offset) {
  if (offset > value.size()) offset = value.size();
  // The mark is sought strictly before the offset. In "# one @ two" with offset 8, the mark at 6
  // gives from 7, no later mark gives to 11, and trimming the space leaves "two". For offset 0 the
  // sense starts at the value's start, even if a mark stands there.
  size_t from = value.find_last_of("#@", offset == 0 ? 0 : offset - 1);
  from = (from == std::string_view::npos || from >= offset) ? 0 : from + 1;
  size_t to = value.find_first_of("#@", offset);
  if (to == std::string_view::npos) to = value.size();
  while (from < to && value[from] == ' ') ++from;
  while (to > from && value[to - 1] == ' ') --to;
  return value.substr(from, to - from);
}

long for_each_entry_translating(const char* word,
                                const std::function<void(const WordPair&, size_t)>& visit) {
  // A word of one byte is refused, as in search_BG_in_c_word. An empty visit is allowed and leaves
  // just the count.
  if (word == nullptr || std::string_view(word).size() <= 1 || !loaded(kBEnBg)) return 0;
  const WordFinder finder(word, true, true);
  const ListInfo& list = b_glob[size_t(kBEnBg)];
  long n = 0;
  for (long i = 0; i < list.count; ++i) {
    const WordPair& e = list.first[i];
    if (!e.value) continue;
    const size_t hit = finder.find(e.value.get());
    if (hit == std::string_view::npos) continue;
    ++n;
    if (visit) visit(e, hit);
  }
  return n;
}

int search_BG_in_c_word(const char* word, Pane source, Pane out) {
  if (fg_BG_in_c_running == 1) {  // called from inside a running search
    fg_BG_in_c_running = 0;
    return 0;
  }
  // Each return below must clear this flag, or the next search would be taken for a nested call
  // and return 0.
  fg_BG_in_c_running = 1;
  if (word == nullptr || std::string_view(word).size() <= 1) {
    fg_BG_in_c_running = 0;
    return 0;
  }
  GroupSet scanned = reverse_search_groups(word);
  if (gl_cancel) {  // Esc before the search: every set
    scanned.set();
    gl_cancel = 0;
    if (main_window_open() && !fg_rtf_running) p::set_status_text_a(hBig, kBigCodeLabel, "");
  }
  p::EventPump& pump = p::event_pump();
  // While the sets are scanned, the pump reports Esc through this search's own flag. The earlier
  // flag is put back right after the loop, so the caller's cancelling works as before.
  std::uint8_t* previous_cancel = pump.cancel_flag();
  pump.set_cancel_flag(&gl_cancel_BG_in_c);

  const WordFinder finder(word, true);
  Header header{out, word};
  int hits = 0, sets_scanned = 0;
  bool cancelled = false;
  for (int row = 0; row < list_tables::kCCount; ++row) {
    const TranslationSetInfo& set = c_glob[size_t(row)];
    if (is_never_searched_set(row) || set.group == 64) continue;
    // Messages are taken before the group test, so sets that are passed over also keep the windows
    // responsive and let Esc be noticed. A cancel leaves only this loop; the bulk pairs,
    // dictionary and sentences are still searched.
    pump_one();
    if (gl_cancel_BG_in_c == 1) {
      gl_cancel_BG_in_c = 0;
      cancelled = true;
      break;
    }
    if (!scanned.test(size_t(set.group))) continue;
    ++sets_scanned;
    hits += scan_set(set, finder, header, source, out, hits);
    char status[256];
    std::snprintf(status, sizeof status, "(ESC to cancel) %s %d %s", word, sets_scanned,
                  set.label ? set.label : "");
    set_status(status);
  }
  pump.set_cancel_flag(previous_cancel);

  if (loaded(kEnglishBulgarian)) {
    const ListInfo& bulk = b_glob[size_t(kEnglishBulgarian)];
    for (long i = 0; i < bulk.count; ++i) {
      const WordPair& e = bulk.first[i];
      // The whole value must equal the word, ignoring case, unlike the whole-word search inside
      // the values elsewhere.
      if (!e.value || cp1251::icmp(e.value, word) != 0) continue;
      header.once();
      append_coloured(out, std::string("bulk: ") + e.key.get() + " " + e.value.get(), 1, kBulgarian, false);
      ++hits;
    }
  }
  for_each_entry_translating(word, [&](const WordPair& e, size_t hit) {
    header.once();
    print_dictionary_hit(out, e, hit, finder.size());
    ++hits;
  });

  // This is written before the sentence searches, so the number counts set, bulk and dictionary
  // hits but no sentences.
  if (main_window_open())
    set_status((cancelled ? "BG CANCELED! (" : "DONE! (") + std::to_string(hits) + ")");
  if (source && source == hBigReRight && out && out == hInfoReBot) move_carret_to_the_start(hInfoReTop);

  int sentences = search_BG_in_c_sentence(word, out, custom_sentence_sets(),
                                          "----- sentence (custom)-----", 0x0000FF);
  // The |= does not short-circuit: all three sentence searches run even when an earlier one found
  // something.
  sentences |= search_BG_in_c_sentence(word, out, plain_sentence_sets(),
                                       "-------- sentence --------", 0x277ABD);
  sentences |= search_BG_in_c_sentence(word, out, comma_sentence_sets(),
                                       "----- sentence (comma)-----", 0x0000FF);
  fg_BG_in_c_running = 0;
  return hits > 0 || sentences ? 1 : 0;
}

int search_BG_in_c_sentence(const char* word, Pane out, const SentenceVariant& sets,
                            const char* title, COLORREF label_colour) {
  if (word == nullptr || *word == '\0') return 0;
  const WordFinder finder(word, true);
  // Each call has its own header, so the word is announced again for every sentence kind that has
  // hits.
  Header header{out, word};
  bool any = false;
  for (size_t position = 0; position < list_tables::kSentencesPerFamily; ++position) {
    for (const SentenceFamilyTable* family : sets.families) {
      const SentenceSetInfo& set = (*family)[position];
      for (long i = 0; i < set.count; ++i) {
        const SentencePair& pair = set.first[i];
        if (!pair.en || !pair.bg) continue;
        const size_t hit = finder.find(pair.bg.get());
        if (hit == std::string_view::npos) continue;
        if (!any) {
          header.once();
          append_coloured(out, title, 1, kGrey, false);
        }
        any = true;
        const std::string label = set.label ? set.label : "";
        std::string line = label + ": " + pair.en.get();
        // A zero mark adds nothing. The offsets are taken after the mark: "s: Hi!" gives
        // english_end 6 and bg_at 7, so a hit at 4 in the Bulgarian sentence is bold from 11.
        if (pair.en_mark) line += char(pair.en_mark);
        const size_t english_end = line.size();
        line += ' ';
        const size_t bg_at = line.size();
        line += pair.bg;
        if (pair.bg_mark) line += char(pair.bg_mark);
        const long at = append_set_line(out, line);
        colour_range(out, at, at + long(label.size() + 1), label_colour);
        colour_range(out, at + long(label.size() + 1), at + long(english_end), kKey);
        colour_range(out, at + long(english_end), at + long(line.size()), kBulgarian);
        bold_range(out, at + long(bg_at + hit), at + long(bg_at + hit + finder.size()));
      }
    }
  }
  return any ? 1 : 0;
}

int get_EN_from_BG_in_c_word(const char* word, std::string& out) {
  out.clear();
  // The return value is the same with or without hits; the caller must look at whether out is
  // empty.
  if (word == nullptr || *word == '\0') return gl_cct;
  const GroupSet wanted = group_range(18, 21) | group_range(29, 38) | group_range(49, 57) |
                          groups({60, 61, 63, 65});
  const WordFinder finder(word, true);
  for (int row = 0; row < list_tables::kCCount; ++row) {
    const TranslationSetInfo& set = c_glob[size_t(row)];
    if (is_never_searched_set(row) || !wanted.test(size_t(set.group))) continue;
    for (long i = 0; i < set.count; ++i) {
      const WordPair& pair = set.first[i];
      if (!pair.value || !finder.in(pair.value)) continue;
      std::string list = translation_list(pair.key);
      if (list.size() == std::string_view(pair.value).size()) list.clear();
      if (!out.empty()) out += "\r\n";
      // The rank is divided as an integer: 12345 gives "12K", and anything from 0 to 999 gives
      // "0K".
      out += "/" + std::string(pair.key) + " " + std::to_string(GetCorpusRankInt(pair.key) / 1000) +
             "K " + (set.label ? set.label : "") + ":";
      if (!list.empty()) out += " " + list;
    }
  }
  return gl_cct;
}

}  // namespace wb
