// Reading a text aloud on the real start folder (build/data_real and its
// recorded pack): the main window's "R" over 2,000 words of fortunes-bg,
// and over 2,000 words of held-out prose.
// Counters: first_sound_ms, from the press to the first word in the WAV
// part (the stress passes, the markup removal and the fast run come first;
// goal under 100 ms), and first_press_ms, the same for the first press
// after start-up (the recorded pack is taken into memory then), and x_realtime, the seconds of sound per second of
// the whole run (goal at least 50); of the pack's coverage, from the walk's
// counts, the run's list "_missing" and its boxes: oops_boxes (goal 0 for a
// key the pack should hold), syllable_words and syllable_pct (the words
// read, whole or in part, by syllables or letters: hyphen parts, Latin
// words and split compounds included; their share of the words read, goal
// at most 15, 12 on the held-out prose), listed_missing (the old, partial
// count: "липсва дума" lines), dropped_words (words that gave no sound),
// retries and retries_known (missing syllables tried again with an added
// "ъ"; those in words the folder knows, goal 0), length_ratio (the median,
// over the words read by syllables, of their length read so against the
// length of their own clip, as the voice of the pack records it) and
// s_per_word (seconds of sound a word). The boxes' texts, the words read by
// syllables (with their classes: Latin words, words the list lacks, listed
// words by their rank) and the retries are printed once.
// WB_READING_WAV_DIR=DIR keeps the run's WAV parts there (to compare the
// audio of two builds byte for byte); WB_READING_FOLDER=DIR reads with
// another start folder (one built with --no-pack-syllables, say).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store_types.h"
#include "platform/audio/sound_device.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/startup/startup.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "speech/letters.h"
#include "speech/player.h"
#include "speech/reading_run.h"
#include "speech/speech_lists.h"
#include "speech/wav_output.h"
#include "tools/speech_pack/speech_pack.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace {

using namespace wb;
namespace p = platform;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Notes when the progress line first names token 0: its word has just
// been written.
class FirstWordLabels : public p::MemoryStatusLabels {
 public:
  void set_text(p::Window w, int id, std::u16string_view text) override {
    if (!first && text.substr(0, 2) == u"0/") first = Clock::now();
    p::MemoryStatusLabels::set_text(w, id, text);
  }
  std::optional<Clock::time_point> first;
};

// The first `words` words of a text file (UTF-8, "%" lines left out);
// empty when the file holds fewer.
std::string text_of(const char* path, size_t words) {
  std::ifstream in(path, std::ios::binary);
  std::string text, line;
  size_t count = 0;
  while (count < words && std::getline(in, line)) {
    if (line == "%") continue;
    text += line + "\n";
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] != ' ' && line[i] != '\t' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) ++count;
  }
  return count >= words ? text : std::string();
}

// Words of a text (UTF-8): runs of letters.
size_t word_count(const std::string& text) {
  size_t n = 0;
  bool in = false;
  for (unsigned char c : text) {
    const bool letter = c >= 0x80 || std::isalpha(c);
    n += letter && !in;
    in = letter;
  }
  return n;
}

// The run's list of the words the pack lacked.
struct MissingList {
  long missing = 0;                // "липсва дума" lines
  long retries = 0;                // syllables tried again with an added "ъ"
  long retries_known = 0;          // of those, in words the folder knows
  std::vector<std::string> lines;  // UTF-8: those lines, the syllable readings and the retries
  std::vector<std::string> syllable_words;  // 1251, as read by syllables, each once
};
MissingList missing_list(const fs::path& file) {
  MissingList out;
  std::ifstream in(file, std::ios::binary);
  std::string line, word;  // word: the last one read by syllables
  std::map<std::string, int> seen;
  const std::string reads = cp1251::from_utf8("чете срички: |"), retry = cp1251::from_utf8("пробва с добавено Ъ");
  bool after_retry = false;  // a retried syllable is read as a word of its own: not a word of the text
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string u = cp1251::to_utf8(line);
    const bool retried = after_retry;
    after_retry = false;
    if (line.rfind(reads, 0) == 0) {
      if (retried) continue;
      word = line.substr(reads.size(), line.find('|', reads.size()) - reads.size());
      if (seen[word]++ == 0) out.syllable_words.push_back(word);
    } else if (line.find(retry) != std::string::npos) {
      after_retry = true;
      ++out.retries;
      std::string plain = word;
      std::erase(plain, '`');
      std::erase(plain, '\'');
      const bool known = is_bulgarian_word(plain) || is_bulgarian_word(cp1251::to_lower(plain));
      out.retries_known += known;
      out.lines.push_back(u + (known ? "  <- " : "  <- (unknown) ") + cp1251::to_utf8(word));
      continue;
    } else if (u.rfind("липсва дума", 0) == 0) {
      ++out.missing;
    } else {
      continue;
    }
    out.lines.push_back(u);
  }
  return out;
}

