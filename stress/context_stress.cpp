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
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"
#include "text/text_hash.h"

namespace wb {

ConcLogs gl_conc_logs;

namespace {

using namespace word_stress;

constexpr size_t kTokenPieceMax = 33;    // separator and word of one token
constexpr size_t kFinalPieceMax = 17;    // the separator closing the window
constexpr int kSideTokens = 7;
constexpr int kSpanPiecesMax = 17;
// A separator and a word per token, and the separator behind the window: the
// span scan keeps a bit per piece.
constexpr size_t kPiecesMax = 2 * (2 * kSideTokens + 1) + 1;
static_assert(kPiecesMax < 63);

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
  bool contains(std::string_view t) const { return find(t) != 0; }
  // 1 + the text's place in insertion order; 0 when the set lacks it.
  uint32_t find(std::string_view t) const {
    if (slots_.empty()) return 0;
    const uint64_t h = hash(t);
    const uint32_t tag = uint32_t(h >> 32);
    for (size_t i = h & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.text == 0) return 0;
      if (s.tag == tag && texts_[s.text - 1] == t) return s.text;
    }
  }
  size_t size() const { return texts_.size(); }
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
  static uint64_t hash(std::string_view t) { return text_hash(t); }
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
  // The longest key of each digit (0: no key has it), the longest of the
  // digits 1-9 and the largest of those digits (0: none).
  std::array<size_t, 10> longest_of_digit{};
  size_t longest_span_key = 0;
  int deepest_digit = 0;
  bool built = false;
  // A bit per (length, first and last bytes) of the keys: a candidate whose
  // bit is clear is no key, found out without hashing the whole text.
  static constexpr size_t kSketchBits = size_t(1) << 18;
  std::vector<uint64_t> sketch = std::vector<uint64_t>(kSketchBits / 64);
  static size_t sketch_bit(std::string_view k) { return sketch_bit(k[0], k.substr(1)); }
  // The bit of the key digit + body, without writing the key: its length,
  // first three and last two bytes packed into one word and mixed once.
  static size_t sketch_bit(char digit, std::string_view body) {
    const size_t m = body.size();
    const auto b = [](char c) { return uint64_t(uint8_t(c)); };
    const uint64_t first = b(digit);
    uint64_t u = uint64_t(m + 1) | first << 8;
    if (m > 0) u |= b(body[0]) << 16 | b(body[m - 1]) << 32;
    if (m > 1) u |= b(body[1]) << 24 | b(body[m - 2]) << 40;
    else u |= first << 40;
    return size_t((u * 0x9E3779B97F4A7C15ULL) >> (64 - 18)) & (kSketchBits - 1);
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
  // The entry of the first positive list that holds the key (id: its place
  // in `keys`). One of the first list is kept while it is still there under
  // that key: no list comes before it. The others are looked up each time.
  mutable std::vector<const WordPair*> entries;
  const WordPair* entry(uint32_t id, const std::string& key) const {
    if (entries.size() < keys.size()) entries.resize(keys.size(), nullptr);
    const WordPair*& kept = entries[id - 1];
    if (kept && kept >= first[0] && kept < first[0] + count[0] && kept->key &&
        cp1251::icmp(kept->key, key.c_str()) == 0)
      return kept;
    kept = nullptr;
    for (int row : kPositiveLists)
      if (const WordPair* e = find_in_b(row, key.c_str())) {
        if (row == kPositiveLists[0]) kept = e;
        return e;
      }
    return nullptr;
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
      if (ascii_digit.has(key[0])) {
        size_t& most = d.longest_of_digit[size_t(key[0] - '0')];
        most = std::max(most, d.texts.back().size());
      }
      if (!ascii_digit.has(key[0])) continue;
      std::string_view w;
      indexed_word(std::string_view(key + 1), key[0] - '0', w);
      if (w.empty()) continue;
      d.texts.push_back(cp1251::to_lower(w));
      d.words.insert(d.texts.back());
    }
  }
  for (int digit = 1; digit <= 9; ++digit)
    if (d.longest_of_digit[size_t(digit)] > 0) {
      d.longest_span_key = std::max(d.longest_span_key, d.longest_of_digit[size_t(digit)]);
      d.deepest_digit = digit;
    }
  d.built = true;
  return d;
}

