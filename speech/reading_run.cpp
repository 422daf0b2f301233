/*
 * Speaks words into WAV files and runs the read-aloud command around that. audio_read either
 * speaks a single key or turns the pane's selection or whole text into a token range, which
 * read_token_range hands to walk_tokens through a set of hooks. RunOutput owns the open part, its
 * numbering and the batch files, while the word lists and the clip list are opened and closed by
 * read_token_range itself. Windows messages are dispatched in the middle of a run, so cancelling
 * travels through gl_cancel_audio, and global state (option value, cancel flag, table bounds) is
 * saved first and put back at the end. The token table must be rebuilt before its bounds are read,
 * and a part must be closed before it is encoded or played.
 */
#include "speech/reading_run.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/folders.h"
#include "base/handle_types.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/result_files.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/box_title.h"
#include "platform/event_pump.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "speech/ebook_markup.h"
#include "speech/packs.h"
#include "speech/player.h"
#include "speech/reading_walk.h"
#include "speech/speech_lists.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "speech/word_pronunciation.h"
#include "text/cp1251.h"

extern char** environ;

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

uint8_t fg_audio_running = 0;
uint8_t gl_from_audio_button_read = 0;
uint8_t gl_cancel_audio = 0;
uint32_t gl_audio_index = 1;

namespace {

// Written only at the end of read_token_range and by the reset; speaking a single key leaves it as
// it was.
ReadingOutcome g_last_outcome;

void status(std::string_view text) {
  if (hBig) p::set_status_text_a(hBig, kBigStatusLine, text);
}
void oops(const std::string& text) { p::message_box_a(0, text, p::kOopsTitle, p::MB_ICONERROR); }

// Names travel in code page 1251 and paths in UTF-8, with the conversion made here. A name that is
// already UTF-8 must not be passed in, or it would be converted twice.
fs::path path_of(const fs::path& folder, const std::string& name_1251) { return folder / cp1251::to_utf8(name_1251); }

// The file name of the opened file (1251), empty when none.
std::string dropped_name() {
  if (gl_dropped.empty()) return {};
  // Trailing slashes go first, because filename() of a path ending in a slash is empty. The size
  // check leaves a lone "/" as it is.
  std::string d = gl_dropped;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return cp1251::from_utf8(fs::path(cp1251::to_utf8(d)).filename().string());
}

// Writes a text whole into a file of the run (beside the opened file, or
// in the output folder); a save that fails keeps the old file and says so
// under close_name.
void write_run_text(const std::string& prefix, const std::string& text, const fs::path& folder,
                    const char* close_name) {
  std::FILE* f = nullptr;
  if (!gl_dropped.empty())
    f = generate_file_from_dropped_or_predifined_extension(prefix.c_str(), "txt");
  else
    f = p::open_save_stream(path_of(folder, prefix + ".txt"));
  if (!said_unless_open(f, close_name)) return;
  std::fwrite(text.data(), 1, text.size(), f);
  closefile(f, close_name);
}

// Closes a list of the run when it is open (the save is put in place then).
void close_list(std::FILE*& f, const char* close_name) {
  // Taking the pointer by reference and clearing it makes a second close harmless, and a list that
  // was never opened passes through here as null.
  if (!f) return;
  closefile(f, close_name);
  f = nullptr;
}

// Starts the encoder on a finished part; the run does not wait for it.
void start_encoder(const fs::path& part, const fs::path& folder, const std::string& name) {
  // The program is looked for in the data folder under both names, and the bare name is then left
  // to the PATH search of posix_spawnp. The output keeps the whole part name: "0002.wav" becomes
  // "16_0002.wav.opus", the same name the 16 kbit line of the batch files uses.
  fs::path encoder = dir_alt / "opusenc.exe";
  std::error_code ec;
  if (!fs::exists(encoder, ec)) encoder = dir_alt / "opusenc";
  std::string program = fs::exists(encoder, ec) ? encoder.string() : std::string("opusenc");
  const std::string out = (folder / ("16_" + cp1251::to_utf8(name) + ".opus")).string();
  const std::string in = part.string();
  std::string bitrate = "--bitrate", sixteen = "16";
  char* argv[] = {program.data(), bitrate.data(), sixteen.data(), const_cast<char*>(in.c_str()),
                  const_cast<char*>(out.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) {
    // Reaped later so that no zombie stays behind.
    static std::vector<pid_t> running;
    running.push_back(pid);
    // With WNOHANG, waitpid gives the pid only for a child that has ended and 0 for one still at
    // work, which therefore stays in the list. The sweep runs only when another encoder has been
    // started, so the last children wait for the next start.
    std::erase_if(running, [](pid_t q) { return waitpid(q, nullptr, WNOHANG) == q; });
  }
}

// The parts, batch files and lists of one run.
class RunOutput {
 public:
  RunOutput(const ReadingOptions& o, const std::string& stem, bool big) : o_(o), stem_(stem), big_(big) {
    folder_ = o.folder;
  }

  // Tries the place beside the opened file first and falls back to "<stem>.wav" in the output
  // folder. If neither opens, or the part lists are not loaded, sink_ stays null, first() stays
  // empty and parts() stays 0.
  void open_first() {
    if (!part_lists_loaded()) return;
    if (!o_.selection && !gl_dropped.empty()) {
      std::string name, folder;
      if (generate_gl_fl_audio8_from_dropped_audio("0001", &name, &folder) == 1) {
        // The generator leaves the opened sink in a global; moving it out gives RunOutput sole
        // ownership. The folder comes back in 1251 and replaces the output folder for the parts
        // and the batch files alike.
        sink_ = std::move(gl_wav_file);
        folder_ = cp1251::to_utf8(folder);
        name_ = name;
        beside_ = true;
      }
    }
    if (!sink_) open_plain(stem_ + ".wav");
    if (!sink_) return;
    first_ = name_;
    begin_wav_output(*sink_);
    parts_ = 1;
  }

  bool open() const { return sink_ != nullptr; }

  void split(bool encoder) {
    // The old part is closed before the number moves on, since write_lines puts n_ into the batch
    // lines. After the first part n_ goes from 1 to 2 and the next plain file is "0002.wav".
    close_part(encoder);
    ++n_;
    std::string name;
    char number[16];
    std::snprintf(number, sizeof number, "%04i", n_);
    if (beside_) {
      std::string folder;
      if (generate_gl_fl_audio8_from_dropped_audio(number, &name, &folder) == 1) {
        sink_ = std::move(gl_wav_file);
        name_ = name;
      }
    } else {
      open_plain(std::string(number) + ".wav");
    }
    // A part that could not be opened leaves sink_ null. It uses up its number but is not counted
    // in parts_, and open() then keeps the split hook from trying again.
    if (!sink_) return;
    begin_wav_output(*sink_);
    ++parts_;
  }

  void finish(bool cancelled) {
    // Must be read before close_part, which resets sink_. A cancelled run still gets the batch
    // lines for its last part but does not start the encoder on it; a range of four tokens or
    // fewer gets neither.
    const bool any = sink_ != nullptr;
    close_part(big_ && !cancelled && o_.encoder_wanted, big_ && any);
    for (int i = 0; i < 3; ++i) close_list(bats_[i], bat_names_[i].c_str());
  }

  const fs::path& folder() const { return folder_; }
  const std::string& first() const { return first_; }
  int parts() const { return parts_; }

 private:
  void open_plain(const std::string& name) {
    auto sink = std::make_unique<FileWavSink>();
    std::string why;
    if (!sink->open(path_of(folder_, name), why)) {
      oops("Cannot open " + cp1251::from_utf8(path_of(folder_, name).string()) + ", reason: " +
           cp1251::from_utf8(why) + ", (errno = " + std::to_string(sink->error_number()) + ")");
      return;
    }
    // The sink and the name change together and only after a successful open, so name_ belongs to
    // the part last opened.
    sink_ = std::move(sink);
    name_ = name;
  }

  // Closes the current part; the encoder line goes into the batch files
  // (and the encoder starts when wanted).
  void close_part(bool encoder, bool lines = true) {
    if (!sink_) return;
    // The speech output is ended while the sink it was given still exists, and only then is the
    // file closed and released. The encoder comes after that, because it reads the finished file
    // from disk.
    if (!end_wav_output() || !sink_->close()) oops("ERROR: Can't close the XXX file");
    sink_.reset();
    const fs::path part = path_of(folder_, name_);
    if (encoder) start_encoder(part, folder_, name_);
    if (lines) write_lines(part);
  }

  void write_lines(const fs::path& part) {
    static constexpr const char* kBats[] = {"_08", "_16", "_48"};
    static constexpr int kRates[] = {8, 16, 48};
    // Used only for parts beside the opened file: with "book.txt" open, the first batch file is
    // "_08_book.txt.bat" instead of "_08.bat".
    const std::string file = dropped_name();
    for (int i = 0; i < 3; ++i) {
      // A null stream with an empty name means not tried yet, while a null stream with a name
      // means the open failed. Files are thus created at the first closed part, and a failed one
      // is skipped for the rest of the run.
      if (!bats_[i]) {
        // One that cannot be saved is said once, at its first line.
        if (!bat_names_[i].empty()) continue;
        bat_names_[i] = beside_ ? std::string(kBats[i]) + "_" + file + ".bat" : std::string(kBats[i]) + ".bat";
        bats_[i] = open_save_stream_or_say(path_of(folder_, bat_names_[i]), bat_names_[i].c_str());
        if (!bats_[i]) continue;
        std::fputs("echo off\r\nchcp 1251\r\n", bats_[i]);
      }
      const std::string e = (dir_alt / "opusenc.exe").string(), u = part.string(), f = folder_.string();
      // For part 3 at rate 8 the line is START "3" /WAIT "<encoder>" --bitrate 8 --framesize 60
      // "<part>" "<folder>/08_0003.wav.opus". Parts 1 and 2 have no /WAIT, and the 48 line has no
      // frame size.
      std::fprintf(bats_[i], "START \"%d\" %s\"%s\" --bitrate %d%s \"%s\" \"%s/%02d_%s.opus\"\r\n", n_,
                   n_ % 3 == 0 ? "/WAIT " : "", e.c_str(), kRates[i], kRates[i] == 48 ? "" : " --framesize 60",
                   u.c_str(), f.c_str(), kRates[i], cp1251::to_utf8(name_).c_str());
      std::fflush(bats_[i]);
    }
  }

  ReadingOptions o_;
  std::string stem_;
  bool big_;
  fs::path folder_;
  // Null before the first part, between parts and after a failed open; the other methods take this
  // as the sign that nothing is being written.
  std::unique_ptr<FileWavSink> sink_;
  std::string name_, first_;
  bool beside_ = false;
  // n_ is the number of the current part and moves on at each split, while parts_ counts the parts
  // that really opened.
  int n_ = 1, parts_ = 0;
  std::FILE* bats_[3] = {};
  std::string bat_names_[3];  // 1251; set at the first line of each
};

// One pending window message, as the walk takes it between words.
void pump_one() {
  p::EventPump& pump = p::event_pump();
  p::Msg m;
  // At most one message is handled per call and an empty queue returns at once, so the walk is
  // never held up waiting for input.
  if (!pump.peek(m, true)) return;
  // A key taken as an accelerator is finished here; dispatching it as well would deliver it twice.
  if (hBig && p::window_host().translate_accelerator(m)) return;
  pump.translate(m);
  pump.dispatch(m);
}

// The words of a range by their first byte: Cyrillic (or a stress mark
// and a Cyrillic letter), Latin, digit, other; the first words of the last
// class kept as samples.
struct ClassCounts {
  long cyr = 0, lat = 0, digit = 0, other = 0;
  std::vector<std::string> samples;
};

ClassCounts class_counts(TextToken* first, TextToken* end) {
  ClassCounts c;
  for (TextToken* t = first; t < end; ++t) {
    const std::string_view w = word_of(t);
    if (w.empty()) continue;
    // The size check guards w[1] when the word is the mark alone. A mark followed by a
    // non-Cyrillic byte does not count as Cyrillic and goes on to the tests below.
    if (ascii_cyrillic.has(w[0]) || (w[0] == '`' && w.size() > 1 && ascii_cyrillic.has(w[1]))) {
      ++c.cyr;
    } else if (ascii_latin.has(w[0])) {
      ++c.lat;
    } else if (ascii_digit.has(w[0])) {
      ++c.digit;
    } else {
      ++c.other;
      if (c.samples.size() < 6) c.samples.emplace_back(w);
    }
  }
  return c;
}

// Maintainer mode: the counts in the bottom pane; a text that mixes
// Bulgarian and Latin words (neither more than nine times the other, and
// not as many of each) is read in the mixed mode.
bool mixed_text(TextToken* first, TextToken* end) {
  const ClassCounts c = class_counts(first, end);
  std::string line = "bg: " + std::to_string(c.cyr) + ", lat: " + std::to_string(c.lat) +
                     ", digit: " + std::to_string(c.digit) + ", other: " + std::to_string(c.other);
  // Five slots are shown whatever was found; one without a sample shows its own number, so two
  // samples are followed by |3| |4| |5|.
  for (size_t i = 0; i < 5; ++i) line += " |" + (i < c.samples.size() ? c.samples[i] : std::to_string(i + 1)) + "|";
  line += "\r\n";
  if (hBigReBot) WordbenchShowMessage(hBigReBot, line.c_str(), 0);
  if (!c.cyr || !c.lat || c.cyr == c.lat) return false;
  // The division drops the remainder: 99 Cyrillic words to 10 Latin give 9 and count as mixed, 100
  // to 10 give 10 and do not. The zero test above also keeps the divisor from being 0.
  return std::max(c.cyr, c.lat) / std::min(c.cyr, c.lat) <= 9;
}

// The maintainer's lists of preposition pairs: "%s %d" per entry.
void write_pairs(std::FILE* f, int slot, const char* empty_box) {
  // Outside maintainer mode the streams were never opened, so a null f is the ordinary case and
  // ends the call quietly.
  if (!f || !g_floor4[slot]) return;
  for (const TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e) {
    if (!e->text || !*e->text) {
      p::message_box_a(0, empty_box, p::kOopsTitle, p::MB_OK);
      continue;
    }
    std::fprintf(f, "%s %u\r\n", e->text, e->count);
  }
}

// The clips the token-class reader chose ("word__N"), copied out of their
// packs, or placeholders for those a pack lacks.
void speak_chosen_clips(bool& cancelled) {
  if (!g_floor4[kClipChoiceSet]) return;
  const long count = long(g_nd4[kClipChoiceSet] - g_floor4[kClipChoiceSet]);
  for (long i = 0; i < count; ++i) {
    // The entry ends in two underscores and a pack digit: "дом__3" gives pack 3 and, with three
    // bytes cut off, the word "дом". Entries under four bytes have no room for a word, and a last
    // byte outside 0 to 7 names no pack; both are skipped.
    const TokenCounter& e = g_floor4[kClipChoiceSet][i];
    if (i % 50 == 0) status("Generating audio: " + std::to_string(i) + " / " + std::to_string(count));
    if (i % 100 == 0) {
      pump_one();
      // The request is used up here and handed on through cancelled, so the caller can still close
      // its lists. The WAV parts are already closed at this point and stay whole.
      if (gl_cancel_audio == 1) {
        status("AUDIO CANCELED!");
        gl_cancel_audio = 0;
        cancelled = true;
        return;
      }
    }
    const std::string entry = e.text ? e.text : "";
    if (entry.size() < 4) continue;
    const int pack = entry.back() - '0';
    if (pack < 0 || pack > 7) continue;
    const std::string word = entry.substr(0, entry.size() - 3);
    if (find_in_b(kPackListFirst + pack, word.c_str()))
      say_word(word, 51, kPackListFirst + pack, 0);
    else
      print_fake_audio(word, "чук"_cp.data(), pack);
  }
}

}  // namespace

// Empty words are passed over and do not count towards the ten. Ten words of 24 bytes with nine
// underscores would make 249 bytes, hence the cut to 80, which may fall inside a word. A range
// without words gives fix_file_name an empty string.
std::string reading_stem(const TextToken* first, const TextToken* end) {
  std::string stem;
  int words = 0;
  for (const TextToken* t = first; t < end && words < 10; ++t) {
    const std::string_view w = word_of(t);
    if (w.empty()) continue;
    stem += std::string(w.substr(0, 24)) + "_";
    ++words;
  }
  if (!stem.empty()) stem.pop_back();
  if (stem.size() > 80) stem.resize(80);
  fix_file_name(stem);
  return stem;
}

// Searches backwards, so the marker nearest the end wins, and ranges of ten tokens or fewer are
// returned whole. Starting at end - 3 and stopping at first + 2 keeps both t - 2 and t + 2 inside
// the range: with 100 tokens an "id" at index 97 gives 99.
TextToken* end_of_book(TextToken* first, TextToken* end) {
  if (end - first <= 10) return end;
  for (TextToken* t = end - 3; t >= first + 2; --t) {
    const std::string_view w = word_of(t);
    if (same_word(w, "текста"_cp) && same_word(word_of(t - 1), "за"_cp) && same_word(word_of(t - 2), "Информация"_cp))
      return t - 2;
    const std::string_view s = t->separator ? std::string_view(t->separator) : std::string_view();
    if (same_word(w, "id") && !s.empty() && s.back() == '$') return t + 2;
  }
  return end;
}

// Opens the outputs, walks the tokens, then closes everything in one common tail. There is no
// early return after the globals are changed; a failure sets stop and still passes through the
// tail, where the option, the cancel flag and the bulk stream are put back. A new exit in between
// would leave them changed.
ReadingOutcome read_token_range(TextToken* first, TextToken* end, const ReadingOptions& o) {
  // A data fault met word by word is shown once; the rest go to the log.
  const OopsBoxRun boxes;
  ReadingOutcome out;
  const bool big = end - first > 4;
  RunOutput output(o, reading_stem(first, end), big);
  output.open_first();
  // The stream in use before is kept aside and put back once this run's own list has been closed.
  std::FILE* old_bulk = gl_fl_audio_bulk;
  gl_fl_audio_bulk = open_save_stream_or_say(o.folder / "___bulk.txt", "___bulk.txt");
  ReadingWalk w;
  w.table_first = sen_floorR;
  w.table_end = sen_ndR;
  w.first = first;
  w.end = end;
  // The count towards a split starts at the beginning of the whole table, not at first; the two
  // are the same when a whole text is read.
  w.part_start = sen_floorR;
  w.big = big;
  if (big) {
    gmake4(kClipChoiceSet);
    gmake4(96);
    gmake4(97);
    w.concatenations = said_unless_open(generate_file_from_dropped_or_predifined_extension("_concatenations", "txt"),
                                        "___concatenations.txt");
    w.missing = said_unless_open(generate_file_from_dropped_or_predifined_extension("_missing", "txt"), "___missing.txt");
  }
  std::FILE* vs = nullptr;
  std::FILE* vs2 = nullptr;
  if (big && is_maintainer_mode()) {
    vs = said_unless_open(generate_file_from_dropped_or_predifined_extension("_vs", "txt"), "___vs.txt");
    vs2 = said_unless_open(generate_file_from_dropped_or_predifined_extension("_vs2", "txt"), "___vs2.txt");
  }
  // Esc while the walk lets messages through stops it.
  uint8_t* const outer_flag = p::event_pump().cancel_flag();
  p::event_pump().set_cancel_flag(&gl_cancel_audio);
  // Switched on for this run only; the user's value is written back in the tail.
  const int32_t digits_only = opt[opt_row::DIGITS_ONLY_TOKENS].int_value;
  opt[opt_row::DIGITS_ONLY_TOKENS].int_value = 1;
  bool stop = false;
  // A result of -1 skips the walk and the clip pass, and the part opened above is still closed
  // properly.
  if (big && fill_gl_BIG8() == -1) stop = true;
  if (!stop) {
    if (big && is_maintainer_mode() && mixed_text(first, end)) {
      w.mixed = true;
      oops("Dictionary Mode (mixed Bg & Latin)");
    }
    // Changes the tokens in place, so it has to come before the walk reads them.
    rewrite_reading_tokens(first, end);
    for (int slot : {94, 95, 96, 97}) ResetGmake4(slot);
    WalkHooks hooks;
    hooks.pump_one = pump_one;
    // Answers true once per request, because the flag is cleared as it is taken. The walk
    // remembers the stop in w.cancelled, from which the tail works.
    hooks.cancel_requested = [] {
      if (gl_cancel_audio != 1) return false;
      status("AUDIO CANCELED!");
      gl_cancel_audio = 0;
      return true;
    };
    hooks.maybe_split = [&](ReadingWalk& walk) {
      if (o.selection || !output.open()) return;
      // With a part starting at token 0 of a 10,002-token table, token 9001 is the first that can
      // split, as 1,001 tokens follow; in a table of 10,001 only 1,000 follow and the part goes
      // on. What follows is counted to the end of the table, not of the range.
      if (walk.t - walk.part_start > kSplitAfterTokens && sen_ndR - walk.t > kSplitRemaining) {
        output.split(o.encoder_wanted);
        walk.part_start = walk.t;
      }
    };
    const bool in_memory = gl_BIG8_loaded;
    hooks.progress = [&](long i, long count, const char* word) {
      // With the data in memory every 50th word is shown. Otherwise the step grows with the
      // position: every 2nd word up to 99, every 5th up to 1999, then every 10th.
      const long step = in_memory ? 50 : i <= 99 ? 2 : i <= 1999 ? 5 : 10;
      if (i % step != 0) return;
      status(std::to_string(i) + "/" + std::to_string(count) + " " + word);
      unfreeze3();
    };
    walk_tokens(w, hooks);
    for (int slot : {94, 95, 96, 97}) FinishGmakeCase4(slot);
    out.cancelled = w.cancelled;
  }
  close_list(gl_fl_audio_bulk, "___bulk.txt");
  gl_fl_audio_bulk = old_bulk;
  // The parts and batch files are closed before the clip pass below, so an Esc during that pass
  // cannot harm them.
  output.finish(w.cancelled || stop);
  close_list(w.concatenations, "___concatenations.txt");
  close_list(w.missing, "___missing.txt");
  // Only a long range that was walked to its end gets here, since the slots used below are set up
  // only when big is true.
  if (big && !stop && !w.cancelled) {
    for (int slot : {kClipChoiceSet, 96, 97}) FinishGmakeCase4(slot);
    write_pairs(vs2, 96, "DDD 5");
    write_pairs(vs, 97, "DDD 6");
    speak_chosen_clips(w.cancelled);
    // Copied a second time because the clip pass can be cancelled by itself after the walk has
    // ended normally.
    out.cancelled = w.cancelled;
  }
  close_list(vs, "___vs.txt");
  close_list(vs2, "___vs2.txt");
  opt[opt_row::DIGITS_ONLY_TOKENS].int_value = digits_only;
  p::event_pump().set_cancel_flag(outer_flag);
  out.folder = output.folder();
  out.first_part = output.first();
  out.parts = output.parts();
  out.words = w.words;
  out.syllable_words = w.syllable_words;
  out.dropped_words = w.dropped_words;
  g_last_outcome = out;
  return out;
}

namespace {

// The closing question, and the first part played on Yes.
void offer_to_play(const ReadingOutcome& r) {
  if (r.first_part.empty()) return;
  const fs::path file = path_of(r.folder, r.first_part);
  const std::u16string text = u"Готово! Генерираният файл е:\r\n\r\n" + cp1251::utf8_to_utf16(file.string()) +
                              u"\r\n\r\nИскате ли да го чуете?";
  // With gl_AUDIO_GER set the question still appears and names the file, but a Yes plays nothing.
  if (p::message_box(0, text, u"", p::MB_YESNO | p::MB_ICONQUESTION) != p::IDYES || gl_AUDIO_GER) return;
  // gl_AUDIO_REPEAT plays the file twice; an error in the first round ends the loop.
  for (int i = 0; i < (gl_AUDIO_REPEAT ? 2 : 1); ++i) {
    std::string error;
    uint8_t* const outer = p::event_pump().cancel_flag();
    p::event_pump().set_cancel_flag(&gl_cancel_audio);
    const bool ok = play_wav_file(file, error, &gl_cancel_audio, [] { unfreeze2(); });
    p::event_pump().set_cancel_flag(outer);
    if (!ok) {
      status(cp1251::from_utf8(error));
      break;
    }
  }
}

// One key: "<key>.wav" in the folder, played at once.
void read_one_token(const std::string& key, const fs::path& folder) {
  std::string name = key + ".wav";
  fix_file_name(name);
  const fs::path file = path_of(folder, name);
  {
    // The inner block makes sure the sink is closed and destroyed before play_wav_file opens the
    // same file.
    FileWavSink sink;
    std::string why;
    if (!sink.open(file, why)) {
      oops("Cannot open " + cp1251::from_utf8(file.string()) + ", reason: " + cp1251::from_utf8(why));
      return;
    }
    begin_wav_output(sink);
    read_8(key, 0, nullptr);
    // The result is kept rather than tested at once, so that the sink is closed whichever way the
    // output ended.
    const bool ok = end_wav_output();
    if (!sink.close() || !ok) oops("ERROR: Can't close the XXX file");
  }
  std::string error;
  if (!play_wav_file(file, error)) status(cp1251::from_utf8(error));
  show_audio_result(find_part_list(key) != nullptr);
}

// Makes the pane's whole text ready: stress passes, markup removal and a
// fast run that rebuilds the main table from the cleaned text.
void prepare_whole_text(std::string& text, const ReadAloudWindow& window, const fs::path& folder) {
  // A matching checksum means the pane still holds the text the window's own stress run left, and
  // the stress passes are skipped. A checksum of 0 stands for no such run and always leads to
  // them.
  if (crc32c(text.data(), text.size()) != window.stress_crc || window.stress_crc == 0) {
    const size_t room = text.size() + text.size() / 5;
    if (text.empty()) p::message_box_a(0, "DDD 5", p::kOopsTitle, p::MB_OK);
    if (hBigReRight) hBigReRight->set_redraw(false);
    status("Stress pass 1");
    // Stress marks make the text longer, so the buffer gets a fifth more plus 32,768 bytes:
    // 152,768 for a text of 100,000. A result that still did not fit is reported by cut() and is
    // not used.
    StressOutput b(room + 32768);
    translate_text({.text = text,
                    .src = hBigReRight,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .stress_out = &b,
                    .tag = kTagReading1});
    // When the first pass was cut or changed nothing, the text stays as it came and the later
    // passes are left out.
    if (!b.cut() && b.text() != text) {
      write_run_text("_УДАРЕНИЯ1"_cp.data(), b.text(), folder, "УДАРЕНИЯ.txt"_cp.data());
      std::string pass1 = b.text();
      status("Stress pass 2");
      StressOutput a(pass1.size() + pass1.size() / 5 + 32768);
      translate_text({.text = pass1,
                      .src = hBigReRight,
                      .report = hBigReLeft,
                      .label = hBigLabel,
                      .text_given = true,
                      .stress_out = &a,
                      .tag = kTagReading2});
      // The second pass works on the output of the first. If it was cut or added nothing, the
      // first result stands and the third run is not needed.
      if (a.cut() || a.text() == pass1) {
        text = std::move(pass1);
      } else {
        text = a.text();
        write_run_text("_УДАРЕНИЯ2"_cp.data(), text, folder, "УДАРЕНИЯ.txt"_cp.data());
        status("Stress pass 3");
        translate_text({.text = text,
                        .src = hBigReRight,
                        .report = hBigReLeft,
                        .label = hBigLabel,
                        .text_given = true,
                        .fast = true,
                        .tag = kTagReadingFinal});
      }
    }
  }
  status("Stress pass 3 done");
  remove_sfb_tags(text);
  remove_sfb_img_suX(text, gl_SHOW_ONCE ? 1 : 0);
  // The setting serves one run: it is used for the call above and then cleared.
  gl_SHOW_ONCE = 0;
  write_run_text("_БЕЗ_SFB"_cp.data(), text, folder, "_БЕЗ_SFB"_cp.data());
  // Rebuilds the token table from the cleaned text, so token pointers and bounds taken before this
  // call must be read again by the caller.
  translate_text({.text = text,
                  .src = hBigReRight,
                  .report = hBigReLeft,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagReadingBook});
  if (hBigReRight) {
    hBigReRight->set_redraw(true);
    hBigReRight->invalidate();
  }
}

}  // namespace

void audio_read(const char* text, const ReadAloudWindow& window) {
  // Messages are dispatched during a run, so the command can arrive again while one is active; the
  // flag turns such a nested call away.
  if (fg_audio_running) return;  // one run at a time
  const OopsBoxRun boxes;  // the stress passes' boxes and the walk's, once each
  phase_start = wordbench_mdate() - i_start;
  gl_from_audio_button_read = fg_audio_running = 1;
  gl_audio_index = 1;
  gl_cancel_audio = 0;
  // The Esc presses of a run are its own: the cancel command toggles the
  // general flag too, which would otherwise turn the next text run into a
  // fast run (and ask about the old voice first).
  const uint8_t cancel_before = gl_cancel;
  if (hReFocus) SetFocusWB(hReFocus);
  if (window.encoder_wanted)
    oops("Active checkbox unchecked, opus files will be generated (plus wav).");
  const fs::path folder = dir_alt / "audio_opus";
  std::error_code ec;
  fs::create_directories(folder, ec);
  uint8_t* const outer_flag = p::event_pump().cancel_flag();
  p::event_pump().set_cancel_flag(&gl_cancel_audio);
  // The destructor does the clean-up on every way out, including the early returns below. It also
  // runs after offer_to_play, so the run still counts as active while the file is being played.
  struct Leave {
    uint8_t* outer;
    uint8_t cancel;
    ~Leave() {
      gl_from_audio_button_read = fg_audio_running = 0;
      gl_cancel_audio = 0;
      gl_cancel = cancel;
      p::event_pump().set_cancel_flag(outer);
    }
  } leave{outer_flag, cancel_before};
  if (text && !std::strchr(text, ' ')) {
    read_one_token(text, folder);
    return;
  }
  Pane pane = hBigReRight;
  if (!pane) return;
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  status("Starting sen...");
  // The pane's notifications are held back while its text is read, and the old mask is put back
  // afterwards.
  const uint32_t mask = pane->set_event_mask(0);
  std::string whole = p::get_text_a(pane, p::GT_DEFAULT, p::CP_ACP, '\x7F');
  status("Sen done");
  pane->set_event_mask(mask);
  if (whole.empty()) return;
  // Both bounds are put back after the reading, whatever the preparation or the walk has made of
  // them.
  TextToken* const saved_first = sen_floorR;
  TextToken* const saved_end = sen_ndR;
  TextToken *first = sen_floorR, *end = sen_ndR;
  const bool selection = sel.cpMax > sel.cpMin;
  if (selection) {
    if (!first || first == end) {
      end = first;
    } else {
      // Used when no token starts at or after the selection, which then lies in or behind the last
      // word.
      TextToken* f = end - 1;
      for (TextToken* t = sen_floorR; t < sen_ndR; ++t) {
        if (t->offset >= sel.cpMin) {
          f = t;
          // A selection that begins inside a word takes the whole word. With a word of 5 bytes at
          // offset 10 and the next token at 16, a start at 12 steps back because 15 > 12, while a
          // start at 15 does not.
          if (t > sen_floorR && uint32_t((t - 1)->offset) + std::strlen((t - 1)->word) > uint32_t(sel.cpMin)) f = t - 1;
          break;
        }
      }
      TextToken* e = sen_ndR;
      // The end is the first token at or past cpMax and is itself not read. If only the blank
      // between two words is selected, this is f again and the range is empty.
      for (TextToken* t = f; t < sen_ndR; ++t)
        if (t->offset >= sel.cpMax) {
          e = t;
          break;
        }
      first = f;
      end = e;
    }
  } else {
    pane->set_event_mask(0);
    prepare_whole_text(whole, window, folder);
    pane->set_event_mask(mask);
    // Taken afresh because the preparation has rebuilt the table; the pointers from before it no
    // longer describe this text.
    first = sen_floorR;
    end = end_of_book(sen_floorR, sen_ndR);
  }
  ReadingOptions o;
  o.folder = folder;
  o.selection = selection;
  o.encoder_wanted = window.encoder_wanted;
  // Without a table first is null, and the empty outcome, having no first part, also keeps the
  // closing question away.
  const ReadingOutcome r = first ? read_token_range(first, end, o) : ReadingOutcome{};
  sen_floorR = saved_first;
  sen_ndR = saved_end;
  // The handle is compared again because messages ran during the reading and the pane may no
  // longer be the same one. A selection did not rebuild the table, so it needs no repair.
  if (!selection && hBigReRight == pane) {
    // The table is made again from the pane's own text, so that what the
    // window shows and what the table holds agree.
    std::string again = p::get_text_a(pane, p::GT_DEFAULT, p::CP_ACP, '\x7F');
    translate_text({.text = again,
                    .src = pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .text_given = true,
                    .fast = true,
                    .tag = kTagMainFast});
  }
  // An Esc after the walk's last look (the closing fast run lets events
  // through) stops the run all the same.
  const bool cancelled = r.cancelled || gl_cancel_audio != 0;
  status(cancelled ? "AUDIO CANCELED!" : "");
  if (!cancelled) offer_to_play(r);
}

const ReadingOutcome& last_reading_outcome() { return g_last_outcome; }

// Clears the run's own flags and its last outcome only; gl_cancel and the event pump's cancel flag
// are not touched.
void reset_reading_run() {
  g_last_outcome = {};
  fg_audio_running = gl_from_audio_button_read = gl_cancel_audio = 0;
  gl_audio_index = 1;
}

}  // namespace wb
