/*
 * Turns one word or short phrase into sound and into files below audio_opus. A selection is read
 * from a pane, cleaned to a key, and sent by its first character to the digit, Cyrillic or Latin
 * branch of say_word_outer. The lookups below it copy clips out of the packs or build a WAV from
 * parts, and note what they made in the date log, the bulk list, the batch file and the play list.
 * All four are globals that say_word_outer sets up before the lookups and closes or clears after
 * them, so one call must finish before the next begins.
 */
#include "speech/word_pronunciation.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/text/entry_format.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/file_replace.h"
#include "foundation/list_store_types.h"
#include "foundation/pane_output.h"
#include "foundation/result_files.h"
#include "foundation/settings.h"
#include "foundation/text_utils.h"
#include "foundation/translation_lookup.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "speech/clip_names.h"
#include "speech/packs.h"
#include "speech/player.h"
#include "speech/speech_lists.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

// POSIX leaves this declaration to the program; start_player passes it on so that the player
// inherits the environment.
extern char** environ;

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

uint8_t gl_AUDIO_TEXT_ONLY = 0, gl_AUDIO_GER = 0, gl_AUDIO_SKIP = 0, gl_AUDIO_REPEAT = 0, gl_AUDIO_OGG_WITHOUT_H = 0;
uint8_t gl_AUDIO_NOLATIN = 1;
uint8_t gl_say_word = 1;
// Non-null only between open_date_log and close_date_log; say_word tests it before each line it
// writes.
std::FILE* gl_fl_audio_date = nullptr;
std::FILE* gl_fl_audio_bulk_eng = nullptr;
// 0 until a result is reported, then 1 for spoken and 2 for not spoken (show_audio_result).
uint8_t gl_audio_result = 0;

