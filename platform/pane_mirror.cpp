#include "platform/pane_mirror.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace wb::platform {

namespace {

using Para = PaneMirror::Para;

constexpr std::uint64_t kFnvBasis = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

void mix(std::uint64_t& h, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= kFnvPrime;
  }
}

std::uint64_t format_hash(const CharFormat& f) {
  std::uint64_t h = kFnvBasis;
  mix(h, f.mask);
  mix(h, f.effects);
  mix(h, f.color);
  mix(h, std::uint64_t(f.height));
  mix(h, std::uint64_t(f.offset));
  return h;
}

// The paragraphs of a text with its format runs.
std::vector<Para> paragraphs(std::u16string_view text, const std::vector<FormatRun>& runs) {
  std::vector<Para> out;
  const long n = long(text.size());
  size_t r = 0;
  long start = 0;
  while (start < n) {
    long end = start;
    while (end < n && text[size_t(end)] != u'\r') ++end;
    if (end < n) ++end;  // the break belongs to its paragraph
    std::uint64_t h = kFnvBasis, shape = kFnvBasis;
    bool digits = false;
    for (long i = start; i < end; ++i) {
      const char16_t c = text[size_t(i)];
      h ^= c;
      h *= kFnvPrime;
      const bool digit = c >= u'0' && c <= u'9';
      if (!(digit && digits)) {
        shape ^= digit ? u'0' : c;
        shape *= kFnvPrime;
      }
      digits = digit;
    }
    while (r < runs.size() && runs[r].start + runs[r].length <= start) ++r;
    for (size_t k = r; k < runs.size() && runs[k].start < end; ++k) {
      const long a = std::max(start, runs[k].start) - start;
      const long z = std::min(end, runs[k].start + runs[k].length) - start;
      const std::uint64_t f = format_hash(runs[k].format);
      mix(h, std::uint64_t(a));
      mix(h, std::uint64_t(z));
      mix(h, f);
      mix(shape, f);
    }
    out.push_back({start, end, h, shape});
    start = end;
  }
  return out;
}

// A stretch of paragraphs that differ: old [a0, a1) against new [b0, b1).
struct Hunk {
  size_t a0, a1, b0, b1;
};

// The differing stretches, in order (Myers' greedy diff on the middle left
// after the common ends; past `max_d` differences one hunk takes the rest).
// Paragraphs are paired by their shapes: a line that only changed a number
// stays paired with itself (see with_changed_pairs).
std::vector<Hunk> diff(const std::vector<Para>& a, const std::vector<Para>& b, long max_d = 2000) {
  auto same = [](const Para& x, const Para& y) { return x.shape == y.shape; };
  size_t pre = 0;
  while (pre < a.size() && pre < b.size() && same(a[pre], b[pre])) ++pre;
  size_t suf = 0;
  while (suf < a.size() - pre && suf < b.size() - pre && same(a[a.size() - 1 - suf], b[b.size() - 1 - suf])) ++suf;
  const long n = long(a.size() - pre - suf), m = long(b.size() - pre - suf);
  std::vector<Hunk> hunks;
  if (n == 0 && m == 0) return hunks;
  auto A = [&](long i) -> const Para& { return a[pre + size_t(i)]; };
  auto B = [&](long j) -> const Para& { return b[pre + size_t(j)]; };
  const long limit = std::min(n + m, max_d);
  const long off = limit + 1;
  std::vector<long> v(size_t(2 * limit + 3), 0);
  // Before step d, the diagonals -d..d of v, one after the other (step d's
  // start at d * d): the walk back reads no others.
  std::vector<long> trace;
  long found = -1;
  for (long d = 0; d <= limit && found < 0; ++d) {
    trace.insert(trace.end(), v.begin() + (off - d), v.begin() + (off + d + 1));
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && v[size_t(off + k - 1)] < v[size_t(off + k + 1)])) ? v[size_t(off + k + 1)]
                                                                                         : v[size_t(off + k - 1)] + 1;
      long y = x - k;
      while (x < n && y < m && same(A(x), B(y))) ++x, ++y;
      v[size_t(off + k)] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return {{pre, pre + size_t(n), pre, pre + size_t(m)}};
  // Walk back: each step is one deletion or insertion; neighbouring steps
  // make one hunk.
  std::vector<std::pair<long, long>> path;  // (x, y) after each step, backwards
  long x = n, y = m;
  for (long d = found; d > 0; --d) {
    const long* pv = trace.data() + d * d + d;  // pv[k] is diagonal k
    const long k = x - y;
    const bool down = k == -d || (k != d && pv[k - 1] < pv[k + 1]);
    const long pk = down ? k + 1 : k - 1;
    const long px = pv[pk], py = px - pk;
    while (x > px + (down ? 0 : 1) && y > py + (down ? 1 : 0)) --x, --y;  // the snake
    path.push_back({px, py});  // the step goes from (px, py) to (x, y)
    path.push_back({x, y});
    x = px;
    y = py;
  }
  // path holds pairs (from, to) of single steps, last step first.
  for (size_t i = path.size(); i >= 2; i -= 2) {
    const auto [fx, fy] = path[i - 2];
    const auto [tx, ty] = path[i - 1];
    Hunk h{pre + size_t(fx), pre + size_t(tx), pre + size_t(fy), pre + size_t(ty)};
    if (!hunks.empty() && hunks.back().a1 == h.a0 && hunks.back().b1 == h.b0) {
      hunks.back().a1 = h.a1;
      hunks.back().b1 = h.b1;
    } else {
      hunks.push_back(h);
    }
  }
  return hunks;
}

