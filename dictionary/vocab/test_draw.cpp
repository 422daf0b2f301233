// The parts of the vocabulary test that do not touch the window: clock
// texts, the draw and its filters, translations, the word line and the
// judging of an answer.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/live_settings.h"
#include "corpus/membership.h"
#include "dictionary/vocab/test_cycle.h"
#include "dictionary/text/entry_text.h"
#include "dictionary/vocab/tested_lists.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/rank_lookup.h"
#include "foundation/translation_lookup.h"
#include "platform/clock.h"
#include "text/cp1251.h"

namespace wb {

namespace lt = list_tables;

std::u16string gl_test_word, gl_test_word_extra;
int gl_test_ct = 0, gl_right_answers = 0, gl_wrong_answers = 0, gl_wrong_consecutive = 0;
int gl_test_current_consecutive = 0, gl_test_current_preset = 0, gl_test_auto_failed = 0, gl_test_seconds = 0;
int gl_TEST_4 = 4;
uint8_t gl_test_FROM_MID = 0;
uint64_t i_test_start = 0, i_word_start = 0, i_word_elapsed = 0, i_word_elapsed_all = 0, i_test_end = 0;

uint8_t gl_TEST_PRESET = 0, gl_TEST_SHOW_RTF = 1, gl_TEST_SHOWMORE_TRANS = 1, gl_TEST_SHOWMORE_TRANS_EXTRA = 0,
        gl_TEST_PRINT_ALL_INFO_IN_BIG = 1, gl_TEST_FONT_SIZE = 12, gl_TEST_CONSECUTIVE = 0, gl_TEST_SHORT = 1,
        gl_TEST_REPEAT_EASY = 0, gl_TEST_REPEAT_SESSION = 0, gl_TEST_HARD = 0, gl_TEST_SOUND = 0,
        gl_TEST_RETEST_HARD = 0, gl_TEST_BLIND = 0, gl_TEST_BLIND_EN = 0, gl_TEST_AUTO = 0;

namespace {

// Empty until set_test_draw_source installs a source; test_draw_source falls back to the platform
// clock while it is empty.
std::function<uint64_t()> g_draw_source;

// The leading digits of a list value, as a number (0 without digits).
unsigned long value_number(const char* value) { return value ? std::strtoul(value, nullptr, 10) : 0; }

constexpr int kNegativeGroup = 61;

// Rows whose values must not make an answer right. The group is tested before the name, so a
// negative set is skipped even when it has no name; any other unnamed set counts. The null test
// has to stay ahead of strcmp.
bool skipped_by_unchanged(int row) {
  const TranslationSetInfo& s = c_glob[size_t(row)];
  if (s.group == kNegativeGroup) return true;
  if (!s.name) return false;
  for (const char* name : {"all_fem", "all_neu", "all_pl", "hard", "hard2", "hard3"})
    if (std::strcmp(s.name, name) == 0) return true;
  return false;
}

bool cyrillic(char c) { return ascii_cyrillic_rus.has(c); }

// A piece of an entry cut to its Cyrillic span; empty when it has no
// Cyrillic letter or a Latin letter inside the span.
std::string cyrillic_span(const std::string& piece) {
  // Both ends are trimmed first, so Latin letters outside the span do no harm: "n. дом" gives
  // "дом". One between Cyrillic letters rejects the whole piece. Digits and blanks inside the span
  // stay.
  size_t a = 0, b = piece.size();
  while (a < b && !cyrillic(piece[a])) ++a;
  while (b > a && !cyrillic(piece[b - 1])) --b;
  if (a == b) return {};
  for (size_t i = a; i < b; ++i)
    if (ascii_latin.has(piece[i])) return {};
  return piece.substr(a, b - a);
}

// The dictionary stands in only when no translation set holds the word, so the two sources are
// never mixed for one word.
bool uses_dictionary(const char* word) { return !is_in_c_set(word); }

// With gl_TEST_4 at 4, "котк" matches "котка" as a prefix, while "кот" has three bytes and must
// equal the whole value. Without this floor a letter or two would pass as an answer.
bool matches(const char* value, const char* answer, bool prefix) {
  const size_t n = std::strlen(answer);
  if (prefix && n >= size_t(gl_TEST_4)) return cp1251::icmp_n(value, answer, n) == 0;
  return cp1251::icmp(value, answer) == 0;
}

}  // namespace

std::string test_clock_text(uint64_t t) {
  const uint64_t s = t / 1000000;
  char buf[64];
  // Every division drops the remainder: 3723045000 microseconds are 3723 seconds and 45 ms, which
  // gives "1:02:03:045". Hours do not wrap at 24.
  std::snprintf(buf, sizeof buf, "%i:%02i:%02i:%03" PRIu64, int(s / 3600), int((s / 60) % 60), int(s % 60),
                (t / 1000) % 1000);
  return buf;
}

DrawFilters current_draw_filters(unsigned long from, unsigned long to) {
  DrawFilters f;
  f.from = from;
  f.to = to;
  f.retest_hard = gl_TEST_RETEST_HARD != 0;
  f.repeat_session = gl_TEST_REPEAT_SESSION != 0;
  f.repeat_easy = gl_TEST_REPEAT_EASY != 0;
  f.hard_only = gl_TEST_HARD != 0;
  // The lemma filter takes its value from gl_TEST_SOUND; there is no separate switch for it here.
  f.lemma_only = gl_TEST_SOUND != 0;
  return f;
}

bool test_word_admitted(const WordPair& e, const DrawFilters& f) {
  if (!e.key || !e.value) return false;
  if (!f.retest_hard) {
    const unsigned long rank = value_number(e.value);
    // Both bounds are inclusive. A value without digits reads as rank 0 and passes only when
    // `from` is 0.
    if (rank < f.from || rank > f.to) return false;
  }
  if (!has_test_translations(e.key)) return false;
  // Being in the list is enough; the count stored with the word plays no part.
  if (!f.repeat_session && find_in_b(tested::session, e.key)) return false;
  if (!f.repeat_easy && find_in_b(tested::easy, e.key)) return false;
  if (f.hard_only && !is_in_hard(e.key)) return false;
  if (f.lemma_only && !find_in_b(lt::b_list_row("b_english_ao0"), e.key)) return false;
  return true;
}

// It uses the same test as draw_random, so a result of 0 means that a draw with the same arguments
// returns null.
long count_admitted(const WordPair* first, long n, const DrawFilters& f) {
  long count = 0;
  for (long i = 0; i < n; ++i)
    if (test_word_admitted(first[i], f)) ++count;
  return count;
}

const WordPair* draw_random(const WordPair* first, long n, uint64_t source, const DrawFilters& f) {
  if (!first || n <= 0) return nullptr;
  const uint64_t un = uint64_t(n);
  const uint64_t s = source % un;
  const bool forward = source % 2 == 0;
  for (uint64_t i = 0; i < un; ++i) {
    // With n = 5, source 8 visits 3, 4, 0, 1, 2 and source 7 visits 1, 0, 4, 3, 2. The backward
    // step adds un - 1 - i instead of subtracting, because an unsigned index below zero would
    // wrap. Each entry is tried once, so the loop ends even when none passes.
    const uint64_t k = forward ? (s + i) % un : (s + (un - 1 - i)) % un;
    if (test_word_admitted(first[k], f)) return &first[k];
  }
  return nullptr;
}

// None of the DrawFilters are applied here; a caller that wants them must test the returned entry
// itself. Entries without a value are passed over, as they would otherwise read as rank 0.
const WordPair* draw_consecutive(unsigned long rank, unsigned long to) {
  if (to < rank) return nullptr;
  const EnglishListInfo& wl = m_glob[0];
  for (long i = 0; i < wl.count; ++i)
    if (wl.first[i].value && value_number(wl.first[i].value) == rank)
      return &wl.first[i];
  return nullptr;
}

void set_test_draw_source(std::function<uint64_t()> source) { g_draw_source = std::move(source); }

uint64_t test_draw_source() {
  if (g_draw_source) return g_draw_source();
  const uint64_t now = platform::active_clock().now_us();
  // A clock that reads earlier than i_start, as an installed fake one may, would make the
  // subtraction wrap, so its plain reading is used.
  return now >= i_start ? now - i_start : now;
}

// For an entry "ко`тка (женска), коте; cat" the result is "котка" and "коте": the stress mark and
// the parentheses are dropped, and "cat" has no Cyrillic letter. A null word, a missing entry or
// one without a value gives an empty list.
std::vector<std::string> dictionary_translations(const char* word) {
  std::vector<std::string> out;
  const WordPair* e = word ? find_in_b(lt::b_row::b_en_bg, word) : nullptr;
  if (!e || !e->value) return out;
  const std::string_view v(e->value);
  std::string piece;
  // Ends a piece. The buffer is cleared before the empty check so that a rejected piece does not
  // run into the next one. A repeat that differs only in case is dropped and the first spelling
  // stays.
  auto flush = [&] {
    std::string t = cyrillic_span(piece);
    piece.clear();
    if (t.empty()) return;
    for (const std::string& have : out)
      if (cp1251::icmp(have, t) == 0) return;
    out.push_back(std::move(t));
  };
  int parens = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    // Doubled brackets are only marks: both characters are skipped and the text between them is
    // kept. This test must come before the one for a single '[', which would drop that text.
    if (v.compare(i, 2, "[[") == 0 || v.compare(i, 2, "]]") == 0) {
      ++i;
      continue;
    }
    if (c == '[' && parens == 0) {
      const size_t close = v.find(']', i);
      // Without a closing bracket the rest of the entry is ignored, but the piece gathered so far
      // is still flushed after the loop.
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    if (c == '(') {
      ++parens;
      continue;
    }
    if (c == ')') {
      // A stray ')' must not take the depth below zero, or a later '(' would no longer hide its
      // text.
      if (parens > 0) --parens;
      continue;
    }
    if (parens > 0) continue;
    if (c == ',' || c == ';' || c == '#' || c == '@') {
      flush();
      continue;
    }
    if (c == '`') continue;
    piece += plain_stressed_vowel(c);
  }
  // The last piece has no separator after it and would be lost without this call.
  flush();
  return out;
}

bool has_test_translations(const char* word) {
  // The entry is parsed only when no set holds the word, which matters because the draw runs this
  // for many entries.
  return word && (is_in_c_set(word) || !dictionary_translations(word).empty());
}

std::string translation_summary(const char* word) {
  std::string out;
  if (!uses_dictionary(word)) {
    concatenate_c_words(word, out, uint8_t(gl_ENGLIST_SHORT_BG ? 1 : 0), 1, 1);
    return out;
  }
  for (const std::string& t : dictionary_translations(word)) {
    if (!out.empty()) out += ", ";
    out += t;
  }
  return out;
}

std::string test_word_line(const char* word) {
  char rank[kRankTextSize] = {};
  GetRank(word, rank);
  const std::string mark = is_in_hard(word) ? "H " : "";
  // A hard word with rank text 1234 and session count 2 gives "1234  cat H 2". When the word is
  // not in the session list, the blank left for the count is cut off below: "1234  cat H", or
  // "1234  cat" for a word that is not hard.
  std::string line = std::string(rank) + "  " + word + " " + mark;
  if (const WordPair* s = find_in_b(tested::session, word)) {
    if (s->value) line += s->value;
  } else {
    line.pop_back();
  }
  return line;
}

int check_in_c_unchanged(const char* key, const char* answer, uint8_t prefix) {
  if (!key || !answer) return 0;
  const bool short_answer = std::strlen(answer) < size_t(gl_TEST_4);
  for (int i = 0; i < gl_cct && i < lt::kCCount; ++i) {
    if (skipped_by_unchanged(i)) continue;
    const WordPair* e = find_in_c(i, key);
    // Empty values are passed over, since one would equal an empty answer.
    if (!e || !e->value || !*e->value) continue;
    if (prefix && !short_answer) {
      if (cp1251::icmp_n(e->value, answer, std::strlen(answer)) == 0) return 1;
    } else if (cp1251::icmp(e->value, answer) == 0) {
      return 1;
    }
  }
  return 0;
}

bool test_answer_right(const char* word, const char* answer, std::u16string_view answer16, bool prefix,
                       bool english_accepted) {
  if (check_in_c_unchanged(word, answer, prefix ? 1 : 0) == 1) return true;
  if (check_in_G4_X(answer, prefix ? 1 : 0, 0)) return true;
  // This compares with gl_test_word, not with the `word` argument, and exactly, so case matters
  // here. The caller must have set the global to the word being judged.
  if (english_accepted && answer16 == gl_test_word) return true;
  if (uses_dictionary(word))
    for (const std::string& t : dictionary_translations(word))
      if (matches(t.c_str(), answer, prefix)) return true;
  return false;
}

}  // namespace wb