namespace {

// The pack number is the list row less kPackListFirst, so kAo8 is pack 8, and its files go to the
// folder "8".
constexpr int kAo0 = kPackListFirst, kAo3 = kPackListFirst + 3, kAo8 = kPackListFirst + 8;
// Rows of c_glob, not of b_glob; each lookup first checks that the row holds entries.
constexpr int kHard = 632, kHard3 = 634;
const int kAudioSkip = list_tables::b_list_row("b_audio_skip");
const int kEnBg = list_tables::b_list_row("b_en_bg");
const int kBgEn = list_tables::b_list_row("b_bulgarian_english");

// The files the player is to play at the end of the call.
std::vector<fs::path> g_play_list;
// The name (1251) of the call's batch file once it was opened, or tried.
std::string g_batch_name;

// "___date.txt" grows: the lines of one call are gathered in memory and
// added to its end in one write when the call closes it, so a failure
// leaves the file as it was.
struct DateLog {
  // Allocated by open_memstream and owned here; it and size are dependable only after the stream
  // is flushed or closed.
  char* bytes = nullptr;
  size_t size = 0;
  fs::path file;
};
DateLog g_date_log;

// The stream keeps the addresses of bytes and size and writes to them on flush and close, so
// g_date_log must not be reset while the stream is open.
std::FILE* open_date_log(const fs::path& file) {
  g_date_log.file = file;
  return open_memstream(&g_date_log.bytes, &g_date_log.size);
}

// Adds the gathered lines to the file (unless only dropped) and closes
// the log.
void close_date_log(bool save) {
  // Makes a second close harmless, and lets a reset run when no log was opened.
  if (!gl_fl_audio_date) return;
  // The close comes before bytes and size are read, because it is what brings both up to date.
  std::fclose(gl_fl_audio_date);
  gl_fl_audio_date = nullptr;
  const std::string_view lines(g_date_log.bytes ? g_date_log.bytes : "", g_date_log.size);
  std::string why;
  if (save && !p::append_log_record(g_date_log.file, lines, &why))
    p::message_box_a(0, "ERROR: Can't close the ___date.txt file, reason: " + cp1251::from_utf8(why) + "\r\n",
                     p::kOopsTitle, p::MB_ICONERROR);
  // After fclose the buffer belongs to the caller and must be released with free; only then may
  // the record be cleared.
  std::free(g_date_log.bytes);
  g_date_log = {};
}

// Closes a list or batch file of the call when it is open (the save is put
// in place then).
void close_list(std::FILE*& f, const char* close_name) {
  // f is a reference, so the caller's global becomes null and a later close does nothing.
  if (!f) return;
  closefile(f, close_name);
  f = nullptr;
}

void oops(const std::string& text) { p::message_box_a(0, text, p::kOopsTitle, p::MB_ICONERROR); }
void status(std::string_view text) {
  if (hBig) p::set_status_text_a(hBig, kBigStatusLine, text);
}

bool latin_start(std::string_view s) { return !s.empty() && ascii_latin.has(s[0]); }
bool listed(int list, const std::string& key) { return find_in_b(list, key.c_str()) != nullptr; }
bool has_entries(int list) { return b_glob[size_t(list)].count > 0; }

// The name is cut to 196 bytes before the extension is added, so a long phrase cannot push the
// extension out. In 1251 a letter is one byte, so the cut never splits one; callers convert to
// UTF-8 afterwards.
std::string file_name(const std::string& name, const char* ext) {
  std::string f = name.substr(0, 196) + "." + ext;
  fix_file_name(f);
  return f;
}

// A failure to create the folder is not reported here; it shows up when the caller opens its file.
fs::path folder_of_pack(int pack) {
  const fs::path f = audio_opus_folder() / std::to_string(pack);
  std::error_code ec;
  fs::create_directories(f, ec);
  return f;
}

// The word label of the active window.
void show_word(const std::string& word) {
  if (fg_audio_running || !hBig) return;
  p::set_status_text_a(hBig, kBigCodeLabel, word);
}

// The outside player named by PLAYER_PATH, started with its options and
// the files; false when there is no such program. No shell is involved.
bool start_player(const std::vector<fs::path>& files) {
  const char* path = option_text(opt_row::PLAYER_PATH);
  if (!path || !*path) return false;
  std::string program = cp1251::to_utf8(path);
  std::error_code ec;
  // Only a name with a slash is checked as a path; a bare name is left to posix_spawnp, which
  // searches PATH.
  if (program.find('/') != std::string::npos && !fs::exists(program, ec)) return false;
  std::vector<std::string> args{program};
  const char* options = option_text(opt_row::PLAYER_OPTIONS);
  std::string opts = options ? options : "";
  // Splits at spaces and drops empty pieces: "-a  -b" gives "-a" and "-b". Quotes have no meaning
  // here, so an option cannot contain a space. For the last piece find gives npos, min turns it
  // into the size, and at ends one past it.
  for (size_t at = 0; at < opts.size();) {
    const size_t e = std::min(opts.find(' ', at), opts.size());
    if (e > at) args.push_back(opts.substr(at, e - at));
    at = e + 1;
  }
  for (const fs::path& f : files) args.push_back(f.string());
  // argv points into the strings of args, so args must stay unchanged until the spawn; the closing
  // null marks the end of the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // WNOHANG makes this return at once, so the player goes on running while the program continues.
  waitpid(pid, nullptr, WNOHANG);
  return true;
}

// Plays the play list: WAV files on the sound device, clips through the
// outside player when there is one.
void play_list() {
  std::vector<fs::path> clips;
  // WAV files play inside the loop while clips are only gathered, so clips start after the WAV
  // files whatever their order in the list. With gl_AUDIO_REPEAT, clips a and b reach the one
  // player start as a, b, a, b.
  for (int round = 0; round < (gl_AUDIO_REPEAT ? 2 : 1); ++round) {
    for (const fs::path& f : g_play_list) {
      if (f.extension() != ".wav") {
        clips.push_back(f);
        continue;
      }
      std::string error;
      if (!play_wav_file(f, error)) status(cp1251::from_utf8(error));
    }
  }
  if (!clips.empty() && !start_player(clips)) oops("Failed to open player!");
}

// The fall-back word of an English key (cut possessive or contraction,
// -ly, -ness, the headword of its definition).
std::string fall_back(const std::string& key) {
  // Splits at the last apostrophe: "friend's" gives "friend". "don't" has the tail "t", which is
  // not listed, so it goes on to the definition; a key with an inner apostrophe never tries the
  // -ly and -ness endings.
  const size_t apos = key.rfind('\'');
  if (apos != std::string::npos && apos > 0) {
    const std::string tail = cp1251::to_lower(key.substr(apos + 1));
    if (tail == "s" || tail == "d" || tail == "ll" || tail == "ve" || tail == "re") return key.substr(0, apos);
  } else {
    // Restores a y that the ending had turned into i, unless the base is itself a headword:
    // "happily" leaves "happi", which becomes "happy".
    auto i_to_y = [&](std::string base) {
      if (!listed(kEnBg, base) && !base.empty() && base.back() == 'i') base.back() = 'y';
      return base;
    };
    // The length limits keep short words whole: "early" has 5 letters and is not cut, while
    // "quickly" gives "quick". The base is returned without checking that it has a clip; say_word
    // does that lookup.
    if (key.size() > 5 && cp1251::iends_with(key, "ly")) return i_to_y(key.substr(0, key.size() - 2));
    if (key.size() > 6 && key.ends_with("ness")) return i_to_y(key.substr(0, key.size() - 4));
  }
  // Last resort: the stem GetStem finds in the key's own definition. An empty result tells
  // say_word there is no fall-back.
  const WordPair* e = find_in_b(kEnBg, key.c_str());
  if (e && e->value && *e->value) {
    char stem[128] = {};
    if (GetStem(e->value, stem, sizeof stem) > 0 && *stem) return stem;
  }
  return {};
}

// Builds the descriptive file name of a clip from the key W, its fall-back F and the words T
// gathered for either. With T "куче", "dog" gives "dog куче", and with T empty "dog -". Through
// the fall-back "dog", "dog's" gives "dog's (dog) куче" when T came from the key, "dog's - (dog
// куче)" when it came from F, and "dog's (dog) --" when both gave nothing. A key that does not
// start with a Latin letter is its own name.
std::string clip_name(const std::string& W, const std::string& F, bool through_fall_back) {
  if (!latin_start(W)) return W;
  const WordPair* hard = c_glob[kHard].count ? find_in_c(kHard, W.c_str()) : nullptr;
  const bool hard3 = c_glob[kHard3].count && find_in_c(kHard3, W.c_str());
  std::string T;
  bool t_from_fall_back = false;
  concatenate_c_words(W.c_str(), T, gl_AUDIO_OGG_CLEAN, 0, 0);
  if (T.empty() && through_fall_back) {
    concatenate_c_words(F.c_str(), T, gl_AUDIO_OGG_CLEAN, 0, 0);
    t_from_fall_back = !T.empty();
  }
  const std::string H = hard && hard->value.get() ? hard->value.get() : "";
  // Used only with a kHard entry, where "(Hh)" means the key is in kHard3 as well. A key in kHard3
  // alone gets "(h)" further down, which gl_AUDIO_OGG_WITHOUT_H does not remove.
  const std::string h_mark = gl_AUDIO_OGG_WITHOUT_H ? "" : hard3 ? " (Hh)" : " (H)";
  // Must come before the kHard and kHard3 cases, as it leaves out their words and marks too.
  if (gl_AUDIO_OGG_NO_BG) return through_fall_back ? W + " (" + F + ")" : W;
  if (hard) return through_fall_back ? W + " (" + F + ") " + H + h_mark : W + " " + H + h_mark;
  if (hard3) {
    if (!through_fall_back) return T.empty() ? W + " (h) -" : W + " (h) " + T;
    if (t_from_fall_back) return W + " (h) - (" + F + "  " + T + ")";
    return T.empty() ? W + " (h) (" + F + ") --" : W + " (h) (" + F + ") " + T;
  }
  if (!through_fall_back) return T.empty() ? W + " -" : W + " " + T;
  if (T.empty()) return W + " (" + F + ") --";
  if (t_from_fall_back) return W + " - (" + F + "  " + T + ")";
  return W + " (" + F + ") " + T;
}

// The pack clip of `entry_key` copied out under the clip name.
int copy_clip(const std::string& clip, const std::string& entry_key, int list, uint8_t play) {
  std::vector<uint8_t> bytes;
  if (audio_to_buffer(entry_key.c_str(), list, bytes) < 0) return -1;
  const fs::path file = folder_of_pack(list - kPackListFirst) / cp1251::to_utf8(file_name(clip, "opus"));
  platform::FileSave save;
  std::string why;
  if (!save.open(file, why)) {
    oops("Cannot open " + cp1251::from_utf8(file.string()) + ", reason: " + cp1251::from_utf8(why));
    return -1;
  }
  // The commit is tried only after a complete write, so a partial clip does not replace an
  // existing file.
  if (!save.write(std::span<const uint8_t>(bytes), why) || !save.commit(why))
    oops("ERROR: Can't close the " + clip + " file");
  // With gl_AUDIO_GER the file is still written but not queued. In the batch line /WAIT makes the
  // clips play one after another, and the quoted text after START is the window title.
  if (play && !gl_AUDIO_GER) {
    g_play_list.push_back(file);
    if (gl_fl_audio_bulk_eng)
      std::fprintf(gl_fl_audio_bulk_eng, "START \"%d %s\" /MIN /WAIT \"%s\" %s \"%s\"\r\n", list - kPackListFirst,
                   clip.c_str(), option_text(opt_row::PLAYER_PATH), option_text(opt_row::PLAYER_OPTIONS),
                   cp1251::from_utf8(file.string()).c_str());
    else if (g_batch_name.empty())  // one that could not be saved was said at its open
      oops("bat file not opened!");
  }
  return 0;
}

void open_batch(const std::string& key) {
  // Cut as clip names are: a long phrase still gets its file.
  const std::string name = "__bulk_" + key.substr(0, kClipNameMax) + ".bat";
  std::string safe = name;
  fix_file_name(safe);
  // Set before the open, so it is non-empty even when the open fails; copy_clip relies on that to
  // avoid a second box.
  g_batch_name = safe;
  gl_fl_audio_bulk_eng = open_save_stream_or_say(audio_opus_folder() / cp1251::to_utf8(safe), safe.c_str());
  // Must be the first line: the names that follow are written as 1251 bytes, and the command
  // interpreter has to read them in that code page.
  if (gl_fl_audio_bulk_eng) std::fputs("chcp 1251\r\n", gl_fl_audio_bulk_eng);
}

// The lookups also return 0, 2 and -1, so their result cannot be used as a truth value.
bool said(int r) { return r == 1; }

}  // namespace

