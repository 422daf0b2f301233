// The stress-concatenation colouring of the stress mode.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "pipeline/report_end/collocation_colouring.h"
#include "pipeline/word_pass/report_internal.h"
#include "platform/status_label.h"
#include "stress/context_stress.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
using namespace report_detail;

namespace {

// The cut is made before stress marks are dropped, so a 41-byte word with one mark among its first
// 39 bytes gives 38 bytes of key.
constexpr size_t kKeyWordMax = 39;
constexpr p::COLORREF kRunGreen = 0x009800, kRunGrey = 0x787878, kRunDarkBlue = 0xB34517,
                      kRunSkyBlue = 0xFFAA00;
constexpr p::COLORREF kMarkPreferredPrefixed = 0xFF8CAD, kMarkPrefixed = 0x888888,
                      kMarkPreferred = 0x2AAAFF, kMarkPlain = 0xFF0099;
constexpr p::COLORREF kWordProblem = 0x2A00FF, kWordPrefer = 0x271FCA, kWordManualMarked = 0x2A00FF,
                      kWordManual = 0xFF0099, kWordOther = 0xFF55FF;

bool has_mark(const char* w) { return std::strchr(w, '`') || std::strchr(w, '\''); }

// The run's words, each cut and without stress marks, joined by "_".
std::string concat_key(const TextToken* q, int n) {
  std::string key;
  for (int i = 0; i < n; ++i) {
    if (i) key += '_';
    std::string w(q[i].word, std::min(std::strlen(q[i].word), kKeyWordMax));
    for (char ch : w)
      if (ch != '`' && ch != '\'') key += ch;
  }
  return key;
}

// The blank may be an ordinary one or the cp1251 no-break space, and must be the whole separator.
bool one_blank(const char* s) { return (s[0] == ' ' || s[0] == '\xA0') && s[1] == 0; }

// Looks at the separator before the run's last word and, for more than two words, at the one
// before the word preceding it. Earlier separators are not examined. A single word has no context
// and gives false; pt[-1] is read just when n > 2, so it stays inside the run.
bool context_flag(const TextToken* pt, int n) {
  if (n < 2) return false;
  const char* s = pt->separator;
  bool flag = one_blank(s) ||
              (std::strchr(s, ',') && (std::strstr(s, ",- ") || std::strstr(s, ",/") || std::strstr(s, ",+")));
  if (flag && n > 2) {
    const char* before = pt[-1].separator;
    if (!one_blank(before) && !std::strchr(before, ',')) flag = false;
  }
  return flag;
}

// The position goes in front of the joined words: position 2 of "a_b" is looked up as "2a_b".
const WordPair* find_concat(int position, const std::string& key) {
  const std::string k = std::to_string(position) + key;
  return find_in_b(row::b_str_concat_NO, k.c_str());
}

// Empty words are skipped, so no empty range is formatted.
void format(Pane pane, const TextToken& t, uint32_t mask, p::COLORREF colour, uint32_t effects) {
  const long len = long(std::strlen(t.word));
  if (len > 0) ColorRangeOnNoHide(pane, t.offset, t.offset + len, mask, colour, effects);
}

// Formats one run for the entry found at position, which counts from 1. A value that begins with a
// digit, a single word, or a run without the context flag is just underlined, with the first word
// in italics. Otherwise the words are formatted one by one, and the entry's stressed letter may be
// coloured on top.
void apply(Pane pane, const TextToken* q, int n, int position, const std::string& key, const char* value,
           bool flag) {
  const bool digit = value[0] >= '0' && value[0] <= '9';
  const bool marked = !digit && n > 1 && flag;
  const bool two_hash = value[0] == '#' && value[1] == '#';
  const bool one_at = value[0] == '@' && value[1] != '@';
  const bool prefixed = two_hash || one_at;
  const TextToken& at = q[position - 1];
  if (!marked) {
    for (int i = 0; i < n; ++i) {
      if (i == 0) format(pane, q[i], p::CFM_ITALIC | p::CFM_UNDERLINE, 0, p::CFE_ITALIC | p::CFE_UNDERLINE);
      else format(pane, q[i], p::CFM_UNDERLINE, 0, p::CFE_UNDERLINE);
    }
    return;
  }
  const std::string full_key = std::to_string(position) + key;
  const char* bare = value + (two_hash ? 2 : one_at ? 1 : 0);
  p::COLORREF run_colour = kRunGreen;
  // The order matters: a key and value refused by is_NO_in_stress_concat turn grey even if the
  // value is prefixed or preferred.
  if (is_NO_in_stress_concat(full_key.c_str(), value)) run_colour = kRunGrey;
  else if (prefixed) run_colour = kRunDarkBlue;
  else if (is_preferred_stress(value) == 1) run_colour = kRunSkyBlue;

  // The stressed letter of the entry's word.
  long stress = -1;
  // The index is taken without the prefix: in "##ab`cd" the mark is at 4, less 2 gives 2, which is
  // "c" in the unmarked word. For a value ending in "й`ъ" it steps back by one, to "й". Without a
  // mark it stays -1 and no letter is coloured.
  if (const char* g = std::strchr(value, '`')) {
    stress = long(g - value) - (two_hash ? 2 : one_at ? 1 : 0);
    const size_t vlen = std::strlen(value);
    if (vlen > 3 && std::string_view(value + vlen - 3) == "й`ъ"_cp) --stress;
  }
  const bool preferred = is_preferred_stress(bare) == 1;
  const p::COLORREF mark = prefixed ? (preferred ? kMarkPreferredPrefixed : kMarkPrefixed)
                                    : (preferred ? kMarkPreferred : kMarkPlain);
  for (int i = 0; i < n; ++i) {
    const TextToken& t = q[i];
    const bool entry = &t == &at;
    // Another word with movable stress is formatted further only if the same key also has an entry
    // for that word's own position; otherwise it gets at most italics.
    if (!entry && is_stress_movable(t.word) == 1) {
      if (gl_STRESS_COLORING_CONCAT) format(pane, t, p::CFM_ITALIC, 0, p::CFE_ITALIC);
      if (!find_concat(i + 1, key)) continue;
    }
    if (prefixed) {
      if (entry) {
        const char* w = t.word;
        // The first list that holds the word decides its colour. For b_S3_manual the colour also
        // depends on whether the value carries a stress mark.
        const p::COLORREF c = in_b(row::b_S3_problem, w)  ? kWordProblem
                              : in_b(row::b_S3_prefer, w) ? kWordPrefer
                              : in_b(row::b_S3_manual, w) ? (stress >= 0 ? kWordManualMarked : kWordManual)
                                                          : kWordOther;
        format(pane, t, p::CFM_COLOR | p::CFM_BOLD, c, p::CFE_BOLD);
      } else {
        format(pane, t, p::CFM_ITALIC, 0, p::CFE_ITALIC);
      }
    } else if (gl_STRESS_COLORING_CONCAT) {
      // Italics enter the mask for the first word alone, so the other words keep the italics they
      // may already have.
      const uint32_t italic = i == 0 ? uint32_t(p::CFM_ITALIC) : 0u;
      format(pane, t, p::CFM_COLOR | italic, run_colour, i == 0 ? uint32_t(p::CFE_ITALIC) : 0u);
    } else {
      // With colour and bold in the mask and zeros as values, this sets colour 0 and switches bold
      // off.
      format(pane, t, p::CFM_COLOR | p::CFM_BOLD, 0, 0);
    }
    // Comes after the word's own format, which would otherwise cover the letter. The length test
    // is needed because the index comes from the entry's value, not from the word in the text.
    if (entry && stress >= 0 && (gl_STRESS_COLORING_CONCAT || prefixed) &&
        stress < long(std::strlen(t.word)))
      ColorRangeOnNoHide(pane, t.offset + stress, t.offset + stress + 1, p::CFM_COLOR | p::CFM_BOLD, mark,
                         p::CFE_BOLD);
  }
}

}  // namespace

