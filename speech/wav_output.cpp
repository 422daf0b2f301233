/*
 * Builds the sound of words from recorded parts and writes it as 16-bit mono PCM into the current
 * WAV sink. begin_wav_output sets the sink, starts the count and writes a header with zero sizes,
 * so it comes before the first write_audio8; end_wav_output puts the counted size into that
 * header. read_8 is the main way in: it tries a folder of recordings, then the part lists, then
 * the key without its stress marks, and syllables last. Parts gather in the shared gl_buffer8, so
 * that the end can be trimmed before anything is written.
 */
#include "speech/wav_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include "base/folders.h"
#include "base/last_file.h"
#include "foundation/char_classes.h"
#include "foundation/result_files.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "platform/audio/clips.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "speech/letters.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/syllable_stress.h"
#include "stress/phrase_stress.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

WavSink* gl_fl_audio8 = nullptr;
int64_t gl_len_audio8 = 0;
std::vector<uint8_t> gl_buffer8;
// 1 while the recordings folder is worth asking. read_8_from_folder sets 0 when the folders it
// looks for are missing, which spares a disk search for later words; reset_wav_output sets 1
// again.
uint8_t gl_fg_wav7 = 1;
std::filesystem::path gl_recordings_root;
std::unique_ptr<FileWavSink> gl_wav_file;

namespace {
long g_missing_notes = 0;  // calls of the notes of words not read whole
}  // namespace

namespace {

// Remembers a failed write until the next begin_wav_output, because write_audio8 returns nothing;
// end_wav_output reports it.
bool g_sink_failed = false;
bool g_full_reported = false;

void put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

void oops(std::string_view text) { platform::message_box_a(0, text, platform::kOopsTitle, platform::MB_ICONERROR); }

constexpr std::string_view kShortAudio[] = {"да"_cp, "д'а"_cp, "и"_cp,  "й"_cp,   "или"_cp, "ил'и"_cp,
                                            "ли"_cp, "в"_cp,   "с"_cp,  "е"_cp,   "не"_cp,  "н'е"_cp};
constexpr std::string_view kLongAudio[] = {"се"_cp};

bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp1251::to_lower(a[i]) != cp1251::to_lower(b[i])) return false;
  return true;
}

bool in_table(std::string_view key, std::span<const std::string_view> table) {
  return std::any_of(table.begin(), table.end(), [&](std::string_view e) { return same_folded(e, key); });
}

// Writes the first `size` bytes of the buffer, less a trim (nothing when
// the trim is larger than the sound), said as the syllable stress asks.
void write_trimmed(const std::vector<uint8_t>& buffer, size_t size, size_t trim) {
  if (size <= trim) return;
  if (current_syllable_stress() == SyllableStress::as_recorded) {
    write_audio8(buffer.data(), size - trim);
    return;
  }
  // The trim comes before the stress change, so that change works on just the sound that is kept.
  // size must not be larger than the buffer.
  const std::vector<uint8_t> said = said_with_stress({buffer.data(), size - trim}, current_syllable_stress());
  write_audio8(said.data(), said.size());
}

}  // namespace

const std::array<uint8_t, kWavHeaderSize>& gl_wav_header() {
  static const std::array<uint8_t, kWavHeaderSize> header = wav_header(0);
  return header;
}