fs::path audio_opus_folder() {
  const fs::path f = dir_alt / "audio_opus";
  std::error_code ec;
  fs::create_directories(f, ec);
  return f;
}

void show_audio_result(bool spoken) { gl_audio_result = spoken ? 1 : 2; }

// The flag is raised first because GetCleanTokenAudio otherwise refuses to read when talking mode
// is off.
void AudioFromMenuOrButton(const ReadAloudWindow& window) {
  gl_from_audio_button = 1;
  if (hReFocus) SetFocusWB(hReFocus);
  GetCleanTokenAudio(hReFocus, window);
}

void GetCleanTokenAudio(Pane pane, const ReadAloudWindow& window) {
  if (!gl_say_word || !(gl_TALKING_MODE || gl_from_audio_button) || !pane) return;
  // The left pane needs a confirmation: Yes keeps it, Cancel switches to the right pane, and No
  // ends the call. The right pane may be null, hence the second test.
  if (pane == hBigReLeft) {
    const int answer = p::message_box(0, u"Ще чете левия панел (Cancel за десния). Искате ли да продължите?", u"",
                                      p::MB_YESNOCANCEL | p::MB_ICONQUESTION);
    if (answer == p::IDCANCEL) pane = hBigReRight;
    if (answer == p::IDNO || !pane) return;
  }
  const p::CHARRANGE sel = p::ex_get_sel(pane);
  // The hint appears only after a button or menu call; in talking mode an empty selection is
  // passed over silently.
  if (sel.cpMax <= sel.cpMin) {
    if (gl_from_audio_button == 1) {
      gl_from_audio_button = 0;
      oops(cp1251::from_utf8("Първо изберете дума, като я кликнете два пъти, после натиснете бутона."));
    }
    return;
  }
  // Longer selections are ignored without a message; the limit also keeps the text well within the
  // 256-byte buffer.
  if (sel.cpMax - sel.cpMin <= 127) {
    char text[256] = {};
    REtoACP_SELECTION(pane, text, sizeof text);
    replace_EOLs_with_spaces(text);
    if (HasCyrrilic(text))
      audio_read(text, window);
    else
      say_word_outer(text);
  }
  gl_from_audio_button = 0;
}

