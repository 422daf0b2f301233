#include "tools/start_folder/stress_guess.h"

#include <algorithm>
#include <cmath>

#include "foundation/char_classes.h"
#include "text/cp1251.h"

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

const EndingStress::Counts* EndingStress::counts(std::string_view word_class, std::string_view ending) const {
  const auto it = endings_.find(key(word_class, ending));
  return it == endings_.end() ? nullptr : &it->second;
}

bool EndingStress::shares(const std::string& plain, std::string_view word_class, int places, int own,
                          std::array<double, kPlaces>& share) const {
  share.fill(0);
  bool any = false;
  const std::string_view p(plain);
  for (size_t l = 1; l <= std::min(p.size(), kLongestEnding); ++l) {
    for (int pass = 0; pass < (word_class.empty() ? 1 : 2); ++pass) {
      const Counts* c = counts(pass == 0 ? std::string_view() : word_class, p.substr(p.size() - l));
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
  if (!shares(plain, word_class, places, -1, share)) return 0;
  const int best = int(std::max_element(share.begin(), share.begin() + places) - share.begin());
  if (share_out) *share_out = share[size_t(best)];
  return v - best;
}

// ------------------------------------------------------------ the model

void LearnedStress::learn(std::string_view marked, std::string_view word_class) {
  endings_.learn(marked, word_class);
  const std::string plain = folded(marked);
  const int place = marked_place(marked, plain);
  if (place >= 0) examples_.push_back({plain, std::string(word_class), place});
}

std::vector<LearnedStress::Features> LearnedStress::features(const std::string& plain, std::string_view word_class,
                                                             int own, const std::vector<int>& opinion) const {
  const int v = vowels(plain);
  const int places = std::min(v, EndingStress::kPlaces);
  std::vector<Features> out(size_t(places), Features{});
  const std::string_view p(plain);
  // Each ending's share of a place, smoothed: an ending few words share
  // says next to nothing, as one no word shares.
  for (size_t l = 1; l <= EndingStress::kLongestEnding; ++l)
    for (int pass = 0; pass < 2; ++pass) {
      const size_t f = size_t(pass) * EndingStress::kLongestEnding + l - 1;
      const EndingStress::Counts* c =
          l > p.size() || (pass == 1 && word_class.empty())
              ? nullptr
              : endings_.counts(pass == 0 ? std::string_view() : word_class, p.substr(p.size() - l));
      double n = 0;
      if (c)
        for (int q = 0; q < places; ++q) n += (*c)[size_t(q)] - (q == own ? 1 : 0);
      for (int q = 0; q < places; ++q) {
        const double k = c ? (*c)[size_t(q)] - (q == own ? 1 : 0) : 0;
        out[size_t(q)][f] = std::log((k + kSmoothing) / (n + kSmoothing * places));
      }
    }
  std::array<double, EndingStress::kPlaces> share{};
  endings_.shares(plain, word_class, places, own, share);
  const bool one = opinion.size() == 1;
  for (int q = 0; q < places; ++q) {
    Features& x = out[size_t(q)];
    x[kBlended] = std::log(share[size_t(q)] + 0.01);
    x[kOpinion] = one && opinion[0] == v - q ? 1 : 0;
    x[kLast] = q == 0;
    x[kSecondLast] = q == 1;
    x[kFirst] = q == v - 1;
  }
  return out;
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

std::vector<std::string> LearnedStress::learned_words() const {
  std::vector<std::string> out;
  out.reserve(examples_.size());
  for (const Learned& e : examples_) out.push_back(e.plain);
  return out;
}

void LearnedStress::train(const Opinion& opinion) {
  struct Example {
    std::vector<Features> x;
    int place;
  };
  std::vector<Example> data;
  data.reserve(examples_.size());
  for (const Learned& e : examples_) {
    Example ex{features(e.plain, e.word_class, e.place, opinion ? opinion(e.plain) : std::vector<int>{}), e.place};
    if (ex.x.size() >= 2) data.push_back(std::move(ex));
  }
  weights_.fill(0);
  weights_[kBlended] = 1;  // the guess by endings alone to start from
  if (data.empty()) return;
  // Gradient ascent on the mean log-likelihood with a small L2 penalty;
  // AdaGrad steps, a fixed number of rounds (the same weights every build).
  Features g2{};
  std::vector<double> s;
  for (int round = 0; round < kRounds; ++round) {
    Features grad{};
    for (const Example& ex : data) {
      s.assign(ex.x.size(), 0);
      for (size_t q = 0; q < ex.x.size(); ++q)
        for (size_t f = 0; f < kFeatures; ++f) s[q] += weights_[f] * ex.x[q][f];
      softmax(s);
      for (size_t q = 0; q < ex.x.size(); ++q) {
        const double d = (int(q) == ex.place ? 1.0 : 0.0) - s[q];
        for (size_t f = 0; f < kFeatures; ++f) grad[f] += d * ex.x[q][f];
      }
    }
    for (size_t f = 0; f < kFeatures; ++f) {
      const double gr = grad[f] / double(data.size()) - kPenalty * weights_[f];
      g2[f] += gr * gr;
      weights_[f] += kStep * gr / (std::sqrt(g2[f]) + 1e-9);
    }
  }
}

int LearnedStress::guess(std::string_view word, std::string_view word_class, const std::vector<int>& opinion,
                         double* share_out) const {
  const std::string plain = folded(word);
  const int v = vowels(plain);
  if (v < 2) return v;
  if (endings_.guess(plain, word_class) == 0) {
    // No ending to weigh it against: the opinion as it is.
    const bool one = opinion.size() == 1 && opinion[0] >= 1 && opinion[0] <= v;
    if (one && share_out) *share_out = 1;
    return one ? opinion[0] : 0;
  }
  const std::vector<Features> x = features(plain, word_class, -1, opinion);
  std::vector<double> s(x.size(), 0);
  for (size_t q = 0; q < x.size(); ++q)
    for (size_t f = 0; f < kFeatures; ++f) s[q] += weights_[f] * x[q][f];
  softmax(s);
  const size_t best = size_t(std::max_element(s.begin(), s.end()) - s.begin());
  if (share_out) *share_out = s[best];
  return v - int(best);
}

}  // namespace wb::start_folder