void color_consecutive_words_stress(int n, p::COLORREF, const TextToken* first, const TextToken* last,
                                    Pane pane) {
  // At most 9 words keep the position a single digit in the key.
  if (n < 1 || n > 9 || !first || last - first < n || pane == nullptr) return;
  const long total = long(last - first);
  // pt is the last word of the window; the loop ends when fewer than n tokens remain up to it.
  for (const TextToken* pt = last - 1; pt - first >= n - 1; --pt) {
    const long index = long(pt - first);
    if (index % 1000 == 0) {
      format_glMsg("coloring: %d %ld / %ld", n, index, total);
      p::set_status_text_a(hBig, kBigStatusLine, glMsg);
    }
    const TextToken* q = pt - (n - 1);
    const std::string key = concat_key(q, n);
    const bool flag = context_flag(pt, n);
    // Positions are tried from the first word on, and the first usable entry settles the run. An
    // entry whose word already has a stress mark in the text is passed over, and the next position
    // is tried.
    for (int position = 1; position <= n; ++position) {
      const WordPair* e = find_concat(position, key);
      if (!e || has_mark(q[position - 1].word)) continue;
      const char* v = e->value ? e->value : "";
      // A value starting with a single "#" or with "@@" formats nothing, yet still ends the
      // search, so entries at later positions are not applied. "##" and a single "@" do go on to
      // apply.
      const bool stop_only = (v[0] == '#' && v[1] != '#') || (v[0] == '@' && v[1] == '@');
      if (!stop_only) apply(pane, q, n, position, key, v, flag);
      break;
    }
  }
}

}  // namespace wb
