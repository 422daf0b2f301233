#include "stress/context_stress.h"

#include <algorithm>
#include <array>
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
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"

namespace wb {

ConcLogs gl_conc_logs;

namespace {

using namespace word_stress;

constexpr char kBreakMark = char(0xB6);  // a run of line breaks in a key
constexpr char kTabMark = char(0x9B);
constexpr size_t kTokenPieceMax = 33;    // separator and word of one token
constexpr size_t kFinalPieceMax = 17;    // the separator closing the window
constexpr int kSideTokens = 7;
constexpr int kSpanPiecesMax = 17;

constexpr int kPositiveLists[] = {conc_list::b_str_concat, conc_list::b_str_concat_ERR,
                                  conc_list::b_S_log_conc};

// ------------------------------------------------ the words of a key

bool word_byte(char c) { return ascii_word.has(c); }

// Calls f(word) for each word of the key text (the text after its digit).
template <class F>
void for_each_key_word(std::string_view text, F f) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !word_byte(text[i])) ++i;
    size_t b = i;
    while (i < text.size() && word_byte(text[i])) ++i;
    if (i > b) f(text.substr(b, i - b));
  }
}

// The key's word at position n (1-based) and the number of words.
int indexed_word(std::string_view key_text, int n, std::string_view& word) {
  int count = 0;
  word = {};
  for_each_key_word(key_text, [&](std::string_view w) {
    if (++count == n) word = w;
  });
  return count;
}

// ------------------------------------------------ the key index

// A set of texts held elsewhere, in one flat table of 8-byte slots (open
// addressing): a look-up reads one slot and compares the text only when the
// hash tags agree.
class TextSet {
 public:
  bool empty() const { return texts_.empty(); }
  bool contains(std::string_view t) const {
    if (slots_.empty()) return false;
    const uint64_t h = hash(t);
    const uint32_t tag = uint32_t(h >> 32);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.text == 0) return false;
      if (s.tag == tag && texts_[s.text - 1] == t) return true;
    }
  }
  void insert(std::string_view t) {
    if (contains(t)) return;
    if ((texts_.size() + 1) * 2 > slots_.size()) grow();
    texts_.push_back(t);
    put(hash(t), uint32_t(texts_.size()));
  }

 private:
  struct Slot {
    uint32_t tag = 0;   // the hash's upper half
    uint32_t text = 0;  // 1 + index in texts_; 0: empty
  };
  static uint64_t hash(std::string_view t) {
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ t.size();
    size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
      uint64_t chunk;
      std::memcpy(&chunk, t.data() + i, 8);
      h = (h ^ chunk) * 0xFF51AFD7ED558CCDULL;
      h ^= h >> 29;
    }
    uint64_t rest = 0;
    for (size_t k = 0; i + k < t.size(); ++k) rest |= uint64_t(uint8_t(t[i + k])) << (8 * k);
    h = (h ^ rest) * 0xC4CEB9FE1A85EC53ULL;
    return h ^ (h >> 32);
  }
  void put(uint64_t h, uint32_t text) {
    size_t i = h & mask_;
    while (slots_[i].text != 0) i = (i + 1) & mask_;
    slots_[i] = {uint32_t(h >> 32), text};
  }
  void grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), Slot{});
    mask_ = slots_.size() - 1;
    for (size_t k = 0; k < texts_.size(); ++k) put(hash(texts_[k]), uint32_t(k + 1));
  }
  std::vector<std::string_view> texts_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

