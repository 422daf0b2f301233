/*
 * Finds where a recorded clip may be cut inside a phoneme, and which two clips could be joined to
 * say a word neither of them says. The halves work on different data: phoneme_cuts reads samples
 * and event times of one clip, while JoinPlanner compares phoneme names only. A planned choice may
 * therefore name a phoneme that phoneme_cuts marks -1, and its user has to check both cuts.
 * join_class ties the halves together: it picks the way of cutting and ranks the choices. Sources
 * are known by their number in the order added, so those a word may use must be added before
 * choices is asked.
 */
#include "tools/speech_pack/word_joins.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

namespace wb::speech_pack {
namespace {

// `i` counts samples, not bytes, low byte first: the bytes FE FF give -2. The caller keeps 2 * i +
// 1 inside the clip.
int16_t clip_sample(const std::vector<uint8_t>& b, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8));
}

// How well a join sits inside a phoneme: a stop's closure is silence, a
// voiceless sound has no periods to break, a voiced consonant is quieter
// and steadier than a vowel.
enum class JoinClass { vowel = 1, voiced = 2, voiceless = 3, closure = 4 };

// Only the first character after the stress sign decides, so "tS" is a closure by its t. The
// enum's values are compared as numbers in the planner's score, so their order is the order of
// preference.
JoinClass join_class(const std::string& phoneme) {
  const std::string s = phoneme_sound(phoneme);
  if (s.empty() || vowel_sound(s)) return JoinClass::vowel;
  // The stops and affricates: their closure comes first.
  if (s[0] == 'p' || s[0] == 't' || s[0] == 'k') return JoinClass::closure;
  if (s[0] == 's' || s[0] == 'S' || s[0] == 'f' || s[0] == 'x' || s[0] == 'C') return JoinClass::voiceless;
  return JoinClass::voiced;
}

// The clip's samples before its closing silence.
size_t sound_end(const std::vector<uint8_t>& clip) {
  // A clip of zeros only gives 0, and phoneme_cuts then allows no cut in it.
  size_t n = clip.size() / 2;
  while (n > 0 && clip_sample(clip, n - 1) == 0) --n;
  return n;
}

// In a stop: the middle of the quietest 2 ms between half of the phoneme
// before it and a quarter of its own.
size_t closure_cut(const std::vector<uint8_t>& clip, size_t from, size_t to, unsigned rate) {
  const size_t w = rate / 500;
  size_t best = from;
  double least = -1;
  for (size_t at = from; at + w <= to; ++at) {
    double e = 0;
    for (size_t i = at; i < at + w; i += 4) e += double(clip_sample(clip, i)) * clip_sample(clip, i);
    // The strict comparison keeps the earliest of equally quiet windows. At 48,000 Hz a window is
    // 96 samples, of which every fourth is summed.
    if (least < 0 || e < least) least = e, best = at + w / 2;
  }
  return best;
}

// Elsewhere: near the middle, at the rise through zero before the
// strongest peak (the start of one of the voice's periods); the rise
// nearest the middle where there is no such peak.
size_t middle_cut(const std::vector<uint8_t>& clip, size_t from, size_t to, bool voiced) {
  const size_t middle = (from + to) / 2;
  auto rise = [&](size_t i) { return i > 0 && clip_sample(clip, i - 1) < 0 && clip_sample(clip, i) >= 0; };
  if (voiced) {
    size_t peak = from;
    for (size_t i = from; i < to; ++i)
      if (clip_sample(clip, i) > clip_sample(clip, peak)) peak = i;
    // Walking back from the peak finds the start of the period that holds it.
    for (size_t i = peak; i > from; --i)
      if (rise(i)) return i;
  }
  // Searches outward from the middle, the earlier side first at equal distance. The bounds are
  // written as sums because the values are unsigned and a difference could wrap.
  for (size_t d = 0; middle >= from + d || middle + d < to; ++d) {
    if (middle >= from + d && rise(middle - d)) return middle - d;
    if (middle + d < to && rise(middle + d)) return middle + d;
  }
  return middle;
}

}  // namespace

std::string phoneme_sound(const std::string& phoneme) {
  return !phoneme.empty() && (phoneme[0] == '\'' || phoneme[0] == ',') ? phoneme.substr(1) : phoneme;
}

bool vowel_sound(const std::string& phoneme) {
  const std::string s = phoneme_sound(phoneme);
  return !s.empty() && std::string_view("aeiou@").find(s[0]) != std::string_view::npos;
}

