// Start-up as the user meets it, timed from outside the process on a copy
// of the start folder built from Debian's data, each figure paired in turn,
// in the same loop, with its plain peer, each side going first in turn
// (medians of the rounds):
//
// - BM_StartToMainWindow: wordbench from exec to its main window mapped on
//   a private Xvfb, beside `cat` of the files the start opens before its
//   main window is mapped (start_files.h: the word forms load after the
//   first paint, so their image is left out), and beside a bare Qt program that maps one window
//   (qt_bare_window.cpp): the floor under any Qt program's start. The map
//   is seen as an X event (MapNotify on the root window, then the window's
//   name), not by polling: `xdotool search --sync` looks every 500 ms,
//   which rounded every figure up to a step.
// - BM_PaneBatch: `wbdev --pane` over 100,000 words of varied real
//   Bulgarian text from exec to exit, with its peak memory, beside
//   `hunspell -l` with hunspell-bg on the same text. The peak depends on
//   the file cache: the rounds run with the images wholly cached (as
//   written or copied), where each fault maps its cached neighbours too;
//   peak_read_back_mib is a run after the images were dropped from the
//   cache and read back by one run's own faults (the state after a
//   restart), as detail.
//
// The first start on the copy makes the folder's images (reported as
// first_start_ms); the rounds after it start from them. Skipped where a
// program or package is missing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_text.h"
#include "bench/start_files.h"
#include "tests/kit/start_folder_copy.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif

struct Outcome {
  bool ok = false;
  double ms = 0;
  double peak_mib = 0;
};

// Starts argv with the extra environment, its output to /dev/null; its
// pid, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env_extra) {
  std::vector<std::string> env_text = env_extra;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    const std::string key = kv.substr(0, kv.find('='));
    bool replaced = false;
    for (const std::string& x : env_extra) replaced = replaced || x.rfind(key + "=", 0) == 0;
    if (!replaced) env_text.push_back(kv);
  }
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env_text) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Runs to its end: wall time and peak memory (the child's own).
Outcome run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  Outcome o;
  const auto t0 = Clock::now();
  const pid_t pid = spawn(argv, env);
  if (pid < 0) return o;
  int status = 0;
  struct rusage use {};
  if (wait4(pid, &status, 0, &use) != pid) return o;
  o.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  o.peak_mib = double(use.ru_maxrss) / 1024.0;
  o.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return o;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool have(const char* program) {
  return run({"sh", "-c", std::string("command -v ") + program + " >/dev/null"}).ok;
}

// A copy of the real start folder for this run (the program writes into
// its start folder, and its images go there); the recorded pack linked.
const fs::path& real_copy() {
  static wb::testkit::TempDir dir;
  static const fs::path copy = [&] {
    const char* env = std::getenv("WB_REAL_START_DIR");
    const fs::path from = env && *env ? env : WB_REAL_START_DIR;
    std::error_code ec;
    if (from.empty() || !fs::exists(from / "settings.txt", ec)) return fs::path();
    wb::testkit::copy_start_folder(from, dir.path() / "start");
    return dir.path() / "start";
  }();
  return copy;
}

// `cat` of the files the start opens before its main window is mapped.
std::vector<std::string> cat_of_start(const fs::path& start) {
  std::vector<std::string> argv{"cat"};
  for (const fs::path& f : wb::bench::start_read_files(start, /*forms=*/false)) argv.push_back(f.string());
  return argv;
}

// A private X server for the rounds. It never resets: by default it does
// when its last client goes, and a watch connecting during the reset fails.
struct Xvfb {
  std::string display;
  pid_t pid = -1;
  Xvfb() {
    for (int n = 90 + int(getpid() % 50); n < 200 && pid < 0; ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      display = ":" + std::to_string(n);
      pid = spawn({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"}, {});
      for (int i = 0; i < 100 && pid > 0 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~Xvfb() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// Watches the X server for top-level windows mapped with a name that
// matches; connected before the program starts, so no map is missed.
class MapWatch {
 public:
  explicit MapWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask)))
      return;
    net_name_ = atom("_NET_WM_NAME");
    ok_ = net_name_ != XCB_NONE;
  }
  ~MapWatch() { xcb_disconnect(c_); }
  bool ok() const { return ok_; }

  // True once a mapped top-level window's name matches, false when the
  // deadline passes first.
  bool wait(const std::regex& name, Clock::time_point deadline) {
    std::vector<xcb_window_t> mapped;
    while (Clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        if (xcb_connection_has_error(c_)) return false;
        pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
        poll(&p, 1, 5);
        continue;
      }
      const uint8_t type = e->response_type & 0x7f;
      xcb_window_t w = XCB_NONE;
      if (type == XCB_MAP_NOTIFY) {
        w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
        mapped.push_back(w);
        // A name set after the map is seen too.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
      } else if (type == XCB_PROPERTY_NOTIFY) {
        w = reinterpret_cast<xcb_property_notify_event_t*>(e)->window;
        if (std::find(mapped.begin(), mapped.end(), w) == mapped.end()) w = XCB_NONE;
      } else if (type == XCB_UNMAP_NOTIFY) {
        std::erase(mapped, reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window);
      }
      free(e);
      if (w != XCB_NONE && std::regex_search(name_of(w), name)) return true;
    }
    return false;
  }

 private:
  xcb_atom_t atom(const char* text) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(text)), text), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
  }
  std::string property(xcb_window_t w, xcb_atom_t a) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    std::string v;
    if (r) v.assign(static_cast<const char*>(xcb_get_property_value(r)), size_t(xcb_get_property_value_length(r)));
    free(r);
    return v;
  }
  std::string name_of(xcb_window_t w) {
    std::string n = property(w, net_name_);
    return n.empty() ? property(w, XCB_ATOM_WM_NAME) : n;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t net_name_ = XCB_NONE;
  bool ok_ = false;
};

