/*
 * Searches the b_en_bg list for a text, in the values or in the headwords, and lists the matching
 * entries in a pane with the matches coloured. dictionary_text_search checks the search box and
 * converts its text to 1251. search_dictionary_text then compares lower-cased bytes but shows the
 * original spelling, collecting the output and its marks first and filling the pane at the end.
 */
#include "shell/windows/dictionary/dictionary_search.h"

#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "dictionary/text/entry_text.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

struct Highlight {
  long from, to;
  p::COLORREF colour;
};

// The shown form of 1251 text and where each byte starts in it (one entry
// more for the end): substitute letters may grow into two characters.
struct Shown {
  std::u16string text;
  std::vector<long> at;
};

// If the second of three bytes grows into two characters, at becomes {0, 1, 3, 4}, and a match on
// that byte covers characters 1 to 3.
Shown shown_form(std::string_view bytes) {
  Shown s;
  s.at.reserve(bytes.size() + 1);
  for (char c : bytes) {
    s.at.push_back(long(s.text.size()));
    std::u16string w = cp1251::to_utf16(std::string_view(&c, 1));
    ReplaceAChars(w);
    s.text += w;
  }
  s.at.push_back(long(s.text.size()));
  return s;
}

std::string display_text(const char* value) {
  std::string numbered = number_signs_to_numbers(value);
  return numbered.empty() ? std::string(value) : numbered;
}

// Every occurrence of the needle in the haystack, each search going on
// after the end of the previous one.
std::vector<size_t> occurrences(const std::string& hay, const std::string& needle) {
  // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2. The needle must not be empty, as a
  // step of zero would never end.
  std::vector<size_t> found;
  for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + needle.size()))
    found.push_back(at);
  return found;
}

}  // namespace

SearchCounts search_dictionary_text(Pane out, std::string_view text, bool headwords) {
  SearchCounts n;
  const std::string needle = cp1251::to_lower(text);
  std::u16string shown;
  std::vector<Highlight> marks;
  const ListInfo& b = b_glob[size_t(list_tables::b_row::b_en_bg)];
  for (long i = 0; i < b.count; ++i) {
    const WordPair& e = b.first[i];
    if (!headwords) {
      if (i % 1024 == 0 && i > 0) unfreeze2();
      if (!e.value) continue;
      const std::string display = display_text(e.value);
      // Offsets found in the lower-cased copy later index the map of the original, so to_lower
      // must keep one byte for each byte.
      const std::vector<size_t> found = occurrences(cp1251::to_lower(display), needle);
      if (found.empty()) continue;
      ++n.entries;
      shown += cp1251::to_utf16(e.key.get());
      shown += u' ';
      const long base = long(shown.size());
      const Shown s = shown_form(display);
      shown += s.text;
      // A lone CR, since a rich edit control counts a paragraph break as one position; CR LF would
      // shift later marks.
      shown += u'\r';
      for (size_t at : found) {
        ++n.occurrences;
        marks.push_back({base + s.at[at], base + s.at[at + needle.size()], kSearchRed});
      }
      continue;
    }
    const std::string key = cp1251::to_lower(e.key.get());
    const std::vector<size_t> found = occurrences(key, needle);
    if (found.empty()) continue;
    ++n.entries;
    // Searching "read" marks the headword "read" red, but bytes 1 to 5 of "bread" blue.
    const p::COLORREF colour = key == needle ? kSearchRed : kSearchBlue;
    const long base = long(shown.size());
    const Shown k = shown_form(e.key.get());
    shown += k.text;
    if (e.value) {
      shown += u' ';
      shown += shown_form(display_text(e.value)).text;
    }
    shown += u'\r';
    for (size_t at : found) {
      ++n.occurrences;
      marks.push_back({base + k.at[at], base + k.at[at + needle.size()], colour});
    }
  }
  format_glMsg("\r\nDONE, %d found in %d headwords\r\n", n.occurrences, n.entries);
  shown += p::normalise_breaks(cp1251::to_utf16(glMsg));
  shown += u'\r';
  // Without a pane the counts are still returned.
  if (!out) return n;
  out->set_redraw(false);
  p::set_text_ex(out, shown, p::ST_DEFAULT);
  for (const Highlight& h : marks) {
    out->set_selection({h.from, h.to});
    p::CharFormat f;
    f.mask = p::CFM_COLOR | p::CFM_BOLD;
    f.effects = p::CFE_BOLD;
    f.color = h.colour;
    out->set_char_format(p::SCF_SELECTION, f);
  }
  // Takes the selection off the last match and back to the start.
  out->set_selection({0, 0});
  out->set_redraw(true);
  return n;
}

void dictionary_text_search(Window w, bool headwords) {
  (void)w;
  const std::u16string text = p::get_text(hAddReShortCopy);
  if (text.empty()) {
    p::oops_box_w(0, u"The search box is empty, enter some string and try again");
    return;
  }
  if (text.size() > kSearchTextMax) {
    p::oops_box_w(0, u"The search text is longer than 1,023 characters; shorten it and try again");
    return;
  }
  // Three characters or fewer end the search without a box.
  if (text.size() <= 3) return;
  search_dictionary_text(hAddReDictionary, cp1251::from_utf16_nearest(text), headwords);
}

}  // namespace wb