// The hunks of `diff` with a hunk of one paragraph each added for the
// paragraphs it paired by shape that differ (a number changed).
std::vector<Hunk> with_changed_pairs(const std::vector<Para>& a, const std::vector<Para>& b,
                                     const std::vector<Hunk>& hunks) {
  std::vector<Hunk> out;
  size_t i = 0, j = 0;
  auto pairs_to = [&](size_t a_end) {
    for (; i < a_end && j < b.size(); ++i, ++j)
      if (!(a[i] == b[j])) out.push_back({i, i + 1, j, j + 1});
  };
  for (const Hunk& h : hunks) {
    pairs_to(h.a0);
    out.push_back(h);
    i = h.a1;
    j = h.b1;
  }
  pairs_to(a.size());
  return out;
}

// The runs of [from, to) out of a sorted run list.
std::vector<FormatRun> runs_in(const std::vector<FormatRun>& runs, long from, long to) {
  std::vector<FormatRun> out;
  auto it = std::upper_bound(runs.begin(), runs.end(), from,
                             [](long p, const FormatRun& r) { return p < r.start + r.length; });
  for (; it != runs.end() && it->start < to; ++it) {
    const long a = std::max(from, it->start), z = std::min(to, it->start + it->length);
    if (a < z) out.push_back({a, z - a, it->format});
  }
  return out;
}

void give_format(RichPane& pane, long from, long to, const CharFormat& f) {
  pane.set_selection({from, to});
  pane.set_char_format(SCF_SELECTION, f);
}

// Where the old text at `from` and the new text at `to` are the same for
// `length` characters, the characters whose format differs take the new
// one (the pane holds the old text at `from`).
// More stretches than this are given their formats in one batch: the pane
// lays out once over all of them rather than once for each (a few stretches
// far apart cost less laid out each on its own).
constexpr size_t kStretchesInOneLayout = 16;

