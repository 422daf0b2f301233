#include "spelling/bg_suggest.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "foundation/gmake.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "spelling/bg_suggest_internal.h"
#include "spelling/bg_verdict.h"
#include "spelling/suggestion_order.h"
#include "spelling/suggestion_results.h"

namespace wb {

const WordPair gl_enrank_one{"", "5000"};
const WordPair gl_form_only_rank{"", "500001"};

namespace bgs {

const WordPair kNotListed{"", nullptr};

Context::Context(int list_index, const char* word, size_t len) : list(list_index) {
  n = int(std::min<size_t>(len, kBgSuggestMaxWord));
  std::memcpy(w, word, size_t(n));
  w[n] = 0;
  for (int i = 0; i <= n; ++i) lw[i] = lc(w[i]);
  first_upper = n > 0 && ascii_cyrillic_upper.has(w[0]);
  capitalised = first_upper;
  for (int i = 1; capitalised && i < n; ++i)
    if (ascii_cyrillic_upper.has(w[i])) capitalised = false;
  if (list == bg_list::text) text_words_ = held_text_words();
  if (list != bg_list::text && list >= 0 && list < list_tables::kBCount)
    filter_ = list_key_filter(b_glob[size_t(list)].first, b_glob[size_t(list)].count);
  if (list == bg_list::b_bulgarian && gl_fg_bulg_cut) form_filter_ = word_form_filter();
  if (filter_) {
    word_runs_ = filter_->known_runs(w, size_t(n));
    places_ = list_hashed_places(b_glob[size_t(list)].first, b_glob[size_t(list)].count);
  }
  if (form_filter_) {
    form_runs_ = form_filter_->known_runs(w, size_t(n));
    const uint64_t holes_list = word_form_holes_list_hash();
    form_holes_ = holes_list == 0 || holes_list == list_keys_hash_in_image(list);
  }
  if (list != bg_list::text) {
    marked_[0] = KeyFilter::kRunStartMark;
    for (int i = 0; i < n; ++i) marked_[size_t(i) + 1] = uint8_t(cp1251::to_lower(w[i]));
    std::fill(marked_.begin() + n + 1, marked_.end(), KeyFilter::kRunEndMark);
    edits_filtered_ = filter_ && n >= 2;
    uint64_t before = KeyFilter::hash_start(), after = 0, moved = 0;
    for (int i = 0; i < n; ++i) {
      sum_before_[size_t(i)] = before;
      before += KeyFilter::byte_term(w[i], size_t(i));
    }
    sum_before_[size_t(n)] = before;
    sum_after_moved_[size_t(n)] = 0;
    for (int i = n - 1; i >= 0; --i) {
      sum_after_[size_t(i)] = after;
      after += KeyFilter::byte_term(w[i], size_t(i));
      sum_after_moved_[size_t(i)] = moved += KeyFilter::byte_term(w[i], size_t(i) + 1);
    }
    const size_t len = size_t(n);
    for (size_t at = 0; at <= len && (filter_ || form_filter_); ++at) {
      if (at < len) changed_hole_[at] = KeyFilter::hole_hash(sum_but(len, at), len);
      inserted_hole_[at] = KeyFilter::hole_hash(sum_but(len + 1, at), len + 1);
      for (const KeyFilter* f : {filter_.get(), form_holes_ ? form_filter_ : nullptr}) {
        if (!f) continue;
        if (at < len) f->prefetch_hole(changed_hole_[at]);
        f->prefetch_hole(inserted_hole_[at]);
      }
    }
  }
}

namespace {
bool forms_count(int list) { return list == bg_list::b_bulgarian && gl_fg_bulg_cut; }
}  // namespace

Known Context::ask(const char* text, uint64_t hash, uint8_t fits) const {
  if ((fits & kListMay) && (!filter_ || filter_->may_hold_hash(hash)))
    if (const WordPair* e = places_ ? find_pair(*places_, b_glob[size_t(list)].first, b_glob[size_t(list)].count,
                                                text, hash)
                                    : find_in_b(list, text))
      return {true, e};
  // The hash is the filters' own (KeyFilter::hash) whenever the list has a filter.
  if ((fits & kFormsMay) && forms_count(list) && (filter_ ? find_word_form(text, hash) : find_word_form(text)))
    return {true, &gl_form_only_rank};
  return {};
}

Known Context::known_list(const char* text, uint64_t hash) const { return ask(text, hash, kListMay | kFormsMay); }

Known Context::forms_alone(const char* text, bool form_runs_fit) const {
  if (!forms_count(list) || !form_runs_fit) return {};
  if (find_word_form(text)) return {true, &gl_form_only_rank};
  return {};
}

Known Context::known_list(const char* text) const {
  if (filter_) {
    // A run of four bytes no key has rules the text out of the list at the
    // cost of a few reads of a small table (the hash filter's word is
    // seldom in the cache); the word forms are still asked, their own runs
    // first.
    const size_t len = std::strlen(text);
    if (!filter_->may_hold_runs(text, len, 0, len))
      return forms_alone(text, !form_filter_ || form_filter_->may_hold_runs(text, len, 0, len));
  }
  return known_list(text, filter_ ? KeyFilter::hash(text) : 0);
}

namespace {

// Bits first..last (inclusive, last < 64); none when last < first.
uint64_t bit_range(size_t first, size_t last) {
  // Selects, not branches: the places come from the words.
  const uint64_t upto = last >= 63 ? ~uint64_t(0) : (uint64_t(2) << (last & 63)) - 1;
  const uint64_t below = first >= 64 ? ~uint64_t(0) : (uint64_t(1) << (first & 63)) - 1;
  return upto & ~below;
}

// The word's runs (n bytes) that stand for those of a text that is the
// word changed at byte `at` (len == n) or with a byte put in there
// (len == n + 1): all but the runs with that byte in them.
uint64_t runs_kept(size_t n, size_t len, size_t at) {
  const size_t lo = at > 2 ? at - 2 : 0, hi = std::min(len - 2, at + 1);
  const uint64_t before = lo > 0 ? bit_range(0, lo - 1) : 0;
  return before | bit_range(len == n ? hi + 1 : hi, n - 2);  // one place on after an added byte
}

}  // namespace

namespace {

// half_fits for one filter: a prefix has the word's runs but its last, a
// suffix the word's one place on but its first.
bool half_runs_fit(const KeyFilter& f, uint64_t word_runs, const char* w, size_t n, size_t at, size_t len) {
  const uint64_t needed = at == 0 ? (len >= 3 ? bit_range(0, len - 3) : 0) : bit_range(at + 1, n - 2);
  if ((word_runs & needed) != needed) return false;
  return at == 0 ? f.may_hold_runs(w, len, len, len) : f.may_hold_runs(w + at, len, 0, 0);
}

}  // namespace

uint8_t Context::half_fits(size_t at, size_t len) const {
  const size_t word = size_t(n);
  if (!filter_ || word < 2 || len == 0 || (at != 0 && at + len != word)) return kListMay | kFormsMay;
  uint8_t fits = half_runs_fit(*filter_, word_runs_, w, word, at, len) ? kListMay : 0;
  if (forms_count(list) && (!form_filter_ || half_runs_fit(*form_filter_, form_runs_, w, word, at, len)))
    fits |= kFormsMay;
  return fits;
}

void Context::prefetch_half(uint8_t fits, uint64_t hash) const {
  if ((fits & kListMay) && filter_) filter_->prefetch(hash);
  else if ((fits & kFormsMay) && form_filter_) form_filter_->prefetch(hash);
}

Known Context::known_half(const char* text, uint8_t fits, uint64_t hash) const { return ask(text, hash, fits); }

Context::Fetched Context::edit_fits(size_t from, size_t to, const char* r, size_t m) const {
  const size_t word = size_t(n);
  if (!edits_filtered_ || from > to || to > word || m > kEditMax) return {true, 0, 0};
  const size_t len = word - (to - from) + m;
  if (len < 2) return {true, 0, 0};
  // The text's runs j (its marked bytes j..j+3, byte i of the text at
  // i + 1) before from - 2 are the word's, those after from + m the word's
  // from `to` on; those between have a changed byte or span the gap.
  const uint64_t needed = (from >= 3 ? bit_range(0, from - 3) : 0) | bit_range(to + 1, word - 2);
  const bool list_kept = (word_runs_ & needed) == needed;
  const bool forms_kept = form_filter_ && (form_runs_ & needed) == needed;
  bool list_fit = false, forms_fit = !form_filter_;
  if (list_kept || forms_kept) {
    // Those runs' bytes: at most three of the word's before the change,
    // the new ones, at most three of the word's after it (copied four at
    // a time: the marked bytes are padded).
    const size_t lo = from >= 2 ? from - 2 : 0, hi = std::min(len - 2, from + m);
    const size_t head = from + 1 - lo;
    uint8_t bytes[3 + kEditMax + 4];
    std::memcpy(bytes, &marked_[lo], 4);
    for (size_t k = 0; k < m; ++k) bytes[head + k] = uint8_t(cp1251::to_lower(r[k]));
    std::memcpy(bytes + head + m, &marked_[to + 1], 4);
    KeyFilter::runs_held(list_kept ? filter_.get() : nullptr, forms_kept ? form_filter_ : nullptr, bytes,
                         hi + 4 - lo, &list_fit, &forms_fit);
  }
  uint8_t fits = 0;
  if (list_fit) fits = uint8_t(kListMay | (forms_fit ? kFormsMay : 0));
  else if (forms_fit && forms_count(list)) fits = kFormsMay;  // the word forms alone
  return {false, fits, 0};
}

void Context::fetch_fitted(const char* text, Fetched& f) const {
  if (f.plain || !f.fits) return;
  f.hash = KeyFilter::hash(text);
  prefetch_asked(f.hash, f.fits);
}

Known Context::known_fetched(const char* text, const Fetched& f) const {
  if (f.plain) return known(text);
  return f.fits ? ask(text, f.hash, f.fits) : Known{};
}

void Context::prefetch_asked(uint64_t hash, uint8_t fits) const {
  if (filter_ && (fits & kListMay)) filter_->prefetch(hash);
  if (form_filter_ && (fits & kFormsMay)) form_filter_->prefetch(hash);
}

bool Context::may_hold_byte(char byte) const {
  if (list == bg_list::text || !filter_) return true;
  return filter_->may_hold_byte(byte) ||
         (forms_count(list) && (!form_filter_ || form_filter_->may_hold_byte(byte)));
}

Context::LetterFits Context::letters_may_fit(const char* text, size_t len, size_t at) const {
  constexpr uint32_t kAll = ~uint32_t(0);
  const uint32_t forms = forms_count(list) ? kAll : 0;
  if (list == bg_list::text || !filter_) return {kAll, forms};
  const KeyFilter* form_filter = forms ? form_filter_ : nullptr;
  const size_t word = size_t(n);
  if (word < 2 || len > 65 || (len != word && len != word + 1))
    return {filter_->runs_fit_mask(text, len, at, 0xE0),
            form_filter ? form_filter->runs_fit_mask(text, len, at, 0xE0) : forms};
  // No letters for a filter without the hole. The text's runs away from
  // the byte are the word's own: only the runs with the byte in them are
  // asked, of the filters that have the others.
  const uint64_t hole = len == word ? changed_hole_[at] : inserted_hole_[at];
  const uint64_t needed = runs_kept(word, len, at);
  const KeyFilter* list_asked =
      (word_runs_ & needed) == needed && filter_->may_hold_hole(hole, len) ? filter_.get() : nullptr;
  const KeyFilter* forms_asked =
      form_filter && (form_runs_ & needed) == needed && (!form_holes_ || form_filter->may_hold_hole(hole, len))
          ? form_filter
          : nullptr;
  // A filter that keeps its holes' letters answers by them (one read,
  // where the runs are four) and its hash words for the letters they let
  // in; the others by their runs with the byte in them.
  const KeyFilter* list_runs = list_asked && !list_asked->has_hole_letters() ? list_asked : nullptr;
  const KeyFilter* forms_runs = forms_asked && !forms_asked->has_hole_letters() ? forms_asked : nullptr;
  LetterFits fits{0, form_filter ? 0 : forms};
  if (list_runs || forms_runs) KeyFilter::letters_fit(list_runs, forms_runs, text, len, at, &fits.list, &fits.forms);
  if (list_asked && !list_runs) fits.list = list_asked->hole_letters_held(hole, sum_but(len, at), len, at);
  if (forms_asked && !forms_runs) fits.forms = forms_asked->hole_letters(hole, len);
  return fits;
}

void Context::prefetch_letters(const char* text, size_t len, size_t at, const char* letters, const uint8_t* fits,
                               size_t count, uint64_t* out) const {
  if (list == bg_list::text) {
    std::fill(out, out + count, 0);
    return;
  }
  // The text is the word changed at `at` or with a byte put in there
  // (letters_may_fit): its sum but the byte at `at` is the word's.
  const size_t word = size_t(n);
  if ((len == word && at < word) || (len == word + 1 && at <= word))
    KeyFilter::hash_letters_from(sum_but(len, at), len, at, letters, count, out);
  else
    KeyFilter::hash_letters(text, len, at, letters, count, out);
  for (size_t i = 0; i < count; ++i) prefetch_asked(out[i], fits[i]);
}

void Context::prefetch_entry(uint64_t hash, uint8_t fits, int stage) const {
  if (stage < 0) {
    if (places_ && (fits & kListMay)) places_->prefetch(hash);
    if (form_filter_ && (fits & kFormsMay)) prefetch_word_form(hash);
    return;
  }
  if (places_ && (fits & kListMay)) prefetch_hashed_pair(*places_, b_glob[size_t(list)].first, hash, stage);
  else if (form_filter_ && (fits & kFormsMay)) prefetch_word_form_record(hash, stage);
}

Known Context::known(const char* text, uint64_t hash, uint8_t fits) const {
  if (!*text) return {};
  if (list == bg_list::text) return known(text);
  return ask(text, hash, fits);
}

Known Context::known(const char* text) const {
  if (!*text) return {};  // an edit that leaves nothing is no word
  if (list == bg_list::text) {
    const bool found = text_words_ && text_words_->current() ? text_words_->has(text)
                                                              : find_in_g(g_floor, g_nd, text) != nullptr;
    if (found) return {true, &gl_enrank_one};
    return {};
  }
  return known_list(text);
}

int Context::value_of(const WordPair* entry) const {
  if (!entry || !entry->value) return list == bg_list::b_bulgarian ? 500000 : 1;
  // As atoi reads it, held inside the int range. Most values are a few
  // digits alone: read at once.
  const char* p = entry->value;
  int quick = 0;
  size_t digits = 0;
  for (; digits < 9 && p[digits] >= '0' && p[digits] <= '9'; ++digits) quick = quick * 10 + (p[digits] - '0');
  if (digits > 0 && !(p[digits] >= '0' && p[digits] <= '9')) return quick;
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > 2147483647LL) {
      v = 2147483648LL;
      break;
    }
  }
  v = neg ? -v : std::min(v, 2147483647LL);
  return int(v);
}

