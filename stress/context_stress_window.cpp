/*
 * Keeps the folded key text of a run of tokens between look-ups, cuts it into pieces around a
 * target, and bounds how far keys from each start can reach. cover() comes first; extend(), at()
 * and the piece functions then work on its records, and a PrefixWalk reads the same bytes through
 * lower() and skip_to(). Pieces hold byte places, not copies, so they end with the next cover().
 * One static stream and one static walk are shared by all callers without locking.
 */
#include "stress/context_stress_window.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "foundation/char_classes.h"
#include "stress/context_stress_internal.h"
#include "text/cp1251.h"

namespace wb::conc_window {

namespace {

bool blank_byte(char c) {
  return c == ' ' || c == kBreakMark || c == kTabMark || c == '\r' || c == '\n' || c == '\t';
}

bool non_word_start(char c) {
  return !ascii_valid.has(c) || c == '\x84' || c == '\x93' || c == '\x94';
}

// Per byte: [0] its lower-case key form (a blank written "_"), [1] 1 when it
// starts no word.
const std::array<std::array<uint8_t, 256>, 2>& folded_bytes() {
  // The space is turned into "_" before both columns are computed, so its start flag is that of
  // "_". The table is filled once, on first use.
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

// The count fits a byte because append() cuts the separator to kTokenPieceMax before counting.
uint8_t leading_blanks(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && blank_byte(s[n])) ++n;
  return uint8_t(n);
}

uint8_t trailing_blanks(std::string_view s) {
  size_t n = 0;
  while (n < s.size() && blank_byte(s[s.size() - 1 - n])) ++n;
  return uint8_t(n);
}

// Stops at the first difference: `now` is never read past its end.
bool same_text(const char* now, const char* kept, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (now[i] != kept[i]) return false;
  // All kept bytes matched, so the token's text must end here too; a longer text that merely
  // begins the same counts as changed.
  return now[n] == 0;
}

}  // namespace

// ------------------------------------------------ the key stream

void KeyStream::cover(const TokenTableBounds& table, const TextToken* from, const TextToken* to) {
  const size_t live = records_.size() - head_;
  // Records are reused only for the same table and a start inside the kept run or directly behind
  // it. With from == lo_ + live every record leaves, yet the byte places simply go on. A step
  // backwards rebuilds everything.
  if (table.kind != table_.kind || table.first != table_.first || table.end != table_.end || live == 0 ||
      from < lo_ || from > lo_ + live) {
    clear();
    table_ = table;
    lo_ = from;
  } else {
    // Tokens that left are only passed over here; their records and bytes stay until compact()
    // removes them.
    head_ += size_t(from - lo_);
    lo_ = from;
  }
  // The text may have been edited since the last look-up, so no earlier comparison counts.
  checked_ = 0;
  extend(to);
  // Compacting moves every place, so it is done here and not in extend(), which callers may use
  // while holding pieces. The bytes are moved once in many look-ups instead of each time.
  if (head_ >= 256) compact();
}

// May enlarge the buffers, so pointers from lower() and skip_to() must be fetched again
// afterwards; places stay good. With 3 records kept, none checked and `to` at lo_ + 4, want is 5:
// three are compared and two appended.
void KeyStream::extend(const TextToken* to) {
  const size_t want = size_t(to - lo_) + 1;
  const size_t kept = records_.size() - head_;
  for (size_t k = checked_; k < kept && k < want; ++k) {
    if (unchanged(records_[head_ + k])) continue;
    // The bytes of later tokens lie behind those of the changed one, so its record and all after
    // it go and are built anew below.
    truncate(head_ + k);
    break;
  }
  // Kept records beyond `want` remain unchecked; a later extend() compares them before use.
  checked_ = std::max(checked_, want);
  for (const TextToken* t = lo_ + (records_.size() - head_); t <= to; ++t) append(t);
}

void KeyStream::clear() {
  table_ = {};
  lo_ = nullptr;
  records_.clear();
  head_ = 0;
  raw_.clear();
  bytes_ = 0;
}

bool KeyStream::unchanged(const TokenRecord& r) const {
  const char* kept = raw_.data() + r.raw_begin;
  const TextToken* t = r.token;
  return same_text(t->word ? t->word : "", kept, r.raw_word) &&
         same_text(t->separator ? t->separator : "", kept + r.raw_word, r.raw_sep);
}

void KeyStream::truncate(size_t at) {
  const TokenRecord& r = records_[at];
  // The sizes are read from r before records_.resize() destroys it.
  raw_.resize(r.raw_begin);
  bytes_ = r.sep_begin;
  records_.resize(at);
}

// Appends the bytes' key form; returns the bytes that may start a word.
size_t KeyStream::push(std::string_view bytes) {
  const auto& folded = folded_bytes();
  const size_t at = bytes_;
  bytes_ += bytes.size();
  // Both buffers grow together, skip_to_ by one entry more, so testing lower_ is enough. This must
  // precede taking the pointers below.
  if (lower_.size() < bytes_) {
    lower_.resize(2 * bytes_);
    skip_to_.resize(2 * bytes_ + 1);
  }
  char* out = lower_.data() + at;
  uint32_t* skip = skip_to_.data() + at + 1;
  // The run continues from the byte before, so it crosses the borders between separator, word and
  // token.
  uint32_t run = skip[-1];
  size_t starts = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t c = uint8_t(bytes[i]);
    const uint32_t no_start = folded[1][c];
    out[i] = char(folded[0][c]);
    // The product resets the run at a byte that may start a word: flags 1, 1, 0, 1 after a run of
    // 0 give 1, 2, 0, 1.
    run = (run + 1) * no_start;
    skip[i] = run;
    starts += 1 - no_start;
  }
  return starts;
}