// The pane holds the old text at `at` + its positions.
long restyle_differences(RichPane& pane, long at_pane, const std::vector<FormatRun>& old_runs,
                         const std::vector<FormatRun>& new_runs, long from, long to, long length) {
  const std::vector<FormatRun> o = runs_in(old_runs, from, from + length);
  const std::vector<FormatRun> n = runs_in(new_runs, to, to + length);
  struct Stretch {
    long from, to;
    CharFormat format;
  };
  std::vector<Stretch> stretches;
  size_t i = 0, j = 0;
  long at = 0;  // offset into the stretch
  long pend_from = -1, pend_to = -1;
  CharFormat pend;
  auto flush = [&] {
    if (pend_from < 0) return;
    stretches.push_back({at_pane + from + pend_from, at_pane + from + pend_to, pend});
    pend_from = -1;
  };
  while (at < length && i < o.size() && j < n.size()) {
    const long oe = o[i].start + o[i].length - from, ne = n[j].start + n[j].length - to;
    const long end = std::min({oe, ne, length});
    if (!(o[i].format == n[j].format)) {
      if (pend_from >= 0 && pend_to == at && pend == n[j].format) {
        pend_to = end;
      } else {
        flush();
        pend_from = at;
        pend_to = end;
        pend = n[j].format;
      }
    }
    at = end;
    if (oe == end) ++i;
    if (ne == end) ++j;
  }
  flush();
  std::optional<PaneBatch> batch;
  if (stretches.size() > kStretchesInOneLayout)
    if (auto* core = dynamic_cast<PaneCore*>(&pane)) batch.emplace(*core);
  long done = 0;
  for (const Stretch& s : stretches) {
    give_format(pane, s.from, s.to, s.format);
    done += s.to - s.from;
  }
  return done;
}

// The same over a format for each position: where the old formats at
// [from, from + length) differ from the new ones (the text being the same),
// the pane's characters at `at_pane` + position take the new ones.
struct Restyle {
  long from, to;  // positions of the pane
  const PaneCharFmt* format;
};

// The stretches where the old formats o[0, length) differ from the new
// ones n[...], the pane's positions counted from `at_pane`.
void changed_stretches(std::vector<Restyle>& out, long at_pane, const PaneCharFmt* o, const PaneCharFmt* n,
                       long length) {
  for (long i = 0; i < length;) {
    i = long(std::mismatch(o + i, o + length, n + i).first - o);
    if (i >= length) break;
    long j = i + 1;
    while (j < length && !(o[j] == n[j]) && n[j] == n[i]) ++j;
    out.push_back({at_pane + i, at_pane + j, &n[i]});
    i = j;
  }
}

// The stretches given their formats: in one batch when there are many.
long give_formats(RichPane& pane, const std::vector<Restyle>& stretches) {
  std::optional<PaneBatch> batch;
  if (stretches.size() > kStretchesInOneLayout)
    if (auto* core = dynamic_cast<PaneCore*>(&pane)) batch.emplace(*core);
  long done = 0;
  for (const Restyle& s : stretches) {
    give_format(pane, s.from, s.to, s.format->to_char_format());
    done += s.to - s.from;
  }
  return done;
}

long restyle_changed(RichPane& pane, long at_pane, const std::vector<PaneCharFmt>& old_fmt,
                     const std::vector<PaneCharFmt>& new_fmt, long from, long length) {
  struct Stretch {
    long from, to;
  };
  std::vector<Stretch> stretches;
  const auto o = old_fmt.begin() + from, n = new_fmt.begin() + from;
  for (long i = 0; i < length;) {
    i = long(std::mismatch(o + i, o + length, n + i).first - o);
    if (i >= length) break;
    long j = i + 1;
    while (j < length && !(o[j] == n[j]) && n[j] == n[i]) ++j;
    stretches.push_back({from + i, from + j});
    i = j;
  }
  std::optional<PaneBatch> batch;
  if (stretches.size() > kStretchesInOneLayout)
    if (auto* core = dynamic_cast<PaneCore*>(&pane)) batch.emplace(*core);
  long done = 0;
  for (const Stretch& s : stretches) {
    give_format(pane, at_pane + s.from, at_pane + s.to, new_fmt[size_t(s.from)].to_char_format());
    done += s.to - s.from;
  }
  return done;
}

