// The report on real data: the start folder the build makes from Debian's
// language data (build/data_real), loaded as wordbench loads it, and the
// fortunes-bg prose (edited, published text).
//
// BM_CheckAlarms runs each check of the punctuation block alone over a
// text and prints, per check, the alarms per 1,000 words and a sample of
// them (goal: at most 2 per 1,000 for each check; the texts have few
// errors, so most alarms are false). Every line a user sees counts, also
// the grey ones a check prints as correct (consecutive nouns after a
// participle or a preposition, " -> no suggestions (correct)"): how many
// of a check's lines those are is shown beside its figure. Two texts:
// 10,000 words of fortunes-bg, which the checks were tuned on, and the
// held-out prose no rule was tuned on (the whole sentences of Firefox's
// and Thunderbird's Bulgarian language packs, one message a paragraph;
// scripts/bench fetches them into build/prose, see
// scripts/lib/held_out_prose.py). The goal is read on the held-out text.
// Arg 2 and 3 run the literary prose (story and dialogue: Wesnoth's
// Bulgarian catalogues, scripts/lib/literary_prose.py) in its two halves:
// the one the rules may be worked on, and the one the goal (at most 1 per
// 1,000 words for each check) is read on.
// WB_ALL_ALARMS=1 prints every alarm instead of a sample.
//
// BM_PlantedErrors plants 100 errors of the kinds the checks look for into
// the same text (a comma taken away before a relative word or a
// conjunction, a country name in small letters, a doubled word, a capital
// inside a sentence, "в" before в or ф, a comparative without its hyphen)
// and counts those that a check marks in the source pane (goal: 80 % or
// more found); Arg 1 plants them into the literary prose's test half.
//
// BM_PageWithDeepPass: a 500-word page of the same text, with five
// misspellings two edits away from their words, through the whole report
// run, without and with the deeper suggestion pass (DEEP_SPELL); the
// start folder turns the pass on when the page takes under 16 ms with it.
//
// Without the start folder or the packages the benchmarks say so and skip.
// Figures taken while the machine is busy are no figures: see the load.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bench/quiet_start.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "bench/bench_text.h"
#include "bench/report_bench_world.h"
#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "pipeline/run/colours.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"
#include "shell/startup/startup.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace fs = std::filesystem;

#ifndef WB_REAL_START_DIR
#define WB_REAL_START_DIR ""
#endif
#ifndef WB_HELD_OUT_PROSE
#define WB_HELD_OUT_PROSE ""
#endif
#ifndef WB_LITERARY_PROSE
#define WB_LITERARY_PROSE ""
#endif

// A prose file as 1251 text, a message a line (CR LF); empty without the
// file.
std::string prose_1251(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string all, line;
  while (std::getline(in, line))
    if (!line.empty()) all += cp1251::from_utf8(line) + "\r\n";
  return all;
}

// The folder loaded once, with panes in memory; false without it.
struct World {
  platform::MemoryRichPane src, report, saved;
  std::string corpus;
  std::string held_out;  // empty without the prose
  std::string literary_dev, literary_test;  // the literary prose's halves
  std::vector<std::string> campaigns;         // the campaigns' stories, each a text
  bool ready = false;