namespace {

// Writes the pieces of a format of %s, %c, %i and %% alone through
// put(bytes, length); false, with the pieces before it written, at the
// first other conversion.
template <class Put>
bool put_plain(const char* fmt, va_list ap, Put&& put) {
  for (const char* f = fmt; *f;) {
    if (*f != '%') {
      const char* e = f;
      while (*e && *e != '%') ++e;
      put(f, size_t(e - f));
      f = e;
      continue;
    }
    switch (f[1]) {
      case 's': {
        const char* s = va_arg(ap, const char*);
        if (!s) s = "(null)";
        put(s, std::strlen(s));
        break;
      }
      case 'c': {
        const char ch = char(va_arg(ap, int));
        put(&ch, 1);
        break;
      }
      case 'i': {
        char digits[32];  // more than any int needs: GCC cannot see that copy_short stays inside
        const auto r = std::to_chars(digits, digits + sizeof digits, va_arg(ap, int));
        put(digits, size_t(r.ptr - digits));
        break;
      }
      case '%': put("%", 1); break;
      default: return false;
    }
    f += 2;
  }
  return true;
}

// memcpy for the short pieces of candidate texts: fixed-size moves, no call.
inline void copy_short(char* to, const char* from, size_t len) {
  if (len >= 8 && len <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + len - 8, from + len - 8, 8);
  } else if (len >= 4 && len < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + len - 4, from + len - 4, 4);
  } else if (len < 4) {
    for (size_t i = 0; i < len; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, len);
  }
}