// Replaces the pane's [from, to) with the copy's [cfrom, cto), formats too.
void replace_stretch(RichPane& pane, long from, long to, std::u16string_view text,
                     const std::vector<FormatRun>& runs, long cfrom, long cto) {
  if (auto* core = dynamic_cast<PaneCore*>(&pane)) {
    std::vector<FormatRun> local = runs_in(runs, cfrom, cto);
    for (FormatRun& r : local) r.start -= cfrom;
    core->replace_formatted(from, to, text.substr(size_t(cfrom), size_t(cto - cfrom)), local);
    return;
  }
  pane.set_selection({from, to});
  pane.replace_selection(text.substr(size_t(cfrom), size_t(cto - cfrom)), false);
  for (const FormatRun& r : runs_in(runs, cfrom, cto))
    give_format(pane, r.start - cfrom + from, r.start - cfrom + from + r.length, r.format);
}

// The format of each position of [from, to) out of a sorted run list.
std::vector<CharFormat> formats_in(const std::vector<FormatRun>& runs, long from, long to) {
  std::vector<CharFormat> out(size_t(std::max(0L, to - from)));
  for (const FormatRun& r : runs_in(runs, from, to))
    std::fill(out.begin() + (r.start - from), out.begin() + (r.start - from + r.length), r.format);
  return out;
}

// A stretch of differing paragraphs, old [oa, oz) against new [na, nz),
// rewritten: the old and the new paragraphs are paired, from the front or
// from the back of the stretch (whichever leaves less to write), and of a
// pair only what lies between their common start and end (text and
// formats) is written; the paragraphs left over are replaced whole. The
// report's lines renumbered after a line that came or went change a digit
// or two each.
void rewrite_paragraphs(RichPane& pane, long at_pane, std::u16string_view old_text,
                        const std::vector<FormatRun>& old_runs, std::u16string_view text,
                        const std::vector<FormatRun>& runs, const std::vector<Para>& a,
                        const std::vector<Para>& b, const Hunk& h, PaneMirror::Written& w) {
  const long oa = h.a0 < a.size() ? a[h.a0].start : long(old_text.size());
  const long oz = h.a1 > h.a0 ? a[h.a1 - 1].end : oa;
  const long na = h.b0 < b.size() ? b[h.b0].start : long(text.size());
  const long nz = h.b1 > h.b0 ? b[h.b1 - 1].end : na;
  const size_t pairs = std::min(h.a1 - h.a0, h.b1 - h.b0);
  if (pairs == 0) {
    replace_stretch(pane, at_pane + oa, at_pane + oz, text, runs, na, nz);
    w.replaced += nz - na;
    return;
  }
  const std::vector<CharFormat> of = formats_in(old_runs, oa, oz), nf = formats_in(runs, na, nz);
  auto same = [&](long o, long n) { return old_text[size_t(o)] == text[size_t(n)] && of[size_t(o - oa)] == nf[size_t(n - na)]; };
  // What a pair leaves to write: the old [o0, o1) and the new [n0, n1)
  // between their common ends.
  struct Edit {
    long o0, o1, n0, n1;
  };
  auto trimmed = [&](const Para& x, const Para& y) {
    Edit e{x.start, x.end, y.start, y.end};
    while (e.o0 < e.o1 && e.n0 < e.n1 && same(e.o0, e.n0)) ++e.o0, ++e.n0;
    while (e.o1 > e.o0 && e.n1 > e.n0 && same(e.o1 - 1, e.n1 - 1)) --e.o1, --e.n1;
    // A surrogate pair is written whole.
    auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (e.o0 > x.start && high(old_text[size_t(e.o0 - 1)])) --e.o0, --e.n0;
    if (e.o1 < x.end && low(old_text[size_t(e.o1)])) ++e.o1, ++e.n1;
    return e;
  };
  auto plan = [&](bool from_back) {
    std::vector<Edit> edits;  // in text order
    // The pairs start at old paragraph ao and new paragraph bo; the
    // paragraphs left over lie before them (from the back) or after them.
    const size_t ao = from_back ? h.a1 - pairs : h.a0, bo = from_back ? h.b1 - pairs : h.b0;
    const Edit left = from_back ? Edit{oa, a[ao].start, na, b[bo].start}
                                : Edit{ao + pairs < h.a1 ? a[ao + pairs].start : oz, oz,
                                       bo + pairs < h.b1 ? b[bo + pairs].start : nz, nz};
    const bool any_left = left.o0 < left.o1 || left.n0 < left.n1;
    if (from_back && any_left) edits.push_back(left);
    for (size_t i = 0; i < pairs; ++i) {
      const Edit e = trimmed(a[ao + i], b[bo + i]);
      if (e.o0 < e.o1 || e.n0 < e.n1) edits.push_back(e);
    }
    if (!from_back && any_left) edits.push_back(left);
    long cost = 0;
    for (const Edit& e : edits) cost += (e.o1 - e.o0) + (e.n1 - e.n0);
    return std::pair{cost, edits};
  };
  auto front = plan(false);
  auto back = h.a1 - h.a0 == h.b1 - h.b0 ? front : plan(true);
  const std::vector<Edit>& edits = back.first < front.first ? back.second : front.second;
  // From the last to the first: the pane's positions before an edit stay
  // those of the old text.
  for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
    const Edit& e = *it;
    if (e.o1 - e.o0 == e.n1 - e.n0 &&
        old_text.substr(size_t(e.o0), size_t(e.o1 - e.o0)) == text.substr(size_t(e.n0), size_t(e.n1 - e.n0))) {
      w.restyled += restyle_differences(pane, at_pane, old_runs, runs, e.o0, e.n0, e.o1 - e.o0);
    } else {
      replace_stretch(pane, at_pane + e.o0, at_pane + e.o1, text, runs, e.n0, e.n1);
      w.replaced += e.n1 - e.n0;
    }
  }
}