  World() {
    if (!fs::exists(fs::path(WB_REAL_START_DIR) / "settings.txt")) return;
    // The sayings as the files part them: a "%" line between two.
    corpus = bench::fortunes_1251("\r\n", true);
    if (corpus.empty()) return;
    held_out = prose_1251(WB_HELD_OUT_PROSE);
    literary_dev = prose_1251(WB_LITERARY_PROSE ".dev");
    literary_test = prose_1251(WB_LITERARY_PROSE ".test");
    if (std::error_code ec; fs::is_directory(WB_LITERARY_PROSE ".campaigns", ec)) {
      std::vector<fs::path> files;
      for (const auto& e : fs::directory_iterator(WB_LITERARY_PROSE ".campaigns")) files.push_back(e.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) campaigns.push_back(prose_1251(f.string()));
    }
    // The program's own start-up, without windows.
    const StartupReport loaded = bench::start_quietly(WB_REAL_START_DIR);
    std::printf("start folder %s: %ld words in the store, %ld word forms\n", WB_REAL_START_DIR,
                loaded.store.words, loaded.store.word_forms);
    for (auto* p : {&src, &report, &saved}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &src;
    hBigReLeft = &report;
    hAddReSaved = &saved;
    hBig = 0x100;
    hBigLabel = 0x300;
    gl_SPELLING_MODE = 1;
    gl_TEXT_COLORING = 1;
    gl_CHECK_PUNCTUATION = 1;
    ready = true;
  }
};

World& world() {
  static World w;
  return w;
}

bool ready(benchmark::State& state) {
  if (world().ready) return true;
  state.SkipWithError("no start folder from Debian data (build/data_real) or no fortunes-bg");
  return false;
}

// A text with its line breaks as CR: byte i is pane position i.
std::string pane_text(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

// `words` words of fortunes-bg (all of it when it holds fewer).
std::string prose(long words) { return pane_text(bench::lines_up_to(world().corpus, words)); }

// The report pane's lines that are no heading (each an alarm), in order.
std::vector<std::string> alarm_lines(const platform::MemoryRichPane& report) {
  const std::string text = cp1251::from_utf16(report.get_text());
  std::vector<std::string> out;
  long at = 0;
  for (size_t pos = 0; pos <= text.size();) {
    size_t end = text.find('\r', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    if (!line.empty() && report.char_format_at(at).color != colour::kHeading) out.push_back(line);
    at += long(end - pos) + 1;
    pos = end + 1;
  }
  return out;
}

// ------------------------------------------------------------ alarms

// Arg 0: fortunes-bg (10,000 words); 1: the held-out prose (all of it);
// 2 and 3: the literary prose's halves; 4 and 5: the campaigns' stories in
// two halves (in name order, every other one: 4 the half rules may be worked
// on, 5 the half goals are read on), each story checked as a text of its
// own, their lines and words added up.
void BM_CheckAlarms(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  const long arg = state.range(0);
  std::vector<std::string> texts;
  if (arg == 0) texts.push_back(prose(10'000));
  if (arg == 1) texts.push_back(w.held_out);
  if (arg == 2) texts.push_back(w.literary_dev);
  if (arg == 3) texts.push_back(w.literary_test);
  for (size_t k = 0; arg >= 4 && k < w.campaigns.size(); ++k)
    if (long(k % 2) == arg - 4) texts.push_back(w.campaigns[k]);
  if (arg > 0 && (texts.empty() || texts.front().empty())) {
    state.SkipWithError(arg == 1 ? "no held-out prose (" WB_HELD_OUT_PROSE "): scripts/bench fetches it"
                                 : "no literary prose (" WB_LITERARY_PROSE "): scripts/bench fetches it");
    return;
  }
  const char* names[] = {"fortunes-bg", "the held-out prose", "the literary prose (its development half)",
                         "the literary prose (its test half)", "the campaigns' stories (the half rules are worked on)",
                         "the campaigns' stories (the half goals are read on)"};
  const char* text_name = names[arg];
  const double goal = arg >= 2 ? 1 : 2;
  double words = 0;
  std::map<std::string, std::vector<std::string>> alarms;
  for (auto _ : state) {
    alarms.clear();
    words = 0;
    for (const std::string& text : texts) {
      bench::PreparedRun run;
      bench::prepare_run(w.src, w.report, arg > 0 ? pane_text(text) : text, run);
      words += double(get_token_count_in_string(run.text.c_str()));
      for (const PunctuationCheck& check : punctuation_checks()) {
        w.report.set_text(u"");
        PunctuationPass pass(*run.run);
        if (check.enabled && !check.enabled(pass)) continue;
        check.run(pass);
        std::vector<std::string> lines = alarm_lines(w.report);
        auto& all = alarms[check.name];
        all.insert(all.end(), lines.begin(), lines.end());
      }
    }
  }
  std::printf("\nAlarms per 1,000 words on %.0f words of %s (goal: at most %.0f per check)\n", words,
              text_name, goal);
  double total = 0, worst = 0;
  for (const PunctuationCheck& check : punctuation_checks()) {
    auto it = alarms.find(check.name);
    if (it == alarms.end()) {
      std::printf("  %-48s off\n", check.name);
      continue;
    }
    // A line the check itself prints as correct (grey, "no suggestions
    // (correct)": a word before the pair shows it right) is still a line
    // the user reads: it counts, and its share is shown.
    const long correct = std::count_if(it->second.begin(), it->second.end(), [](const std::string& l) {
      return l.ends_with(" -> no suggestions (correct)");
    });
    const double per_1000 = 1000.0 * double(it->second.size()) / words;
    total += per_1000;
    worst = std::max(worst, per_1000);
    std::printf("  %-48s %6.2f%s", check.name, per_1000, per_1000 > goal ? "  (over the goal)" : "");
    if (correct > 0) std::printf("  (%.2f of them marked correct)", 1000.0 * double(correct) / words);
    std::printf("\n");
    const size_t sample = std::getenv("WB_ALL_ALARMS") ? it->second.size() : 4;
    for (size_t k = 0; k < it->second.size() && k < sample; ++k)
      std::printf("      %s\n", cp1251::to_utf8(it->second[k * it->second.size() / std::min(sample, it->second.size())]).c_str());
    state.counters[check.name] = per_1000;
  }
  std::printf("  all checks: %.2f per 1,000 words\n", total);
  std::printf("  the worst check: %.2f per 1,000 words\n", worst);
  state.counters["all_per_1000"] = total;
  state.counters["worst_per_1000"] = worst;
  state.SetLabel(text_name);
}
BENCHMARK(BM_CheckAlarms)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// ------------------------------------------------------------ planted errors

// A planted error is found when a check marks the source pane inside its
// span, or, for the checks that mark nothing there (capitals, the counted
// comparatives), when the report holds its context.
struct Plant {
  const char* kind;
  long at = 0, length = 0;  // the span a mark must touch
  std::string context;      // the words a report line shows
};

bool lower_word(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return cp1251::is_lower(c) && uint8_t(c) >= 0xE0; });
}

// The word starting at i (Cyrillic letters and hyphens).
std::string_view word_at(const std::string& t, size_t i) {
  size_t j = i;
  while (j < t.size() && (uint8_t(t[j]) >= 0xC0 || t[j] == '-')) ++j;
  return std::string_view(t).substr(i, j - i);
}

// Words of the text: start offsets of runs of Cyrillic letters.
std::vector<size_t> word_starts(const std::string& t) {
  std::vector<size_t> out;
  for (size_t i = 0; i < t.size(); ++i)
    if (uint8_t(t[i]) >= 0xC0 && (i == 0 || (uint8_t(t[i - 1]) < 0xC0 && t[i - 1] != '-'))) out.push_back(i);
  return out;
}

// An error to plant: `erase` bytes at `at` replaced by `insert`.
struct Edit {
  size_t at;
  size_t erase;
  std::string insert;
  const char* kind;
  long mark_from, mark_length;  // relative to `at` after the edit
  std::string context;
};

// Up to `want` of the candidates, spread evenly over them.
std::vector<size_t> spread(const std::vector<size_t>& candidates, size_t want) {
  std::vector<size_t> out;
  if (candidates.empty()) return out;
  const double step = std::max(1.0, double(candidates.size()) / double(want));
  for (double k = step / 2; size_t(k) < candidates.size() && out.size() < want; k += step)
    out.push_back(candidates[size_t(k)]);
  return out;
}

// The comma before a relative word or a conjunction taken away.
void missing_commas(const std::string& t, size_t per_kind, std::vector<Edit>& edits) {
  using cp1251::from_utf8;
  std::vector<size_t> c;
  for (const char* w : {"който", "която", "което", "които", "че", "защото", "но", "когато", "където"}) {
    const std::string needle = ", " + from_utf8(w);
    for (size_t p = t.find(needle); p != std::string::npos; p = t.find(needle, p + 1))
      if (p > 0 && uint8_t(t[p - 1]) >= 0xE0 && word_at(t, p + 2).size() == needle.size() - 2) c.push_back(p);
  }
  std::sort(c.begin(), c.end());
  for (size_t p : spread(c, per_kind))
    edits.push_back({p, 1, "", "missing comma", 0, long(word_at(t, p + 2).size()) + 1, {}});
}

// A country name in small letters, after "в".
void small_countries(const std::string& t, const std::vector<size_t>& starts, size_t per_kind,
                     std::vector<Edit>& edits) {
  using cp1251::from_utf8;
  const char* countries[] = {"германия", "франция", "русия", "италия", "гърция", "турция", "испания",
                             "англия", "япония", "китай", "полша", "австрия", "швеция", "норвегия"};
  std::vector<size_t> c;
  for (size_t s : starts)
    if (s >= 3 && t.compare(s - 3, 3, from_utf8(" в ")) == 0 && lower_word(word_at(t, s)) &&
        word_at(t, s).size() >= 4)
      c.push_back(s);
  size_t k = 0;
  for (size_t s : spread(c, per_kind)) {
    const std::string country = from_utf8(countries[k++ % std::size(countries)]);
    edits.push_back({s, word_at(t, s).size(), country, "country in small letters", 0, long(country.size()), {}});
  }
}

// A doubled word inside a sentence.
void doubled_words(const std::string& t, const std::vector<size_t>& starts, size_t per_kind,
                   std::vector<Edit>& edits) {
  std::vector<size_t> c;
  for (size_t s : starts)
    if (s > 0 && t[s - 1] == ' ' && lower_word(word_at(t, s)) && word_at(t, s).size() >= 3) c.push_back(s);
  for (size_t s : spread(c, per_kind)) {
    const std::string w(word_at(t, s));
    edits.push_back({s, 0, w + " ", "doubled word", 0, long(2 * w.size() + 1), {}});
  }
}

// A capital inside a sentence: a common word after a small-letter word.
void inner_capitals(const std::string& t, const std::vector<size_t>& starts, size_t per_kind,
                    std::vector<Edit>& edits) {
  std::vector<size_t> c;
  for (size_t i = 1; i < starts.size(); ++i) {
    const size_t s = starts[i], p = starts[i - 1];
    const std::string_view prev = word_at(t, p), w = word_at(t, s);
    if (p + prev.size() + 1 == s && t[s - 1] == ' ' && lower_word(prev) && lower_word(w) && w.size() >= 4)
      c.push_back(s);
  }
  for (size_t s : spread(c, per_kind)) {
    std::string w(word_at(t, s));
    w[0] = cp1251::to_upper(w[0]);
    const size_t p = *(std::lower_bound(starts.begin(), starts.end(), s) - 1);
    edits.push_back({s, w.size(), w, "capital inside a sentence", 0, long(w.size()),
                     std::string(word_at(t, p)) + " " + w});
  }
}

// "в" before a word that begins with в or ф ("във" taken down), and a
// comparative without its hyphen.
void preposition_and_hyphen(const std::string& t, const std::vector<size_t>& starts, size_t per_kind,
                            std::vector<Edit>& edits) {
  using cp1251::from_utf8;
  std::vector<size_t> c;
  const std::string vav = from_utf8(" във ");
  for (size_t p = t.find(vav); p != std::string::npos; p = t.find(vav, p + 1)) c.push_back(p + 1);
  for (size_t p : spread(c, per_kind))
    edits.push_back({p, 3, from_utf8("в"), "в before в/ф", 0, 3, {}});
  c.clear();
  const std::string po = from_utf8("по-");
  for (size_t s : starts)
    if (t.compare(s, po.size(), po) == 0 && (s == 0 || t[s - 1] == ' ')) c.push_back(s);
  for (size_t s : spread(c, per_kind)) {
    const size_t n = word_at(t, s).size();
    std::string joined = from_utf8("по ") + std::string(word_at(t, s).substr(3));
    edits.push_back({s, n, joined, "comparative without a hyphen", 0, long(joined.size()), joined});
  }
}

// The edits that do not touch each other, at most 100, each kind in turn
// so that each gets its share.
std::vector<Edit> apart(std::vector<Edit> edits, size_t text_size) {
  std::vector<bool> taken(text_size + 1, false);
  auto free_span = [&](size_t a, size_t b) {
    for (size_t i = a > 20 ? a - 20 : 0; i < std::min(b + 20, taken.size()); ++i)
      if (taken[i]) return false;
    return true;
  };
  auto take = [&](size_t a, size_t b) {
    for (size_t i = a; i < b && i < taken.size(); ++i) taken[i] = true;
  };
  std::vector<Edit> kept;
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  std::map<std::string, std::vector<Edit>> by_kind;
  for (const Edit& e : edits) by_kind[e.kind].push_back(e);
  for (size_t round = 0; kept.size() < 100; ++round) {
    bool any = false;
    for (auto& [kind, list] : by_kind) {
      if (round >= list.size() || kept.size() >= 100) continue;
      any = true;
      const Edit& e = list[round];
      if (!free_span(e.at, e.at + e.erase + 1)) continue;
      take(e.at, e.at + e.erase + 1);
      kept.push_back(e);
    }
    if (!any) break;
  }
  return kept;
}

// Plants up to `per_kind` errors of each kind, spread over the text, from
// its end backwards so that earlier offsets stay right; returns them with
// their final offsets.
std::vector<Plant> plant_errors(std::string& t, size_t per_kind) {
  std::vector<Edit> edits;
  const std::vector<size_t> starts = word_starts(t);
  missing_commas(t, per_kind, edits);
  small_countries(t, starts, per_kind, edits);
  doubled_words(t, starts, per_kind, edits);
  inner_capitals(t, starts, per_kind, edits);
  preposition_and_hyphen(t, starts, per_kind, edits);
  std::vector<Edit> kept = apart(std::move(edits), t.size());
  std::sort(kept.begin(), kept.end(), [](const Edit& a, const Edit& b) { return a.at > b.at; });
  for (const Edit& e : kept) t.replace(e.at, e.erase, e.insert);
  // Final offsets: each edit moves the ones after it.
  std::vector<Plant> out;
  std::sort(kept.begin(), kept.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  long shift = 0;
  for (const Edit& e : kept) {
    const long at = long(e.at) + shift;
    out.push_back({e.kind, at + e.mark_from - 1, e.mark_length + 2, e.context});
    shift += long(e.insert.size()) - long(e.erase);
  }
  return out;
}

// Arg 0: fortunes-bg (10,000 words); 1: the literary prose's test half.
void BM_PlantedErrors(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  const bool literary = state.range(0) == 1;
  if (literary && w.literary_test.empty()) {
    state.SkipWithError("no literary prose (" WB_LITERARY_PROSE "): scripts/bench fetches it");
    return;
  }
  const char* text_name = literary ? "the literary prose (its test half)" : "fortunes-bg";
  std::string text = literary ? pane_text(w.literary_test) : prose(10'000);
  const std::vector<Plant> plants = plant_errors(text, 20);
  bench::PreparedRun run;
  bench::prepare_run(w.src, w.report, text, run);
  std::vector<bool> marked;
  for (auto _ : state) {
    w.src.set_text(cp1251::to_utf16(text));
    w.report.set_text(u"");
    punctuation_block(*run.run);
    marked.assign(text.size() + 1, false);
    for (const platform::FormatRun& r : w.src.format_runs(0, long(text.size()))) {
      if ((r.format.effects & platform::CFE_AUTOCOLOR) && !(r.format.effects & platform::CFE_UNDERLINE)) continue;
      for (long i = r.start; i < r.start + r.length && size_t(i) < marked.size(); ++i) marked[size_t(i)] = true;
    }
  }
  std::map<std::string, std::pair<int, int>> by_kind;  // found, planted
  int found = 0;
  std::printf("\nPlanted errors on %zu bytes of %s:\n", text.size(), text_name);
  const std::string report = cp1251::from_utf16(w.report.get_text());
  for (const Plant& p : plants) {
    bool hit = !p.context.empty() && report.find(p.context) != std::string::npos;
    for (long i = std::max(0L, p.at); i < p.at + p.length && size_t(i) < marked.size(); ++i) hit = hit || marked[size_t(i)];
    auto& k = by_kind[p.kind];
    k.first += hit;
    k.second += 1;
    found += hit;
    if (!hit && k.second - k.first <= 3)
      std::printf("  not found (%s): %s\n", p.kind,
                  cp1251::to_utf8(text.substr(size_t(std::max(0L, p.at - 25)), size_t(p.length + 50))).c_str());
  }
  for (const auto& [kind, k] : by_kind) std::printf("  %-32s %d of %d\n", kind.c_str(), k.first, k.second);
  const double pct = plants.empty() ? 0 : 100.0 * found / double(plants.size());
  std::printf("  found %d of %zu planted errors (%.0f %%; goal: 80 %% or more)\n", found, plants.size(), pct);
  state.counters["planted"] = double(plants.size());
  state.counters["found_pct"] = pct;
}
BENCHMARK(BM_PlantedErrors)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// Many capitals, each alone in its stretch of text, planted in rounds into
// one text and looked for in the capitals check's report: the share of
// slips of the shift key that the check's rules for names let pass.
// Arg 0: fortunes-bg; 1: the held-out prose; 2: the literary prose's
// development half.
void BM_PlantedCapitals(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  const long arg = state.range(0);
  const std::string* file_text[] = {nullptr, &w.held_out, &w.literary_dev};
  const char* names[] = {"fortunes-bg", "the held-out prose", "the literary prose (its development half)"};
  if (arg > 0 && file_text[arg]->empty()) {
    state.SkipWithError("no prose for it: scripts/bench fetches it");
    return;
  }
  const std::string base = arg > 0 ? pane_text(*file_text[arg]) : prose(10'000);
  const std::vector<size_t> starts = word_starts(base);
  std::vector<Edit> all;
  inner_capitals(base, starts, 400, all);
  const PunctuationCheck* check = nullptr;
  for (const PunctuationCheck& c : punctuation_checks())
    if (std::string_view(c.name) == "capitals inside a sentence") check = &c;
  // Rounds of plants 8 apart in the list, each lemma once in a round: a
  // word the text writes capitalised again and again is a name, and
  // planting one word twice in a round would make it look like one.
  std::vector<std::vector<Edit>> rounds(8);
  std::vector<std::set<std::string>> lemmas(8);
  for (size_t k = 0; k < all.size(); ++k) {
    char lemma[128] = {};
    const std::string word = cp1251::to_lower(all[k].insert);
    const std::string key = GetBgLemma(word.c_str(), -1, lemma) >= 0 && lemma[0] ? std::string(lemma) : word;
    size_t r = k % 8;
    while (r < rounds.size() && lemmas[r].count(key)) r += 8;
    if (r >= rounds.size()) {
      rounds.resize(r + 1);
      lemmas.resize(r + 1);
    }
    rounds[r].push_back(all[k]);
    lemmas[r].insert(key);
  }
  int found = 0, planted = 0;
  std::vector<std::string> missed;
  for (auto _ : state) {
    found = planted = 0;
    missed.clear();
    for (const std::vector<Edit>& edits : rounds) {
      std::string text = base;
      for (auto e = edits.rbegin(); e != edits.rend(); ++e) text.replace(e->at, e->erase, e->insert);
      bench::PreparedRun run;
      bench::prepare_run(w.src, w.report, text, run);
      w.report.set_text(u"");
      PunctuationPass pass(*run.run);
      if (check && (!check->enabled || check->enabled(pass))) check->run(pass);
      const std::string report = cp1251::from_utf16(w.report.get_text());
      for (const Edit& e : edits) {
        ++planted;
        if (report.find(e.context) != std::string::npos) ++found;
        else missed.push_back(e.context);
      }
    }
  }
  std::printf("\nPlanted capitals in %s: %d of %d found\n", names[arg], found, planted);
  for (const std::string& m : missed) std::printf("  not found: %s\n", cp1251::to_utf8(m).c_str());
  state.counters["planted"] = planted;
  state.counters["found_pct"] = planted ? 100.0 * found / planted : 0;
}
BENCHMARK(BM_PlantedCapitals)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

// ------------------------------------------------------------ deep pass

void BM_PageWithDeepPass(benchmark::State& state) {
  if (!ready(state)) return;
  World& w = world();
  static const bool phases = [] {
    clear_run_phases();
    register_report_phases();
    return true;
  }();
  (void)phases;
  std::string page = prose(500);
  // Five words of six letters or more, each two edits away.
  std::mt19937 rng(41);
  const std::vector<size_t> starts = word_starts(page);
  int planted = 0;
  for (size_t k = starts.size() / 7; k < starts.size() && planted < 5; k += starts.size() / 6) {
    const std::string word(word_at(page, starts[k]));
    if (word.size() < 6 || !lower_word(word)) continue;
    std::string wrong = bench::one_edit(bench::one_edit(word, 2, rng), 0, rng);
    if (wrong.size() != word.size()) wrong = bench::one_edit(bench::one_edit(word, 2, rng), 2, rng);
    if (wrong.size() != word.size()) continue;
    page.replace(starts[k], word.size(), wrong);
    ++planted;
  }
  OP[opt_row::DEEP_SPELL].int_value = int(state.range(0));
  w.src.set_text(cp1251::to_utf16(page));
  std::string buf;
  // The first run with the pass on also makes its look-up of the list's
  // keys (once per list).
  const auto t0 = std::chrono::steady_clock::now();
  translate_text({.text = buf, .src = &w.src, .report = &w.report, .label = hBigLabel, .tag = kTagMainReport});
  state.counters["first_run_ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  for (auto _ : state) {
    buf.clear();
    translate_text({.text = buf, .src = &w.src, .report = &w.report, .label = hBigLabel, .tag = kTagMainReport});
  }
  state.SetLabel(state.range(0) ? "deep pass on" : "deep pass off");
  state.counters["words"] = double(get_token_count_in_string(page.c_str()));
  state.counters["misspellings"] = planted;
}
BENCHMARK(BM_PageWithDeepPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
