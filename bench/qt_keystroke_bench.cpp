// A keystroke in the main window's text pane (Qt, offscreen) up to the
// analysed, repainted pane: what the user pays for a key (the run, the
// colours and report written into the panes, layout and painting). Pages
// of 500, 5,000 and 100,000 words of varied real text (bench_text.h), on a
// fixture folder (BM_Keystroke) and on a copy of the start folder built
// from Debian's data (BM_KeystrokeRealFolder, the figure). Each key is taken
// back outside the timing, so that every key meets the same text (kept
// runs, which would give an earlier key's analysis back, are off). Like a
// user's keys, each one makes a word the runs before have not seen: the
// keys go after one of the last words of the page in turn, a different
// letter each round. Counters: the processor time of a key
// (cpu_ms_per_key) and per 500 words of the text (cpu_ms_per_500_words);
// beside them the same keys typed and taken back with the pane's change
// notices off, which starts no run (plain_key_cpu_ms: what the editor
// alone costs).
//
// BM_TypingRealFolder types as a user does, on the real folder, at the end
// of a 5,000-word page and without taking keys back (kept runs on): /0
// the keys of bench/program_typing.sh ("а" five times, then a space, over
// and over), /1 real words letter by letter with a space after each (the
// held-out prose of build/prose, which scripts/bench fetches), /2 the text
// and keys of bench/program_typing.sh (fortunes-bg sayings, lines kept).
//
// BM_LongTypingRealFolder types as a user does at the end of 200,000
// words of varied real prose with real time on, 10 keys a second: the text
// and keys of the typing-long rows (bench_text.h, typing_text_1251):
// each key falls due whatever the program is doing and is handed over at
// the first turn of an event loop after it (a run's pause, or idle), as a
// window system's key is; it is timed from when it fell due to the first
// paint of the text pane after the pane took it (the median and the
// slowest key), beside the time from the last key to the report of the
// final text. The in-process form of the typing-long-on row (the
// program's event pump, offscreen: no X server, no pixels read back).
//
// Instructions of the timed keys alone (not the first key, which loads
// the lists' filters, nor the undo after each key):
//   valgrind --tool=callgrind --toggle-collect='*timed_key*'
//       build/bench/qt_keystroke_bench --benchmark_filter=BM_KeystrokeRealFolder
#include <benchmark/benchmark.h>

// Before Qt, whose "slots" keyword the pipeline's headers use as a name.
#include "pipeline/tokens/tokeniser.h"

#include <time.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "bench/qt_program.h"
#include "platform/qt/qt_rich_pane.h"
#include "platform/qt/qt_services.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/report_run_copies.h"
#include "text/cp1251.h"
#include "bench/qt_main.h"
#include "bench/bench_text.h"

#ifndef WB_HELD_OUT_PROSE
#define WB_HELD_OUT_PROSE ""
#endif

using namespace wb;