// Makes `pane`, which holds old_text with old_runs at `at_pane`, hold text
// with runs there: where only formats differ only those characters are
// restyled, where the text differs that stretch of paragraphs is replaced.
// The paragraphs are made here when not given.
void make_equal(RichPane& pane, long at_pane, std::u16string_view old_text, const std::vector<FormatRun>& old_runs,
                std::u16string_view text, const std::vector<FormatRun>& runs, PaneMirror::Written& w,
                const std::vector<Para>* old_paras = nullptr, const std::vector<Para>* new_paras = nullptr) {
  if (old_text == text) {
    // The same text (a run that only colours): formats only, and the
    // pane's history stays.
    w.restyled += restyle_differences(pane, at_pane, old_runs, runs, 0, 0, long(text.size()));
  } else {
    std::vector<Para> made_a, made_b;
    if (!old_paras) made_a = paragraphs(old_text, old_runs);
    if (!new_paras) made_b = paragraphs(text, runs);
    const std::vector<Para>& a = old_paras ? *old_paras : made_a;
    const std::vector<Para>& b = new_paras ? *new_paras : made_b;
    const std::vector<Hunk> hunks = with_changed_pairs(a, b, diff(a, b));
    // From the last stretch to the first: the pane's positions before a
    // stretch stay those of the old text.
    for (auto it = hunks.rbegin(); it != hunks.rend(); ++it) {
      const long oa = it->a0 < a.size() ? a[it->a0].start : long(old_text.size());
      const long oz = it->a1 > it->a0 ? a[it->a1 - 1].end : oa;
      const long na = it->b0 < b.size() ? b[it->b0].start : long(text.size());
      const long nz = it->b1 > it->b0 ? b[it->b1 - 1].end : na;
      w.paragraphs += long(std::max(it->a1 - it->a0, it->b1 - it->b0));
      const bool same_text = oz - oa == nz - na &&
                             old_text.substr(size_t(oa), size_t(oz - oa)) == text.substr(size_t(na), size_t(nz - na));
      if (same_text) {
        w.restyled += restyle_differences(pane, at_pane, old_runs, runs, oa, na, oz - oa);
      } else {
        rewrite_paragraphs(pane, at_pane, old_text, old_runs, text, runs, a, b, *it, w);
      }
    }
  }
}

}  // namespace