// Bytes written into [p, end); `over` once a piece did not fit.
struct RoomWriter {
  char* p;
  char* end;
  bool over = false;
  void operator()(const char* s, size_t len) {
    if (over || len > size_t(end - p)) {
      over = true;
      return;
    }
    copy_short(p, s, len);
    p += len;
  }
};

}  // namespace

void vformat_plain(std::string& out, const char* fmt, va_list ap) {
  out.clear();
  va_list plain;
  va_copy(plain, ap);
  const bool done = put_plain(fmt, plain, [&](const char* p, size_t len) { out.append(p, len); });
  va_end(plain);
  if (done) return;
  // The general formatter cuts at its room: a text that fills it is
  // formatted again with twice the room.
  for (size_t room = 256;; room *= 2) {
    out.resize(room);
    va_list again;
    va_copy(again, ap);
    const int n = vformat_into(out.data(), room, fmt, again);
    va_end(again);
    if (size_t(n) + 1 < room) {
      out.resize(size_t(std::max(n, 0)));
      return;
    }
  }
}

// The candidate's text `len` bytes at the pool's end becomes the next one.
bool Context::add_at_end(size_t len, int score, const WordPair* listed) {
  pool_[pool_len_ + len] = 0;
  cands_[size_t(ct_)] = {uint32_t(pool_len_), score, uint32_t(ct_), 0, 0, listed, 0, 0};
  pool_len_ += len + 1;
  ++ct_;
  return true;
}