// What the positive lists hold, in lower case: the decided word of every
// entry (a token whose word is none of them cannot be decided, which spares
// the span search for most tokens of a text), every key (a span key that is
// none of them needs no list search) and the longest key. Rebuilt when a
// list changes its slots or size.
struct KeyIndex {
  std::array<const WordPair*, 3> first{};
  std::array<long, 3> count{};
  std::vector<std::string> texts;  // owns what the sets point into
  TextSet words, keys;
  size_t longest = 0;
  bool built = false;
  // A bit per (length, first and last bytes) of the keys: a candidate whose
  // bit is clear is no key, found out without hashing the whole text.
  static constexpr size_t kSketchBits = size_t(1) << 18;
  std::vector<uint64_t> sketch = std::vector<uint64_t>(kSketchBits / 64);
  static size_t sketch_bit(std::string_view k) {
    return sketch_bit(k.size(), [&](size_t i) { return k[i]; });
  }
  // The bit of the key digit + body, without writing the key.
  static size_t sketch_bit(char digit, std::string_view body) {
    return sketch_bit(body.size() + 1, [&](size_t i) { return i == 0 ? digit : body[i - 1]; });
  }
  template <class At>
  static size_t sketch_bit(size_t n, At at) {
    const auto b = [&](size_t i) { return uint64_t(uint8_t(at(i))); };
    uint64_t h = n;
    h = h * 0x100000001B3ULL ^ b(0);
    h = h * 0x100000001B3ULL ^ (n > 1 ? b(1) : 0);
    h = h * 0x100000001B3ULL ^ (n > 2 ? b(2) : 0);
    h = h * 0x100000001B3ULL ^ b(n - 1);
    h = h * 0x100000001B3ULL ^ (n > 1 ? b(n - 2) : 0);
    h ^= h >> 29;
    return size_t(h * 0x9E3779B97F4A7C15ULL >> 46) & (kSketchBits - 1);
  }
  bool may_hold(char digit, std::string_view body) const {
    const size_t bit = sketch_bit(digit, body);
    return (sketch[bit / 64] >> (bit % 64)) & 1;
  }
  void add(std::string_view k) {
    const size_t bit = sketch_bit(k);
    sketch[bit / 64] |= uint64_t(1) << (bit % 64);
    keys.insert(k);
  }
};

KeyIndex& key_index() {
  static KeyIndex d;
  return d;
}

const KeyIndex& current_key_index() {
  KeyIndex& d = key_index();
  bool same = d.built;
  for (int i = 0; i < 3 && same; ++i) {
    const ListInfo& l = b_glob[size_t(kPositiveLists[i])];
    same = d.first[size_t(i)] == l.first && d.count[size_t(i)] == l.count;
  }
  if (same) return d;
  d = KeyIndex{};
  long total = 0;
  for (int row : kPositiveLists) total += b_glob[size_t(row)].count;
  d.texts.reserve(size_t(total) * 2);  // no reallocation: the sets keep views
  for (int i = 0; i < 3; ++i) {
    const ListInfo& l = b_glob[size_t(kPositiveLists[i])];
    d.first[size_t(i)] = l.first;
    d.count[size_t(i)] = l.count;
    for (long j = 0; j < l.count; ++j) {
      const char* key = l.first[j].key;
      if (!key || !*key) continue;
      d.texts.push_back(cp1251::to_lower(key));
      d.add(d.texts.back());
      d.longest = std::max(d.longest, d.texts.back().size());
      if (!ascii_digit.has(key[0])) continue;
      std::string_view w;
      indexed_word(std::string_view(key + 1), key[0] - '0', w);
      if (w.empty()) continue;
      d.texts.push_back(cp1251::to_lower(w));
      d.words.insert(d.texts.back());
    }
  }
  d.built = true;
  return d;
}

// ------------------------------------------------ the window

bool blank_byte(char c) {
  return c == ' ' || c == kBreakMark || c == kTabMark || c == '\r' || c == '\n' || c == '\t';
}

struct SeparatorRule {
  std::string_view from, to;
};

// The first rule a separator contains is applied to all its occurrences.
constexpr SeparatorRule kSeparatorRules[] = {
    {",-,", ","},   {",,-", ","},   {",-", ","},     {",/", ","},    {",;", ","},
    {".-.", ""},    {",+", ""},     {".+", ""},      {".-", ""},     {",,:::", ""},
    {",,::", ""},   {",,:", ""},    {",,", ""},      {",:::", ","},  {",::", ","},
    {",:", ","},    {",.", ","},    {" -", " \x97"}, {"- ", "\x97 "}, {" \x96", " \x97"},
    {"\x96 ", "\x97 "}, {"\x94", "\x93"}, {"\xA0", " "},
};

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  std::string r;
  size_t p = 0;
  for (;;) {
    size_t f = s.find(from, p);
    if (f == std::string_view::npos) break;
    r.append(s.substr(p, f - p));
    r.append(to);
    p = f + from.size();
  }
  r.append(s.substr(p));
  return r;
}