// ------------------------------------------------ the window

bool blank_byte(char c) {
  return c == ' ' || c == kBreakMark || c == kTabMark || c == '\r' || c == '\n' || c == '\t';
}

bool non_word_start(char c);

// Per byte: [0] its lower-case key form (a blank written "_"), [1] 1 when it
// starts no word.
const std::array<std::array<uint8_t, 256>, 2>& folded_bytes() {
  static const auto t = [] {
    std::array<std::array<uint8_t, 256>, 2> t{};
    for (int b = 0; b < 256; ++b) {
      const char c = char(b == ' ' ? '_' : b);
      t[0][size_t(b)] = uint8_t(cp1251::to_lower(c));
      t[1][size_t(b)] = non_word_start(c) ? 1 : 0;
    }
    return t;
  }();
  return t;
}

// One token of the window text: its separator and word as keys write them
// (lower case, cut to kTokenPieceMax together), and a copy of what the token
// held, which tells whether the token still holds it.
struct TokenRecord {
  const TextToken* token = nullptr;
  size_t raw_begin = 0;              // the word, then the separator, in `raw`
  size_t raw_word = 0, raw_sep = 0;  // their lengths
  size_t sep_begin = 0, sep_end = 0, word_end = 0;  // the key bytes in `lower`
  uint8_t lead = 0, trail = 0;  // blank bytes at the separator's start and end
  uint8_t trail_final = 0;      // the same at the end of its first kFinalPieceMax bytes
  uint8_t word_starts = 0;      // bytes of the word piece that may start a word (no trim takes them)
};

// The key text of a run of neighbouring tokens of one table, kept from one
// look-up to the next: the next token's window drops the tokens that left
// it and adds those that entered. Each look-up first compares the tokens it
// reuses with their copies, so an edit of the text (even in place) or
// another table in the same memory is never read stale.
class KeyStream {
 public:
  // Makes the records of the tokens from..to (both included) current;
  // ready() before the bytes are read.
  void cover(const TokenTableBounds& table, const TextToken* from, const TextToken* to) {
    const size_t live = records_.size() - head_;
    if (table.kind != table_.kind || table.first != table_.first || table.end != table_.end ||
        live == 0 || from < lo_ || from > lo_ + live) {
      clear();
      table_ = table;
      lo_ = from;
    } else {
      head_ += size_t(from - lo_);
      lo_ = from;
    }
    checked_ = 0;
    extend(to);
  }
  // Makes the records up to `to` current too, from `from` of the last
  // cover; ready() before the bytes are read.
  void extend(const TextToken* to) {
    const size_t want = size_t(to - lo_) + 1;
    const size_t kept = records_.size() - head_;
    for (size_t k = checked_; k < kept && k < want; ++k) {
      if (unchanged(records_[head_ + k])) continue;
      truncate(head_ + k);
      break;
    }
    checked_ = std::max(checked_, want);
    for (const TextToken* t = lo_ + (records_.size() - head_); t <= to; ++t) append(t);
  }
  void ready() {
    settle();
    if (head_ >= 256) compact();
  }
  const TokenRecord& at(const TextToken* t) const { return records_[head_ + size_t(t - lo_)]; }
  const char* lower() const { return lower_.data(); }
  // The bytes that start no word in a row from place i on, and those
  // ending right before place i (runs may reach beyond a window's ends:
  // the span search caps them at the span).
  const uint32_t* skip_from() const { return skip_from_.data(); }
  const uint32_t* skip_to() const { return skip_to_.data(); }
  void clear() {
    table_ = {};
    lo_ = nullptr;
    records_.clear();
    head_ = 0;
    raw_.clear();
    lower_.clear();
    skip_to_.assign(1, 0);
    skip_from_.assign(1, 0);
    dirty_ = 0;
  }