bool Context::add(std::string_view text, int score, const WordPair* listed) {
  if (full_) return false;
  if (ct_ >= kBgCandidateMax || pool_len_ + text.size() + 1 > pool_.size()) {
    full_ = true;
    return false;
  }
  std::memcpy(pool_.data() + pool_len_, text.data(), text.size());
  return add_at_end(text.size(), score, listed);
}

// Only an entry of the list itself, for the very word the text shows: the
// text's word part (see word_part below) is then the word itself. A word
// found among the word forms alone was asked of the list and is not there
// (kNotListed).
const WordPair* Context::listed_for(const Known* k, const char* look, std::string_view text) const {
  if (!k || !k->found || list == bg_list::text || k->entry == &gl_enrank_one) return nullptr;
  // The text begins with the word (which has no blank), then " (".
  size_t i = 0;
  for (; look[i]; ++i)
    if (i >= text.size() || text[i] != look[i] || look[i] == ' ') return nullptr;
  if (!(i + 1 < text.size() && text[i] == ' ' && text[i + 1] == '(')) return nullptr;
  return k->entry == &gl_form_only_rank ? &kNotListed : k->entry;
}

// Plain formats are written straight into the pool's free room; others
// through the general formatter.
bool Context::add_formatted(int score, const Known* k, const char* look, const char* fmt, va_list ap) {
  if (full_) return false;
  if (ct_ >= kBgCandidateMax) {
    full_ = true;
    return false;
  }
  char* start = pool_.data() + pool_len_;
  RoomWriter out{start, pool_.data() + pool_.size() - 1};  // room for the terminator
  va_list plain;
  va_copy(plain, ap);
  const bool done = put_plain(fmt, plain, out);
  va_end(plain);
  if (!done) {
    vformat_plain(line_, fmt, ap);
    return add(line_, score, listed_for(k, look, line_));
  }
  if (out.over) {
    full_ = true;
    return false;
  }
  const std::string_view text(start, size_t(out.p - start));
  return add_at_end(text.size(), score, listed_for(k, look, text));
}