namespace {

using bench::page;

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The places after the last words of the page, where the keys go.
std::vector<long> key_places(const std::u16string& text, size_t count) {
  std::vector<long> places;
  for (size_t i = text.size(); i > 0 && places.size() < count; --i) {
    const bool letter_before = text[i - 1] >= u'\u0410' && text[i - 1] <= u'\u044F';
    const bool letter_after = i < text.size() && text[i] >= u'\u0410' && text[i] <= u'\u044F';
    if (letter_before && !letter_after) places.push_back(long(i));
  }
  if (places.empty()) places.push_back(long(text.size()));
  return places;
}

// The k-th key: a small Cyrillic letter after one of the places, so that
// the first 32 * places.size() keys each make a word of their own.
struct Key {
  long at;
  std::u16string letter;
};
Key key_number(const std::vector<long>& places, int k) {
  const size_t n = places.size();
  return {places[size_t(k) % n], std::u16string(1, char16_t(u'\u0430' + (size_t(k) / n) % 32))};
}

// One key typed, up to the painted pane.
void type_key(platform::QtRichPane& pane, const Key& key) {
  pane.set_selection({key.at, key.at});
  pane.type_text(key.letter);
  QApplication::processEvents();
}

// The same, timed: its processor time.
int g_runs_in_timed_keys = 0;
[[gnu::noinline]] double timed_key(platform::QtRichPane& pane, const Key& key) {
  const int runs = gl_main_runs;
  const double t0 = cpu_ms();
  type_key(pane, key);
  const double ms = cpu_ms() - t0;
  g_runs_in_timed_keys += gl_main_runs - runs;
  return ms;
}

// Types `keys` keys from key number `first` on and takes each back; the
// processor time of the typing alone, per key.
double key_cpu_ms(platform::QtRichPane& pane, const std::vector<long>& places, int first, int keys,
                  benchmark::State* state) {
  double typing = 0;
  for (int k = 0; k < keys; ++k) {
    typing += timed_key(pane, key_number(places, first + k));
    if (state) state->PauseTiming();
    pane.undo();
    QApplication::processEvents();
    if (state) state->ResumeTiming();
  }
  return typing / keys;
}

void keystroke(benchmark::State& state) {
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) return state.SkipWithError("no main window");
  // Every key meets the same text: a kept run would give the analysis of
  // an earlier one back, which no new key is.
  gl_report_run_reuse = false;
  const std::u16string text = page(state.range(0));
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(text);
  pane->set_event_mask(mask);
  const std::vector<long> places = key_places(text, 64);
  // The first key reads the whole pane: not timed (a space, which makes no
  // new word).
  type_key(*pane, {places.front(), u" "});
  pane->undo();
  QApplication::processEvents();
  const int runs_before = gl_main_runs;
  g_runs_in_timed_keys = 0;
  double cpu = 0;
  int keys = 0;
  for (auto _ : state) {
    cpu += key_cpu_ms(*pane, places, keys, 1, &state);
    ++keys;
  }
  mask = pane->set_event_mask(0);
  const double plain = key_cpu_ms(*pane, places, 0, 20, nullptr);
  pane->set_event_mask(mask);
  if (pane->get_text() != text) state.SkipWithError("the undo did not take the key away");
  const double words = double(get_token_count_in_string(cp1251::from_utf16(text).c_str()));
  state.counters["words"] = words;
  state.counters["runs_per_key_and_undo"] = double(gl_main_runs - runs_before) / double(keys);
  state.counters["runs_per_timed_key"] = double(g_runs_in_timed_keys) / double(keys);
  state.counters["cpu_ms_per_key"] = cpu / keys;
  state.counters["cpu_ms_per_500_words"] = cpu / keys / (words / 500.0);
  state.counters["plain_key_cpu_ms"] = plain;
  gl_report_run_reuse = true;
}