void audio_direct() {}

// Cleans the text to a key, opens the outputs of the call, runs the branch for the key's first
// character, then closes, plays and reports. Null counts as empty. The returns all lie before the
// outputs are opened; one added later would have to close them and restore gl_fl_audio_bulk.
void say_word_outer(const char* text_in) {
  std::string text = text_in ? text_in : "";
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (text.empty()) {
    gl_from_audio_button = 0;
    return;
  }
  // The text helpers edit a C string in place, so the text goes through a writable copy with its
  // own terminator.
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back(0);
  remove_extra_spaces(buf.data());
  text = buf.data();
  // Takes off at most one quote at each end, straight or curly in 1251; inner quotes stay.
  auto quote = [](char c) { return c == '\x94' || c == '\x93' || c == '"'; };
  if (!text.empty() && quote(text.back())) text.pop_back();
  std::string key = !text.empty() && quote(text[0]) ? text.substr(1) : text;
  for (char& c : key) {
    if (c == '\r' || c == '\t') c = ' ';
    // The curly apostrophe becomes a plain one, which is what fall_back looks for in words such as
    // "dog's".
    if (c == '\x92') c = '\'';
  }
  buf.assign(key.begin(), key.end());
  buf.push_back(0);
  replace_EOLs_with_spaces(buf.data());
  key = buf.data();
  if (key.empty()) return;
  // Latin phrases are looked up with underscores, "ice cream" as "ice_cream"; Cyrillic keys keep
  // their spaces.
  if (latin_start(key)) {
    std::replace(key.begin(), key.end(), ' ', '_');
    if (GetWordCountA(key.c_str()) > 99) return;
  }
  const fs::path folder = audio_opus_folder();
  gl_fl_audio_date = open_date_log(folder / "___date.txt");
  // A caller may have its own bulk list open; it is set aside here and put back at the end.
  std::FILE* const outer_bulk = gl_fl_audio_bulk;
  gl_fl_audio_bulk = open_save_stream_or_say(folder / "___bulk.txt", "___bulk.txt");
  g_play_list.clear();
  bool spoken = false;
  const char c = key[0];
  // A word in pack 0 is tried in packs 0, 4, 5, 2 and 1, any other word only in 1 and 2. The loop
  // does not stop at the first success, so one word can queue several clips. The bulk list takes
  // only packs that hold the word itself, not those reached through a fall-back.
  auto english = [&](const std::string& word) {
    const int order_found[] = {kAo0, kAo0 + 4, kAo0 + 5, kAo0 + 2, kAo0 + 1};
    const int order_missing[] = {kAo0 + 1, kAo0 + 2};
    const bool in0 = listed(kAo0, word);
    for (int list : in0 ? std::span<const int>(order_found) : std::span<const int>(order_missing)) {
      spoken |= said(say_word(word, 0, list, 1));
      if (listed(list, word)) print_to_gl_fl_audio_bulk(word, list);
    }
  };
  if (ascii_digit.has(c)) {
    if (listed(kAo3, key)) open_batch(key);
    spoken |= said(say_word(key, 0, kAo3, 1));
    if (listed(kAo3, key)) print_to_gl_fl_audio_bulk(key, kAo3);
  } else if (ascii_cyrillic_rus.has(c) || ((c == '\'' || c == '`') && key.size() > 1 && ascii_cyrillic_rus.has(key[1]))) {
    spoken |= said(say_word_internal8(key, kAo8, 1));
    // The English side is read after the Bulgarian word, from the value of its entry; the batch is
    // still named after the Bulgarian key.
    const WordPair* e = gl_AUDIO_BG_TO_EN && has_entries(kBgEn) ? find_in_b(kBgEn, key.c_str()) : nullptr;
    if (e && e->value) {
      status(e->value.get());
      open_batch(key);
      english(e->value.get());
    }
  } else {
    open_batch(key);
    english(key);
    // Play 0 makes it queue its WAV file for play_list instead of sounding it at once; its result
    // does not count towards spoken.
    fake_bg_audio(key, 8, 0);
  }
  // The batch is closed before the playing starts, and its name is cleared only afterwards because
  // the close still uses it.
  close_list(gl_fl_audio_bulk_eng, g_batch_name.c_str());
  g_batch_name.clear();
  if (!g_play_list.empty()) play_list();
  g_play_list.clear();
  // Replaces the "not spoken" that say_word may have shown for a single pack with the result over
  // all packs tried.
  if (!fg_audio_running) show_audio_result(spoken);
  close_list(gl_fl_audio_bulk, "___bulk.txt");
  gl_fl_audio_bulk = outer_bulk;
  close_date_log(true);
}