bool Context::addf(int score, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const bool added = add_formatted(score, nullptr, nullptr, fmt, ap);
  va_end(ap);
  return added;
}

bool Context::addf_known(const Known& k, const char* look, int score, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const bool added = add_formatted(score, &k, look, fmt, ap);
  va_end(ap);
  return added;
}

bool Context::add_edit(const Known& k, const char* look, int score, const char* shown, std::string_view tag,
                       char letter, int place) {
  if (full_) return false;
  char digits[32];  // more than any int needs: GCC cannot see that copy_short stays inside
  const size_t d = size_t(std::to_chars(digits, digits + sizeof digits, place).ptr - digits);
  const size_t shown_len = std::strlen(shown);
  const size_t len = shown_len + 2 + tag.size() + 3 + d + 1;  // " (", the tag, " c ", the place, ")"
  if (ct_ >= kBgCandidateMax || pool_len_ + len + 1 > pool_.size()) {
    full_ = true;
    return false;
  }
  char* p = pool_.data() + pool_len_;
  const char* start = p;
  for (std::string_view piece : {std::string_view(shown, shown_len), std::string_view(" ("), tag}) {
    copy_short(p, piece.data(), piece.size());
    p += piece.size();
  }
  *p++ = ' ';
  *p++ = letter;
  *p++ = ' ';
  copy_short(p, digits, d);
  p += d;
  *p = ')';
  return add_at_end(len, score, listed_for(&k, look, std::string_view(start, len)));
}

// ------------------------------------------------------------------ output