// Counts the bytes a reading writes.
struct CountingSink : WavSink {
  bool write(const uint8_t*, size_t) override { return true; }
  bool write_at(size_t, const uint8_t*, size_t) override { return true; }
};

// The sound bytes of a word read by its syllables.
int64_t syllable_length(const std::string& word) {
  CountingSink sink;
  begin_wav_output(sink);
  read_sylables8(word, nullptr);
  const int64_t n = gl_len_audio8;
  end_wav_output();
  return n;
}

// The words read by syllables against their own clips: the median ratio of
// the lengths; the words' ratios printed (произволна and дизайнер first).
double length_ratio(std::vector<std::string> words) {
  std::string error;
  const speech_pack::Voice voice = speech_pack::espeak_bulgarian(error);
  if (!voice) {
    std::printf("length ratio: %s\n", error.c_str());
    return 0;
  }
  words.insert(words.begin(), {cp1251::from_utf8("произволна"), cp1251::from_utf8("дизайнер")});
  std::vector<double> ratios;
  for (size_t i = 0; i < words.size(); ++i) {
    std::vector<uint8_t> samples;
    if (!voice(words[i], samples, error) || samples.size() < 2) continue;
    const std::vector<uint8_t> clip = speech_pack::shape_clip(samples, kPartsTailTrim);
    const double whole = double(clip.size() - (clip.size() > kPartsTrimThreshold ? kPartsTailTrim : 0));
    const double ratio = double(syllable_length(words[i])) / whole;
    std::printf("length: %s %.2fx\n", cp1251::to_utf8(words[i]).c_str(), ratio);
    if (i >= 2) ratios.push_back(ratio);
  }
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

// Copies the run's WAV parts into `to` (for a comparison of the audio
// before and after a change).
void keep_output(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from))
    if (e.path().extension() == ".wav") fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
}

// Why the pack had no clip for a word read by syllables: the class of the
// word as the folder's list holds it (its rank is the word list's, not the
// order the pack takes words in).
std::string syllable_class(const std::string& word) {
  if (word.find_first_of("`'") != std::string::npos) return "Latin word said in Cyrillic";
  const WordPair* entry = find_in_b(speech_row::b_bulgarian, word.c_str());
  if (!entry) return "not in b_bulgarian";
  const long rank = entry->value ? std::atol(entry->value) : 0;
  if (rank <= 0) return "in b_bulgarian, no rank";
  for (const long top : {12000L, 24000L, 50000L, 100000L})
    if (rank <= top) return "rank up to " + std::to_string(top);
  return "rank over 100000";
}

void print_lists(const MissingList& list) {
  for (const auto& c : p::default_message_box_host().calls)
    if (c.caption == u"Oops!") std::printf("box: %s\n", cp1251::utf16_to_utf8(c.text).c_str());
  for (const std::string& l : list.lines) std::printf("_missing: %s\n", l.c_str());
  std::map<std::string, std::vector<std::string>> classes;
  for (const std::string& w : list.syllable_words) {
    std::printf("by syllables: %s\n", cp1251::to_utf8(w).c_str());
    classes[syllable_class(w)].push_back(cp1251::to_utf8(w));
  }
  for (const auto& [name, words] : classes) {
    std::string some;
    for (size_t i = 0; i < words.size() && i < 8; ++i) some += " " + words[i];
    std::printf("class of words read by syllables: %s: %zu (%s )\n", name.c_str(), words.size(), some.c_str());
  }
}

