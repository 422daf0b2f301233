// The main of a Qt benchmark program, and the programs its benchmarks
// start: each is started on first use and ended before main's QApplication
// is destroyed (windows left to the static destructors would outlive it).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/window_host.h"

namespace wb::bench {

inline std::vector<std::function<void()>>& qt_program_ends() {
  static std::vector<std::function<void()>> ends;
  return ends;
}

// The one P of this benchmark program, made on first use (from `args`).
template <class P, class... Args>
P& qt_program(Args&&... args) {
  static P* p = nullptr;
  if (!p) {
    p = new P(std::forward<Args>(args)...);
    qt_program_ends().push_back([] {
      delete p;
      p = nullptr;
    });
  }
  return *p;
}

// Ends the programs, the last made first, and lets Qt delete what they
// left for later, while the application still exists.
inline void end_qt_programs() {
  auto& ends = qt_program_ends();
  while (!ends.empty()) {
    const std::function<void()> end = std::move(ends.back());
    ends.pop_back();
    end();
  }
  platform::set_window_host(nullptr);
  platform::set_message_box_host(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the benchmarks on the offscreen platform (unless QT_QPA_PLATFORM
// says otherwise) and ends their programs before the application.
inline int qt_benchmark_main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  end_qt_programs();
  return 0;
}

}  // namespace wb::bench