// Looks a key up in one pack list and copies its clip out: 1 when found, 2 when the list has no
// entry for it or its fall-back, 0 when the key is filtered out, its entry is empty or the copy
// failed. 1 does not prove there was sound: it is also returned when talking is off or only text
// is wanted.
int say_word(const std::string& key, int, int list, uint8_t play) {
  if (!gl_say_word || key.empty() || !has_entries(list)) return 0;
  if (!gl_AUDIO_DIGITS_ONLY && IsDigitsOnly(key.c_str())) return 0;
  if (gl_AUDIO_SKIP && listed(kAudioSkip, key)) return 0;
  if (!gl_AUDIO_NOLATIN && !latin_start(key)) return 0;
  const WordPair* entry = find_in_b(list, key.c_str());
  std::string F;
  bool through_fall_back = false;
  if (!entry && latin_start(key)) {
    F = fall_back(key);
    // entry is assigned inside the condition, so it stays null when the fall-back is missing from
    // this list too.
    if (!F.empty() && (entry = find_in_b(list, F.substr(0, 1023).c_str()))) through_fall_back = true;
  }
  std::string clip = key;
  if (!gl_AUDIO_OGG_WORD_ONLY) {
    clip = clip_name(key, F, through_fall_back);
    clip = numbered_name(clip, key.c_str(), gl_audio_index, kClipNameMax);
    // The index advances for missing words as well, so a word without a clip also uses up a
    // number.
    ++gl_audio_index;
  }
  if (!entry) {
    const int pack = list - kPackListFirst;
    // For packs 4 to 6 a missing word leaves a line in the date log and an empty file of the same
    // name. The prefix tells the alphabets apart: with gl_AUDIO_OGG_WORD_ONLY set, "dog" leaves "_
    // dog", a Cyrillic word starts with "__ " and anything else with "___ ".
    if (pack >= 4 && pack <= 6) {
      show_audio_result(false);
      show_word(key);
      if (key.size() <= 191 && (gl_AUDIO_NOLATIN || latin_start(key)) && gl_fl_audio_date) {
        const char* prefix = latin_start(key) ? "_ " : ascii_cyrillic_rus.has(key[0]) ? "__ " : "___ ";
        const std::string marker = (prefix + clip).substr(0, 191);
        std::fprintf(gl_fl_audio_date, "%s\r\n", marker.c_str());
        if (!gl_AUDIO_TEXT_ONLY) {
          std::string safe = marker;
          fix_file_name(safe);
          save_file_or_say(audio_opus_folder() / cp1251::to_utf8(safe), "");
        }
      }
    }
    return 2;
  }
  show_word(entry->key.get());
  if (!entry->value || !*entry->value) return 0;
  // Comes after the label is shown, so the word appears in the window even when nothing is to be
  // read.
  if (!gl_TALKING_MODE && !gl_from_audio_button && !gl_from_audio_button_read) return 1;
  if (gl_fl_audio_date) std::fprintf(gl_fl_audio_date, "%s\r\n", clip.c_str());
  if (gl_AUDIO_TEXT_ONLY) return 1;
  // Passes the entry's key, not the caller's: for "dog's" read through "dog", the sound of "dog"
  // is saved under the name built for "dog's".
  if (copy_clip(clip, entry->key.get(), list, play) == -1) return 0;
  if (gl_AUDIO_MAKE_LONG) {
    const fs::path silence = dir_alt / "audio0" / "_silence.ogg";
    std::error_code ec;
    if (!fs::exists(silence, ec))
      oops(cp1251::from_utf8("Файлът _silence.ogg липсва в папката audio!"));
    else
      fs::copy_file(silence, dir_alt / "audio0" / "_empty.ogg", fs::copy_options::overwrite_existing, ec);
  }
  return 1;
}