void PaneMirror::read_all(PaneCore& pane) {
  level_ = false;
  copy_ = std::make_unique<MemoryRichPane>();
  pane_ = &pane;
  copy_->set_char_format(SCF_DEFAULT, pane.get_char_format(SCF_DEFAULT));
  copy_->set_text(pane.get_text());
  for (const FormatRun& r : pane.format_runs(0, -1)) give_format(*copy_, r.start, r.start + r.length, r.format);
}

MemoryRichPane& PaneMirror::catch_up(PaneCore& pane) {
  settle();
  const PaneCore::Touched t = pane.touched();
  if (!copy_ || pane_ != &pane) {
    read_all(pane);
  } else if (t.any) {
    const long copy_end = copy_->text_length() - t.tail, pane_end = pane.text_length() - t.tail;
    if (t.first < 0 || t.first > copy_end || t.first > pane_end) {
      read_all(pane);
    } else {
      // The touched stretch comes again from the pane, formats and all.
      copy_->set_selection({t.first, copy_end});
      copy_->replace_selection(pane.get_text_range(t.first, pane_end), false);
      for (const FormatRun& r : pane.format_runs(t.first, pane_end))
        give_format(*copy_, r.start, r.start + r.length, r.format);
      copy_->set_char_format(SCF_DEFAULT, pane.get_char_format(SCF_DEFAULT));
      if (copy_->text_length() != pane.text_length()) read_all(pane);
    }
  }
  copy_->set_event_mask(0);
  copy_->set_text_limit(pane.text_limit());
  copy_->set_options(ECOOP_SET, pane.options());
  copy_->set_selection(pane.get_selection());
  copy_->hide_selection(pane.selection_hidden());
  pane.mark_untouched();
  if (!level_ || t.any) {
    before_runs_made_ = false;
    before_paras_made_ = false;
  }
  mark_level();
  level_ = false;  // the caller works on the copy now
  return *copy_;
}

void PaneMirror::mark_level() {
  copy_->start_journal();
  before_whole_ = false;
  // Made whole only after a change of the text: their room is not kept.
  std::u16string().swap(before_text_);
  std::vector<PaneCharFmt>().swap(before_fmt_);
}

void PaneMirror::make_before_whole() {
  if (before_whole_) return;
  // The copy goes back to the mark to be copied, then on to where it is.
  std::u16string now_text = copy_->held_text();
  std::vector<PaneCharFmt> now_fmt = copy_->held_formats();
  const CHARRANGE sel = copy_->get_selection();
  copy_->unwind_journal();
  before_text_ = copy_->held_text();
  // Copied as bytes (the vector would copy a format at a time: the type has
  // default values, so it is not trivial).
  static_assert(std::is_trivially_copyable_v<PaneCharFmt>);
  const std::vector<PaneCharFmt>& fmt = copy_->held_formats();
  before_fmt_.resize(fmt.size());
  if (!fmt.empty()) std::memcpy(before_fmt_.data(), fmt.data(), fmt.size() * sizeof(PaneCharFmt));
  copy_->hold(now_text, now_fmt);
  copy_->set_selection(sel);
  copy_->stop_journal();
  before_whole_ = true;
}

bool PaneMirror::text_changed() const {
  if (!copy_ || revert_owed_) return false;
  if (before_whole_) return before_text_ != copy_->held_text();
  return copy_->journal_has_text();
}

const std::u16string& PaneMirror::text_at_catch_up() {
  settle();
  if (!copy_) return before_text_;  // empty without a copy
  if (!before_whole_ && copy_->journal_has_text()) make_before_whole();
  return before_whole_ ? before_text_ : copy_->held_text();
}

const std::vector<FormatRun>& PaneMirror::runs_at_catch_up() {
  settle();
  if (!before_runs_made_) {
    if (copy_ && !before_whole_ && !copy_->journal_empty()) make_before_whole();
    if (before_whole_)
      before_runs_ = runs_of_formats(before_fmt_, 0, long(before_fmt_.size()));
    else
      before_runs_ = copy_ ? copy_->format_runs(0, -1) : std::vector<FormatRun>{};
    before_runs_made_ = true;
  }
  return before_runs_;
}

