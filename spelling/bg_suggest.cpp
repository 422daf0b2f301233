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
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "foundation/gmake.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "spelling/bg_suggest_internal.h"
#include "spelling/suggestion_order.h"
#include "spelling/suggestion_results.h"

namespace wb {

const WordPair gl_enrank_one{"", "5000"};
const WordPair gl_form_only_rank{"", "500001"};

namespace bgs {

Context::Context(int list_index, const char* word, size_t len) : list(list_index) {
  n = int(std::min<size_t>(len, kBgSuggestMaxWord));
  std::memcpy(w, word, size_t(n));
  w[n] = 0;
  for (int i = 0; i <= n; ++i) lw[i] = lc(w[i]);
  first_upper = n > 0 && ascii_cyrillic_upper.has(w[0]);
  capitalised = first_upper;
  for (int i = 1; capitalised && i < n; ++i)
    if (ascii_cyrillic_upper.has(w[i])) capitalised = false;
  if (list != bg_list::text && list >= 0 && list < list_tables::kBCount)
    filter_ = list_key_filter(b_glob[size_t(list)].first, b_glob[size_t(list)].count);
  if (list == bg_list::b_bulgarian && gl_fg_bulg_cut) form_filter_ = word_form_filter();
}

namespace {
bool forms_count(int list) { return list == bg_list::b_bulgarian && gl_fg_bulg_cut; }
}  // namespace

Known Context::known_list(const char* text, uint64_t hash) const {
  if (!filter_ || filter_->may_hold_hash(hash))
    if (const WordPair* e = find_in_b(list, text)) return {true, e};
  // The hash is the filters' own (KeyFilter::hash) whenever the list has a filter.
  if (forms_count(list) && (filter_ ? find_word_form(text, hash) : find_word_form(text)))
    return {true, &gl_form_only_rank};
  return {};
}

Known Context::known_list(const char* text) const {
  if (filter_) {
    // A run of four bytes no key has rules the text out of the list at the
    // cost of a few reads of a small table (the hash filter's word is
    // seldom in the cache); the word forms are still asked.
    const size_t len = std::strlen(text);
    if (!filter_->may_hold_runs(text, len, 0, len)) {
      if (forms_count(list) && find_word_form(text)) return {true, &gl_form_only_rank};
      return {};
    }
  }
  return known_list(text, filter_ ? KeyFilter::hash(text) : 0);
}

bool Context::prefetch_list(const char* text, size_t len, uint64_t* hash) const {
  *hash = 0;
  if (!filter_) return true;
  if (!filter_->may_hold_runs(text, len, 0, len)) return false;
  *hash = KeyFilter::hash(text);
  filter_->prefetch(*hash);
  return true;
}

Known Context::known_list(const char* text, bool fits, uint64_t hash) const {
  if (fits) return known_list(text, hash);
  if (forms_count(list) && find_word_form(text)) return {true, &gl_form_only_rank};
  return {};
}

uint32_t Context::letters_may_fit(const char* text, size_t len, size_t at) const {
  constexpr uint32_t kAll = ~uint32_t(0);
  if (list == bg_list::text || !filter_) return kAll;
  uint32_t fit = filter_->runs_fit_mask(text, len, at, 0xE0);
  if (forms_count(list)) fit |= form_filter_ ? form_filter_->runs_fit_mask(text, len, at, 0xE0) : kAll;
  return fit;
}

uint64_t Context::prefetch(const char* text) const {
  if (list == bg_list::text) return 0;
  const uint64_t h = KeyFilter::hash(text);
  if (filter_) filter_->prefetch(h);
  if (form_filter_) form_filter_->prefetch(h);
  return h;
}

Known Context::known(const char* text, uint64_t hash) const {
  if (!*text) return {};
  if (list == bg_list::text) return known(text);
  return known_list(text, hash);
}

Known Context::known(const char* text) const {
  if (!*text) return {};  // an edit that leaves nothing is no word
  if (list == bg_list::text) {
    if (find_in_g(g_floor, g_nd, text)) return {true, &gl_enrank_one};
    return {};
  }
  return known_list(text);
}

int Context::value_of(const WordPair* entry) const {
  if (!entry || !entry->value) return list == bg_list::b_bulgarian ? 500000 : 1;
  // As atoi reads it, held inside the int range.
  const char* p = entry->value;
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

bool Context::add(std::string_view text, int score) {
  if (full_) return false;
  if (ct_ >= kBgCandidateMax || pool_len_ + text.size() + 1 > pool_.size()) {
    full_ = true;
    return false;
  }
  std::memcpy(pool_.data() + pool_len_, text.data(), text.size());
  pool_[pool_len_ + text.size()] = 0;
  cands_[size_t(ct_)] = {uint32_t(pool_len_), score, uint32_t(ct_)};
  pool_len_ += text.size() + 1;
  ++ct_;
  return true;
}

bool Context::addf(int score, const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  int len = vformat_plain(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return add(std::string_view(buf, size_t(std::max(len, 0))), score);
}

int vformat_plain(char* out, size_t cap, const char* fmt, va_list ap) {
  if (!out || cap == 0) return 0;
  // The whole format is checked before any argument is read.
  for (const char* f = fmt; *f; ++f) {
    if (*f != '%') continue;
    ++f;
    if (*f != 's' && *f != 'c' && *f != 'i' && *f != '%') return vformat_into(out, cap, fmt, ap);
  }
  size_t n = 0;  // length of the whole text; what fits is written
  auto put = [&](const char* p, size_t len) {
    if (n < cap - 1) std::memcpy(out + n, p, std::min(len, cap - 1 - n));
    n += len;
  };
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
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, va_arg(ap, int));
        put(digits, size_t(r.ptr - digits));
        break;
      }
      default: put("%", 1);
    }
    f += 2;
  }
  const size_t len = std::min(n, cap - 1);
  out[len] = 0;
  return int(len);
}

