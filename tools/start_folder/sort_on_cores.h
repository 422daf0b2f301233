// Work spread over the processors: a loop of independent steps, and
// std::sort of a long vector.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "devtools/ordered_jobs.h"

namespace wb::start_folder {

// The processors the build's steps use (those the process may run on, so a
// taskset holds), at most 8.
inline unsigned build_threads() { return std::clamp(available_processors(), 1u, 8u); }

// Runs f(0) ... f(n - 1) on up to `threads` threads, each step on the next
// free one; the first failure is thrown once all have ended.
template <typename F>
void for_each_on_cores(size_t n, unsigned threads, F&& f) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex lock;
  auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < n;) {
      try {
        f(i);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(lock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < std::min<size_t>(std::max(1u, threads), n); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
}

// Slices sorted side by side, then merged in pairs, side by side too.
// With a total order the result is what std::sort gives.
template <typename T, typename Less>
void sort_on_cores(std::vector<T>& v, Less less, unsigned threads) {
  const size_t parts = std::max(1u, threads);
  std::vector<size_t> edge;
  for (size_t i = 0; i <= parts; ++i) edge.push_back(v.size() * i / parts);
  for_each_on_cores(parts, unsigned(parts), [&](size_t i) {
    std::sort(v.begin() + long(edge[i]), v.begin() + long(edge[i + 1]), less);
  });
  for (size_t width = 1; width < parts; width *= 2) {
    const size_t pairs = (parts + 2 * width - 1) / (2 * width);
    for_each_on_cores(pairs, unsigned(pairs), [&](size_t p) {
      const size_t a = p * 2 * width, m = std::min(a + width, parts), b = std::min(a + 2 * width, parts);
      if (m < b)
        std::inplace_merge(v.begin() + long(edge[a]), v.begin() + long(edge[m]), v.begin() + long(edge[b]), less);
    });
  }
}

}  // namespace wb::start_folder