void BM_Keystroke(benchmark::State& state) {
  bench::qt_program<bench::QtProgram>();
  keystroke(state);
}
BENCHMARK(BM_Keystroke)->Arg(500)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Keystroke)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Keystroke)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeystrokeRealFolder(benchmark::State& state) {
  if (!bench::qt_program<bench::RealQtProgram>().ready)
    return state.SkipWithError("no start folder built from Debian data");
  keystroke(state);
}
BENCHMARK(BM_KeystrokeRealFolder)->Arg(5'000)->Unit(benchmark::kMillisecond)->Iterations(10);

// The keys of BM_TypingRealFolder: "а" five times and a space, or the
// first words of the held-out prose letter by letter, a space after each.
std::vector<std::u16string> typing_keys(bool real_words, size_t count) {
  std::vector<std::u16string> keys;
  if (!real_words) {
    for (size_t k = 0; k < count; ++k) keys.push_back(k % 6 == 0 ? u" " : u"\u0430");
    return keys;
  }
  const std::u16string prose = cp1251::to_utf16(cp1251::from_utf8(bench::detail::file_bytes(WB_HELD_OUT_PROSE)));
  bool in_word = false;
  for (char16_t ch : prose) {
    if (keys.size() >= count) break;
    const bool letter = ch >= u'\u0410' && ch <= u'\u044F';
    if (letter) keys.push_back(std::u16string(1, ch));
    else if (in_word) keys.push_back(u" ");
    in_word = letter;
  }
  return keys;
}

// The text and keys of bench/program_typing.sh: the sayings of fortunes-bg
// (bgproverb, history, bgauthors, others), their first `words` words with
// their lines; the keys, the Cyrillic words after them letter by letter,
// a space after each.
struct Sayings {
  std::u16string text;
  std::vector<std::u16string> keys;
};
Sayings sayings_text(size_t words, size_t key_count) {
  Sayings out;
  std::string lines;
  for (const char* name : {"bgproverb", "history", "bgauthors", "others"}) {
    const std::string file = bench::detail::file_bytes(std::string(bench::kFortuneDir) + "/" + name);
    for (const std::string& line : bench::detail::lines_of(file))
      if (line != "%") lines += line + "\n";
  }
  const std::u16string all = cp1251::to_utf16(cp1251::from_utf8(lines));
  size_t counted = 0, at = 0;
  while (at < all.size() && counted < words) {
    const size_t end = std::min(all.find(u'\n', at), all.size());
    std::u16string_view line(all.data() + at, end - at);
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] != u' ' && line[i] != u'\t' && (i == 0 || line[i - 1] == u' ' || line[i - 1] == u'\t')) ++counted;
    out.text.append(line).push_back(u'\r');
    at = end + 1;
  }
  bool in_word = false;
  for (size_t i = at; i < all.size() && out.keys.size() < key_count; ++i) {
    const char16_t ch = all[i];
    const bool letter = ch >= u'\u0410' && ch <= u'\u044F';
    if (letter) out.keys.push_back(std::u16string(1, ch));
    else if (in_word) out.keys.push_back(u" ");
    in_word = letter;
  }
  return out;
}

void BM_TypingRealFolder(benchmark::State& state) {
  if (!bench::qt_program<bench::RealQtProgram>().ready)
    return state.SkipWithError("no start folder built from Debian data");
  if (state.range(0) == 1 && !std::filesystem::exists(WB_HELD_OUT_PROSE))
    return state.SkipWithError("no held-out prose (scripts/bench fetches it)");
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) return state.SkipWithError("no main window");
  // /2: the text and the keys of the program's typing row.
  const Sayings sayings = state.range(0) == 2 ? sayings_text(5'000, size_t(state.max_iterations)) : Sayings{};
  if (state.range(0) == 2 && sayings.keys.size() < size_t(state.max_iterations))
    return state.SkipWithError("fortunes-bg is not installed");
  const std::u16string text = state.range(0) == 2 ? sayings.text : page(5'000) + u"\r";
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(text);
  pane->set_event_mask(mask);
  // The first run over the page: not timed (a space at the end).
  type_key(*pane, {long(text.size()), u" "});
  // /2 as the program meets its keys: after the runs of its start (the
  // first run of a process changes the character classes, and the word
  // results kept from run to run start again after it).
  if (state.range(0) == 2) type_key(*pane, {long(text.size()) + 1, u" "});
  const std::vector<std::u16string> keys =
      state.range(0) == 2 ? sayings.keys : typing_keys(state.range(0) == 1, size_t(state.max_iterations));
  double cpu = 0;
  size_t k = 0;
  for (auto _ : state) {
    if (k >= keys.size()) {
      state.SkipWithError("fewer keys than iterations");
      break;
    }
    cpu += timed_key(*pane, {long(pane->get_text().size()), keys[k++]});
  }
  state.counters["keys"] = double(k);
  state.counters["cpu_ms_per_key"] = k ? cpu / double(k) : 0;
}
BENCHMARK(BM_TypingRealFolder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(30);

// The keys typed into the text pane's widget: when each fell due, and the
// first paint of the pane after the pane took it.
class KeyTimes : public QObject {
 public:
  using Clock = std::chrono::steady_clock;
  explicit KeyTimes(size_t keys) : due(keys), painted(keys) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) ++taken;
    if (e->type() == QEvent::Paint)
      for (; shown < taken && shown < painted.size(); ++shown) painted[shown] = Clock::now();
    return false;
  }
  std::vector<Clock::time_point> due, painted;
  size_t taken = 0, shown = 0;
};