void BM_ReadAloud(benchmark::State& state, const char* file) {
#ifdef WB_REAL_START_DIR
  fs::path real = WB_REAL_START_DIR;
#else
  fs::path real;
#endif
  if (const char* folder = std::getenv("WB_READING_FOLDER")) real = folder;
  std::error_code ec;
  const std::string text = text_of(file, 2100);
  if (real.empty() || !fs::is_directory(real / "alt" / "audio8", ec) || text.empty()) {
    state.SkipWithError("needs build/data_real with its recorded pack and the text");
    return;
  }
  testkit::TempDir out;
  LifecycleOptions o;
  o.startup.log = nullptr;
  o.single_instance = false;
  o.startup.start_folder = out.path() / "start";
  fs::copy(real, o.startup.start_folder, fs::copy_options::recursive);
  register_main_window();
  start_wordbench(o);
  FirstWordLabels labels;
  p::set_status_labels(&labels);
  double first_ms = 0, first_press_ms = 0, sound_s = 0, wall_s = 0;
  bool printed = false;
  size_t boxes = 0;
  MissingList list;
  ReadingOutcome outcome;
  for (auto _ : state) {
    state.PauseTiming();
    hBigReRight->set_text(cp1251::to_utf16(cp1251::from_utf8_nearest(text)));
    hBigReRight->set_selection({0, 0});
    hReFocus = hBigReRight;
    p::default_message_box_host().clear();
    p::default_message_box_host().answers.push_back(p::IDNO);  // no playing at the end
    labels.first.reset();
    fs::remove_all(dir_alt / "audio_opus", ec);
    state.ResumeTiming();
    const auto start = Clock::now();
    p::window_host().send(hBig, p::WM_COMMAND, kBigAudioRead, 0);
    const auto end = Clock::now();
    state.PauseTiming();
    if (labels.first) {
      const double ms = std::chrono::duration<double, std::milli>(*labels.first - start).count();
      if (first_ms == 0) first_press_ms = ms;
      first_ms += ms;
    }
    wall_s += std::chrono::duration<double>(end - start).count();
    for (const auto& e : fs::directory_iterator(dir_alt / "audio_opus"))
      if (e.path().extension() == ".wav") sound_s += double(e.file_size() - kWavHeaderSize) / (2.0 * kWavRate);
    boxes = 0;
    for (const auto& c : p::default_message_box_host().calls) boxes += c.caption == u"Oops!";
    if (const char* keep = std::getenv("WB_READING_WAV_DIR")) keep_output(dir_alt / "audio_opus", keep);
    list = missing_list(o.startup.start_folder / "_missing.txt");
    outcome = last_reading_outcome();
    if (!printed) print_lists(list);
    printed = true;
    state.ResumeTiming();
  }
  const double n = double(state.iterations());
  state.counters["first_sound_ms"] = first_ms / n;
  state.counters["first_press_ms"] = first_press_ms;
  state.counters["x_realtime"] = wall_s > 0 ? sound_s / wall_s : 0;
  state.counters["sound_s"] = sound_s / n;
  state.counters["oops_boxes"] = double(boxes);
  state.counters["words"] = double(outcome.words);
  state.counters["syllable_words"] = double(outcome.syllable_words);
  state.counters["syllable_pct"] = outcome.words ? 100.0 * double(outcome.syllable_words) / double(outcome.words) : 0;
  state.counters["listed_missing"] = double(list.missing);
  state.counters["dropped_words"] = double(outcome.dropped_words);
  state.counters["retries"] = double(list.retries);
  state.counters["retries_known"] = double(list.retries_known);
  state.counters["length_ratio"] = length_ratio(list.syllable_words);
  state.counters["s_per_word"] = sound_s / n / double(word_count(text));
  p::set_status_labels(nullptr);
  reset_main_window_state();
}
// fortunes-bg, and Bulgarian prose no choice of the pack's words was made
// on: the messages of two language packs (scripts/bench fetches them), and
// everyday prose written for this benchmark (travel, shopping, a repair, a
// visit to the doctor, ...; bench/data), saved before the pack's words were
// chosen by what people use them for as well as by what texts show.
BENCHMARK_CAPTURE(BM_ReadAloud, fortunes, "/usr/share/games/fortunes/bg/bgauthors.u8")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
#ifdef WB_HELD_OUT_PROSE
BENCHMARK_CAPTURE(BM_ReadAloud, held_out, WB_HELD_OUT_PROSE)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
#ifdef WB_EVERYDAY_PROSE
BENCHMARK_CAPTURE(BM_ReadAloud, everyday, WB_EVERYDAY_PROSE)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

BENCHMARK_MAIN();