int format_plain(char* out, size_t cap, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int len = vformat_plain(out, cap, fmt, ap);
  va_end(ap);
  return len;
}

// ------------------------------------------------------------------ output

namespace {


uint64_t folded_hash(std::string_view s) {
  uint64_t h = 1469598103934665603ULL;
  for (char ch : s) h = (h ^ uint8_t(cp1251::to_lower(ch))) * 1099511628211ULL;
  return h;
}

// Plain fields: the table of them below is left unfilled (only the first
// seen_ct are read), which spares clearing it on every call.
struct Written {
  const char* data;
  size_t size;
  uint64_t hash;
  std::string_view part() const { return {data, size}; }
};

}  // namespace

namespace {

// "<place>. <text> (rank <score>)" as format_plain writes it, without
// reading a format: the pieces copied straight in.
int ranked_entry(char* out, size_t cap, int place, const char* text, int score) {
  char head[16], tail[16];
  const auto h = std::to_chars(head, head + sizeof head, place);
  const auto t = std::to_chars(tail, tail + sizeof tail, score);
  const size_t hn = size_t(h.ptr - head), tn = size_t(t.ptr - tail), xn = std::strlen(text);
  constexpr std::string_view kDot = ". ", kRank = " (rank ";
  const size_t total = hn + kDot.size() + xn + kRank.size() + tn + 1;
  if (total >= cap) return format_plain(out, cap, "%i. %s (rank %i)", place, text, score);
  char* o = out;
  const auto put = [&o](const char* p, size_t n) {
    std::memcpy(o, p, n);
    o += n;
  };
  put(head, hn);
  put(kDot.data(), kDot.size());
  put(text, xn);
  put(kRank.data(), kRank.size());
  put(tail, tn);
  *o++ = ')';
  *o = 0;
  return int(total);
}

}  // namespace

namespace {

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

// Splits after the single words of no more edits that are scored by the
// rank the list gives them (suggestion_order.h).
void order_splits(Context& c) {
  const auto split = [&](const Candidate& k) {
    std::string_view part;
    return word_part(c.text_of(k), part) && part.find(' ') != std::string_view::npos;
  };
  if (std::none_of(c.begin(), c.end(), split)) return;
  const std::string_view word(c.w, size_t(c.n));
  std::vector<SplitOrderItem> items;
  items.reserve(size_t(c.count()));
  for (const Candidate& k : std::span(c.begin(), c.end())) {
    SplitOrderItem item;
    std::string_view part;
    if (word_part(c.text_of(k), part)) {
      item.split = part.find(' ') != std::string_view::npos;
      item.edits = edit_distance(word, part);
      if (!item.split) {
        const std::string key(part);
        const WordPair* entry = find_in_b(c.list, key.c_str());
        item.ranked = entry && entry->value && c.value_of(entry) == k.score;  // not a forced score
      }
    }
    items.push_back(item);
  }
  const std::vector<Candidate> sorted(c.begin(), c.end());
  const std::vector<size_t> order = splits_after_ranked_words(items);
  for (size_t i = 0; i < order.size(); ++i) c.begin()[i] = sorted[order[i]];
}

}  // namespace