 private:
  static bool same_text(const char* now, const char* kept, size_t n) {
    // Stops at the first difference: `now` is never read past its end.
    for (size_t i = 0; i < n; ++i)
      if (now[i] != kept[i]) return false;
    return now[n] == 0;
  }
  bool unchanged(const TokenRecord& r) const {
    const char* kept = raw_.data() + r.raw_begin;
    const TextToken* t = r.token;
    return same_text(t->word ? t->word : "", kept, r.raw_word) &&
           same_text(t->separator ? t->separator : "", kept + r.raw_word, r.raw_sep);
  }
  void truncate(size_t at) {
    const TokenRecord& r = records_[at];
    raw_.resize(r.raw_begin);
    lower_.resize(r.sep_begin);
    skip_to_.resize(r.sep_begin + 1);
    skip_from_.resize(r.sep_begin + 1);
    dirty_ = std::min(dirty_, r.sep_begin);
    records_.resize(at);
  }
  // Returns the bytes that may start a word.
  size_t push(std::string_view bytes) {
    const auto& folded = folded_bytes();
    size_t starts = 0;
    for (char ch : bytes) {
      const uint8_t c = uint8_t(ch);
      lower_.push_back(char(folded[0][c]));
      skip_to_.push_back(folded[1][c] ? skip_to_.back() + 1 : 0);
      starts += !folded[1][c];
    }
    return starts;
  }
  void append(const TextToken* t) {
    const std::string_view raw_word = view(t->word), raw_sep = view(t->separator);
    TokenRecord& r = records_.emplace_back();
    r.token = t;
    r.raw_begin = raw_.size();
    r.raw_word = raw_word.size();
    r.raw_sep = raw_sep.size();
    raw_.append(raw_word).append(raw_sep);
    // Used before the memo is asked again.
    std::string_view sep = key_separator_view(raw_sep);
    conc_key_word_into(raw_word, word_);
    if (sep.size() > kTokenPieceMax) sep = sep.substr(0, kTokenPieceMax);
    if (sep.size() + word_.size() > kTokenPieceMax) word_.resize(kTokenPieceMax - sep.size());
    const auto trailing = [](std::string_view s) {
      size_t n = 0;
      while (n < s.size() && blank_byte(s[s.size() - 1 - n])) ++n;
      return uint8_t(n);
    };
    size_t lead = 0;
    while (lead < sep.size() && blank_byte(sep[lead])) ++lead;
    r.lead = uint8_t(lead);
    r.trail = trailing(sep);
    r.trail_final = trailing(sep.substr(0, std::min(sep.size(), kFinalPieceMax)));
    dirty_ = std::min(dirty_, lower_.size());
    r.sep_begin = lower_.size();
    push(sep);
    r.sep_end = lower_.size();
    r.word_starts = uint8_t(push(word_));  // at most kTokenPieceMax
    r.word_end = lower_.size();
  }
  // skip_from from the end back to the first place whose value stays.
  void settle() {
    const size_t n = lower_.size();
    skip_from_.resize(n + 1);
    skip_from_[n] = 0;
    for (size_t i = n; i-- > 0;) {
      const uint32_t v = skip_to_[i + 1] != 0 ? skip_from_[i + 1] + 1 : 0;
      if (i < dirty_ && skip_from_[i] == v) break;
      skip_from_[i] = v;
    }
    dirty_ = n;
  }
  void compact() {
    const TokenRecord& first = records_[head_];
    const size_t bytes = first.sep_begin, raw = first.raw_begin;
    records_.erase(records_.begin(), records_.begin() + long(head_));
    head_ = 0;
    for (TokenRecord& r : records_) {
      r.raw_begin -= raw;
      r.sep_begin -= bytes;
      r.sep_end -= bytes;
      r.word_end -= bytes;
    }
    raw_.erase(0, raw);
    lower_.erase(0, bytes);
    skip_to_.erase(skip_to_.begin(), skip_to_.begin() + long(bytes));
    skip_from_.erase(skip_from_.begin(), skip_from_.begin() + long(bytes));
    dirty_ -= std::min(dirty_, bytes);
  }

  TokenTableBounds table_;
  const TextToken* lo_ = nullptr;    // the token of records_[head_]
  std::vector<TokenRecord> records_;
  size_t head_ = 0;                  // the records before it have left
  std::string raw_, lower_;
  std::vector<uint32_t> skip_to_ = {0}, skip_from_ = {0};
  size_t dirty_ = 0;                 // skip_from is right from here on
  size_t checked_ = 0;               // records from head_ compared with their tokens in this look-up
  std::string word_;                 // the key form of one token's word, while it is added
};