void KeyStream::append(const TextToken* t) {
  const std::string_view raw_word = view(t->word), raw_sep = view(t->separator);
  TokenRecord& r = records_.emplace_back();
  r.token = t;
  r.raw_begin = raw_.size();
  r.raw_word = raw_word.size();
  r.raw_sep = raw_sep.size();
  raw_.append(raw_word).append(raw_sep);
  // A lone blank, the most common separator, is its own key form.
  std::string_view sep = raw_sep == " " ? raw_sep : key_separator_view(raw_sep);
  // The view may point into word_, which the next token's word overwrites; push() copies it before
  // that.
  std::string_view word = conc_key_word_view(raw_word, word_);
  if (sep.size() > kTokenPieceMax) sep = sep.substr(0, kTokenPieceMax);
  // The separator has first claim on the 33 bytes: one of 3 leaves the word at most 30.
  if (sep.size() + word.size() > kTokenPieceMax) word = word.substr(0, kTokenPieceMax - sep.size());
  r.lead = leading_blanks(sep);
  r.trail = trailing_blanks(sep);
  // Counted apart from trail because the closing separator is cut first and trimmed after. A comma
  // with 19 blanks has trail 19, but within its first 17 bytes trail_final is 16.
  r.trail_final = trailing_blanks(sep.substr(0, std::min(sep.size(), kFinalPieceMax)));
  r.sep_begin = bytes_;
  push(sep);
  r.sep_end = bytes_;
  r.word_starts = uint8_t(push(word));  // at most kTokenPieceMax
  r.word_end = bytes_;
}

void KeyStream::compact() {
  const TokenRecord& first = records_[head_];
  // Copied out because erase() overwrites the record `first` refers to.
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
  bytes_ -= bytes;
  std::memmove(lower_.data(), lower_.data() + bytes, bytes_);
  // There is one more entry than bytes, the run ending at place bytes_, which the next push()
  // continues. The ranges may overlap, hence memmove.
  std::memmove(skip_to_.data(), skip_to_.data() + bytes, (bytes_ + 1) * sizeof(uint32_t));
}

KeyStream& key_stream() {
  static KeyStream s;
  return s;
}

// ------------------------------------------------ the pieces

namespace {

// The separator piece of a token; before the target its leading blanks are
// left out, after it its trailing ones.
Piece separator_piece(const TokenRecord& r, bool after_target) {
  Piece p;
  // An empty separator counts as blank too, since both sides are 0. For one held as blank, dash,
  // blank, the piece is "- " before the target and " -" after it.
  p.blank = r.lead == r.sep_end - r.sep_begin;
  p.begin = after_target ? r.sep_begin : r.sep_begin + r.lead;
  p.end = after_target ? r.sep_end - r.trail : r.sep_end;
  return p;
}

}  // namespace

