// The English window of an aligner step and its translation set 0.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "corpus/aligner.h"
#include "corpus/translation_forms.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

constexpr int kWindowSet = 0;
constexpr size_t kKeyMax = 2047;
constexpr int kLongestCollocation = 6;

bool is_word(const char* w, const char* what) { return cp1251::icmp(w, what) == 0; }
bool is_article_or_of(const char* w) {
  return is_word(w, "the") || is_word(w, "a") || is_word(w, "an") || is_word(w, "of");
}
bool latin_or_digit(const char* w) { return ascii_latin.has(w[0]) || HasDigit(w); }

// An empty separator passes too; any other character, such as a full stop, keeps a collocation
// from spanning it.
bool plain_joint(const char* separator) {
  for (const char* s = separator; *s; ++s)
    if (*s != ' ' && *s != ',' && *s != '\r') return false;
  return true;
}

// Blanks become "_", tabs blanks (and so "_"), the typographic apostrophe "'".
void sentence_key(std::string& key) {
  // Commas stay as they are: "yes, sir" becomes "yes,_sir".
  for (char& c : key) {
    if (c == '\t' || c == ' ') c = '_';
    else if (c == '\x92') c = '\'';
  }
}

void mark_collocation(Pane pane, const TextToken* en, long t, int length) {
  if (!pane) return;
  if (length == 2 && gl_CORPUS_UNDERLINE) {
    for (int k = 0; k < 2; ++k) {
      const TextToken& tok = en[t + k];
      ColorRangeOn(pane, tok.offset, tok.offset + long(std::strlen(tok.word)), p::CFM_UNDERLINE, 0,
                   p::CFE_UNDERLINE);
    }
    // A token's separator stands before its word, so the gap between the two words is the second
    // token's separator, starting where the first word ends.
    const TextToken& a = en[t];
    const long from = a.offset + long(std::strlen(a.word));
    ColorRangeOn(pane, from, from + long(std::strlen(en[t + 1].separator)), p::CFM_UNDERLINE | p::CFM_BOLD, 0,
                 p::CFE_UNDERLINE);
  } else if (length >= 3 && gl_CORPUS_COLOR) {
    const p::COLORREF colour = length == 3 ? 0x319F71 : length == 4 ? 0xFF9800 : 0xFF2AAA;
    for (int k = 0; k < length; ++k) {
      const TextToken& tok = en[t + k];
      ColorRangeOn(pane, tok.offset, tok.offset + long(std::strlen(tok.word)), p::CFM_COLOR, colour, 0);
      ColorRangeOn(pane, tok.offset, tok.offset + 1, p::CFM_UNDERLINE, 0, p::CFE_UNDERLINE);
    }
  }
}

// Looks the key up in every row the aligner reads; true when some row
// holds it (for a collocation: the collocation counts as found).
bool look_up(const std::string& key, bool single_word, Pane pane, const TextToken* en, long t, int length,
             std::FILE* log) {
  bool found = false;
  for (int row = 0; row < gl_cct && row < int(c_glob.size()); ++row) {
    if (!row_read_by_aligner(row)) continue;
    const WordPair* e = find_in_c(row, key.c_str());
    if (!e) continue;
    // Set before the value is checked: an entry without a translation still claims its words but
    // adds nothing to the set. The loop goes on after a hit, so several rows can contribute.
    found = true;
    if (!e->value || !*e->value) continue;
    contribute_translation(kWindowSet, c_glob[size_t(row)].group, key.c_str(), e->value, single_word, log);
    if (!single_word) mark_collocation(pane, en, t, length);
  }
  return found;
}

}  // namespace

// Walks outwards from pos until wide words other than articles and "of" are taken on each side, or
// the room runs out. For "the end of the war was near" at "war" with wide 2, the left side takes
// four tokens and the right two, and n is 7 - 1 = 6, as a neighbouring "of" is not counted in it.
// A position outside the text gives n 0.
AlignWindow aligner_window(const TextToken* en, long count, long pos, int wide) {
  AlignWindow w{pos, pos, 0};
  if (!en || count <= 0 || pos < 0 || pos >= count) return w;
  // The left side gets at most about half the ring, so that the right side keeps room within the
  // kAlignRing tokens of the whole span.
  constexpr long kBackMost = (kAlignRing - 1) / 2;
  int content = 0, of = 0;
  for (long i = pos - 1; i >= 0 && content < wide && pos - i <= kBackMost; --i) {
    if (!is_article_or_of(en[i].word)) ++content;
    if (is_word(en[i].word, "of")) ++of;
    w.first = i;
  }
  content = 0;
  for (long i = pos + 1; i < count && content < wide && i - w.first < kAlignRing; ++i) {
    if (!is_article_or_of(en[i].word)) ++content;
    if (is_word(en[i].word, "of")) ++of;
    w.last = i;
  }
  w.n = int(w.last - w.first + 1) - of;
  return w;
}

// Fills set 0, which match_bg_word searches. From each token the longest collocation is tried
// first, and a found one is stepped over whole, so its words are not looked up singly. The reset
// must come before the contributions and the finishing call after them.
void build_window_set(const TextToken* en, const AlignWindow& w, Pane pane, std::FILE* log) {
  ResetGmake4(kWindowSet);
  long first_line = 0;
  p::CHARRANGE sel;
  if (pane) {
    // Marking works on ranges of the pane, so the scroll line and selection are saved here and put
    // back at the end, with redrawing off in between.
    pane->set_redraw(false);
    first_line = pane->first_visible_line();
    sel = pane->get_selection();
  }
  for (long i = w.first; i <= w.last; ++i)
    if (latin_or_digit(en[i].word)) PutInG4_digits(kWindowSet, en[i].word);

  const int limit = gl_CORPUS_MAXTWO ? 2 : kLongestCollocation;
  for (long t = w.first; t <= w.last;) {
    // Never past the window's end: with last 10 and t 8 at most 3 tokens are tried.
    const int longest = int(std::min<long>(limit, w.last - t + 1));
    int found_length = 0;
    for (int length = longest; length >= 1 && found_length == 0; --length) {
      std::string key;
      if (length >= 2) {
        bool ok = true;
        for (int k = 0; k < length && ok; ++k) {
          const TextToken& tok = en[t + k];
          // The first token's separator lies before the collocation and is not part of the key, so
          // it is not checked.
          ok = latin_or_digit(tok.word) && (k == 0 || plain_joint(tok.separator));
        }
        if (!ok) continue;
        key = en[t].word;
        for (int k = 1; k < length && key.size() < kKeyMax; ++k) {
          key += en[t + k].separator;
          key += en[t + k].word;
        }
        if (key.size() > kKeyMax) key.resize(kKeyMax);
        sentence_key(key);
        if (look_up(key, false, pane, en, t, length, log)) found_length = length;
      } else {
        const char* word = en[t].word;
        if (!*word || is_article_or_of(word)) continue;
        char stripped[128];
        strip_possessive(word, stripped);
        // The result is not needed: found or not, a single word moves t on by one.
        look_up(stripped, true, pane, en, t, 1, log);
      }
    }
    t += found_length >= 2 ? found_length : 1;
  }
  if (pane) {
    pane->set_selection(sel);
    const long now = pane->first_visible_line();
    if (now != first_line) pane->line_scroll(first_line - now);
    pane->scroll_caret();
    pane->set_redraw(true);
    pane->invalidate();
  }
  finish_translation_set(kWindowSet);
}

}  // namespace wb