void PaneMirror::write_journal(PaneCore& pane, Written& w) {
  const std::vector<CHARRANGE> stretches = copy_->journal_stretches();
  const std::vector<PaneCharFmt> old = copy_->journal_before(stretches);
  const std::vector<PaneCharFmt>& now = copy_->held_formats();
  std::vector<Restyle> changed;
  size_t at = 0;
  for (const CHARRANGE& r : stretches) {
    changed_stretches(changed, r.cpMin, old.data() + at, now.data() + r.cpMin, r.cpMax - r.cpMin);
    at += size_t(r.cpMax - r.cpMin);
  }
  w.restyled = give_formats(pane, changed);
}

void PaneMirror::write_differences(PaneCore& pane, Written& w) {
  const std::u16string& text = copy_->held_text();
  const std::vector<PaneCharFmt>& fmt = copy_->held_formats();
  const std::u16string& old_text = before_text_;
  const std::vector<PaneCharFmt>& old_fmt = before_fmt_;
  if (text == old_text) {
    w.restyled = restyle_changed(pane, 0, old_fmt, fmt, 0, long(text.size()));
    return;
  }
  // The common ends (text and formats), short of whole paragraphs: only the
  // paragraphs between them are compared.
  const size_t on = old_text.size(), nn = text.size(), shorter = std::min(on, nn);
  size_t pre = 0;
  while (pre < shorter && old_text[pre] == text[pre] && old_fmt[pre] == fmt[pre]) ++pre;
  size_t suf = 0;
  while (suf < shorter - pre && old_text[on - 1 - suf] == text[nn - 1 - suf] && old_fmt[on - 1 - suf] == fmt[nn - 1 - suf])
    ++suf;
  while (pre > 0 && text[pre - 1] != u'\r') --pre;
  while (suf > 0 && !(old_text[on - suf - 1] == u'\r' && text[nn - suf - 1] == u'\r')) --suf;
  const std::u16string_view old_part = std::u16string_view(old_text).substr(pre, on - suf - pre);
  const std::u16string_view part = std::u16string_view(text).substr(pre, nn - suf - pre);
  make_equal(pane, long(pre), old_part, runs_of_formats(old_fmt, long(pre), long(on - suf), long(pre)), part,
             runs_of_formats(fmt, long(pre), long(nn - suf), long(pre)), w);
}

PaneMirror::Written PaneMirror::write_back(PaneCore& pane, bool rewrite_if_moved) {
  settle();
  Written w;
  if (!copy_ || pane_ != &pane) {
    w.moved = true;
    return w;
  }
  const std::uint32_t mask = pane.set_event_mask(0);
  if (pane.touched().any) {
    w.moved = true;
    if (!rewrite_if_moved) {
      revert();
      pane.set_event_mask(mask);
      return w;
    }
    // The pane takes the copy whole: compared with what the pane holds now.
    const std::u16string now = pane.get_text();
    const PaneBatch batch(pane);
    make_equal(pane, 0, now, pane.format_runs(0, -1), copy_->held_text(),
               runs_of_formats(copy_->held_formats(), 0, copy_->text_length()), w);
  } else {
    const PaneBatch batch(pane);  // shown once, however many stretches changed
    if (!before_whole_ && copy_->journal_has_text()) make_before_whole();
    if (before_whole_)
      write_differences(pane, w);
    else
      write_journal(pane, w);
  }
  pane.set_char_format(SCF_DEFAULT, copy_->get_char_format(SCF_DEFAULT));
  pane.set_selection(copy_->get_selection());
  pane.set_event_mask(mask);
  pane.mark_untouched();
  before_runs_made_ = false;
  before_paras_made_ = false;
  mark_level();
  level_ = true;
  return w;
}

