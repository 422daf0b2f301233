// The window of the context look-up: the key text of the tokens around the
// target (separators and words as keys write them, in lower case), kept
// from one look-up to the next, its pieces, and how far each candidate
// start's bytes stay the beginning of some key.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/token_bounds.h"
#include "stress/context_stress_keys.h"

namespace wb::conc_window {

inline constexpr size_t kTokenPieceMax = 33;  // separator and word of one token
inline constexpr size_t kFinalPieceMax = 17;  // the separator closing the window
inline constexpr int kSideTokens = 7;
inline constexpr int kSpanPiecesMax = 17;
// A separator and a word per token, and the separator behind the window: the
// span scan keeps a bit per piece.
inline constexpr size_t kPiecesMax = 2 * (2 * kSideTokens + 1) + 1;
static_assert(kPiecesMax < 63);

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
// another table in the same memory is never read stale. Places in the text
// stay put from cover() to the next cover().
class KeyStream {
 public:
  // Makes the records of the tokens from..to (both included) current.
  void cover(const TokenTableBounds& table, const TextToken* from, const TextToken* to);
  // Makes the records up to `to` current too, from `from` of the last cover.
  void extend(const TextToken* to);
  const TokenRecord& at(const TextToken* t) const { return records_[head_ + size_t(t - lo_)]; }
  const char* lower() const { return lower_.data(); }
  // The bytes that start no word in a row ending right before place i (a
  // run may reach back beyond a window's start: the span search caps it
  // at the span).
  const uint32_t* skip_to() const { return skip_to_.data(); }
  // The bytes that start no word in a row from place i on, up to `limit`.
  size_t run_from(size_t i, size_t limit) const {
    size_t n = 0;
    while (i + n < limit && skip_to_[i + n + 1] != 0) ++n;
    return n;
  }
  void clear();

 private:
  bool unchanged(const TokenRecord& r) const;
  void truncate(size_t at);
  size_t push(std::string_view bytes);
  void append(const TextToken* t);
  void compact();

  TokenTableBounds table_;
  const TextToken* lo_ = nullptr;  // the token of records_[head_]
  std::vector<TokenRecord> records_;
  size_t head_ = 0;  // the records before it have left
  std::string raw_;
  // The key bytes: `bytes_` of lower_, and skip_to_ for places 0..bytes_;
  // both have room beyond.
  std::vector<char> lower_;
  std::vector<uint32_t> skip_to_ = {0};
  size_t bytes_ = 0;
  size_t checked_ = 0;  // records from head_ compared with their tokens in this look-up
  std::string word_;    // the key form of one token's word, when it is not the word itself
};

KeyStream& key_stream();

struct Piece {
  size_t begin = 0, end = 0;  // the piece in the stream's bytes
  bool blank = false;         // a separator that is empty or only blanks
};

// The pieces of the tokens from `first` to `target`: the separator and the
// word of each, pieces 2k and 2k + 1 those of first + k. Blank bytes before
// a separator are not part of it. The result is their number.
size_t leading_pieces(const KeyStream& s, const TextToken* first, const TextToken* target, Piece* pieces);

// The pieces after the target's word, up to `last`, and, when the last has
// a word, the separator of the token behind it cut to kFinalPieceMax bytes.
// Blank bytes after their separators are not part of them. A window `cut`
// short of the whole one ends on the next token's separator as the whole
// window has it. The result is their number.
size_t trailing_pieces(const KeyStream& s, const TextToken* target, const TextToken* last, bool cut,
                       Piece* pieces);

// How far the candidate keys from each start piece may reach: every start
// place (a piece's first byte, and those after a run of bytes that start
// no word at a separator's front) hashes the window's bytes one by one with
// the start's digit until they are the beginning of no key. A key from that
// start ends before the byte where its walk stopped.
class PrefixWalk {
 public:
  static constexpr size_t kNoBound = SIZE_MAX;
  void clear();
  // No walks, no bounds: every start may reach as far as the window goes.
  void without_bounds() {
    clear();
    unbounded_ = true;
  }
  // The walks of start piece `piece` (first byte `begin`, a separator or
  // not) for the key digit; `known` is the end of the bytes read so far.
  // A separator whose run of non-word bytes reaches `known` gets no bound.
  void add_start(const KeyStream& s, size_t piece, char digit, size_t begin, bool separator, size_t known);
  // Reads the bytes up to `upto` for every walk still going.
  void walk(const char* lower, size_t upto, const conc_keys::PrefixFilter& prefixes);
  // Some start may still reach further: a walk goes on, or a start has no bound.
  bool any_going() const { return going_ > 0 || unbounded_; }
  // The largest end (one past the last byte) of a key from the piece;
  // kNoBound while a walk of it still goes or it has no walk.
  size_t reach(size_t piece) const;

 private:
  struct Walk {
    size_t at = 0;  // the next byte to read
    uint64_t hash = 0;
    uint32_t piece = 0;
    bool going = true;
  };
  std::vector<Walk> walks_;
  std::array<size_t, kPiecesMax> reach_{};
  size_t going_ = 0;
  bool unbounded_ = false;
};

PrefixWalk& prefix_walk();

}  // namespace wb::conc_window
