// Working state of one spellcheck_bg call, shared by its step files.
#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_index.h"
#include "foundation/slot_table.h"
#include "foundation/word_pair.h"
#include "spelling/bg_suggest.h"

namespace wb::bgs {

inline unsigned char u(char c) { return static_cast<unsigned char>(c); }
// Lower-case form of a byte: capitals 0xC0-0xDF get bit 0x20, others stay.
inline char lc(char c) { return (u(c) >= 0xC0 && u(c) <= 0xDF) ? char(u(c) | 0x20) : c; }
inline char uc(char c) { return (u(c) >= 0xE0) ? char(u(c) & ~0x20) : c; }
inline bool same_letter(char a, char b) { return lc(a) == lc(b); }
inline bool cyr_upper(char c) { return u(c) >= 0xC0 && u(c) <= 0xDF; }
inline bool cyr_lower(char c) { return u(c) >= 0xE0; }

// What the known test found.
struct Known {
  bool found = false;
  const WordPair* entry = nullptr;  // the list entry, or a stand-in (bg_suggest.h)
};

// No member initialisers: a call's 1,280 slots are written as they are
// used, never cleared first.
struct Candidate {
  uint32_t text;  // offset of the text in the pool
  int score;
  uint32_t order;  // insertion order: ties keep it
  // What write_results reads of the text: the length of its word part and
  // its form (bits of CandidateForm).
  uint16_t part_len;
  uint8_t form;
  // The entry the list look-up gave for the word the text shows (null when
  // not asked for that word, kNotListed when the list has no such word):
  // the results reuse it instead of asking again.
  const WordPair* listed;
  double key;          // the sort key (write_results)
  uint64_t part_hash;  // the word part's folded hash (write_results)
};

// Candidate::listed of a word the list was asked for and does not hold.
extern const WordPair kNotListed;

enum CandidateForm : uint8_t {
  kHasPart = 1,  // the text has a word part and an annotation
  kSplit = 2,    // the word part is two words
  kRanked = 4,   // one word, scored by its rank in the list
  kSeen = 8,     // counted for the duplicates of later candidates
};

// The words of the counting set as the innermost TextListScope found them.
class TextWordSet {
 public:
  TextWordSet();
  // Still the set it was made of (no move, nothing added).
  bool current() const;
  bool has(const char* text) const;

 private:
  struct Entry {
    uint64_t hash;
    const char* text;
  };
  std::vector<Entry> entries_;  // each word once
  SlotTable slots_;
  const void* floor_ = nullptr;
  const void* nd_ = nullptr;
};
// The innermost scope's words and whether its caller asks each word once;
// null and false outside every scope.
const TextWordSet* held_text_words();
bool text_words_asked_once();

class Context {
 public:
  Context(int list, const char* word, size_t len);

  int list;
  char w[kBgSuggestMaxWord + 1];  // the word
  int n;                           // its length
  char lw[kBgSuggestMaxWord + 1];  // lower-case copy
  bool first_upper;                // first byte is a Cyrillic capital
  bool capitalised;                // ... and no later byte is one