// The plain form of say_word: one string is both key and file name, with no fall-back, numbering
// or markers. Returns 0 when the clip was copied and -1 otherwise.
int say_word_internal(const std::string& clip, int list, uint8_t play) {
  return find_in_b(list, clip.c_str()) ? copy_clip(clip, clip, list, play) : -1;
}

// Builds the word's sound from parts into a WAV file in folder 8 and plays it when asked. -1 means
// the pack or its part lists are not loaded, or the file could not be opened.
int say_word_internal8(const std::string& word, int, uint8_t play) {
  if (!has_entries(kAo8) || !part_lists_loaded()) return -1;
  const fs::path folder = folder_of_pack(8);
  const fs::path file = folder / cp1251::to_utf8(file_name(word, "wav"));
  {
    // The sink lives in its own block so that the file is closed and in place before the player
    // opens it below.
    FileWavSink sink;
    std::string why;
    if (!sink.open(file, why)) {
      oops("Cannot open " + cp1251::from_utf8(file.string()) + ", reason: " + cp1251::from_utf8(why));
      return -1;
    }
    // A reading run may have its own output open; begin_wav_output replaces it and end_wav_output
    // leaves none, so pointer and length are kept here and put back after the close.
    WavSink* const outer = gl_fl_audio8;
    const int64_t outer_len = gl_len_audio8;
    begin_wav_output(sink);
    // A word with a part list is written just as its parts were gathered, without the tail trim
    // read_8 makes; other words go to read_8 for its fall-backs.
    if (find_part_list(word)) {
      gl_buffer8.clear();
      const int64_t got = fill_buffer8(word, gl_buffer8);
      if (got > 0) write_audio8(gl_buffer8.data(), size_t(got));
    } else {
      read_8(word, 0, nullptr);
    }
    // Has to precede close(), since it writes the final sizes into the header. In the next test
    // close() stands first so that it runs even when the output failed.
    const bool ok = end_wav_output();
    if (!sink.close() || !ok) oops("ERROR: Can't close the " + word + " file");
    gl_fl_audio8 = outer;
    gl_len_audio8 = outer_len;
  }
  if (play && !gl_AUDIO_GER) {
    for (int i = 0; i < (gl_AUDIO_REPEAT ? 2 : 1); ++i) {
      std::string error;
      if (!play_wav_file(file, error)) {
        status(cp1251::from_utf8(error));
        // A failed play ends the loop, so a repeat does not fail a second time.
        break;
      }
    }
  }
  return 1;
}