namespace {

uint64_t folded_hash(std::string_view s) {
  uint64_t h = 1469598103934665603ULL;
  for (char ch : s) h = (h ^ uint8_t(cp1251::to_lower(ch))) * 1099511628211ULL;
  return h;
}

// Writes "<place>. <text> (rank <score>)" into `small` when it fits there,
// else into `big`; returns the entry.
std::string_view ranked_entry(std::span<char> small, std::string& big, int place, std::string_view text,
                              int score) {
  char head[32], tail[32];  // more than any int needs: GCC cannot see that copy_short stays inside
  const size_t h = size_t(std::to_chars(head, head + sizeof head, place).ptr - head);
  const size_t t = size_t(std::to_chars(tail, tail + sizeof tail, score).ptr - tail);
  constexpr std::string_view kDot = ". ", kRank = " (rank ";
  const size_t len = h + kDot.size() + text.size() + kRank.size() + t + 1;
  char* out = small.data();
  if (len > small.size()) {
    big.resize(len);
    out = big.data();
  }
  char* p = out;
  for (std::string_view piece : {std::string_view(head, h), kDot, text, kRank, std::string_view(tail, t)}) {
    copy_short(p, piece.data(), piece.size());
    p += piece.size();
  }
  *p = ')';
  return {out, len};
}

// The word part of a candidate text: up to the blank before its
// annotation (a split's two words kept); false for a text of the wrong
// form.
bool word_part(const char* text, std::string_view& part) {
  const char* blank = std::strchr(text, ' ');
  if (!blank) return false;
  if (blank[1] == '(') {
    part = std::string_view(text, size_t(blank - text));
    return true;
  }
  const char* paren = std::strchr(blank + 1, '(');
  if (!paren) return false;
  part = std::string_view(text, size_t(paren - 1 - text));
  return true;
}

std::string_view part_of(const Context& c, const Candidate& k) { return {c.text_of(k), k.part_len}; }

// A single word is ranked when the list holds it with a value that gave
// its score (not a forced one).
bool ranked_word(const Context& c, const Candidate& k, std::string_view part) {
  const WordPair* entry = k.listed;
  if (entry == &kNotListed) return false;
  if (!entry) {
    const std::string key(part);
    entry = find_in_b(c.list, key.c_str());
  }
  return entry && entry->value && c.value_of(entry) == k.score;
}

// Reads each candidate's word part and form, and its sort key: its score,
// and for a word scored by its rank the score weighed by the typing slip
// (suggestion_order.h): divided on list 11 (ranks), multiplied on the
// lists of counts. Forced scores stay as they are.
void parse_candidates(Context& c) {
  const std::string_view word(c.w, size_t(c.n));
  for (Candidate& k : std::span(c.begin(), c.end())) {
    std::string_view part;
    k.form = 0;
    k.part_len = 0;
    k.key = k.score;
    static_assert(kBgCandidatePool <= UINT16_MAX, "a word part's length fits part_len");
    if (!word_part(c.text_of(k), part)) continue;
    k.part_len = uint16_t(part.size());
    k.form = kHasPart;
    if (part.find(' ') != std::string_view::npos) k.form |= kSplit;
    else if (c.list != bg_list::text && ranked_word(c, k, part)) k.form |= kRanked;
    if (k.form & kRanked) {
      const double w = slip_weight(word, part);
      k.key = c.list == bg_list::b_bulgarian ? k.key / w : k.key * w;
    }
  }
}

// Splits after the single words of no more edits that are scored by the
// rank the list gives them (suggestion_order.h).
void order_splits(Context& c) {
  if (std::none_of(c.begin(), c.end(), [](const Candidate& k) { return k.form & kSplit; })) return;
  const std::string_view word(c.w, size_t(c.n));
  std::vector<SplitOrderItem> items;
  items.reserve(size_t(c.count()));
  for (const Candidate& k : std::span(c.begin(), c.end())) {
    SplitOrderItem item;
    item.split = k.form & kSplit;
    item.ranked = k.form & kRanked;
    // The order reads the edits of splits and ranked words only.
    if (item.split || item.ranked) item.edits = edit_distance(word, part_of(c, k));
    items.push_back(item);
  }
  const std::vector<Candidate> sorted(c.begin(), c.end());
  const std::vector<size_t> order = splits_after_ranked_words(items);
  for (size_t i = 0; i < order.size(); ++i) c.begin()[i] = sorted[order[i]];
}

// Whether a candidate before k (in the written order) showed the same word
// part: case folded for words, exact for splits.
bool written_before(Candidate* first, Candidate* k, const Context& c) {
  const std::string_view part = part_of(c, *k);
  for (const Candidate* s = first; s != k; ++s) {
    if (!(s->form & kSeen) || s->part_hash != k->part_hash) continue;
    const std::string_view seen = part_of(c, *s);
    if ((k->form & kSplit) ? seen == part : cp1251::icmp(seen, part) == 0) return true;
  }
  return false;
}

}  // namespace

namespace {

// A word the verdict checks: Bulgarian letters and hyphens, in small
// letters unless capitals are checked too.
bool checked_word(std::string_view w) {
  if (w.empty() || (!gl_SPELL_UPPERCASE && !cyr_lower(w[0]))) return false;
  return std::all_of(w.begin(), w.end(), [](char ch) { return ch == '-' || ascii_cyrillic.has(ch); });
}

// Whether a candidate's words may be suggested: of the lists, each word the
// verdict checks must be one it takes (a word the list gave needs only the
// rows that flag it); of the text, none may be one it knows for wrong.
bool accepted_part(const Context& c, const Candidate& k, std::string_view part) {
  if (gl_TREAT_AS_UNKNOWN) return true;
  const bool listed = c.list == bg_list::b_bulgarian && k.listed && k.listed != &kNotListed &&
                      part.find(' ') == std::string_view::npos;
  for (size_t at = 0; at < part.size();) {
    const size_t end = std::min(part.find(' ', at), part.size());
    const std::string_view w = part.substr(at, end - at);
    at = end + 1;
    if (!checked_word(w)) continue;
    const std::string word(w);
    if (c.list == bg_list::text ? bg_word_known_wrong(word.c_str()) : !bg_word_accepted(word.c_str(), listed))
      return false;
  }
  return true;
}

// An item a reader of the first one-word item takes: no blank, and nothing
// that reads as a separator or a comment.
bool one_word_item(std::string_view part) {
  return !part.empty() && part.find_first_of(" |(") == std::string_view::npos;
}

}  // namespace