PaneMirror::PackedRuns::PackedRuns(const std::vector<FormatRun>& runs) {
  struct Hash {
    size_t operator()(const CharFormat& f) const { return size_t(format_hash(f)); }
  };
  std::unordered_map<CharFormat, std::uint32_t, Hash> numbers;
  lengths_.reserve(runs.size());
  which_.reserve(runs.size());
  for (const FormatRun& r : runs) {
    const auto [at, added] = numbers.try_emplace(r.format, std::uint32_t(formats_.size()));
    if (added) formats_.push_back(r.format);
    // (A run longer than a length holds goes in pieces.)
    for (long left = r.length; left > 0;) {
      const auto n = std::uint32_t(std::min<long>(left, UINT32_MAX));
      lengths_.push_back(n);
      which_.push_back(at->second);
      left -= long(n);
    }
  }
}

std::vector<FormatRun> PaneMirror::PackedRuns::unpacked() const {
  std::vector<FormatRun> out;
  out.reserve(lengths_.size());
  long at = 0;
  for (size_t i = 0; i < lengths_.size(); ++i) {
    const CharFormat& f = formats_[which_[i]];
    if (!out.empty() && out.back().format == f)
      out.back().length += long(lengths_[i]);
    else
      out.push_back({at, long(lengths_[i]), f});
    at += long(lengths_[i]);
  }
  return out;
}

PaneMirror::Content PaneMirror::content() {
  settle();
  Content c;
  if (!copy_) return c;
  c.text = copy_->held_text();
  c.packed = PackedRuns(runs_of_formats(copy_->held_formats(), 0, copy_->text_length()));
  c.selection = copy_->get_selection();
  c.default_format = copy_->get_char_format(SCF_DEFAULT);
  return c;
}

const std::vector<Para>& PaneMirror::before_paras() {
  if (!before_paras_made_) {
    const std::vector<FormatRun>& runs = runs_at_catch_up();
    before_paras_ = paragraphs(text_at_catch_up(), runs);
    before_paras_made_ = true;
  }
  return before_paras_;
}

PaneMirror::Written PaneMirror::give_back(PaneCore& pane, const Content& c) {
  settle();
  Written w;
  if (!copy_ || pane_ != &pane || pane.touched().any) {
    w.moved = true;
    forget();
    return w;
  }
  const std::uint32_t mask = pane.set_event_mask(0);
  const std::vector<Para>& a = before_paras();
  const std::vector<FormatRun>& runs = runs_at_catch_up();
  // (The copy still holds what it held at catch_up: the text is its own.)
  const std::u16string before = text_at_catch_up();
  std::vector<FormatRun> c_runs = c.runs();
  // Its paragraphs, made now unless they were made before.
  std::vector<Para> made;
  if (c.paras.empty() && !c.text.empty()) made = paragraphs(c.text, c_runs);
  const std::vector<Para>& paras = c.paras.empty() ? made : c.paras;
  make_equal(pane, 0, before, runs, c.text, c_runs, w, &a, &paras);
  Written on_copy;
  make_equal(*copy_, 0, before, runs, c.text, c_runs, on_copy, &a, &paras);
  for (RichPane* target : {static_cast<RichPane*>(&pane), static_cast<RichPane*>(copy_.get())}) {
    target->set_char_format(SCF_DEFAULT, c.default_format);
    target->set_selection(c.selection);
  }
  pane.set_event_mask(mask);
  pane.mark_untouched();
  // The copy is level with the pane and holds c.
  mark_level();
  before_runs_ = std::move(c_runs);
  before_runs_made_ = true;
  before_paras_ = paras;
  before_paras_made_ = true;
  level_ = true;
  return w;
}

void PaneMirror::revert() {
  if (!copy_) return;
  revert_owed_ = true;
  level_ = true;
}

void PaneMirror::settle() {
  if (!revert_owed_) return;
  revert_owed_ = false;
  if (!copy_) return;
  if (before_whole_)
    copy_->hold(before_text_, before_fmt_);
  else
    copy_->unwind_journal();
  mark_level();
  level_ = true;
}

void PaneMirror::forget() {
  level_ = false;
  revert_owed_ = false;
  before_paras_made_ = false;
  before_runs_made_ = false;
  copy_.reset();
  pane_ = nullptr;
  before_whole_ = false;
  before_text_.clear();
  before_fmt_.clear();
  before_runs_.clear();
}

}  // namespace wb::platform
