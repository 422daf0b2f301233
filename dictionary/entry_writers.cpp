/*
 * Turns a stored English entry into display text and writes it to several panes, coloured by
 * offsets into that text. WriteCompleteToken drives the work for one word: a known word is first
 * built as a single line, and that returned line is reused for the balloon, the Bulgarian pane and
 * the laid-out version; an unknown word leads to spelling suggestions instead. Suggestions travel
 * through shared globals (spelling_sh, spelling_long, gl_suggest_ct) that the next spelling check
 * replaces, so they must be printed before another check runs. Colouring needs the text exactly as
 * inserted, since index i of the text is taken as pane position start + i.
 */
#include "dictionary/entry_writers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/interface_texts.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/entry_colour.h"
#include "dictionary/neighbourhood.h"
#include "dictionary/stats_printers.h"
#include "dictionary/summary_line.h"
#include "dictionary/text/entry_format.h"
#include "dictionary/text/entry_text.h"
#include "dictionary/text/scratch_buffers.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "spelling/english_sets.h"
#include "spelling/english_suggest.h"
#include "spelling/token_suggest.h"

namespace wb {

namespace {

namespace p = platform;
namespace col = writer_colour;

constexpr int kBEnBg = 2;
constexpr int kWlEnglish = 0;
constexpr int kWlEnglish2 = 2;
constexpr size_t kBalloonDefinitionBytes = 130;

// Windows-1251 gives one UTF-16 unit per byte, which is why byte lengths can be used below as pane
// lengths.
std::u16string w16(std::string_view a) { return cp1251::to_utf16(a); }

std::u16string number_of(long n) {
  std::u16string s;
  for (char c : std::to_string(n)) s += char16_t(c);
  return s;
}

// The text bounded by the work buffer.
std::u16string bounded(std::u16string text) {
  // Up to 32,767 units pass unchanged, leaving room for a terminator in a buffer of 32,768; a
  // longer text is cut with 32,767 as the limit.
  if (text.size() < kEntryWorkUnits) return text;
  return cut_at_sense(text, kEntryWorkUnits - 1);
}

void colour(Pane pane, long from, long to, COLORREF c, bool bold) {
  // An empty range is skipped. Bold is part of the mask in both cases, so passing false removes
  // bold instead of leaving it as it was.
  if (to > from)
    ColorRangeOn(pane, from, to, p::CFM_COLOR | p::CFM_BOLD, c, bold ? p::CFE_BOLD : 0u);
}

// Transcriptions, Latin runs and sense numbers of a one-line text.
void colour_one_line(Pane pane, std::u16string_view text, long start) {
  ColorTranscription(pane, text, start, 0);
  ColorLatin(pane, text, start, 0);
  ColorNumericOnOneLine(pane, text, start, 0);
}

// Appends UTF-16 text with `breaks` line breaks; returns where it starts.
long append_w(Pane pane, std::u16string_view text, std::uint8_t breaks) {
  // Read before the append, because afterwards the end offset would lie behind the new text.
  long at = GetReEndOffset(pane);
  std::u16string t(text);
  WordbenchShowMessageW(pane, t.c_str(), breaks);
  return at;
}

const WordPair* entry_of(const char* word) {
  return b_glob[kBEnBg].count > 0 ? find_in_b(kBEnBg, word) : nullptr;
}

// The index behind the last '[' ... ']' pair, npos when there is none.
size_t after_last_bracket(std::u16string_view t) {
  // In "a [b] c [d] e" the result moves from 5 to 11. An opening bracket without a closing one
  // ends the search and keeps the last complete pair, so "a [b] c [d" gives 5.
  size_t behind = std::u16string_view::npos;
  for (size_t open = t.find(u'['); open != std::u16string_view::npos; open = t.find(u'[', behind)) {
    size_t close = t.find(u']', open + 1);
    if (close == std::u16string_view::npos) break;
    behind = close + 1;
  }
  return behind;
}

std::u16string lang_text(int slot, std::u16string_view fallback) {
  const std::u16string& t = gl_lang[size_t(slot)];
  return t.empty() ? std::u16string(fallback) : t;
}

}  // namespace

std::string english_rank_text(const char* word) {
  const WordPair* r = m_glob[kWlEnglish].count > 0 ? find_in_m(kWlEnglish, word) : nullptr;
  // The three results tell apart a word not found (or a list not loaded), a listed word without a
  // value, and a ranked word, whose value is read up to 255 bytes.
  if (r == nullptr) return "-en";
  if (r->value == nullptr) return "(rare, no rank)";
  return "rank:" + std::string(r->value, strnlen(r->value, 255));
}

// Builds the line first, then inserts it at start and colours it there, and finally repeats it in
// hLiveRe. It switches redrawing of the pane on at the end, so a caller that froze the same pane
// has to freeze it again.
std::u16string WriteOneColoredLine(Pane pane, const WordPair& entry, std::u16string_view headword,
                                   int rank, bool key_source, long start) {
  p::set_redraw(pane, false);
  std::u16string head = key_source && entry.key.get() ? w16(entry.key.get()) : std::u16string(headword);
  std::u16string line = head + u" ";
  std::u16string rank_part;
  if (gl_PRINT_RANK_IN_ONELINE && rank != kNoRank) rank_part = number_of(rank) + u" ";
  line += rank_part;
  if (entry.value != nullptr) {
    std::string_view v(entry.value, strnlen(entry.value, kShownValueMax));
    std::string numbered = number_signs_to_numbers(v);
    // An empty conversion result makes the value go in as it was read.
    line += w16(numbered.empty() ? v : std::string_view(numbered));
  } else {
    line += u"+bg, no definition";
  }
  line = remove_bulk_labelW(line);
  ReplaceAChars(line);
  line = bounded(std::move(line));
  if (pane != nullptr) {
    std::uint32_t mask = p::set_event_mask(pane, 0);
    // Sets the format at the empty insertion point to black and not bold, so the new line does not
    // take over the look of the text before it.
    ColorRangeOn(pane, start, start, p::CFM_COLOR | p::CFM_BOLD, 0, 0);
    p::ex_set_sel(pane, start, start);
    p::replace_sel(pane, line, false);
    p::replace_sel(pane, u"\r", false);
    p::set_event_mask(pane, mask);
    colour(pane, start, start + long(head.size()), col::kOneLineHead, true);
    if (!rank_part.empty()) {
      // The 1 is the blank after the headword. For "run" with rank 512 at start 40, the headword
      // covers 40 to 43 and the rank part, with its trailing blank, 44 to 48.
      long r = start + long(head.size()) + 1;
      colour(pane, r, r + long(rank_part.size()), col::kRank, true);
    }
    colour_one_line(pane, line, start);
    p::set_redraw(pane, true);
    p::invalidate(pane);
  }
  if (hLiveRe != nullptr) {
    long at = append_w(hLiveRe, line, 1);
    colour(hLiveRe, at, at + long(head.size()), col::kOneLineHead, true);
    colour_one_line(hLiveRe, line, at);
    // Puts the caret at the beginning of the new line rather than behind it.
    p::ex_set_sel(hLiveRe, at, at);
  }
  return line;
}

// Edits a copy of the line in three steps: group numerals, then sense numbers, then a fallback
// place for the head line when neither was found. The result is appended to the end of the pane,
// so start must be the pane's end offset at the time of the call.
std::u16string WriteSplitColoredDefinition(Pane pane, std::u16string_view line,
                                           std::u16string_view rank_text,
                                           std::u16string_view labels, size_t headword_len,
                                           long start) {
  static constexpr std::u16string_view kNumerals[] = {u"I",  u"II",  u"III",  u"IV", u"V",
                                                      u"VI", u"VII", u"VIII", u"IX"};
  const std::u16string head_line =
      u"   " + std::u16string(rank_text) + u" " + std::u16string(labels) + u"\n\n";
  std::u16string text(line);
  std::vector<long> roman{0};  // entry 0 is not read
  for (size_t k = 0; k < std::size(kNumerals); ++k) {
    std::u16string pat = u" " + std::u16string(kNumerals[k]) + u". ";
    size_t at = text.find(pat);
    // Numerals are looked for in sequence and the first one missing ends the search, so a "II."
    // without an "I." starts no group.
    if (at == std::u16string::npos) break;
    std::u16string repl = (k == 0 ? head_line : std::u16string(u"\n\n")) +
                          std::u16string(kNumerals[k]) + u". ";
    text.replace(at, pat.size(), repl);
    // Points at the numeral itself: the replacement ends in the numeral, a dot and a blank, so its
    // size less the numeral's length and 2 is what stands before it. With "I. " behind a head line
    // of 20 units found at index 5, this is 5 + 23 - 1 - 2 = 25 plus start.
    roman.push_back(start + long(at + repl.size() - kNumerals[k].size() - 2));
  }
  const bool groups = roman.size() > 1;
  bool senses = false;
  for (int n = 1; n <= entry_colour::kMaxColouredSense; ++n) {
    std::u16string pat = u" " + number_of(n) + u". ";
    for (size_t at = text.find(pat); at != std::u16string::npos; at = text.find(pat, at + 1)) {
      // Without groups, the first "1." also brings in the head line. With groups the head line is
      // already there, and each sense swaps its blank for a line feed, unit for unit, which keeps
      // the numeral positions recorded above valid.
      if (!groups && n == 1 && !senses) {
        std::u16string repl = head_line + number_of(n) + u". ";
        text.replace(at, pat.size(), repl);
        // Moves to the blank that ends the replacement, so the next search starts behind the text
        // just put in.
        at += repl.size() - 1;
      } else {
        text[at] = u'\n';
      }
      senses = true;
    }
  }
  if (!groups && !senses) {
    // With no groups or senses, the head line takes the place of the blank after the last bracket
    // pair, or of the first blank if there are no brackets. If something other than a blank
    // follows the bracket, the text stays as it is.
    size_t behind = after_last_bracket(text);
    if (behind == std::u16string::npos) {
      size_t blank = text.find(u' ');
      if (blank != std::u16string::npos) text.replace(blank, 1, head_line);
    } else if (behind < text.size() && text[behind] == u' ') {
      text.replace(behind, 1, head_line);
    }
  }
  // The layout adds units to a line that was already bounded, so the limit is applied again before
  // the text goes into the pane.
  text = bounded(std::move(text));
  append_w(pane, text, 1);
  p::v_scroll(pane, p::SB_TOP);
  colour(pane, start, start + long(headword_len), col::kSplitHead, true);
  ColorTranscription(pane, text, start, 0);
  ColorRoman(pane, roman.data(), int(roman.size()) - 1);
  ColorNumeric(pane, text, start, 0);
  // The first line holds the headword, rank and labels, so Latin colouring begins after it.
  ColorLatin(pane, text, start, 1);
  return text;
}

namespace {

// The info text of a known word: the head line in place of a blank.
std::u16string balloon_line(std::u16string line, const std::u16string& head) {
  // Looks for the blank before "I. ", else before "1. ", else after the last bracket pair, else
  // the first blank. In "cat [kat] 1. x" the number is at 10, so the blank at 9 is replaced; the
  // check at the end leaves the line alone if that unit is no blank.
  size_t place = std::u16string::npos;
  size_t g = line.find(u"I. ");
  size_t s = line.find(u"1. ");
  if (g != std::u16string::npos) {
    if (g > 0) place = g - 1;
  } else if (s != std::u16string::npos && s > 0) {
    place = s - 1;
  }
  if (place == std::u16string::npos) {
    place = after_last_bracket(line);
    if (place == std::u16string::npos) place = line.find(u' ');
  }
  if (place != std::u16string::npos && place < line.size() && line[place] == u' ')
    line.replace(place, 1, head);
  return line;
}

// The definitions of the current suggestions, formatted, with one break.
void print_suggestion_definitions(Pane pane, const WordPair* list, long count, bool one_line) {
  // Works on the suggestions left by the latest spelling check, so one must have run before. The
  // text is then read from the shared buffer bW up to its terminator.
  define_all_suggestions(list, count);
  std::u16string defs(bW, std::char_traits<char16_t>::length(bW));
  if (defs.empty()) return;
  long at = append_w(pane, defs, 1);
  if (one_line) {
    ColorNumericOnOneLine(pane, defs, at, 0);
    return;
  }
  colour_one_line(pane, defs, at);
}

void append_coloured_big(Pane pane, std::u16string_view text, std::uint8_t breaks, COLORREF c) {
  long at = append_w(pane, text, breaks);
  ColorRangeBig(pane, at, at + long(text.size()), c);
}

// Reports the missing word in the short pane and the balloon, then gathers suggestions. They are
// shown for mode 1 alone, but are gathered in the other modes too, because maintainer_lists reads
// them afterwards.
void unknown_word(Pane pane, const char* word, int mode, const std::string& rank,
                  const std::string& labels) {
  std::string bg_line = std::string(word) + " " + rank + " -bg " + labels + "\r\n";
  WordbenchShowMessage(hAddReShort3, bg_line.c_str(), 0);
  if (hInfo != 0) {
    PrintH_Triple(hInfoReTop, word);
    print_DEL_HARD_data(hInfoReTop, word);
    print_corpus_data_Double(hInfoReTop, word);
  }
  balloon_append(w16(bg_line));
  // token_suggest takes a writable buffer, so it gets a copy of the word.
  std::string w(word);
  if (gl_ENGLISH_VERSION) {
    token_suggest(w.data(), glMsg, kGlMsgSize);
  } else {
    const EnglishListInfo& en = m_glob[kWlEnglish];
    spellcheck(word, 0, 0, en.first, en.count);
  }
  if (mode == 1 && spelling_sh[0] != '\0') {
    if (gl_ENGLISH_VERSION) WordbenchShowMessage(pane, glMsg, 0);
    std::u16string heading = gl_suggest_ct == 1
                                 ? lang_text(150, u"Може би имате предвид: ")
                                 : lang_text(151, u"Може би имате предвид едно от тези: ");
    append_coloured_big(pane, heading, 0, col::kSuggestHeading);
    append_coloured_big(pane, w16(spelling_sh), 1, col::kSuggestList);
    balloon_append(u"\r\n" + lang_text(152, u"Може би: ") + w16(spelling_sh) + u"\r\n");
    if (!gl_ENGLISH_VERSION) {
      const ListInfo& b = b_glob[kBEnBg];
      print_suggestion_definitions(pane, b.first, b.count, false);
    }
  }
  if (mode == 1 && !fg_from_add) p::v_scroll(pane, p::SB_TOP);
  const WordPair* e2 = m_glob[kWlEnglish2].count > 0 ? find_in_m(kWlEnglish2, word) : nullptr;
  if (e2 && e2->value) {
    std::string_view def(e2->value);
    // A definition of 200 bytes appears as its first 130 followed by three dots; one of exactly
    // 130 is shown whole.
    std::u16string text = def.size() > kBalloonDefinitionBytes
                              ? w16(def.substr(0, kBalloonDefinitionBytes)) + u"..."
                              : w16(def);
    balloon_append(u"\r\n" + text + u"\r\n");
  }
}

void maintainer_lists(Pane pane, const char* word, bool known) {
  const EnglishListInfo& en = m_glob[kWlEnglish];
  // For an unknown word the suggestions from unknown_word are still in place; a known word has had
  // no check yet, so it is made here.
  if (known) spellcheck(word, 0, 0, en.first, en.count);
  if (gl_suggest_ct > 0) {
    if (known && !gl_ENGLISH_VERSION) {
      const ListInfo& b = b_glob[kBEnBg];
      print_suggestion_definitions(pane, b.first, b.count, false);
    }
    long at = append_w(pane, u"similar: ", 0);
    colour(pane, at, at + 9, col::kSimilar, false);
    at = append_w(pane, w16(spelling_sh), 2);
    colour(pane, at, at + long(std::strlen(spelling_sh)), col::kMaintainerList, false);
    append_w(pane, w16(spelling_long), 1);
  }
  const EnglishListInfo& en2 = m_glob[kWlEnglish2];
  // Replaces the suggestion globals with results from the second list, which is why the first list
  // has to be printed above.
  spellcheck(word, 0, 0, en2.first, en2.count);
  if (gl_suggest_ct > 0) {
    append_w(pane, u"", 1);
    long at = append_w(pane, u"similar2: ", 0);
    colour(pane, at, at + 10, col::kSimilar, false);
    at = append_w(pane, w16(spelling_sh), 2);
    colour(pane, at, at + long(std::strlen(spelling_sh)), col::kMaintainerList, false);
    append_w(pane, w16(spelling_long), 2);
    print_suggestion_definitions(pane, en2.first, en2.count, true);
  }
}

}  // namespace

// Writes one word to the given pane and, along the way, to the short pane, the Bulgarian pane and
// the balloon. The separator for mode 3 goes first so that it stands above the headword whether or
// not an entry is found.
int WriteCompleteToken(Pane pane, const char* word, int mode) {
  if (word == nullptr) return 1;
  std::u16string word_w = w16(word);
  if (mode == 3) {
    append_w(pane,
             pane != nullptr && pane == hInfoReTop
                 ? u"\n----------------------------stem, etc.------------------\n"
                 : u"\n-----------------------------------------------------------stem, "
                   u"etc.-----------------------------------------------------------\n",
             0);
    balloon_append(u"\n");
  }
  std::string rank = english_rank_text(word);
  char labels[kEnglishLabelSize];
  isinset_out(word, labels);
  const WordPair* entry = entry_of(word);
  if (entry != nullptr) {
    std::u16string line =
        WriteOneColoredLine(hAddReShort3, *entry, word_w, kNoRank, true, GetReEndOffset(hAddReShort3));
    // The one-line form is already in the short pane here; -1 tells the caller to write no further
    // forms or stems.
    if (fg_from_add && !hAddUpdateDefAfterAdd_checked) return -1;
    std::u16string head = u"   " + w16(rank) + w16(labels) + u"\n\n";
    balloon_append(balloon_line(line, head) + u"\n");
    // The remembered word stops the same entry from being added twice in a row to this pane.
    // One-letter keys and mode 3 are kept out of it.
    if ((mode == 1 || mode == 2) && std::strlen(entry->key) > 1 && word_w != glob_word_printed_bgW) {
      long at = append_w(hAddReBg, line, 1);
      colour(hAddReBg, at, at + long(word_w.size()), col::kBgPaneHead, true);
      colour_one_line(hAddReBg, line, at);
      glob_word_printed_bgW = word_w;
    }
    // The end offset is taken at the call, since the appended layout is coloured from that
    // position.
    WriteSplitColoredDefinition(pane, line, w16(rank), w16(labels), word_w.size(),
                                GetReEndOffset(pane));
    append_w(pane, u"", 1);
  } else {
    unknown_word(pane, word, mode, rank, labels);
  }
  if (is_maintainer_mode()) maintainer_lists(pane, word, entry != nullptr);
  return 1;
}

}  // namespace wb