// A program started; the time until its window named NAME is mapped.
Outcome start_to_mapped(const std::vector<std::string>& argv, const std::regex& name, const std::string& display,
                        const fs::path& runtime) {
  Outcome o;
  const std::vector<std::string> env{"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                     "XDG_RUNTIME_DIR=" + runtime.string()};
  MapWatch watch(display);
  if (!watch.ok()) return o;
  const auto t0 = Clock::now();
  const pid_t program = spawn(argv, env);
  if (program < 0) return o;
  o.ok = watch.wait(name, t0 + std::chrono::seconds(60));
  o.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  kill(program, SIGTERM);
  int status = 0;
  waitpid(program, &status, 0);
  return o;
}

// wordbench started; the time until its main window is mapped.
Outcome start_to_main_window(const fs::path& start, const std::string& display, const fs::path& runtime) {
  static const std::regex main_window("Wordbench (Spell Checker|Dictionary)");
  return start_to_mapped({WB_WORDBENCH, start.string(), "--boxes-to-stderr"}, main_window, display, runtime);
}

// The bare Qt program: the floor under any Qt program's start here.
Outcome bare_qt_to_window(const std::string& display, const fs::path& runtime) {
  static const std::regex bare("Bare Qt window");
  return start_to_mapped({WB_BARE_QT_WINDOW}, bare, display, runtime);
}

void BM_StartToMainWindow(benchmark::State& state) {
  const fs::path& start = real_copy();
  if (start.empty()) return state.SkipWithError("no start folder built from Debian data");
  if (!have("Xvfb")) return state.SkipWithError("Xvfb missing");
  Xvfb x;
  if (x.pid < 0) return state.SkipWithError("no X server");
  wb::testkit::TempDir runtime;
  fs::permissions(runtime.path(), fs::perms::owner_all, fs::perm_options::replace);
  const Outcome first = start_to_main_window(start, x.display, runtime.path());
  if (!first.ok) return state.SkipWithError("wordbench showed no main window");
  std::vector<double> ms, cat_ms, bare_ms;
  size_t round = 0;
  for (auto _ : state) {
    // Each side goes first in turn: the program, cat, the bare Qt program.
    Outcome o, c, b;
    const std::function<void()> sides[] = {
        [&] { o = start_to_main_window(start, x.display, runtime.path()); },
        [&] { c = run(cat_of_start(start)); },
        [&] { b = bare_qt_to_window(x.display, runtime.path()); },
    };
    for (size_t k = 0; k < 3; ++k) sides[(round + k) % 3]();
    ++round;
    if (!o.ok) return state.SkipWithError("wordbench showed no main window in a round");
    if (!c.ok) return state.SkipWithError("cat of the start's files failed");
    if (!b.ok) return state.SkipWithError("the bare Qt program showed no window in a round");
    state.SetIterationTime(o.ms / 1000.0);
    ms.push_back(o.ms);
    cat_ms.push_back(c.ms);
    bare_ms.push_back(b.ms);
  }
  state.counters["main_window_ms"] = median(ms);
  state.counters["cat_ms"] = median(cat_ms);
  state.counters["bare_qt_ms"] = median(bare_ms);
  state.counters["first_start_ms"] = first.ms;
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// Drops the folder's images from the file cache (they are read back by
// the next run's faults).
void drop_images_from_cache(const fs::path& folder) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
    if (e.path().extension() != ".wbimage") continue;
    const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

void BM_PaneBatch(benchmark::State& state) {
  const fs::path& start = real_copy();
  if (start.empty()) return state.SkipWithError("no start folder built from Debian data");
  if (!have("hunspell") || !fs::exists("/usr/share/hunspell/bg_BG.dic"))
    return state.SkipWithError("hunspell or hunspell-bg missing");
  // The same words for both, in UTF-8.
  static wb::testkit::TempDir dir;
  const fs::path input = dir.path() / "in";
  fs::create_directories(input);
  const std::string text = wb::cp1251::to_utf8(wb::bench::varied_bulgarian_1251(100000, "\n"));
  std::ofstream(input / "words.txt", std::ios::binary) << text;
  const std::vector<std::string> pane{WB_WBDEV, "--pane", "--start", start.string(), "--results",
                                      (dir.path() / "results").string(), input.string()};
  const std::vector<std::string> peer{"hunspell", "-i", "utf-8", "-d", "/usr/share/hunspell/bg_BG", "-l",
                                      (input / "words.txt").string()};
  const Outcome first = run(pane);
  if (!first.ok) return state.SkipWithError("wbdev --pane failed");
  std::vector<double> ms, peak, peer_ms, peer_peak;
  bool pane_first = true;
  for (auto _ : state) {
    // Each side goes first in turn.
    Outcome o, h;
    if (pane_first) {
      o = run(pane);
      h = run(peer);
    } else {
      h = run(peer);
      o = run(pane);
    }
    pane_first = !pane_first;
    if (!o.ok) return state.SkipWithError("wbdev --pane failed in a round");
    if (!h.ok) return state.SkipWithError("hunspell failed");
    state.SetIterationTime(o.ms / 1000.0);
    ms.push_back(o.ms);
    peak.push_back(o.peak_mib);
    peer_ms.push_back(h.ms);
    peer_peak.push_back(h.peak_mib);
  }
  state.counters["pane_ms"] = median(ms);
  state.counters["peak_mib"] = median(peak);
  state.counters["hunspell_ms"] = median(peer_ms);
  state.counters["hunspell_peak_mib"] = median(peer_peak);
  state.counters["first_start_ms"] = first.ms;
  drop_images_from_cache(start);
  const Outcome cold = run(pane);
  const Outcome read_back = run(pane);
  if (cold.ok && read_back.ok) state.counters["peak_read_back_mib"] = read_back.peak_mib;
  state.counters["words"] = double(wb::bench::words_in(text));
}
BENCHMARK(BM_PaneBatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