double ms_between(KeyTimes::Clock::time_point a, KeyTimes::Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_LongTypingRealFolder(benchmark::State& state) {
  // The program's own event pump: a run's pauses hand the keys over. (Its
  // boxes, the first start's welcome among them, are answered at once.)
  platform::install_qt_services();
  static platform::RecordingMessageBoxHost boxes;
  platform::set_message_box_host(&boxes);
  if (!bench::qt_program<bench::RealQtProgram>().ready)
    return state.SkipWithError("no start folder built from Debian data");
  auto* pane = static_cast<platform::QtRichPane*>(hBigReRight);
  if (!pane) return state.SkipWithError("no main window");
  const bench::TypingText typed = bench::typing_text_1251(state.range(0), 20, WB_HELD_OUT_PROSE, "\r");
  if (typed.keys.size() < 20) return state.SkipWithError("the sources hold too few words (fortunes-bg missing?)");
  const std::u16string text = cp1251::to_utf16(typed.text);
  std::uint32_t mask = pane->set_event_mask(0);
  pane->set_text(text);
  pane->set_event_mask(mask);
  type_key(*pane, {long(text.size()), u" "});
  pane->set_selection({-1, -1});
  QApplication::processEvents();
  std::vector<std::u16string> keys;
  for (char c : typed.keys) keys.push_back(cp1251::to_utf16(std::string(1, c)));
  QTextEdit* edit = pane->widget();
  KeyTimes times(keys.size());
  edit->installEventFilter(&times);
  edit->viewport()->installEventFilter(&times);
  const double cpu0 = cpu_ms();
  for (auto _ : state) {
    // The keys fall due every 100 ms whatever the program is doing: a timer
    // of the program's own thread for each (a timer whose key started a run
    // does not fire again inside it, the others do) hands it over as input
    // at the first turn of any event loop after it is due (a run's pause,
    // or idle), and the key is timed from when it fell due.
    const KeyTimes::Clock::time_point start = KeyTimes::Clock::now();
    size_t sent = 0;
    std::vector<std::unique_ptr<QTimer>> typists;
    for (size_t k = 0; k < keys.size(); ++k) {
      auto timer = std::make_unique<QTimer>();
      timer->setSingleShot(true);
      timer->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer.get(), &QTimer::timeout, [&, k] {
        times.due[k] = start + std::chrono::milliseconds(100 * (k + 1));
        ++sent;
        const QChar c(keys[k][0]);
        QKeyEvent key(QEvent::KeyPress, c == u' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &key);
      });
      timer->start(int(100 * (k + 1)));
      typists.push_back(std::move(timer));
    }
    long written = gl_report_run_stats.on_copies;
    KeyTimes::Clock::time_point last_written = start;
    auto watch = [&] {
      if (gl_report_run_stats.on_copies == written) return;
      written = gl_report_run_stats.on_copies;
      last_written = KeyTimes::Clock::now();
    };
    while (sent < keys.size()) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      watch();
    }
    // The final text's report: the last run written back after the last key.
    const auto until = KeyTimes::Clock::now() + std::chrono::seconds(6);
    while (KeyTimes::Clock::now() < until) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
      watch();
    }
    state.counters["final_report_ms"] = ms_between(times.due.back(), last_written);
  }
  edit->removeEventFilter(&times);
  edit->viewport()->removeEventFilter(&times);
  std::vector<double> shown;
  for (size_t k = 0; k < times.shown; ++k) shown.push_back(ms_between(times.due[k], times.painted[k]));
  std::sort(shown.begin(), shown.end());
  state.counters["keys_shown"] = double(shown.size());
  state.counters["key_to_paint_median_ms"] = shown.empty() ? 0 : shown[shown.size() / 2];
  state.counters["key_to_paint_max_ms"] = shown.empty() ? 0 : shown.back();
  state.counters["cpu_ms_per_key"] = (cpu_ms() - cpu0) / double(keys.size());
  state.counters["words"] = double(typed.words);
  if (pane->get_text().size() != text.size() + 1 + keys.size()) state.SkipWithError("keys lost");
}
BENCHMARK(BM_LongTypingRealFolder)->Arg(200'000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return wb::bench::qt_benchmark_main(argc, argv); }