KeyStream& key_stream() {
  static KeyStream s;
  return s;
}

struct Piece {
  size_t begin = 0, end = 0;  // the piece in the stream's bytes
  bool blank = false;         // a separator that is empty or only blanks
};

// The pieces around a target: the separator and the word of each token from
// `first` to `last`, and, when the last has a word, the separator of the
// token behind it cut to kFinalPieceMax bytes. Blank bytes at a separator's
// side away from the target are not part of it. Pieces 2k and 2k + 1 are
// the separator and word of first + k. A window `cut` short of the whole
// one ends on the next token's separator as the whole window has it.
size_t window_pieces(const KeyStream& s, const TextToken* first, const TextToken* target,
                     const TextToken* last, bool cut, Piece* pieces) {
  size_t n = 0;
  const auto separator = [&](const TextToken* t) -> const TokenRecord& {
    const TokenRecord& r = s.at(t);
    Piece& sep = pieces[n++];
    sep.blank = r.lead == r.sep_end - r.sep_begin;
    sep.begin = t > target ? r.sep_begin : r.sep_begin + r.lead;
    sep.end = t > target ? r.sep_end - r.trail : r.sep_end;
    return r;
  };
  for (const TextToken* t = first; t <= last; ++t) {
    const TokenRecord& r = separator(t);
    pieces[n++] = {r.sep_end, r.word_end, false};
  }
  if (cut) {
    separator(last + 1);
  } else if (last->word && *last->word) {
    const TokenRecord& r = s.at(last + 1);
    const size_t bytes = std::min(r.sep_end - r.sep_begin, kFinalPieceMax);
    pieces[n++] = {r.sep_begin, r.sep_begin + bytes - r.trail_final, r.lead >= bytes};
  }
  return n;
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
    static std::string tw;  // keeps its room between calls
    conc_key_word_into(view(token->word), tw);
    bool plain = true;
    for (char& c : tw) {
      c = cp1251::to_lower(c);
      plain = plain && word_byte(c);
    }
    const size_t sep = std::min(key_separator_view(view(token->separator)).size(), kTokenPieceMax);
    const bool cut = sep + tw.size() > kTokenPieceMax;
    if (!cut && plain && !index.words.contains(tw)) return nullptr;
  }
  if (index.deepest_digit == 0) return nullptr;  // no key a span can meet
  // A span starts no further back than the deepest key digit reaches.
  const long back = std::min<long>({kSideTokens, long(token - table.first), long(index.deepest_digit) - 1});
  const TextToken* first_token = token - back;
  const TextToken* end_token = token + std::min<long>(kSideTokens, long(table.end - token) - 1);
  KeyStream& stream = key_stream();
  stream.cover(table, first_token, token);
  // Nor runs past the words whose bytes alone (no trim takes them) make
  // every key's span longer than the longest key.
  const TextToken* last_token = token;
  for (size_t starts = stream.at(token).word_starts; last_token < end_token && starts < index.longest_span_key;) {
    stream.extend(++last_token);
    starts += stream.at(last_token).word_starts;
  }
  const bool cut = last_token < end_token;
  // The token behind the window (a guard at the table's end) gives the
  // window's closing separator.
  if (cut || (last_token->word && *last_token->word)) stream.extend(last_token + 1);
  stream.ready();
  std::array<Piece, kPiecesMax> piece_room;
  const Piece* piece = piece_room.data();
  const size_t pieces = window_pieces(stream, first_token, token, last_token, cut, piece_room.data());
  const size_t target = 2 * size_t(token - first_token) + 1;  // the target's word piece
  const char* lower = stream.lower();
  const uint32_t* skip_from = stream.skip_from();
  const uint32_t* skip_to = stream.skip_to();

  const size_t longest = std::min<size_t>(kSpanPiecesMax, pieces);
  static std::string key;  // keeps its room between calls
  // A span neither starts on a blank separator nor stands right before one:
  // bit s of `starts` and bit s + len of `ends` say which may. Word pieces
  // have odd places.
  uint64_t starts = 0, ends = uint64_t(1) << pieces;
  for (size_t i = 0; i < pieces; ++i) {
    const bool blank_separator = piece[i].blank;
    starts |= uint64_t(!blank_separator) << i;
    ends |= uint64_t(!blank_separator) << i;
  }
  // The words of a span up to the target's give its key digit, and the
  // longest key of that digit bounds the candidates.
  const auto digit_of = [&](size_t s) { return (target + 1) / 2 - s / 2; };
  const auto longest_key = [&](size_t s) {
    const size_t n = digit_of(s);
    return n >= 1 && n <= 9 ? index.longest_of_digit[n] : 0;
  };
  // Spans too long for every key, start by start: the shortest candidate of
  // a span is at least from the start's leading non-word bytes to the
  // trailing ones before its end, and that grows with the span. Bit s of
  // fit_by_len[m] says that no span from s is short enough beyond m pieces.
  const auto trimmed_end = [&](size_t i) { return int64_t(piece[i].end) - int64_t(skip_to[piece[i].end]); };
  std::array<uint64_t, kSpanPiecesMax + 1> fit_by_len{};
  {
    size_t j = 0;  // the last piece that a span from s may end on
    int64_t previous = 0;
    for (size_t s = target + 1 >= longest ? target + 1 - longest : 0; s <= target; ++s) {
      if (!((starts >> s) & 1)) continue;
      const size_t most = longest_key(s);
      if (most == 0) {
        starts &= ~(uint64_t(1) << s);
        continue;
      }
      const size_t b = piece[s].begin;
      const int64_t from = int64_t(b) + (s % 2 ? 0 : int64_t(skip_from[b]));
      const int64_t limit = from + int64_t(most) - 1;
      if (j < s || limit < previous) j = s;  // else j still fits: the limit only grew
      previous = limit;
      while (j + 1 < pieces && trimmed_end(j + 1) <= limit) ++j;
      fit_by_len[std::min(j - s + 1, longest)] |= uint64_t(1) << s;
    }
  }
  uint64_t fits = 0;
  for (size_t len = longest; len >= 2; --len) {
    fits |= fit_by_len[len];
    const size_t s_lo = target + 1 >= len ? target + 1 - len : 0;
    const size_t s_hi = std::min(target, pieces - len);  // pieces >= len
    if (s_hi < s_lo) continue;
    const uint64_t range = (uint64_t(2) << s_hi) - (uint64_t(1) << s_lo);
    for (uint64_t open = starts & (ends >> len) & range & fits; open; open &= open - 1) {
      const size_t s = size_t(std::countr_zero(open));
      const Piece& first = piece[s];
      const Piece& last = piece[s + len - 1];
      const size_t b = first.begin, e = last.end;
      if (e <= b) continue;

      // The trims: starts after leading non-word bytes of a first separator,
      // ends before trailing ones of a last separator.
      // Each as many as there are in a row, leaving one byte.
      const size_t start_trims = s % 2 ? 0 : std::min<size_t>(skip_from[b], e - b - 1);
      const size_t end_trims = (s + len - 1) % 2 ? 0 : std::min<size_t>(skip_to[e], e - b - 1);
      // Even the shortest candidate is longer than every key of its digit.
      const size_t most = longest_key(s);
      if ((e - b) - start_trims - end_trims + 1 > most) continue;

      // Word pieces of the span up to the target's, and its first and last.
      const int n = int(digit_of(s));
      const TextToken* first_word = first_token + s / 2;
      const TextToken* last_word = first_token + (s + len - 2) / 2;

      const WordPair* found = nullptr;
      for (size_t et = 0; et <= end_trims && !found; ++et) {
        for (size_t st = 0; st <= start_trims && !found; ++st) {
          const size_t start = b + st, end = e - et;
          if (end <= start || end - start + 1 > most) continue;
          const char digit = char('0' + n);
          if (!index.may_hold(digit, std::string_view(lower + start, end - start))) continue;
          key.assign(1, digit);
          key.append(lower + start, end - start);
          const uint32_t id = index.keys.find(key);
          if (id == 0) continue;
          found = index.entry(id, key);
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

void forget_context_window() { key_stream().clear(); }

void reset_context_stress_state() {
  gl_conc_logs = ConcLogs{};
  key_index() = KeyIndex{};
  key_stream().clear();
}

}  // namespace wb