// `pieces` needs room for two entries per token, and the stream must already cover first to
// target.
size_t leading_pieces(const KeyStream& s, const TextToken* first, const TextToken* target, Piece* pieces) {
  size_t n = 0;
  for (const TextToken* t = first; t <= target; ++t) {
    const TokenRecord& r = s.at(t);
    pieces[n++] = separator_piece(r, false);
    pieces[n++] = {r.sep_end, r.word_end, false};
  }
  return n;
}

// Both closing branches read the record of last + 1, so the stream must be covered one token past
// the window.
size_t trailing_pieces(const KeyStream& s, const TextToken* target, const TextToken* last, bool cut,
                       Piece* pieces) {
  size_t n = 0;
  for (const TextToken* t = target + 1; t <= last; ++t) {
    const TokenRecord& r = s.at(t);
    pieces[n++] = separator_piece(r, true);
    pieces[n++] = {r.sep_end, r.word_end, false};
  }
  if (cut) {
    pieces[n++] = separator_piece(s.at(last + 1), true);
  } else if (last->word && *last->word) {
    const TokenRecord& r = s.at(last + 1);
    // The cut comes before the trim: a comma with 19 blanks is cut to 17 bytes, loses 16 blanks
    // and leaves the comma.
    const size_t bytes = std::min(r.sep_end - r.sep_begin, kFinalPieceMax);
    pieces[n++] = {r.sep_begin, r.sep_begin + bytes - r.trail_final, r.lead >= bytes};
  }
  return n;
}

// ------------------------------------------------ the prefix walks

void PrefixWalk::clear() {
  walks_.clear();
  // A piece that gets no walk keeps kNoBound, so a missing walk cannot cut off a key.
  reach_.fill(kNoBound);
  going_ = 0;
  unbounded_ = false;
}

void PrefixWalk::add_start(const KeyStream& s, size_t piece, char digit, size_t begin, bool separator,
                           size_t known) {
  // The trims a span from a separator may take: the bytes that start no
  // word in a row from its first.
  size_t run = 0;
  if (separator) {
    const uint32_t* skip_to = s.skip_to();
    while (begin + run < known && skip_to[begin + run + 1] != 0) ++run;
    if (begin + run >= known) {  // the run may go on: no bound
      unbounded_ = true;
      return;
    }
  }
  // Zero is the floor for the maximum taken in walk(); reach() does not return it while a walk of
  // the piece goes on.
  reach_[piece] = 0;
  const uint64_t h = conc_keys::PrefixFilter::start(digit);
  // One walk for each possible trim: a run of 2 from place 40 starts walks at 40, 41 and 42.
  for (size_t k = 0; k <= run; ++k) walks_.push_back({begin + k, h, uint32_t(piece), true});
  going_ += run + 1;
}

void PrefixWalk::walk(const char* lower, size_t upto, const conc_keys::PrefixFilter& prefixes) {
  if (going_ == 0) return;
  for (Walk& w : walks_) {
    if (!w.going) continue;
    // Hash and place are kept between calls, so a widened window is read on from where the walk
    // paused.
    uint64_t h = w.hash;
    size_t at = w.at;
    bool held = true;
    while (at < upto) {
      h = conc_keys::PrefixFilter::step(h, lower[at++]);
      if (!prefixes.may_hold(h)) {
        held = false;
        break;
      }
    }
    w.hash = h;
    w.at = at;
    if (held) continue;
    // No key begins with the bytes up to `at`: keys from here end before it.
    w.going = false;
    --going_;
    // `at` is already past the byte that failed. A walk from 40 that fails on byte 46 has at == 47
    // and gives 46, so a key from it covers 40 to 45 at most. The piece keeps its furthest walk.
    reach_[w.piece] = std::max(reach_[w.piece], at - 1);
  }
}

size_t PrefixWalk::reach(size_t piece) const {
  for (const Walk& w : walks_)
    if (w.going && w.piece == piece) return kNoBound;
  return reach_[piece];
}

PrefixWalk& prefix_walk() {
  static PrefixWalk w;
  return w;
}

}  // namespace wb::conc_window