std::vector<int32_t> phoneme_cuts(const std::vector<uint8_t>& clip, const Phonemes& phonemes,
                                  const std::vector<size_t>& starts, size_t end, unsigned rate) {
  std::vector<int32_t> cuts(phonemes.size(), -1);
  const size_t sound = sound_end(clip), ms = rate / 1000;
  for (size_t i = 0; i < phonemes.size() && i < starts.size(); ++i) {
    // A phoneme ends where the next begins, the last at `end`; neither may reach into the closing
    // silence.
    const size_t s = starts[i], e = std::min(i + 1 < starts.size() ? starts[i + 1] : end, sound);
    if (e <= s) continue;
    size_t cut = 0;
    const JoinClass c = join_class(phonemes[i]);
    if (c == JoinClass::closure) {
      // A stop's silence may begin before its event, so the search reaches back. With starts at
      // 4800 and 9600 and an end at 14400, it runs from 7200 to 10800.
      const size_t before = i > 0 && starts[i - 1] < s ? (s - starts[i - 1]) / 2 : 0;
      const size_t from = std::max<size_t>(s - before, 2 * ms), to = std::min(s + (e - s) / 4, sound - 2 * ms);
      if (to <= from + 2 * ms) continue;
      cut = closure_cut(clip, from, to, rate);
    } else {
      if (e - s < 8 * ms) continue;
      const size_t middle = (s + e) / 2;
      const size_t from = std::max(s + 2 * ms, middle - 5 * ms), to = std::min(e - 2 * ms, middle + 5 * ms);
      cut = middle_cut(clip, from, to, c != JoinClass::voiceless);
    }
    // Doubled because the result is a byte offset, which keeps it on a sample's first byte.
    if (cut > 0 && cut < sound) cuts[i] = static_cast<int32_t>(2 * cut);
  }
  return cuts;
}

namespace {

// The "|" after each name keeps different splits apart: "t", "S" gives "t|S|" but "tS" gives
// "tS|".
std::string joined(const Phonemes& p, size_t from) {
  std::string out;
  for (size_t i = from; i < p.size(); ++i) out += p[i] + '|';
  return out;
}

size_t common_start(const Phonemes& a, const Phonemes& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

void JoinPlanner::add(JoinWord source) {
  const size_t b = sources_.size();
  const Phonemes& p = source.phonemes;
  for (size_t k = 1; k < p.size(); ++k) {
    // For the phonemes k, 'a, t and k = 1, alone_ gets "'a|t|" and after_ gets "k#'a|t|". emplace
    // leaves an existing key as it is, so the source added first keeps an ending.
    const std::string tail = joined(p, k);
    alone_.emplace(tail, std::pair(b, k));
    after_.emplace(p[k - 1] + '#' + tail, std::pair(b, k));
  }
  for (int l : source.lemmas) by_lemma_[l].push_back(b);
  // Moved last, since `p` refers to the source's own phonemes until here.
  sources_.push_back(std::move(source));
}

void JoinPlanner::add_choices(const JoinWord& g, size_t a, std::vector<Scored>& out) const {
  const Phonemes &G = g.phonemes, &A = sources_[a].phonemes;
  const size_t same = common_start(G, A);
  // The cut phoneme itself must be shared, so j stays below `same`: with five phonemes in common
  // it takes 4, 3 and 2, and with two it takes none.
  for (size_t j = std::min(same, G.size()); j-- > 2;) {
    const std::string tail = joined(G, j);
    int kept = 1;
    // An ending that also follows the same phoneme is preferred, as the sound leading into the cut
    // then fits; otherwise the ending alone will do.
    auto found = after_.find(G[j - 1] + '#' + tail);
    if (found == after_.end()) {
      kept = 0;
      found = alone_.find(tail);
      if (found == alone_.end()) continue;
    }
    const auto [b, k] = found->second;
    if (b == a || sources_[b].word == g.word) continue;
    // Tuples compare from the left, so the phoneme's class outweighs the rest, and a later cut
    // only breaks ties.
    out.push_back({{int(join_class(G[j])), j + 1 < A.size(), kept, j}, {a, j, b, k}});
  }
}

std::vector<JoinChoice> JoinPlanner::choices(const JoinWord& g, size_t most) const {
  std::vector<Scored> scored;
  std::set<size_t> tried;
  for (int l : g.lemmas) {
    const auto it = by_lemma_.find(l);
    if (it == by_lemma_.end()) continue;
    for (size_t a : it->second)
      if (tried.insert(a).second && sources_[a].word != g.word) add_choices(g, a, scored);
  }
  // Equal scores stay in the order found, so the same sources in the same order give the same
  // plan.
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& x, const Scored& y) { return x.score > y.score; });
  std::vector<JoinChoice> out;
  for (const Scored& s : scored) {
    if (out.size() >= most) break;
    if (std::find(out.begin(), out.end(), s.choice) == out.end()) out.push_back(s.choice);
  }
  return out;
}

std::vector<std::vector<JoinChoice>> plan_joins(const std::vector<JoinWord>& sources,
                                                const std::vector<JoinWord>& wanted, size_t most) {
  JoinPlanner planner;
  for (const JoinWord& s : sources) planner.add(s);
  std::vector<std::vector<JoinChoice>> out(wanted.size());
  for (size_t w = 0; w < wanted.size(); ++w) out[w] = planner.choices(wanted[w], most);
  return out;
}

}  // namespace wb::speech_pack