// The separator as a key writes it (blanks are made "_" later).
std::string key_separator(std::string_view s) {
  if (s.size() == 1 && s[0] != '\r' && s[0] != '\n' && s[0] != '\t' && s[0] != '\x94' &&
      s[0] != '\xA0')
    return std::string(s);
  std::string t(s);
  if (t.size() > 1) {
    for (const SeparatorRule& r : kSeparatorRules) {
      if (t.find(r.from) == std::string::npos) continue;
      std::string changed = replace_all(t, r.from, r.to);
      if (!changed.empty()) t = std::move(changed);
      break;
    }
  }
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\r' || c == '\n') {
      while (i + 1 < t.size() && (t[i + 1] == '\r' || t[i + 1] == '\n')) ++i;
      out += kBreakMark;
    } else if (c == '\t') {
      out += kTabMark;
    } else {
      out += c;
    }
  }
  return out;
}

// key_separator through a small memo: it depends on the separator alone,
// and a text has few distinct separators.
const std::string& memo_key_separator(std::string_view s) {
  struct Entry {
    std::string from, to;
    bool used = false;
  };
  static std::array<Entry, 64> memo;
  size_t h = s.size();
  for (char c : s) h = h * 31 + uint8_t(c);
  Entry& e = memo[h & (memo.size() - 1)];
  if (!e.used || e.from != s) {
    e.from.assign(s);
    e.to = key_separator(s);
    e.used = true;
  }
  return e.to;
}

// The same, a lone byte that needs no rule (most separators) without the
// memo; the view lasts until the memo is asked again.
std::string_view key_separator_view(std::string_view s) {
  if (s.empty()) return s;
  if (s.size() == 1 && s[0] != '\r' && s[0] != '\n' && s[0] != '\t' && s[0] != '\x94' && s[0] != '\xA0')
    return s;
  return memo_key_separator(s);
}

struct Piece {
  size_t begin = 0, end = 0;  // the piece in the window text
  bool word = false;
  bool blank = false;         // a separator that is empty or only blanks
  const TextToken* token = nullptr;
};

struct KeyWindow {
  std::string text;   // blanks already written "_"
  std::string lower;  // the same in lower case
  std::vector<Piece> pieces;
  size_t target = 0;  // index of the target's word piece
  bool target_cut = false;
  // For each place i of the pieces: the word pieces before it, the first
  // word piece at or after it, the last one before it (the target's word
  // piece stands in where there is none; such spans have no words).
  std::vector<int> words_before;
  std::vector<size_t> next_word, last_word;
  // The bytes that start no word (non_word_start) in a row from place i
  // on, and those ending right before place i.
  std::vector<uint32_t> skip_from, skip_to;
  std::string word;  // the key form of one token's word, while it is built
};

void add_separator_piece(KeyWindow& w, const TextToken* t, std::string_view sep, bool after_target) {
  Piece& p = w.pieces.emplace_back();
  p.token = t;
  p.begin = w.text.size();
  w.text.append(sep);
  p.end = w.text.size();
  // Blank bytes at the side away from the target are not part of it.
  size_t lead = 0, trail = 0;
  while (lead < sep.size() && blank_byte(sep[lead])) ++lead;
  p.blank = lead == sep.size();
  if (after_target) {
    while (trail < sep.size() && blank_byte(sep[sep.size() - 1 - trail])) ++trail;
    p.end -= trail;
  } else {
    p.begin += lead;
  }
}

void add_word_piece(KeyWindow& w, const TextToken* t, std::string_view word) {
  Piece p;
  p.token = t;
  p.word = true;
  p.begin = w.text.size();
  w.text.append(word);
  p.end = w.text.size();
  w.pieces.push_back(p);
}

bool non_word_start(char c);

