#include "stress/context_stress.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/run_boxes.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_compare.h"
#include "stress/context_stress_internal.h"
#include "stress/context_stress_keys.h"
#include "stress/context_stress_window.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"

namespace wb {

ConcLogs gl_conc_logs;

namespace {

using namespace word_stress;

constexpr int kPositiveLists[] = {conc_list::b_str_concat, conc_list::b_str_concat_ERR,
                                  conc_list::b_S_log_conc};

// ------------------------------------------------ clause conditions

bool boundary_before(const TextToken* t, int previous_class) { return is_clause_end(t, previous_class) > 0; }

bool boundary_before_first(const TextToken* f) {
  int before = is_clause_end(f - 1, 0);
  return boundary_before(f, before < 0 ? 0 : before);
}

// Boundaries before the tokens after the last word, up to `count` of them.
bool boundary_after(const TextToken* e, int count) {
  int previous = 0;
  for (int i = 1; i <= count; ++i) {
    int c = is_clause_end(e + i, previous);
    if (c > 0) return true;
    previous = c < 0 ? 0 : c;
  }
  return false;
}

bool clause_condition(char digit, const TextToken* first, const TextToken* last) {
  switch (digit) {
    case '0': return boundary_before_first(first);
    case '1': return boundary_after(last, 1);
    case '2': return boundary_before_first(first) && boundary_after(last, 1);
    case '3': return boundary_before_first(first) && boundary_after(last, 2);
    case '4': return boundary_before_first(first) && boundary_after(last, 3);
    default: return false;
  }
}

// ------------------------------------------------ the result

constexpr std::string_view kHalfStressWords = "ти;те;край;не;да;ще;де;дез;ди;дел"_cp;

void adjust_unmarked(std::string& out) {
  if (has_mark(out)) return;
  if (one_of(out, kHalfStressWords)) {
    add_stress_half(out, 1);
    return;
  }
  if (ieq(out, "в"_cp) || ieq(out, "с"_cp) || out.find(' ') != std::string::npos) return;
  if (gl_fixed_drop_stress.empty()) init_fixed_stress_tables();
  for (const char* entry : gl_fixed_drop_stress) {
    std::string plain;
    for (const char* p = entry; *p; ++p)
      if (*p != kHalfMark) plain += *p;
    if (ieq(plain, out)) {
      out = entry;
      return;
    }
  }
}

void write_fail_line(const WordPair& entry, const TextToken* token) {
  FILE* f = gl_conc_logs.short_context;
  if (!f) return;
  std::string line = gl_conc_logs.context_line ? gl_conc_logs.context_line(token) : std::string();
  // The key begins with its digit.
  std::fprintf(f, "+ FAIL9 %s %s 9%s\r\n", entry.key.get(), entry.value.get() ? entry.value.get() : "", line.c_str());
}

}  // namespace

// ------------------------------------------------ shared with the log writer

std::string conc_key_word(std::string_view word) {
  std::string w;
  w.reserve(word.size());
  conc_key_word_into(word, w);
  return w;
}

namespace {

// Spoken forms end in ъ, ът (either case); only those are looked up.
bool spoken_ending(std::string_view w) {
  const size_t n = w.size();
  const char er = "ъ"_cp[0];
  return n > 0 && (cp1251::to_lower(w[n - 1]) == er ||
                   (n > 1 && cp1251::to_lower(w[n - 2]) == er && cp1251::to_lower(w[n - 1]) == "т"_cp[0]));
}

}  // namespace

void conc_key_word_into(std::string_view word, std::string& w) {
  w.resize(word.size());
  char* out = w.data();
  size_t kept = 0;
  for (char c : word) {
    out[kept] = c;
    kept += c != kGrave;
  }
  w.resize(kept);
  if (spoken_ending(w) && w.size() < kStressWordSize && is_for_unreduction(w.c_str())) {
    unreduction2(w.data());
    w.resize(std::strlen(w.c_str()));
  }
}

std::string_view conc_key_word_view(std::string_view word, std::string& room) {
  bool grave = false;
  for (char c : word) grave |= c == kGrave;
  if (!grave && !spoken_ending(word)) return word;
  conc_key_word_into(word, room);
  return room;
}

// ------------------------------------------------ look-up

namespace {

using conc_keys::KeyIndex;
using conc_window::KeyStream;
using conc_window::kPiecesMax;
using conc_window::kSideTokens;
using conc_window::kSpanPiecesMax;
using conc_window::kTokenPieceMax;
using conc_window::Piece;
using conc_window::PrefixWalk;

// The target's word must be a decided word (unless the window cuts it).
bool may_be_decided(const KeyIndex& index, const TextToken* token) {
  static std::string room;  // keeps its room between calls
  const std::string_view word = conc_key_word_view(view(token->word), room);
  const std::string_view raw_sep = view(token->separator);
  const size_t sep = raw_sep == " " ? 1 : std::min(key_separator_view(raw_sep).size(), kTokenPieceMax);
  if (sep + word.size() > kTokenPieceMax) return true;
  std::array<char, kTokenPieceMax> lower;
  bool plain = true;
  for (size_t i = 0; i < word.size(); ++i) {
    lower[i] = cp1251::to_lower(word[i]);
    plain = plain && conc_keys::word_byte(lower[i]);
  }
  return !plain || index.words.contains(std::string_view(lower.data(), word.size()));
}

// The pieces around a target and what the span search reads of them.
struct SpanWindow {
  const TextToken* first = nullptr;  // the token of pieces 0 and 1
  std::array<Piece, kPiecesMax> piece;
  size_t pieces = 0;
  size_t target = 0;  // the target's word piece
  std::array<size_t, kPiecesMax> reach;  // per start piece: PrefixWalk::reach
  const char* lower = nullptr;
  const uint32_t* skip_to = nullptr;
  const conc_window::KeyStream* stream = nullptr;

