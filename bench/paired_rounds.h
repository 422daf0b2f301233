// Two programs timed in rounds, each round running both in turn (the first
// alternating), so that both see the same machine: per side the median of
// its rounds, and the median and the spread of the rounds' ratios, which a
// busy moment moves far less than a ratio of sums.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace wb::bench {

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct PairedRounds {
  std::vector<double> ours, peer, ratios;

  void add(double ours_value, double peer_value) {
    ours.push_back(ours_value);
    peer.push_back(peer_value);
    if (peer_value > 0) ratios.push_back(ours_value / peer_value);
  }
  // Counters: `name` and "peer_"`name` (the sides' medians), "ratio" (the
  // median ratio of a round) and "ratio_low", "ratio_high" (its spread).
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name] = median(ours);
    state.counters["peer_" + name] = median(peer);
    state.counters["ratio"] = median(ratios);
    if (ratios.empty()) return;
    state.counters["ratio_low"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_high"] = *std::max_element(ratios.begin(), ratios.end());
  }
};

}  // namespace wb::bench