std::array<uint8_t, kWavHeaderSize> wav_header(uint32_t data_size) {
  std::array<uint8_t, kWavHeaderSize> h{};
  std::memcpy(&h[0], "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 46 header bytes plus the data less 8
  // is data + 38, so 1000 bytes give 1038. With no size known yet both fields stay 0 until
  // fix_wav_header.
  put32(&h[4], data_size ? data_size + 38 : 0);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  // A format block of 18 bytes ends with a 2-byte extension length, left at 0; this puts the data
  // mark at 38 and the samples at 46.
  put32(&h[16], 18);
  h[20] = 1;  // PCM
  h[22] = 1;  // one channel
  put32(&h[24], kWavRate);
  put32(&h[28], kWavRate * 2);
  h[32] = 2;
  h[34] = 16;
  std::memcpy(&h[38], "data", 4);
  put32(&h[42], data_size);
  return h;
}

bool MemoryWavSink::write(const uint8_t* b, size_t size) {
  bytes.insert(bytes.end(), b, b + size);
  return true;
}

bool MemoryWavSink::write_at(size_t position, const uint8_t* b, size_t size) {
  if (position + size > bytes.size()) return false;
  std::memcpy(bytes.data() + position, b, size);
  return true;
}

bool FileWavSink::open(const std::filesystem::path& path, std::string& why) {
  failed_ = false;
  return file_.open(path, why);
}

bool FileWavSink::write(const uint8_t* b, size_t size) {
  std::string why;
  // After one failure nothing more is tried, so the file cannot go on behind a gap, and close
  // abandons it instead of committing it.
  if (!failed_ && !file_.write(std::span<const uint8_t>(b, size), why)) failed_ = true;
  return !failed_;
}

bool FileWavSink::write_at(size_t position, const uint8_t* b, size_t size) {
  std::string why;
  if (!failed_ && !file_.write_at(position, std::span<const uint8_t>(b, size), why)) failed_ = true;
  return !failed_;
}

bool FileWavSink::close() {
  if (!file_.is_open()) return !failed_;
  std::string why;
  if (failed_) {
    file_.abandon();
    return false;
  }
  return file_.commit(why);
}

void fix_wav_header(uint32_t data_size, WavSink& sink) {
  uint8_t four[4];
  put32(four, data_size);
  if (!sink.write_at(42, four, 4)) g_sink_failed = true;
  put32(four, data_size + 38);
  if (!sink.write_at(4, four, 4)) g_sink_failed = true;
}

// Keeps a plain pointer, so the sink must live until end_wav_output.
void begin_wav_output(WavSink& sink) {
  gl_fl_audio8 = &sink;
  gl_len_audio8 = 0;
  g_sink_failed = !sink.write(gl_wav_header().data(), kWavHeaderSize);
  g_full_reported = false;
  gl_buffer8.reserve(1000000);
}

bool end_wav_output() {
  // The sink must still be open, since the sizes are written back into its start; a FileWavSink
  // has to be closed after this, not before.
  if (!gl_fl_audio8) return false;
  fix_wav_header(static_cast<uint32_t>(gl_len_audio8), *gl_fl_audio8);
  gl_fl_audio8 = nullptr;
  return !g_sink_failed;
}

void write_audio8(const uint8_t* bytes, size_t size) {
  if (!gl_fl_audio8 || size == 0) return;
  // Checked before the write and in 64 bits, so the sum cannot wrap and a piece that would pass
  // the limit is left out whole.
  if (gl_len_audio8 + static_cast<int64_t>(size) > kWavDataMax) {
    if (!g_full_reported) oops("The WAV output is full (2 GB): the rest of the text is not written.");
    g_full_reported = true;
    return;
  }
  if (!gl_fl_audio8->write(bytes, size)) g_sink_failed = true;
  gl_len_audio8 += static_cast<int64_t>(size);
}

size_t tail_trim(const std::string& key) {
  if (in_table(key, kLongAudio)) return 4800;
  if (in_table(key, kShortAudio)) return 960;
  return kPartsTailTrim;
}

// Returns -1 only when the key has no part list. A missing part is reported and skipped, so a
// known key can give 0 or an incomplete sound; unread counts such parts. The total matches the
// buffer's length only if the buffer came in empty, which gather sees to.
int64_t fill_buffer8(const std::string& key, std::vector<uint8_t>& buffer, long* unread) {
  if (unread) *unread = 0;
  const WordPair* entry = find_part_list(key);
  if (!entry) return -1;
  std::string parts;
  uncompress_audio82(entry->key, parts);
  int64_t total = 0;
  size_t at = 0;
  while (at < parts.size()) {
    size_t end = parts.find(' ', at);
    if (end == std::string::npos) end = parts.size();
    const std::string name = parts.substr(at, std::min(end - at, kPartNameMax));
    at = end + 1;
    if (name.empty()) continue;
    bool whole = true;
    const int64_t got = audio_to_buffer(name.c_str(), kPackListFirst + 8, buffer, &whole);
    if (got < 0)
      oops_box_once_per_run("%s missing in audio8", name + " missing in audio8 (" + entry->key.get() + ")");
    else
      total += got;
    if ((got < 0 || !whole) && unread) ++*unread;
  }
  return total;
}

namespace {

// Gathers the key into gl_buffer8 (emptied first). A key with a part that
// could not be read whole is listed in the log: the shared parts (the
// silence that ends most clips) may still be there when its own sound is
// not.
int64_t gather(const std::string& key, std::FILE* log) {
  gl_buffer8.clear();
  long unread = 0;
  const int64_t got = fill_buffer8(key, gl_buffer8, &unread);
  if (unread > 0) note_damaged_word(log, key);
  return got;
}

// Whether the first occurrence of what in key stands alone (after the
// class digit or a separator, before the end or a separator).
bool stands_alone(const std::string& key, std::string_view what, bool blanks) {
  // Folding keeps one byte a letter, so a position in folded also holds in key. In 5карате the
  // word is found at 1, right behind the class digit, and ends at 7, the key's size, so it stands
  // alone; in 5каратека a letter follows and it does not.
  std::string folded = key, w(what);
  cp1251::lower_in_place(folded);
  cp1251::lower_in_place(w);
  const size_t at = folded.find(w);
  if (at == std::string::npos) return false;
  auto separator = [&](char c) { return blanks ? ascii_space.has(c) : c == '_'; };
  const bool start = at == 1 || (at > 0 && separator(key[at - 1]));
  const size_t end = at + w.size();
  return start && (end == key.size() || separator(key[end]));
}

// "_д'а" -> "_да" and the like at the end of a group.
bool apply_particle_rule(std::string& copy) {
  if (copy.size() < 4 || copy.find('\'') == std::string::npos) return false;
  const std::string_view tail = std::string_view(copy).substr(copy.size() - 4);
  char vowel = 0;
  if (same_folded(tail, "_д'а"_cp))
    vowel = "а"_cp[0];
  else if (same_folded(tail, "_н'е"_cp) || same_folded(tail, "_щ'е"_cp))
    vowel = "е"_cp[0];
  if (!vowel) return false;
  // Drops the mark and the vowel, then puts the vowel back: _д'а is four bytes, loses 'а and
  // becomes _да. Marks earlier in the key stay.
  copy.resize(copy.size() - 2);
  copy += vowel;
  return true;
}

std::string without(std::string s, char c) {
  std::erase(s, c);
  return s;
}

}  // namespace

// Tries the key from its exact form to looser ones and stops at the first that has an entry. -1
// does not mean silence: it also follows a call of read_sylables8.
int read_8(const std::string& key, int, std::FILE* log) {
  if (!key.empty() && ascii_latin.has(key[0])) {
    read_letter_by_letter(key, log);
    return 1;
  }
  if (!key.empty() && key[0] == '5' &&
      (stands_alone(key, "карате"_cp, false) || stands_alone(key, "к`арате"_cp, true)))
    return -1;
  if (!part_lists_loaded()) return -1;
  if (gl_fg_wav7 == 1 && read_8_from_folder(key) == 1) return 1;
  int64_t got = gather(key, log);
  if (got >= 0) {
    write_trimmed(gl_buffer8, static_cast<size_t>(got), got > static_cast<int64_t>(kPartsTrimThreshold) ? kPartsTailTrim : 0);
    return 1;
  }
  const bool stressed = key.find('`') != std::string::npos;
  bool half = key.find('\'') != std::string::npos;
  std::string copy = key;
  if (apply_particle_rule(copy)) {
    if (copy.find('\'') == std::string::npos) half = false;
    got = gather(copy, log);
    if (got >= 0) {
      const size_t trim = got > static_cast<int64_t>(kPartsTrimThreshold) ? tail_trim(copy) : 0;
      write_trimmed(gl_buffer8, static_cast<size_t>(got), trim);
      return 1;
    }
  }
  if (copy.empty() || copy[0] != '5' || (!stressed && copy.find('\'') == std::string::npos)) {
    read_sylables8(copy, log);
    return -1;
  }
  std::string plain = copy;
  if (stressed) plain = without(plain, '`');
  if (half) plain = without(plain, '\'');
  // The unmarked parts may stand in only if the word is stressed the same without its marks;
  // otherwise the listener would hear another stress.
  if (is_stress_good_audio8(copy, plain) == -1) return -1;
  got = gather(plain, log);
  if (got < 0) {
    read_sylables8(copy, log);
    return -1;
  }
  const size_t trim = got > static_cast<int64_t>(kPartsTrimThreshold) ? tail_trim(plain) : 0;
  write_trimmed(gl_buffer8, static_cast<size_t>(got), trim);
  return 1;
}

// Puts both spellings between the same frame words and through the phrase stressing, and compares
// the results with case folded. The class digit is dropped and underscores become blanks:
// 5добр`о_утро is stressed as добр`о утро.
int is_stress_good_audio8(const std::string& marked, const std::string& unmarked) {
  auto stress_of = [](const std::string& key) {
    std::string inner = key.size() > 1 ? key.substr(1) : std::string();
    std::replace(inner.begin(), inner.end(), '_', ' ');
    const std::string phrase = "оук "_cp.data() + inner + " " + std::string("оук."_cp);
    std::string out;
    put_stress_on_phrase(phrase.c_str(), out, -1, 1, nullptr);
    cp1251::lower_in_place(out);
    return out;
  };
  return stress_of(marked) == stress_of(unmarked) ? 1 : -1;
}

int read_8_from_folder(const std::string& key) {
  const std::filesystem::path root = gl_recordings_root.empty() ? dir_alt / "_A8" : gl_recordings_root;
  std::error_code ec;
  const bool any = std::filesystem::is_directory(root / "_WAV8", ec) ||
                   std::filesystem::is_directory(root / "_WAV71", ec) ||
                   std::filesystem::is_directory(root / "_WAV7", ec);
  if (!any) {
    gl_fg_wav7 = 0;
    return -1;
  }
  auto file_of = [](const std::string& name) { return cp1251::to_utf8(name); };
  std::string name = (!key.empty() && key[0] == '5' ? key.substr(1) : key) + ".wav";
  fix_file_name(name);
  auto exists = [&](const char* folder, const std::string& n) {
    const auto p = root / folder / file_of(n);
    return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path();
  };
  std::filesystem::path found = exists("_WAV8", name);
  if (found.empty() && !key.empty() && key[0] == '5') found = exists("_WAV7", name);
  if (found.empty() && is_bulgarian_word(key)) found = exists("_WAV7_BG", name);
  if (found.empty() && get_ct_stress(key.c_str()) == 1) found = exists("_WAV7_ONE", name);
  if (found.empty()) found = exists("_WAV71", name);
  if (found.empty()) found = exists("_WAV7_BULK", name);
  // The same two steps as in read_8, with file names in place of part lists: first the particle
  // rule, then the key without marks if its stress stays the same.
  if (found.empty() && !key.empty() && key[0] == '5') {
    std::string copy = key;
    if (apply_particle_rule(copy)) found = exists("_WAV7", copy.substr(1) + ".wav");
    if (found.empty() && (key.find('`') != std::string::npos || copy.find('\'') != std::string::npos)) {
      const std::string plain = without(without(copy, '`'), '\'');
      if (is_stress_good_audio8(copy, plain) == -1) return -1;
      found = exists("_WAV7", plain.substr(1) + ".wav");
    }
  }
  if (found.empty()) return -1;
  std::vector<uint8_t> samples;
  if (!audio::LoadClip(found.string(), audio::PcmFormat(kWavRate, 16, 1), samples) || samples.size() < 2) {
    oops_box_once_per_run("recording unreadable", "The recording " + found.string() + " cannot be read.");
    return -1;
  }
  const size_t lead = len_zero_samples(samples.data(), samples.size());
  const size_t rest = samples.size() - lead;
  // The end is measured in what is left behind the leading zeros, so a clip of zeros is not
  // counted twice: of 1000 zero bytes lead is 1000, rest and sound are 0, and nothing is written.
  const size_t tail = len_zero_samples_PREV(samples.data() + samples.size(), rest);
  const size_t sound = rest - tail;
  const size_t trim = tail_trim(key);
  // Goes to write_audio8 directly, so the syllable stress does not change a recording from the
  // folder. A sound no longer than the trim is left out, yet the key counts as read.
  if (sound > trim) write_audio8(samples.data() + lead, sound - trim);
  return 1;
}

int read_8_no_search(const std::string& key, int, std::FILE* log) {
  const int64_t got = gather(key, log);
  if (got < 0) {
    oops_box_once_per_run("|%s|", "|" + key + "|");
    note_missing_word(log, key);
    return -1;
  }
  size_t trim = kPartsTailTrim;
  // с is also in the short table, so it has to be tested before that table to keep its whole
  // sound. The trim does not depend on the length here, unlike in read_8.
  if (in_table(key, kLongAudio))
    trim = 4800;
  else if (same_folded(key, "с"_cp))
    trim = 0;
  else if (in_table(key, kShortAudio))
    trim = 960;
  write_trimmed(gl_buffer8, static_cast<size_t>(got), trim);
  return 1;
}

long missing_word_notes() { return g_missing_notes; }

void note_missing_word(std::FILE* log, std::string_view word) {
  // Counted even without a log, so missing_word_notes is right for callers that pass null. The
  // precision in the format is needed because a string_view need not end with a zero byte.
  ++g_missing_notes;
  if (log) std::fprintf(log, "%s%.*s\r\n", "липсва дума: "_cp.data(), int(word.size()), word.data());
}

void note_damaged_word(std::FILE* log, std::string_view word) {
  ++g_missing_notes;
  if (log) std::fprintf(log, "%s%.*s\r\n", "повреден запис в пакета: "_cp.data(), int(word.size()), word.data());
}

void note_unread_word(std::FILE* log, std::string_view word) {
  ++g_missing_notes;
  if (log) std::fprintf(log, "%s%.*s\r\n", "непрочетена дума: "_cp.data(), int(word.size()), word.data());
}

int read_8_silence(unsigned count) {
  if (!part_lists_loaded()) return -1;
  static const std::vector<uint8_t> zero(kSilenceUnit, 0);
  for (unsigned i = 0; i < count; ++i) write_audio8(zero.data(), zero.size());
  return 1;
}

int read_8_silence_057() {
  if (!part_lists_loaded()) return -1;
  static const std::vector<uint8_t> zero(kSilenceUnit, 0);
  for (int i = 0; i < 11; ++i) write_audio8(zero.data(), zero.size());
  // Fills up to kSentencePause exactly. The rest is read from the one-unit block, so
  // kSentencePause must lie between 11 and 12 units.
  write_audio8(zero.data(), kSentencePause - 11 * kSilenceUnit);
  return 1;
}

// Steps by whole 16-bit samples, so the result is even and a cut does not split a sample: bytes 0
// 0 0 5 give 2. A single last byte is not looked at.
size_t len_zero_samples(const uint8_t* start, size_t length) {
  size_t at = 0;
  while (at + 1 < length && start[at] == 0 && start[at + 1] == 0) at += 2;
  return at;
}

size_t len_zero_samples_PREV(const uint8_t* end, size_t limit) {
  size_t back = 0;
  while (back + 2 <= limit && end[-1 - static_cast<ptrdiff_t>(back)] == 0 &&
         end[-2 - static_cast<ptrdiff_t>(back)] == 0)
    back += 2;
  return back;
}

void audio_export(const std::string& key, int list, const std::filesystem::path& folder) {
  (void)list;
  const WordPair* entry = find_part_list(key);
  if (!entry) return;
  std::vector<uint8_t> block;
  const int64_t got = fill_buffer8(entry->key.get(), block);
  if (got <= 0) return;
  std::string name = std::string(entry->key) + ".wav";
  const auto path = folder / cp1251::to_utf8(name);
  FileWavSink sink;
  std::string why;
  if (!sink.open(path, why)) {
    oops("Cannot open " + cp1251::from_utf8(path.string()) + ", reason: " + cp1251::from_utf8(why));
    return;
  }
  const auto header = wav_header(static_cast<uint32_t>(block.size()));
  const bool ok = sink.write(header.data(), header.size()) && sink.write(block.data(), block.size());
  // close comes first in the test so that it runs even after a failed write and the file is
  // abandoned.
  if (!sink.close() || !ok) oops("ERROR: Can't close the " + name + " file");
}

int generate_gl_fl_audio8_from_dropped_audio(const std::string& prefix, std::string* name, std::string* folder) {
  if (gl_dropped.empty()) return -1;
  // Without the final slashes filename() gives the last name: /a/b/ becomes /a/b, which makes the
  // folder /a and a file ending in _b.wav. A lone slash is kept.
  std::string dropped = gl_dropped;
  while (dropped.size() > 1 && dropped.back() == '/') dropped.pop_back();
  const std::filesystem::path path(cp1251::to_utf8(dropped));
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string file = prefix + "_" + cp1251::from_utf8(path.filename().string()) + ".wav";
  if (folder) *folder = cp1251::from_utf8(dir.string());
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    oops("Cannot change to folder " + dropped + ", reason: " + std::strerror(ENOENT) + ", (errno = " +
         std::to_string(ENOENT) + ")\n");
    return -1;
  }
  auto sink = std::make_unique<FileWavSink>();
  std::string why;
  if (!sink->open(dir / cp1251::to_utf8(file), why)) {
    oops("Cannot open " + file + ", reason: " + cp1251::from_utf8(why) + ", (errno = " +
         std::to_string(sink->error_number()) + ")");
    return -1;
  }
  // Ownership moves first, and the plain pointer is taken from the new owner. No header is written
  // here; begin_wav_output does that.
  gl_wav_file = std::move(sink);
  gl_fl_audio8 = gl_wav_file.get();
  if (name) *name = file;
  return 1;
}

void reset_wav_output() {
  gl_wav_file.reset();
  gl_fl_audio8 = nullptr;
  gl_len_audio8 = 0;
  gl_buffer8.clear();
  gl_fg_wav7 = 1;
  gl_recordings_root.clear();
  g_sink_failed = false;
  g_full_reported = false;
  g_missing_notes = 0;
  reset_syllable_stress();
}

}  // namespace wb