// Speaks the Bulgarian words for a Latin key, taken from its kHard entry or else gathered by
// concatenate_c_words. 0 when switched off or the key is not Latin, -1 without pack 8 or without
// any words.
int fake_bg_audio(const std::string& word, int, uint8_t play) {
  if (!gl_AUDIO_BG_AFTER_EN || !latin_start(word)) return 0;
  if (!has_entries(kAo8)) return -1;
  const WordPair* hard = c_glob[kHard].count ? find_in_c(kHard, word.c_str()) : nullptr;
  std::string text = hard && hard->value.get() ? hard->value.get() : "";
  if (text.empty()) concatenate_c_words(word.c_str(), text, gl_AUDIO_OGG_CLEAN, 0, 0);
  if (text.empty()) return -1;
  // Keeps only the first meaning, at most 1023 bytes, with underscores for spaces: "морско свинче;
  // друго" becomes "морско_свинче".
  text = text.substr(0, std::min(text.find_first_of(",;"), size_t(1023)));
  std::replace(text.begin(), text.end(), ' ', '_');
  const int r = say_word_internal8(text, kAo8, play);
  if (play) return r;
  if (!gl_fl_audio_bulk_eng) return r;
  // Rebuilds the path by the same steps as say_word_internal8, so the queued name matches the file
  // just written; a change to one must be made to both.
  const fs::path file = folder_of_pack(8) / cp1251::to_utf8(file_name(text, "wav"));
  g_play_list.push_back(file);
  std::fprintf(gl_fl_audio_bulk_eng, "START \"8 %s\" /MIN /WAIT \"%s\" %s \"%s\"\r\n", text.c_str(),
               option_text(opt_row::PLAYER_PATH), option_text(opt_row::PLAYER_OPTIONS),
               cp1251::from_utf8(file.string()).c_str());
  // Pushes the line out to the file at once; the result is 0 on success, not the 1 that stands for
  // spoken.
  return std::fflush(gl_fl_audio_bulk_eng);
}

