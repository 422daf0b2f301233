#include "tools/start_folder/stress_guess.h"

#include <algorithm>
#include <barrier>
#include <cmath>
#include <span>
#include <thread>

#include "foundation/char_classes.h"
#include "text/cp1251.h"
#include "tools/start_folder/sort_on_cores.h"

namespace wb::start_folder {

namespace {

int vowels(std::string_view w) {
  return int(std::count_if(w.begin(), w.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }));
}

std::string key(std::string_view word_class, std::string_view ending) {
  std::string k(word_class);
  k += '|';
  k += ending;
  return k;
}

std::string folded(std::string_view w) {
  std::string out;
  for (char c : w)
    if (c != '`' && c != '\'') out += cp1251::to_lower(c);
  return out;
}

// The place (vowels from the end, 0 the last) a marked word stresses, or -1
// for a word not learned.
int marked_place(std::string_view marked, const std::string& plain) {
  if (std::count(marked.begin(), marked.end(), '`') != 1 || marked.find('-') != std::string_view::npos) return -1;
  const size_t mark = marked.find('`');
  if (mark + 1 >= marked.size() || !ascii_cyrillic_vowel.has(marked[mark + 1])) return -1;
  const int v = vowels(plain);
  const int from_end = v - (vowels(marked.substr(0, mark)) + 1);
  if (v < 2 || from_end < 0 || from_end >= EndingStress::kPlaces) return -1;
  return from_end;
}

// The keys of LearnedStress's counts a word of that class adds to: by its
// vowel count, alone, with the class and with the class and last letters,
// and as a whole word (of any class and of its own), each once.
std::vector<std::string> counted_keys(std::string_view plain, std::string_view word_class, int v,
                                      std::span<const size_t> endings) {
  const std::string count = "#" + std::to_string(v) + "|";
  std::vector<std::string> out{count + "|", count + std::string(word_class) + "|"};
  for (size_t l : endings)
    if (l <= plain.size()) out.push_back(out[1] + std::string(plain.substr(plain.size() - l)));
  out.push_back("=|" + std::string(plain));
  out.push_back("=" + std::string(word_class) + "|" + std::string(plain));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace

void EndingStress::learn(std::string_view marked, std::string_view word_class) {
  const std::string plain = folded(marked);
  const int from_end = marked_place(marked, plain);
  if (from_end < 0) return;
  ++learned_;
  const std::string_view p(plain);
  for (size_t l = 1; l <= std::min(p.size(), kLongestEnding); ++l) {
    ++endings_[key({}, p.substr(p.size() - l))][size_t(from_end)];
    if (!word_class.empty()) ++endings_[key(word_class, p.substr(p.size() - l))][size_t(from_end)];
  }
}

EndingStress::Shared EndingStress::shared(std::string_view plain, std::string_view word_class) const {
  Shared out{};
  std::string k(word_class);
  k += '|';
  const size_t stem = k.size();
  for (size_t l = 1; l <= std::min(plain.size(), kLongestEnding); ++l)
    for (int pass = 0; pass < (word_class.empty() ? 1 : 2); ++pass) {
      // "|ending" for any class, "class|ending" for this one.
      const std::string_view ending = plain.substr(plain.size() - l);
      const auto it = endings_.find(pass == 0 ? key({}, ending) : k.replace(stem, std::string::npos, ending));
      if (it != endings_.end()) out[size_t(pass) * kLongestEnding + l - 1] = &it->second;
    }
  return out;
}

bool EndingStress::shares(const Shared& counts, int places, int own, std::array<double, kPlaces>& share) {
  share.fill(0);
  bool any = false;
  for (size_t l = 0; l < kLongestEnding; ++l) {
    for (size_t pass = 0; pass < 2; ++pass) {
      const Counts* c = counts[pass * kLongestEnding + l];
      if (!c) continue;
      Counts at = *c;
      if (own >= 0) --at[size_t(own)];
      double n = 0;
      for (int q = 0; q < places; ++q) n += at[size_t(q)];
      if (n == 0) continue;
      const double w = any ? kShorterWeight : 0;
      for (int q = 0; q < places; ++q) share[size_t(q)] = (at[size_t(q)] + w * share[size_t(q)]) / (n + w);
      any = true;
    }
  }
  return any;
}

int EndingStress::guess(std::string_view word, std::string_view word_class, double* share_out) const {
  const std::string plain = folded(word);
  const int v = vowels(plain);
  if (v < 2) return v;
  const int places = std::min(v, kPlaces);
  // The share of each place, each ending's counts laid over what the
  // shorter ones gave.
  std::array<double, kPlaces> share{};
  if (!shares(shared(plain, word_class), places, -1, share)) return 0;
  const int best = int(std::max_element(share.begin(), share.begin() + places) - share.begin());
  if (share_out) *share_out = share[size_t(best)];
  return v - best;
}

// ------------------------------------------------------------ the model

void LearnedStress::learn(std::string_view marked, std::string_view word_class) {
  endings_.learn(marked, word_class);
  const std::string plain = folded(marked);
  const int place = marked_place(marked, plain);
  if (place < 0) return;
  examples_.push_back({plain, std::string(word_class), place});
  for (const std::string& k : counted_keys(plain, word_class, vowels(plain), kVowelEndings))
    ++counted_[k][size_t(place)];
}

bool LearnedStress::features(const EndingStress::Shared& counts, std::string_view plain, std::string_view word_class,
                             int v, int own, std::vector<Features>& out) const {
  const int places = std::min(v, EndingStress::kPlaces);
  out.assign(size_t(places), Features{});
  // The learned words of as many vowels: a smoothed share, the word itself
  // left out.
  const auto by_count = [&](size_t f, const std::string& k) {
    const auto it = counted_.find(k);
    double n = 0;
    if (it != counted_.end())
      for (int q = 0; q < places; ++q) n += it->second[size_t(q)] - (q == own ? 1 : 0);
    for (int q = 0; q < places; ++q) {
      const double c = it != counted_.end() ? it->second[size_t(q)] - (q == own ? 1 : 0) : 0;
      out[size_t(q)][f] = std::log((c + kSmoothing) / (n + kSmoothing * places));
    }
  };
  const std::string count = "#" + std::to_string(v) + "|";
  by_count(kVowels, count + "|");
  by_count(kVowelsClass, count + std::string(word_class) + "|");
  for (size_t e = 0; e < std::size(kVowelEndings); ++e)
    by_count(kVowelsClassEnding + e, count + std::string(word_class) + "|" +
                                         std::string(plain.substr(plain.size() - std::min(plain.size(), kVowelEndings[e]))));
  // The longest learned word the word ends in, shorter than the word.
  for (const auto& [f, prefix] : {std::pair<size_t, std::string>{kInner, "=|"},
                                  std::pair<size_t, std::string>{kInnerClass, "=" + std::string(word_class) + "|"}}) {
    std::string k = prefix;
    for (size_t from = 1; from + kShortestInner <= plain.size(); ++from) {
      k.replace(prefix.size(), std::string::npos, plain.substr(from));
      const auto it = counted_.find(k);
      if (it == counted_.end()) continue;
      double n = 0;
      for (int q = 0; q < places; ++q) n += it->second[size_t(q)];
      if (n == 0) continue;
      for (int q = 0; q < places; ++q) out[size_t(q)][f] = it->second[size_t(q)] / n;
      break;
    }
  }
  // Each ending's share of a place, smoothed: an ending few words share
  // says next to nothing, as one no word shares.
  for (size_t f = 0; f < 2 * EndingStress::kLongestEnding; ++f) {
    const EndingStress::Counts* c = counts[f];
    double n = 0;
    if (c)
      for (int q = 0; q < places; ++q) n += (*c)[size_t(q)] - (q == own ? 1 : 0);
    for (int q = 0; q < places; ++q) {
      const double k = c ? (*c)[size_t(q)] - (q == own ? 1 : 0) : 0;
      out[size_t(q)][f] = std::log((k + kSmoothing) / (n + kSmoothing * places));
    }
  }
  std::array<double, EndingStress::kPlaces> share{};
  const bool any = EndingStress::shares(counts, places, own, share);
  for (int q = 0; q < places; ++q) {
    Features& x = out[size_t(q)];
    x[kBlended] = std::log(share[size_t(q)] + 0.01);
    x[kLast] = q == 0;
    x[kSecondLast] = q == 1;
    x[kFirst] = q == v - 1;
  }
  return any;
}

namespace {

// The model's probabilities of the places, in place of the scores.
void softmax(std::vector<double>& s) {
  const double top = *std::max_element(s.begin(), s.end());
  double sum = 0;
  for (double& x : s) sum += x = std::exp(x - top);
  for (double& x : s) x /= sum;
}

}  // namespace

void LearnedStress::opine(Features& x, double on) {
  x[kOpinion] = on;
  x[kOpinionLast] = on * x[kLast];
  x[kOpinionSecondLast] = on * x[kSecondLast];
  x[kOpinionFirst] = on * x[kFirst];
}

int LearnedStress::chosen(std::vector<Features>& x, int opinion_place, double* share_out) const {
  if (opinion_place >= 0) opine(x[size_t(opinion_place)], 1);
  std::vector<double> s(x.size(), 0);
  for (size_t q = 0; q < x.size(); ++q)
    for (size_t f = 0; f < kFeatures; ++f) s[q] += weights_[f] * x[q][f];
  if (opinion_place >= 0) opine(x[size_t(opinion_place)], 0);
  softmax(s);
  const size_t best = size_t(std::max_element(s.begin(), s.end()) - s.begin());
  if (share_out) *share_out = s[best];
  return int(best);
}

LearnedStress::Guesses LearnedStress::guesses(std::string_view word, std::string_view word_class,
                                              const std::vector<int>& opinion) const {
  const std::string plain = folded(word);
  const int v = vowels(plain);
  if (v < 2) return {v, v};
  std::vector<Features> x;
  const bool one = opinion.size() == 1;
  if (!features(endings_.shared(plain, word_class), plain, word_class, v, -1, x)) {
    // No ending to weigh it against: the opinion as it is.
    const int said = one && opinion[0] >= 1 && opinion[0] <= v ? opinion[0] : 0;
    return {0, said};
  }
  // The place the opinion names, when it names one the model weighs.
  const int named = one ? v - opinion[0] : -1;
  const int alone = v - chosen(x, -1, nullptr);
  const bool weighed = named >= 0 && named < int(x.size());
  return {alone, weighed ? v - chosen(x, named, nullptr) : alone};
}

std::vector<LearnedStress::Guesses> LearnedStress::guesses(const std::vector<Query>& words) const {
  std::vector<Guesses> out(words.size());
  // Each thread its own stretch of the words: the answers do not depend
  // on how many there are.
  const size_t threads = size_t(build_threads());
  const size_t stretch = (words.size() + threads - 1) / threads;
  std::vector<std::thread> pool;
  for (size_t from = 0; from < words.size(); from += stretch)
    pool.emplace_back([&, from] {
      for (size_t i = from; i < std::min(words.size(), from + stretch); ++i)
        out[i] = guesses(words[i].word, words[i].word_class, words[i].opinion);
    });
  for (std::thread& t : pool) t.join();
  return out;
}

int LearnedStress::guess(std::string_view word, std::string_view word_class, const std::vector<int>& opinion,
                         double* share_out) const {
  const std::string plain = folded(word);
  const int v = vowels(plain);
  if (v < 2) return v;
  std::vector<Features> x;
  const bool one = opinion.size() == 1;
  if (!features(endings_.shared(plain, word_class), plain, word_class, v, -1, x)) {
    const bool said = one && opinion[0] >= 1 && opinion[0] <= v;
    if (said && share_out) *share_out = 1;
    return said ? opinion[0] : 0;
  }
  const int named = one ? v - opinion[0] : -1;
  return v - chosen(x, named >= 0 && named < int(x.size()) ? named : -1, share_out);
}

void LearnedStress::train(const Opinion& opinion) {
  // Every place of every example one row of features, the examples one
  // after another.
  struct Example {
    size_t first, places;
    int place;
  };
  std::vector<Example> data;
  std::vector<Features> rows, x;
  data.reserve(examples_.size());
  for (const Learned& e : examples_) {
    const int v = vowels(e.plain);
    features(endings_.shared(e.plain, e.word_class), e.plain, e.word_class, v, e.place, x);
    if (x.size() < 2) continue;
    if (opinion) {
      const std::vector<int> said = opinion(e.plain);
      if (said.size() == 1 && v - said[0] >= 0 && v - said[0] < int(x.size())) opine(x[size_t(v - said[0])], 1);
    }
    data.push_back({rows.size(), x.size(), e.place});
    rows.insert(rows.end(), x.begin(), x.end());
  }
  weights_.fill(0);
  weights_[kBlended] = 1;  // the guess by endings alone to start from
  if (data.empty()) return;
  // Gradient ascent on the mean log-likelihood with a small L2 penalty;
  // AdaGrad steps, a fixed number of rounds (the same weights every build).
  // The examples fall into a fixed number of stretches, each one's
  // gradient summed on a thread and the stretches' added in their order,
  // so the weights do not depend on the threads.
  const size_t threads = size_t(build_threads());
  std::vector<Features> partial(kStretches);
  Features g2{};
  const auto step = [&]() noexcept {
    Features grad{};
    for (const Features& p : partial)
      for (size_t f = 0; f < kFeatures; ++f) grad[f] += p[f];
    for (size_t f = 0; f < kFeatures; ++f) {
      const double gr = grad[f] / double(data.size()) - kPenalty * weights_[f];
      g2[f] += gr * gr;
      weights_[f] += kStep * gr / (std::sqrt(g2[f]) + 1e-9);
    }
  };
  std::barrier rounds(std::ptrdiff_t(threads), step);
  const auto work = [&](size_t t) {
    std::vector<double> p;
    for (int round = 0; round < kRounds; ++round) {
      for (size_t c = t; c < kStretches; c += threads) {
        Features grad{};
        for (size_t e = c * data.size() / kStretches; e < (c + 1) * data.size() / kStretches; ++e) {
          const Example& ex = data[e];
          p.assign(ex.places, 0);
          for (size_t q = 0; q < ex.places; ++q)
            for (size_t f = 0; f < kFeatures; ++f) p[q] += weights_[f] * rows[ex.first + q][f];
          double top = p[0];
          for (size_t q = 1; q < ex.places; ++q) top = std::max(top, p[q]);
          double sum = 0;
          for (size_t q = 0; q < ex.places; ++q) sum += p[q] = std::exp(p[q] - top);
          for (size_t q = 0; q < ex.places; ++q) {
            const double d = (int(q) == ex.place ? 1.0 : 0.0) - p[q] / sum;
            const Features& xq = rows[ex.first + q];
            for (size_t f = 0; f < kFeatures; ++f) grad[f] += d * xq[f];
          }
        }
        partial[c] = grad;
      }
      rounds.arrive_and_wait();
    }
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(work, t);
  work(0);
  for (std::thread& t : pool) t.join();
}

}  // namespace wb::start_folder