bool build_window(const TextToken* target, const TokenTableBounds& table, KeyWindow& w) {
  w.text.clear();
  w.pieces.clear();
  w.target_cut = false;
  const long before = std::min<long>(kSideTokens, long(target - table.first));
  const long after = std::min<long>(kSideTokens, long(table.end - target) - 1);
  std::string& word = w.word;
  for (long i = -before; i <= after; ++i) {
    const TextToken* t = target + i;
    // Used before the memo is asked again.
    std::string_view sep = key_separator_view(view(t->separator));
    conc_key_word_into(view(t->word), word);
    if (sep.size() > kTokenPieceMax) sep = sep.substr(0, kTokenPieceMax);
    if (sep.size() + word.size() > kTokenPieceMax) {
      word.resize(kTokenPieceMax - sep.size());
      if (i == 0) w.target_cut = true;
    }
    add_separator_piece(w, t, sep, i > 0);
    if (i == 0) w.target = w.pieces.size();
    add_word_piece(w, t, word);
  }
  const TextToken* last = target + after;
  if (last->word && *last->word) {
    // The token behind the window (a guard at the table's end).
    const TextToken* next = last + 1;
    std::string_view sep = key_separator_view(view(next->separator));
    if (sep.size() > kFinalPieceMax) sep = sep.substr(0, kFinalPieceMax);
    add_separator_piece(w, next, sep, true);
  }
  const size_t count = w.pieces.size();
  w.words_before.resize(count + 1);
  w.next_word.resize(count + 1);
  w.last_word.resize(count + 1);
  {
    // Through plain pointers: the compiler need not reload the vectors'
    // data after every byte written.
    const Piece* pc = w.pieces.data();
    int* before_p = w.words_before.data();
    size_t* next_p = w.next_word.data();
    size_t* last_p = w.last_word.data();
    before_p[0] = 0;
    last_p[0] = w.target;
    for (size_t i = 0; i < count; ++i) {
      before_p[i + 1] = before_p[i] + (pc[i].word ? 1 : 0);
      last_p[i + 1] = pc[i].word ? i : last_p[i];
    }
    next_p[count] = w.target;
    for (size_t i = count; i-- > 0;) next_p[i] = pc[i].word ? i : next_p[i + 1];
  }
  static const auto kFolded = [] {
    std::array<std::array<uint8_t, 256>, 2> t{};  // [0]: lower case, [1]: starts no word
    for (int b = 0; b < 256; ++b) {
      const char c = char(b == ' ' ? '_' : b);
      t[0][size_t(b)] = uint8_t(cp1251::to_lower(c));
      t[1][size_t(b)] = non_word_start(c) ? 1 : 0;
    }
    return t;
  }();
  const size_t bytes = w.text.size();
  w.lower.resize(bytes);
  w.skip_from.resize(bytes + 1);
  w.skip_to.resize(bytes + 1);
  char* text = w.text.data();
  char* lower = w.lower.data();
  uint32_t* skip_to = w.skip_to.data();
  uint32_t* skip_from = w.skip_from.data();
  skip_to[0] = 0;
  for (size_t i = 0; i < bytes; ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (c == ' ') text[i] = '_';
    lower[i] = char(kFolded[0][c]);
    skip_to[i + 1] = kFolded[1][c] ? skip_to[i] + 1 : 0;
  }
  skip_from[bytes] = 0;
  for (size_t i = bytes; i-- > 0;) skip_from[i] = kFolded[1][uint8_t(text[i])] ? skip_from[i + 1] + 1 : 0;
  return true;
}

bool non_word_start(char c) {
  return !ascii_valid.has(c) || c == '\x84' || c == '\x93' || c == '\x94';
}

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

struct Decision {
  const WordPair* entry = nullptr;
  std::string key;
  const TextToken* first = nullptr;
  const TextToken* last = nullptr;
};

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

void conc_key_word_into(std::string_view word, std::string& w) {
  w.resize(word.size());
  char* out = w.data();
  size_t kept = 0;
  for (char c : word) {
    out[kept] = c;
    kept += c != kGrave;
  }
  w.resize(kept);
  // Spoken forms end in ъ, ът (either case); only those are looked up.
  const size_t n = w.size();
  const char er = "ъ"_cp[0];
  const bool spoken_ending =
      n > 0 && (cp1251::to_lower(w[n - 1]) == er ||
                (n > 1 && cp1251::to_lower(w[n - 2]) == er && cp1251::to_lower(w[n - 1]) == "т"_cp[0]));
  if (spoken_ending && n < kStressWordSize && is_for_unreduction(w.c_str())) {
    unreduction2(w.data());
    w.resize(std::strlen(w.c_str()));
  }
}