  // The bytes that start no word in a row from place b on, within the window.
  size_t run_from(size_t b) const { return stream->run_from(b, piece[pieces - 1].end); }

  // The words of a span up to the target's give its key digit.
  size_t digit_of(size_t s) const { return (target + 1) / 2 - s / 2; }
};

bool gl_prefix_walks = true;

// The walks of every piece a key may start on: not a blank separator, and
// a digit that some key has.
void start_walks(const KeyIndex& index, const KeyStream& stream, const SpanWindow& w, size_t known,
                 PrefixWalk& walk) {
  if (!gl_prefix_walks) return walk.without_bounds();
  walk.clear();
  for (size_t s = 0; s <= w.target; ++s) {
    const size_t n = w.digit_of(s);
    if (w.piece[s].blank || n < 1 || n > 9 || index.longest_of_digit[n] == 0) continue;
    walk.add_start(stream, s, char('0' + n), w.piece[s].begin, s % 2 == 0, known);
  }
  walk.walk(stream.lower(), known, index.prefixes);
}

// The window of the target: back no further than the deepest key digit
// reaches, on no further than the longest key's bytes or the keys'
// beginnings do.
void build_window(const KeyIndex& index, const TokenTableBounds& table, const TextToken* token, SpanWindow& w) {
  const long back = std::min<long>({kSideTokens, long(token - table.first), long(index.deepest_digit) - 1});
  w.first = token - back;
  const TextToken* end_token = token + std::min<long>(kSideTokens, long(table.end - token) - 1);
  KeyStream& stream = conc_window::key_stream();
  stream.cover(table, w.first, token);
  w.pieces = conc_window::leading_pieces(stream, w.first, token, w.piece.data());
  w.target = w.pieces - 1;
  PrefixWalk& walk = conc_window::prefix_walk();
  start_walks(index, stream, w, stream.at(token).word_end, walk);
  // The window stops before a word once no key can reach it: past the
  // words whose bytes alone (no trim takes them) make every key's span
  // longer than the longest key, or at a word that has a byte that starts
  // a word (a span reaching it keeps it) when every start's walk has
  // stopped before it.
  const TextToken* last = token;
  for (size_t starts = stream.at(token).word_starts; last < end_token && starts < index.longest_span_key;) {
    stream.extend(last + 1);
    const conc_window::TokenRecord& next = stream.at(last + 1);
    walk.walk(stream.lower(), next.sep_end, index.prefixes);
    if (!walk.any_going() && next.word_starts > 0) break;
    ++last;
    starts += next.word_starts;
    walk.walk(stream.lower(), next.word_end, index.prefixes);
  }
  const bool cut = last < end_token;
  // The token behind the window (a guard at the table's end) gives the
  // window's closing separator.
  if (cut || (last->word && *last->word)) stream.extend(last + 1);
  w.pieces += conc_window::trailing_pieces(stream, token, last, cut, w.piece.data() + w.pieces);
  for (size_t s = 0; s <= w.target; ++s) w.reach[s] = walk.reach(s);
  w.lower = stream.lower();
  w.stream = &stream;
  w.skip_to = stream.skip_to();
}

// The decision of an entry that a span's key found, or null when its
// clause digit asks for boundaries the text lacks.
const WordPair* decision_of(const WordPair& found, const TextToken* first_word, const TextToken* last_word,
                       const TextToken* token, std::string& out, char* risk, int log_mode) {
  const char* v = found.value;
  if (ascii_digit.has(v[0])) {
    if (!clause_condition(v[0], first_word, last_word)) {
      if (log_mode) write_fail_line(found, token);
      return nullptr;
    }
    ++v;
  }
  bool risky = false;
  if (*v == '@') {
    risky = true;
    ++v;
  }
  out = v;
  if (risky && risk) *risk = '@';
  adjust_unmarked(out);
  if (log_mode) write_conc_log(found, token);
  return &found;
}

// Bit s of fit_by_len[m]: no span from start s is short enough for a key
// beyond m pieces. The shortest candidate of a span is at least from the
// start's leading non-word bytes to the trailing ones before its end, and
// that grows with the span; a key from s also ends before its walk stopped.
// Starts whose digit no key has are dropped from `starts`.
std::array<uint64_t, kSpanPiecesMax + 1> spans_that_fit(const KeyIndex& index, const SpanWindow& w, size_t longest,
                                                        uint64_t& starts) {
  const Piece* piece = w.piece.data();
  const auto trimmed_end = [&](size_t i) { return int64_t(piece[i].end) - int64_t(w.skip_to[piece[i].end]); };
  std::array<uint64_t, kSpanPiecesMax + 1> fit_by_len{};
  size_t j = 0;  // the last piece that a span from s may end on
  int64_t previous = 0;
  for (size_t s = w.target + 1 >= longest ? w.target + 1 - longest : 0; s <= w.target; ++s) {
    if (!((starts >> s) & 1)) continue;
    const size_t n = w.digit_of(s);
    const size_t most = n >= 1 && n <= 9 ? index.longest_of_digit[n] : 0;
    if (most == 0) {
      starts &= ~(uint64_t(1) << s);
      continue;
    }
    const size_t b = piece[s].begin;
    const int64_t from = int64_t(b) + (s % 2 ? 0 : int64_t(w.run_from(b)));
    int64_t limit = from + int64_t(most) - 1;
    if (w.reach[s] != PrefixWalk::kNoBound) limit = std::min(limit, int64_t(w.reach[s]));
    if (j < s || limit < previous) j = s;  // else j still fits: the limit only grew
    previous = limit;
    while (j + 1 < w.pieces && trimmed_end(j + 1) <= limit) ++j;
    fit_by_len[std::min(j - s + 1, longest)] |= uint64_t(1) << s;
  }
  return fit_by_len;
}

// The entry that the key of the span from piece s of len pieces finds,
// trims tried from none on; null when no candidate is a key.
const WordPair* span_entry(const KeyIndex& index, const SpanWindow& w, size_t s, size_t len) {
  static std::string key;  // keeps its room between calls
  const size_t b = w.piece[s].begin, e = w.piece[s + len - 1].end;
  if (e <= b) return nullptr;
  // The trims: starts after leading non-word bytes of a first separator,
  // ends before trailing ones of a last separator.
  // Each as many as there are in a row, leaving one byte.
  const size_t start_trims = s % 2 ? 0 : std::min<size_t>(w.run_from(b), e - b - 1);
  const size_t end_trims = (s + len - 1) % 2 ? 0 : std::min<size_t>(w.skip_to[e], e - b - 1);
  // Even the shortest candidate is longer than every key of its digit.
  const size_t n = w.digit_of(s);
  const size_t most = index.longest_of_digit[n];
  if ((e - b) - start_trims - end_trims + 1 > most) return nullptr;
  const char digit = char('0' + n);
  for (size_t et = 0; et <= end_trims; ++et) {
    for (size_t st = 0; st <= start_trims; ++st) {
      const size_t start = b + st, end = e - et;
      if (end <= start || end - start + 1 > most || end > w.reach[s]) continue;
      const std::string_view body(w.lower + start, end - start);
      if (!index.may_hold(digit, body)) continue;
      key.assign(1, digit);
      key.append(body);
      if (const uint32_t id = index.keys.find(key)) {
        if (const WordPair* found = index.entry(id, key)) return found;
      }
    }
  }
  return nullptr;
}

}  // namespace

const WordPair* get_stress_from_conc(const TextToken* token, std::string& out, char* risk,
                                     int log_mode) {
  if (!token || !token->word || !*token->word) return nullptr;
  const TokenTableBounds table = owning_token_table(token);
  if (table.kind == TokenTableKind::none) return nullptr;

  const KeyIndex& index = conc_keys::current_key_index();
  if (index.keys.empty() || !may_be_decided(index, token)) return nullptr;
  if (index.deepest_digit == 0) return nullptr;  // no key a span can meet
  SpanWindow w;
  build_window(index, table, token, w);

  const size_t longest = std::min<size_t>(kSpanPiecesMax, w.pieces);
  // A span neither starts on a blank separator nor stands right before one:
  // bit s of `starts` and bit s + len of `ends` say which may. Word pieces
  // have odd places.
  uint64_t starts = 0, ends = uint64_t(1) << w.pieces;
  for (size_t i = 0; i < w.pieces; ++i) {
    const bool blank_separator = w.piece[i].blank;
    starts |= uint64_t(!blank_separator) << i;
    ends |= uint64_t(!blank_separator) << i;
  }
  const std::array<uint64_t, kSpanPiecesMax + 1> fit_by_len = spans_that_fit(index, w, longest, starts);
  uint64_t fits = 0;
  for (size_t len = longest; len >= 2; --len) {
    fits |= fit_by_len[len];
    const size_t s_lo = w.target + 1 >= len ? w.target + 1 - len : 0;
    const size_t s_hi = std::min(w.target, w.pieces - len);  // pieces >= len
    if (s_hi < s_lo) continue;
    const uint64_t range = (uint64_t(2) << s_hi) - (uint64_t(1) << s_lo);
    for (uint64_t open = starts & (ends >> len) & range & fits; open; open &= open - 1) {
      const size_t s = size_t(std::countr_zero(open));
      const WordPair* found = span_entry(index, w, s, len);
      if (!found || !found->value) continue;
      // Word pieces of the span up to the target's, and its first and last.
      const TextToken* first_word = w.first + s / 2;
      const TextToken* last_word = w.first + (s + len - 2) / 2;
      if (const WordPair* decided = decision_of(*found, first_word, last_word, token, out, risk, log_mode))
        return decided;
    }
  }
  return nullptr;
}

// ------------------------------------------------ clause boundaries

namespace {

bool is_koito(const char* word) {
  if (!word || !*word) return false;
  if (gl_fixed_koito.empty()) init_fixed_koito();
  for (const char* k : gl_fixed_koito)
    if (ieq(k, word)) return true;
  return false;
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

constexpr std::string_view kOpeners = "но;а;'а;ала;ама;и;или;ил`и;ил'и"_cp;
constexpr std::string_view kAnd = "и;или;ил`и;ил'и"_cp;

}  // namespace

int is_clause_end(const TextToken* token, int previous_class) {
  if (owning_token_table(token).kind != TokenTableKind::main) return -1;
  std::string_view s = view(token->separator);
  if (contains(s, ",,") || contains(s, ",-,") || contains(s, ",;") || contains(s, ",:")) return 1;
  if (contains(s, ",-") || contains(s, ",/") || contains(s, ",+")) return 2;
  if (contains(s, ",.") || contains(s, ".-.")) return 3;
  if (contains(s, ".-")) return 31;
  if (contains(s, ".+")) return 0;

  const char* word = token->word ? token->word : "";
  const bool has_word = *word != 0;
  const bool p = s.empty() || !white_only_plus(token->separator);
  const bool c = one_of(word, kOpeners);
  const bool sentence_end = IsEndOfSentence(token->separator) != 0;
  int cls = p || sentence_end ? 1 : 0;
  const bool ellipsis = contains(s, "\x85") || contains(s, "...");
  if ((c && p) || sentence_end || !has_word || s == ", \x97 " ||
      (ellipsis && cp1251::is_upper(word[0])))
    cls = 3;
  if (p && cls != 3 && ieq(word, "после"_cp)) cls = 31;
  if (cls == 1 || cls == 3 || cls == 31) return cls;
  if (!one_of(word, kAnd)) return 0;

  const TextToken* next = token + 1;
  const bool relative = is_koito(next->word) || iz2(next, "което|ако|че"_cp.data()) ||
                        iz2(next, "за|преди|без|б`ез да|д'а|д-да"_cp.data()) ||
                        iz2(next, "след като"_cp.data());
  if (!relative) return 0;
  const bool excepted =
      iz3(token - 1,
          "не|н`е|но|а|'а|ала|ама|ами|както|но|пък|па|т.е.|тоест|та|уж|че|даже|дори|ако|защото|"
          "когато|колкото|където|макар|също|нали|нима|белким|дал`и|н`адали|дано|нека|нито|сиреч|"
          "хем|чунким|мигар|зер"_cp.data()) ||
      iz3(token - 1, "ак`о"_cp.data()) || previous_class == 3 ||
      iz3(token - 2, "а|но|и|като донякъде|понякога"_cp.data());
  return excepted ? 0 : 31;
}

// ------------------------------------------------ the negative list

const WordPair* is_tsen_in_concat_NO(int before, int after, const char* before2,
                                     const char* before1, const char* target,
                                     const char* after1, const char* after2) {
  if (!target || !*target) return nullptr;
  auto s = [](const char* x) { return x ? x : ""; };
  auto cut = [](const char* x, size_t n) { return std::string(view(x).substr(0, n)); };
  std::vector<std::string> keys;
  auto stripped = [](const char* x) { return x ? po_nai(x) : ""; };
  if (before >= 2) {
    keys.push_back("3" + cut(s(before2), 38) + "_" + cut(s(before1), 38) + "_" + cut(target, 22));
    keys.push_back("3" + cut(stripped(before2), 38) + "_" + cut(stripped(before1), 38) + "_" +
                   cut(target, 22));
  }
  if (before >= 1 && after >= 1) {
    keys.push_back("2" + cut(s(before1), 38) + "_" + cut(target, 22) + "_" + cut(s(after1), 38));
    keys.push_back("2" + cut(stripped(before1), 38) + "_" + cut(target, 22) + "_" +
                   cut(s(after1), 38));
  }
  if (after >= 2)
    keys.push_back("1" + cut(target, 22) + "_" + cut(s(after1), 38) + "_" + cut(s(after2), 38));
  if (before >= 1) {
    keys.push_back("2" + cut(s(before1), 38) + "_" + cut(target, 22));
    keys.push_back("2" + cut(stripped(before1), 38) + "_" + cut(target, 22));
  }
  if (after >= 1) keys.push_back("1" + cut(target, 22) + "_" + cut(s(after1), 38));

  constexpr int kRows[] = {conc_list::b_str_concat_NO, conc_list::b_str_concat,
                           conc_list::b_str_concat_ERR};
  for (const std::string& k : keys)
    for (int row : kRows)
      if (const WordPair* e = find_in_b(row, k.c_str())) return e;
  return nullptr;
}

// ------------------------------------------------ conflicting entries

namespace {

std::string_view value_without_prefix(std::string_view v) {
  while (!v.empty() && (v[0] == '@' || v[0] == '#')) v.remove_prefix(1);
  return v;
}

}  // namespace

const char* is_NO_in_stress_concat(const char* key, const char* value) {
  std::string_view k = view(key);
  if (k.size() < 2 || !ascii_digit.has(k[0])) return nullptr;
  const int k_digit = k[0] - '0';
  const std::string_view k_text = k.substr(1);
  const std::string_view k_value = value_without_prefix(view(value));
  for (int row : kPositiveLists) {
    const ListInfo& l = b_glob[size_t(row)];
    for (long j = 0; j < l.count; ++j) {
      const WordPair& e = l.first[j];
      std::string_view ek = view(e.key);
      if (ek.size() < 2 || !ascii_digit.has(ek[0])) continue;
      const int e_digit = ek[0] - '0';
      const std::string_view e_text = ek.substr(1);
      std::string_view ev = view(e.value);
      if (!ev.empty() && ascii_digit.has(ev[0])) ev.remove_prefix(1);
      if (!ev.empty() && ev[0] == '@') ev.remove_prefix(1);
      int words_before = 0;
      for (size_t i = 0; i < e_text.size(); ++i) {
        if (!conc_keys::word_byte(e_text[i]) || (i > 0 && conc_keys::word_byte(e_text[i - 1]))) continue;
        // A word starts at i.
        if (e_text.size() - i >= k_text.size() && ieq(e_text.substr(i, k_text.size()), k_text)) {
          size_t after = i + k_text.size();
          bool ends = after == e_text.size() || !conc_keys::word_byte(e_text[after]);
          if (ends && e_digit == k_digit + words_before && !ieq(ev, k_value) &&
              !(ieq(ev, "п`од"_cp) && ieq(k_value, "п`от"_cp)))
            return e.key;
        }
        ++words_before;
      }
    }
  }
  return nullptr;
}

// ------------------------------------------------ indexed word

int get_indexed_word(const char* key, std::string& out) {
  out.clear();
  if (!key) {
    oops_box_once_per_run("get_indexed_word: key is NULL", "get_indexed_word: key is NULL");
    return 0;
  }
  if (!ascii_digit.has(key[0])) {
    std::string text = "Token not starting with number in stress_concat ";
    text += key;
    text += "\r\n";
    oops_box_once_per_run("Token not starting with number in stress_concat", text);
    return 0;
  }
  std::string_view w;
  int count = conc_keys::indexed_word(std::string_view(key + 1), key[0] - '0', w);
  out.assign(w);
  return count;
}

void forget_context_window() { conc_window::key_stream().clear(); }

void use_key_prefix_walks(bool on) { gl_prefix_walks = on; }

void reset_context_stress_state() {
  gl_conc_logs = ConcLogs{};
  conc_keys::reset_key_index();
  conc_window::key_stream().clear();
  gl_prefix_walks = true;
}

}  // namespace wb