  // The known test of a candidate word (list 0: counting set with case;
  // else the list, then on list 11 while gl_fg_bulg_cut the word forms).
  Known known(const char* text) const;
  // The known test without the counting set (the list, then the word forms).
  Known known_list(const char* text) const;
  Known known_list(const char* text, uint64_t hash) const;
  // The word forms alone, for a text the list's runs ruled out: not asked
  // when their own filter's runs rule it out too (form_runs_fit false).
  Known forms_alone(const char* text, bool form_runs_fit) const;
  // For the splits' halves, the word's bytes [at, at + len) with at == 0 or
  // at + len == n: which filters' runs let the half in (kListMay: the
  // list's, kFormsMay: the word forms', both when no filter can tell), the
  // word's own runs standing for all but the one run with a new mark.
  // Then what its look-ups read first fetched ahead by its hash, and
  // known_list() answered by those.
  static constexpr uint8_t kListMay = 1, kFormsMay = 2;
  uint8_t half_fits(size_t at, size_t len) const;
  void prefetch_half(uint8_t fits, uint64_t hash) const;
  Known known_half(const char* text, uint8_t fits, uint64_t hash) const;
  // False when no word of the list (nor of the word forms, when they
  // count) has the byte: no candidate with it need be made.
  bool may_hold_byte(char byte) const;
  // A text one edit from the word, judged by the filters' runs: which
  // look-ups they let in (fits; none: no word) and, once fetched, its hash
  // with the filters' hash words it reads fetched; `plain` when the
  // filters cannot tell (the plain known test). Then the answer.
  struct Fetched {
    bool plain;
    uint8_t fits;
    uint64_t hash;
  };
  Known known_fetched(const char* text, const Fetched& f) const;
  // The word with its bytes [from, to) replaced by the m bytes of `r`
  // (their case not read), judged before the text is made: the runs away
  // from the change are the word's own, those with a changed byte or
  // across the gap are made from the word's folded bytes. Then, for a text
  // made so that they let in, its hash and the fetch.
  static constexpr size_t kEditMax = 5;  // most new bytes judged so; more: plain
  Fetched edit_fits(size_t from, size_t to, const char* r, size_t m) const;
  void fetch_fitted(const char* text, Fetched& f) const;
  // For candidates asked in a batch. Bit i of `list` set when the text
  // (len bytes) with the letter 0xE0 + i at byte `at` may be a key of the
  // list by its runs of four bytes, of `forms` when it may be a word form
  // (all bits when no filter can tell; none when the forms do not count);
  // the text's own byte at `at` is not read. A text of len == n is the
  // word changed at `at`, one of len == n + 1 the word with a byte put in
  // there: its other runs and bytes are the word's. Then the filters' hashes of `count`
  // candidates (the text with letters[i] at byte `at`) into out, the
  // filters' hash words their known tests read first fetched ahead (of the
  // list with kListMay in fits[i], of the forms with kFormsMay); then
  // known() with each hash and fits, which asks only what the runs let in.
  struct LetterFits {
    uint32_t list, forms;
  };
  LetterFits letters_may_fit(const char* text, size_t len, size_t at) const;
  void prefetch_letters(const char* text, size_t len, size_t at, const char* letters, const uint8_t* fits,
                        size_t count, uint64_t* out) const;
  Known known(const char* text, uint64_t hash, uint8_t fits) const;
  // For a candidate the filters' hash words let in (hash_fits), what its
  // look-ups read next, a stage at a time: the slot of the list's places
  // and of the word forms' index (-1), the entry (0), then its text (1);
  // the word forms' entry only when the list is not asked.
  void prefetch_entry(uint64_t hash, uint8_t fits, int stage) const;
  // What of `fits` the filters' hash words leave for a text of that hash,
  // once they are fetched: a candidate with none left is no word.
  uint8_t hash_fits(uint64_t hash, uint8_t fits) const {
    if (list == bg_list::text) return fits;  // no filter, no hash
    uint8_t left = 0;
    if ((fits & kListMay) && (!filter_ || filter_->may_hold_hash(hash))) left |= kListMay;
    if ((fits & kFormsMay) && (!form_filter_ || form_filter_->may_hold_hash(hash))) left |= kFormsMay;
    return left;
  }
  // Integer value of an entry: its number, or 500000 on list 11 / 1
  // elsewhere when it has no value.
  int value_of(const WordPair* entry) const;
  int score_of(const Known& k) const { return value_of(k.entry); }