void write_results(Context& c, bool to_first_word) {
  Candidate* first = c.begin();
  Candidate* last = c.end();
  parse_candidates(c);
  if (c.list == bg_list::b_bulgarian)
    std::sort(first, last, [](const Candidate& a, const Candidate& b) {
      return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
  else
    std::sort(first, last, [](const Candidate& a, const Candidate& b) {
      return a.key != b.key ? a.key > b.key : a.order < b.order;
    });
  if (c.list != bg_list::text) order_splits(c);

  const std::string_view word(c.w, size_t(c.n));
  std::array<char, 256> small;
  std::string big;
  int place = 0;
  for (Candidate* k = first; k != last; ++k) {
    ++place;
    const char* text = c.text_of(*k);
    if (text[0] == '(') {
      const std::string box = std::string("|").append(c.w).append("| |").append(text).append("|");
      platform::oops_box(0, box.c_str());
      put_suggestion(std::string_view("(FALSE POS)"), std::nullopt);
      continue;
    }
    if (!(k->form & kHasPart)) {
      platform::oops_box(0, std::strchr(text, ' ') ? "DDD 3" : "DDD 2");
      continue;
    }
    const std::string_view part = part_of(c, *k);
    k->part_hash = folded_hash(part);
    const bool dup = written_before(first, k, c);
    k->form |= kSeen;
    if (dup || !accepted_part(c, *k, part)) continue;
    if (gl_ALLWAYS_SUGGEST && part.size() == word.size() && cp1251::icmp(part, word) == 0) continue;
    const std::string_view entry = ranked_entry(small, big, place, text, k->score);
    if (!put_suggestion(part, entry)) break;
    if (to_first_word && one_word_item(part)) break;
  }
}

}  // namespace bgs

namespace {

// The word and everything else its results depend on (a main list's).
std::string memo_key(int list, std::string_view word) {
  std::string key = "B";
  key.append(word).push_back('\0');
  add_to_memo_key(key, list);
  add_to_memo_key(key, b_glob[size_t(list)].first);
  add_to_memo_key(key, b_glob[size_t(list)].count);
  add_to_memo_key(key, gl_fg_bulg_cut);
  add_to_memo_key(key, bgmul_ct);
  add_to_memo_key(key, option_int(opt_row::DEEP_SPELL));
  add_to_memo_key(key, gl_ALLWAYS_SUGGEST);
  return key;
}

// Whether the steps run on the text's list (the digraphs and the one-edit
// steps) can make `text` of `word`: a necessary test, not a sufficient
// one. Each step changes one stretch of the word into another, or drops
// one:
//   - a letter dropped (one byte less), put in (one more) or changed;
//   - a digraph: one byte for two or two for one, the length changed;
//   - a swap of two letters one, three or four apart, a rotation of three:
//     the length kept, at most three bytes changed, all inside five (the
//     capital a word begins with stays first: inside those five too);
//   - a syllable or a letter written again dropped: any length less.
// So a text they make shares with the word a head and a tail (apart) that
// leave of the text: at most two bytes when it is a byte longer, one when
// it is a byte shorter, none when shorter still.
bool text_word_near(std::string_view word, std::string_view text) {
  const size_t n = word.size(), len = text.size();
  if (len > n + 1) return false;
  if (len == n) {
    size_t first = n, last = 0, changed = 0;
    for (size_t i = 0; i < n; ++i)
      if (text[i] != word[i]) {
        if (++changed > 3) return false;
        first = std::min(first, i);
        last = i;
      }
    return changed == 0 || last - first < 5;
  }
  size_t shared = 0;
  const size_t shorter = std::min(n, len);
  while (shared < shorter && text[shared] == word[shared]) ++shared;
  for (size_t tail = 0; shared < shorter && text[len - 1 - tail] == word[n - 1 - tail]; ++tail) ++shared;
  const size_t left = len == n + 1 ? 2 : len + 1 == n ? 1 : 0;
  return shared + left >= len;
}

// The key of the text's own list's results for `word`. The list changes as
// the text does, but what the steps find is a function of the word and of
// which texts they make are in the list, all of them near the word
// (text_word_near): the list's near words, in its order (by bytes, which
// its search needs), stand for the list. A near word that enters or leaves it, the word itself too, makes
// another key; words that are not near cannot change the results. The
// list's counts are not read (a found word scores as gl_enrank_one), nor is
// any other list. Empty (not kept) when a near word begins with a bracket:
// its results raise a box.
std::string text_memo_key(std::string_view word) {
  std::string key = "T";
  key.append(word).push_back('\0');
  add_to_memo_key(key, gl_ALLWAYS_SUGGEST);
  for (const TokenCounter* e = g_floor; e && e < g_nd; ++e) {
    const std::string_view text(e->text);
    if (!text_word_near(word, text)) continue;
    if (text.starts_with('(')) return {};
    key.append(text).push_back('\0');
  }
  return key;
}

bool check_bg(int list, char* word, size_t len, size_t shown_room = 0);

// spellcheck_bg, shortened for a reader of the first one-word item when
// shown_room is not 0. A remembered list serves both; a shortened one is
// not remembered.
void suggest_bg(int list, char* word, size_t shown_room) {
  clear_suggestion_results();
  if (!word) return;
  const size_t len = std::strlen(word);
  if (len > size_t(kBgSuggestMaxWord)) return;
  if (!gl_fixed_splitting[0]) init_fixed_splitting();
  const std::string_view w(word, len);
  std::string key;
  if (suggestion_memo_active() && !(list == bg_list::text && bgs::text_words_asked_once()))
    key = list == bg_list::text ? text_memo_key(w) : memo_key(list, w);
  const bool memo = !key.empty();
  if (memo && recall_suggestions(key)) return;
  bool whole = shown_room == 0;
  if (!check_bg(list, word, len, shown_room)) {
    clear_suggestion_results();
    check_bg(list, word, len);
    whole = true;
  }
  if (memo && whole) remember_suggestions(std::move(key));
}

}  // namespace

void spellcheck_bg_to_first_word(int list, char* word, size_t shown_room) { suggest_bg(list, word, shown_room); }

void spellcheck_bg(int list, char* word, uint8_t /*flag*/) { suggest_bg(list, word, 0); }

namespace {

// Whether the splits' items are told from every other item by a reader of
// the first one-word item: each holds a blank, and a word without blanks,
// bars, brackets or hyphens puts nothing else into them.
bool splits_plainly_two_words(const bgs::Context& c) {
  for (int i = 0; i < c.n; ++i) {
    const char ch = c.w[i];
    if (ch == ' ' || ch == '|' || ch == '(' || ch == ')' || ch == '-') return false;
  }
  return true;
}

// Whether the list written up to its first one-word item, without the
// splits' items of `places` places, shows that item as the whole list
// would: the splits' items ahead of it could not have filled the results,
// the candidate store or `shown_room` bytes, nor kept the deep pass away.
bool first_word_exact(const bgs::Context& c, size_t places, size_t shown_room) {
  const size_t items = places * bgs::kSplitItemsPerPlace;
  const size_t n = size_t(c.n);
  const size_t item_bytes = n + 8;    // the two words, a dash and the separator
  const size_t entry_bytes = n + 96;  // the text with its split note and rank
  return !c.full() && size_t(c.count()) + items < size_t(kBgCandidateMax) &&
         c.pool_used() + items * entry_bytes < size_t(kBgCandidatePool) &&
         std::strlen(spelling_sh) + items * item_bytes <= shown_room &&
         std::strlen(spelling_long) + items * entry_bytes + 1 < kSuggestionTextSize && !suggestion_results_full();
}

// The steps, then the results; with a shown_room, for a reader of the
// first one-word item alone (spellcheck_bg_to_first_word), and then false
// when the results may not show that item as the whole list would.
bool check_bg(int list, char* word, size_t len, size_t shown_room) {
  bgs::Context c(list, word, len);
  bool splits_left_out = false;
  if (list != bg_list::text && c.n <= 1) {
    bgs::step_one_letter(c);
  } else {
    // What the steps make on the text's list stays near the word
    // (text_word_near): its kept results rely on it.
    if (list != bg_list::text && c.n > 5) bgs::step_prefixes(c);
    bgs::step_digraphs(c);
    bgs::step_edits(c);
    if (list != bg_list::text) {
      // The deep pass runs only when nothing was found, splits included.
      if (shown_room > 0 && c.count() > 0 && splits_plainly_two_words(c)) splits_left_out = true;
      else bgs::step_splits(c);
      bgs::step_deep(c);
    }
  }
  bgs::write_results(c, shown_room > 0);
  if (shown_room == 0) return true;
  if (!splits_left_out) return first_word_exact(c, 0, shown_room);
  // The splits' places counted by their filters only when a split at
  // every place could have been too many (the test only gets harder with
  // more places).
  return first_word_exact(c, bgs::split_points(c), shown_room) ||
         first_word_exact(c, bgs::split_places(c), shown_room);
}

}  // namespace

}  // namespace wb