// Stands in for a clip a pack lacks: an empty marker file, "__ dog.opus_(missing_audio)" for
// "dog", and beside it the clip file itself with the bytes of entry from pack 8. When pack 8 has
// no such entry, that file is empty.
void print_fake_audio(const std::string& clip, const std::string& entry, int pack) {
  const fs::path folder = folder_of_pack(pack);
  const std::string name = file_name(clip, "opus");
  std::string marker = "__ " + name + "_(missing_audio)";
  fix_file_name(marker);
  save_file_or_say(folder / cp1251::to_utf8(marker), "");
  std::vector<uint8_t> bytes;
  if (find_in_b(kAo8, entry.c_str())) audio_to_buffer(entry.c_str(), kAo8, bytes);
  save_file_or_say(folder / cp1251::to_utf8(name),
                   std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void reset_word_pronunciation() {
  gl_AUDIO_TEXT_ONLY = gl_AUDIO_GER = gl_AUDIO_SKIP = gl_AUDIO_REPEAT = gl_AUDIO_OGG_WITHOUT_H = 0;
  gl_AUDIO_NOLATIN = 1;
  gl_say_word = 1;
  gl_audio_result = 0;
  // false drops the gathered lines, so a reset adds nothing to ___date.txt.
  close_date_log(false);
  if (gl_fl_audio_bulk_eng) std::fclose(gl_fl_audio_bulk_eng);
  gl_fl_audio_bulk_eng = nullptr;
  g_play_list.clear();
  g_batch_name.clear();
}

}  // namespace wb