  // Appends a candidate (text copied into the pool). False when the store
  // is full; then nothing more is added.
  bool add(std::string_view text, int score, const WordPair* listed = nullptr);
  // Formats the text first.
  bool addf(int score, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
  // The same for a candidate that shows the word `look` whose known test
  // gave k: the list entry is kept with it.
  bool addf_known(const Known& k, const char* look, int score, const char* fmt, ...)
      __attribute__((format(printf, 5, 6)));
  // The same for the text "<shown> (<tag> <letter> <place>)", the most
  // made, written without a format.
  bool add_edit(const Known& k, const char* look, int score, const char* shown, std::string_view tag, char letter,
                int place);
  int count() const { return ct_; }
  size_t pool_used() const { return pool_len_; }
  bool full() const { return full_; }
  const char* text_of(const Candidate& c) const { return pool_.data() + c.text; }
  Candidate* begin() { return cands_.data(); }
  Candidate* end() { return cands_.data() + ct_; }

 private:
  // The list's key filter: most candidates are no word and are turned
  // away before a search.
  std::shared_ptr<const KeyFilter> filter_;
  // Its keys' places: a key the filter lets in is found in one probe.
  std::shared_ptr<const HashedPlaces> places_;
  const TextWordSet* text_words_ = nullptr;  // on the text's list, in a TextListScope
  const KeyFilter* form_filter_ = nullptr;  // the word forms', when they count
  // Its holes may be asked: they are every form's, or those of the forms
  // the list in hand lacks (word_form_holes_list_hash).
  bool form_holes_ = false;
  uint64_t word_runs_ = 0, form_runs_ = 0;   // the word's runs each filter knows (known_runs)
  // The filters' hash sums of the word's bytes (KeyFilter::byte_term):
  // those before each place with the start, those after it, and those
  // after it one place on (after a byte put in). Made but for the text.
  std::array<uint64_t, kBgSuggestMaxWord + 1> sum_before_, sum_after_, sum_after_moved_;
  // The sum of a text of len bytes that is the word changed at `at`
  // (len == n) or with a byte put in there (len == n + 1), but that byte's.
  uint64_t sum_but(size_t len, size_t at) const {
    return sum_before_[at] + (len == size_t(n) ? sum_after_[at] : sum_after_moved_[at]);
  }
  // The filters' holes of the word changed at each place and of the word
  // with a byte put in there (KeyFilter::hole_hash), fetched when made: a
  // place whose hole no key has needs no letters asked.
  std::array<uint64_t, kBgSuggestMaxWord + 1> changed_hole_, inserted_hole_;
  // The word's bytes folded, with the marks of a key's runs at both ends
  // (KeyFilter::runs_held): byte i of the word at i + 1, end marks after
  // it to the array's end. Made but for the text, where edits_filtered_
  // (a word of two bytes or more with a filter) says edit_fits judges.
  std::array<uint8_t, kBgSuggestMaxWord + 8> marked_;
  bool edits_filtered_ = false;
  std::array<Candidate, kBgCandidateMax> cands_;
  std::array<char, kBgCandidatePool> pool_;
  int ct_ = 0;
  size_t pool_len_ = 0;
  bool full_ = false;
  std::string line_;  // the text being formatted (general formats only)

  Known ask(const char* text, uint64_t hash, uint8_t fits) const;  // known() with fits, for a key text
  void prefetch_asked(uint64_t hash, uint8_t fits) const;          // the filters' hash words ask() reads first
  bool add_formatted(int score, const Known* k, const char* look, const char* fmt, va_list ap);
  bool add_at_end(size_t len, int score, const WordPair* listed);
  const WordPair* listed_for(const Known* k, const char* look, std::string_view text) const;
};

// vsnprintf into a string (replaced, whatever the length) for formats of
// %s, %c, %i and %% alone, without the general formatter; other formats
// go to it.
void vformat_plain(std::string& out, const char* fmt, va_list ap);

// The steps, in call order.
void step_one_letter(Context& c);
void step_prefixes(Context& c);
void step_digraphs(Context& c);
void step_edits(Context& c);        // drops, additions, changes, swaps, rotations
void step_splits(Context& c);
// The places step_splits may split the word at, by its filters; each gives
// at most kSplitItemsPerPlace candidates when the word has no hyphen.
size_t split_places(const Context& c);
size_t split_points(const Context& c);  // the places split_places asks: a bound of its count, with no filter asked
inline constexpr size_t kSplitItemsPerPlace = 4;
void step_deep(Context& c);
// Drops the deep pass's summaries of a list's keys (made again when needed).
void reset_deep_index();
// The deep pass's index of general list `row` as it is now (made, or taken
// from the lists' image, when needed): its arrays, and whether they are
// the image's.
// Each bucket's members are the steps from one key's index to the next
// (the first from 0), seven bits a byte, low bits first, a set top bit
// where one more byte follows; its start is where its steps begin.
struct DeepIndexView {
  std::span<const uint64_t> buckets;
  std::span<const uint32_t> starts;
  std::span<const uint8_t> members;
  size_t member_count = 0;
  bool mapped = false;
};
DeepIndexView deep_index_of(int row);
// The index of b_bulgarian as the lists' image keeps it (made now when
// needed); empty for an empty list.
std::vector<uint8_t> deep_index_table();
// Takes the index of list `row` of `count` keys from a table of the lists'
// image: false (the spans untouched) unless it is whole and consistent.
// `release`, when given, gives back the pages of bytes read by the check.
bool deep_index_from_bytes(std::span<const uint8_t> bytes, int row, long count, std::span<const uint64_t>& buckets,
                           std::span<const uint32_t>& starts, std::span<const uint8_t>& members,
                           size_t* member_count = nullptr, void (*release)(const void*, size_t) = nullptr);
// Sorts the candidates and writes them into the suggestion results; with
// to_first_word, only up to the first one-word item.
void write_results(Context& c, bool to_first_word = false);

}  // namespace wb::bgs