namespace {

// The sort key of each candidate, by its insertion order: its score, and
// for a word scored by its rank the score weighed by the typing slip
// (suggestion_order.h): divided on list 11 (ranks), multiplied on the
// lists of counts. Forced scores stay as they are.
std::vector<double> slip_keys(Context& c) {
  std::vector<double> keys(size_t(c.count()));
  const std::string_view word(c.w, size_t(c.n));
  for (const Candidate& k : std::span(c.begin(), c.end())) {
    double key = k.score;
    std::string_view part;
    if (c.list != bg_list::text && word_part(c.text_of(k), part) && part.find(' ') == std::string_view::npos) {
      const std::string text(part);
      const WordPair* entry = find_in_b(c.list, text.c_str());
      if (entry && entry->value && c.value_of(entry) == k.score) {
        const double w = slip_weight(word, part);
        key = c.list == bg_list::b_bulgarian ? key / w : key * w;
      }
    }
    keys[k.order] = key;
  }
  return keys;
}

}  // namespace

void write_results(Context& c) {
  Candidate* first = c.begin();
  Candidate* last = c.end();
  const std::vector<double> keys = slip_keys(c);
  if (c.list == bg_list::b_bulgarian)
    std::sort(first, last, [&](const Candidate& a, const Candidate& b) {
      return keys[a.order] != keys[b.order] ? keys[a.order] < keys[b.order] : a.order < b.order;
    });
  else
    std::sort(first, last, [&](const Candidate& a, const Candidate& b) {
      return keys[a.order] != keys[b.order] ? keys[a.order] > keys[b.order] : a.order < b.order;
    });
  if (c.list != bg_list::text) order_splits(c);

  std::array<Written, kBgCandidateMax> seen;
  size_t seen_ct = 0;
  char entry[1200];
  int place = 0;
  for (Candidate* k = first; k != last; ++k) {
    ++place;
    const char* text = c.text_of(*k);
    if (text[0] == '(') {
      char box[1200];
      format_into(box, sizeof box, "|%s| |%s|", c.w, text);
      platform::oops_box(0, box);
      put_suggestion(std::string_view("(FALSE POS)"), std::nullopt);
      continue;
    }
    std::string_view part;
    if (!word_part(text, part)) {
      platform::oops_box(0, std::strchr(text, ' ') ? "DDD 3" : "DDD 2");
      continue;
    }
    const bool two_words = part.find(' ') != std::string_view::npos;
    const uint64_t h = folded_hash(part);
    bool dup = false;
    for (size_t i = 0; i < seen_ct && !dup; ++i)
      dup = seen[i].hash == h &&
            (two_words ? seen[i].part() == part : cp1251::icmp(seen[i].part(), part) == 0);
    if (seen_ct < seen.size()) seen[seen_ct++] = {part.data(), part.size(), h};
    if (dup) continue;
    if (gl_ALLWAYS_SUGGEST && cp1251::icmp(part, std::string_view(c.w, size_t(c.n))) == 0)
      continue;
    const int len = ranked_entry(entry, sizeof entry, place, text, k->score);
    if (!put_suggestion(part, std::string_view(entry, size_t(len)))) break;
  }
}

}  // namespace bgs

namespace {

// The word and everything else its results depend on. The text's own list
// grows during a run and is never kept.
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

void check_bg(int list, char* word, size_t len);

}  // namespace

void spellcheck_bg(int list, char* word, uint8_t /*flag*/) {
  clear_suggestion_results();
  if (!word) return;
  const size_t len = std::strlen(word);
  if (len > size_t(kBgSuggestMaxWord)) return;
  if (!gl_fixed_splitting[0]) init_fixed_splitting();
  if (list == bg_list::text || !suggestion_memo_active()) {
    check_bg(list, word, len);
    return;
  }
  std::string key = memo_key(list, std::string_view(word, len));
  if (recall_suggestions(key)) return;
  check_bg(list, word, len);
  remember_suggestions(std::move(key));
}

namespace {

void check_bg(int list, char* word, size_t len) {
  bgs::Context c(list, word, len);
  if (list != bg_list::text && c.n <= 1) {
    bgs::step_one_letter(c);
  } else {
    if (list != bg_list::text && c.n > 5) bgs::step_prefixes(c);
    bgs::step_digraphs(c);
    bgs::step_edits(c);
    if (list != bg_list::text) {
      bgs::step_splits(c);
      bgs::step_deep(c);
    }
  }
  bgs::write_results(c);
}

}  // namespace

}  // namespace wb