// ------------------------------------------------ look-up

const WordPair* get_stress_from_conc(const TextToken* token, std::string& out, char* risk,
                                     int log_mode) {
  if (!token || !token->word || !*token->word) return nullptr;
  const TokenTableBounds table = owning_token_table(token);
  if (table.kind == TokenTableKind::none) return nullptr;

  const KeyIndex& index = current_key_index();
  if (index.keys.empty()) return nullptr;
  {
    // The target's word must be a decided word (unless the window cuts it).
    std::string tw = cp1251::to_lower(conc_key_word(token->word));
    const size_t sep = std::min(memo_key_separator(view(token->separator)).size(), kTokenPieceMax);
    const bool cut = sep + tw.size() > kTokenPieceMax;
    const bool plain = std::all_of(tw.begin(), tw.end(), word_byte);
    if (!cut && plain && !index.words.contains(tw)) return nullptr;
  }
  static KeyWindow w;  // reused: its buffers keep their room between calls
  build_window(token, table, w);

  const size_t pieces = w.pieces.size();
  const size_t longest = std::min<size_t>(kSpanPiecesMax, pieces);
  std::string key;
  key.reserve(index.longest + 1);
  for (size_t len = longest; len >= 2; --len) {
    const size_t s_lo = w.target + 1 >= len ? w.target + 1 - len : 0;
    for (size_t s = s_lo; s <= w.target && s + len <= pieces; ++s) {
      const Piece& first = w.pieces[s];
      const Piece& last = w.pieces[s + len - 1];
      if (first.blank && !first.word) continue;
      if (s + len < pieces && w.pieces[s + len].blank && !w.pieces[s + len].word) continue;
      const size_t b = first.begin, e = last.end;
      if (e <= b) continue;

      // The trims: starts after leading non-word bytes of a first separator,
      // ends before trailing ones of a last separator.
      // Each as many as there are in a row, leaving one byte.
      const size_t start_trims = first.word ? 0 : std::min<size_t>(w.skip_from[b], e - b - 1);
      const size_t end_trims = last.word ? 0 : std::min<size_t>(w.skip_to[e], e - b - 1);
      // Even the shortest candidate is longer than every key.
      if ((e - b) - start_trims - end_trims + 1 > index.longest) continue;

      // Word pieces of the span up to the target's, and its first and last.
      const int n = w.words_before[w.target + 1] - w.words_before[s];
      if (n < 1 || n > 9) continue;
      const TextToken* first_word = w.pieces[w.next_word[s]].token;
      const TextToken* last_word = w.pieces[w.last_word[s + len]].token;

      const WordPair* found = nullptr;
      for (size_t et = 0; et <= end_trims && !found; ++et) {
        for (size_t st = 0; st <= start_trims && !found; ++st) {
          const size_t start = b + st, end = e - et;
          if (end <= start || end - start + 1 > index.longest) continue;
          const char digit = char('0' + n);
          if (!index.may_hold(digit, std::string_view(w.lower).substr(start, end - start))) continue;
          key.assign(1, digit);
          key.append(w.lower, start, end - start);
          if (!index.keys.contains(key)) continue;
          for (int row : kPositiveLists)
            if ((found = find_in_b(row, key.c_str()))) break;
        }
      }
      if (!found || !found->value) continue;

      const char* v = found->value;
      if (ascii_digit.has(v[0])) {
        if (!clause_condition(v[0], first_word, last_word)) {
          if (log_mode) write_fail_line(*found, token);
          continue;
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
      if (log_mode) write_conc_log(*found, token);
      return found;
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
        if (!word_byte(e_text[i]) || (i > 0 && word_byte(e_text[i - 1]))) continue;
        // A word starts at i.
        if (e_text.size() - i >= k_text.size() && ieq(e_text.substr(i, k_text.size()), k_text)) {
          size_t after = i + k_text.size();
          bool ends = after == e_text.size() || !word_byte(e_text[after]);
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
  int count = indexed_word(std::string_view(key + 1), key[0] - '0', w);
  out.assign(w);
  return count;
}

void reset_context_stress_state() {
  gl_conc_logs = ConcLogs{};
  key_index() = KeyIndex{};
}

}  // namespace wb
