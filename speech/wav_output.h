// The current WAV output and the part readers that append to it.
//
// Every WAV file of the workbench starts with the 46-byte WavHeader: mono
// 16-bit PCM at 48,000 Hz with an 18-byte format chunk, the data size at
// offset 42 and the RIFF size (data size + 38) at offset 4. At most one
// output is current (gl_fl_audio8); the readers below append the sound of a
// token, a run of silence or a recording to it and add what they wrote to
// gl_len_audio8. Protocol: begin_wav_output, append, end_wav_output.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"

namespace wb {

inline constexpr size_t kWavHeaderSize = 46;
inline constexpr uint32_t kWavRate = 48000;
inline constexpr size_t kSilenceUnit = 4800;      // bytes of one 50 ms silence
inline constexpr size_t kSentencePause = 57130;   // bytes of read_8_silence_057
inline constexpr size_t kPartsTrimThreshold = 10000;  // gathered parts above this lose their tail
// The most sound bytes one output takes (its sizes are 32-bit fields).
inline constexpr int64_t kWavDataMax = 0x7FFFFFFF - static_cast<int64_t>(kWavHeaderSize);

// The header template (both size fields 0), and a header for a data size.
const std::array<uint8_t, kWavHeaderSize>& gl_wav_header();
std::array<uint8_t, kWavHeaderSize> wav_header(uint32_t data_size);

// Where an output's bytes go: a file, or memory (tests, the player).
class WavSink {
 public:
  virtual ~WavSink() = default;
  virtual bool write(const uint8_t* bytes, size_t size) = 0;
  // Overwrites bytes already written (the header sizes).
  virtual bool write_at(size_t position, const uint8_t* bytes, size_t size) = 0;
};

class MemoryWavSink : public WavSink {
 public:
  bool write(const uint8_t* bytes, size_t size) override;
  bool write_at(size_t position, const uint8_t* bytes, size_t size) override;
  std::vector<uint8_t> bytes;
};

// A WAV file through the one save path (platform/file_replace.h): the old
// file stays until close() puts the new one in place, and a sink given up
// without close(), or one whose writes failed, leaves it as it was.
class FileWavSink : public WavSink {
 public:
  // Starts the file; false with the reason (and error_number()) when it
  // cannot be made.
  bool open(const std::filesystem::path& path, std::string& why);
  int error_number() const { return file_.error_number(); }
  bool write(const uint8_t* bytes, size_t size) override;
  bool write_at(size_t position, const uint8_t* bytes, size_t size) override;
  // Puts the file in place; false when a write or the save failed (the old
  // file stays).
  bool close();

 private:
  platform::FileSave file_;
  bool failed_ = false;
};

// The current output (null between outputs), its sound bytes, and the
// block that receives the parts of one token.
extern WavSink* gl_fl_audio8;
extern int64_t gl_len_audio8;
extern std::vector<uint8_t> gl_buffer8;
// 1 until the first look for the recording folders finds none.
extern uint8_t gl_fg_wav7;
// The folder that holds the recording folders (_WAV8, _WAV7, ...); empty:
// "_A8" in the data folder.
extern std::filesystem::path gl_recordings_root;

// Writes the header into the sink and makes it the current output.
void begin_wav_output(WavSink& sink);
// Fills in the sizes and leaves no current output. False when the sink
// failed at any point of the output.
bool end_wav_output();
// Appends sound bytes to the current output (the count is added); past the
// 2 GB a WAV output can describe the rest is refused with a box, once.
void write_audio8(const uint8_t* bytes, size_t size);

// Both size fields of a WAV image in the sink.
void fix_wav_header(uint32_t data_size, WavSink& sink);

// Gathers the parts of the key's part list behind what buffer holds: the
// bytes placed, -1 when the key has no part list. A part that cannot be
// read whole shows "%s missing in audio8" and is skipped; `unread` (when
// given) gets how many were.
int64_t fill_buffer8(const std::string& key, std::vector<uint8_t>& buffer, long* unread = nullptr);

// Speaks one token with every fall-back (recordings, parts, the particle
// and stress variants, syllables, letters): 1 when sound was appended, -1
// otherwise (fall-backs may still have appended sound). log: missing
// syllables and letters, or null. A key whose part list names a part that
// cannot be read whole is listed in the log as a missing word, whatever
// its other parts give (here and in read_8_no_search), as a damaged one.
int read_8(const std::string& key, int unused, std::FILE* log);
int read_8_from_folder(const std::string& key);
// A key known to have a part list; "|%s|" box and -1 when it has none (the
// box once per reading run; the key is then noted in the log as a missing
// word).
int read_8_no_search(const std::string& key, int unused, std::FILE* log = nullptr);
// Notes a word that could not be spoken in a reading run's list of missing
// words, "липсва дума: %s"; nothing without a log.
void note_missing_word(std::FILE* log, std::string_view word);
// Notes a word the pack holds but could not give whole (a part it cannot
// read, a clip past its end), "повреден запис в пакета: %s": a broken pack,
// not a word to record; nothing without a log.
void note_damaged_word(std::FILE* log, std::string_view word);
// Notes a word that gave no sound at all and no line of its own,
// "непрочетена дума: %s"; nothing without a log.
void note_unread_word(std::FILE* log, std::string_view word);
// The calls of the three notes above so far (with a log or without).
long missing_word_notes();
int read_8_silence(unsigned count);
int read_8_silence_057();
int is_stress_good_audio8(const std::string& marked, const std::string& unmarked);

// Silent (zero) samples at the start of bytes, and just before end (at
// most limit bytes), in bytes.
size_t len_zero_samples(const uint8_t* start, size_t length);
size_t len_zero_samples_PREV(const uint8_t* end, size_t limit);

// Writes the key's parts as "<stored key>.wav" into the folder; nothing
// when the key has no part list or no part could be read.
void audio_export(const std::string& key, int list, const std::filesystem::path& folder = ".");

// Opens "<prefix>_<name of the last opened or dropped file>.wav" in that
// file's folder as the current output's file (gl_wav_file, and
// gl_fl_audio8); the caller then writes the header (begin_wav_output). 1,
// or -1 when no file was opened or its folder cannot be written (a box
// names it). name and folder receive the file's name and folder (1251).
extern std::unique_ptr<FileWavSink> gl_wav_file;
int generate_gl_fl_audio8_from_dropped_audio(const std::string& prefix, std::string* name, std::string* folder);

// The tail trim of a key: 4,800 bytes for "се", 960 for the short words
// (да, и, или, ...), kPartsTailTrim for any other key; a key read by its
// own name (read_8) always loses kPartsTailTrim. A recorded clip holds at
// least the larger of the two as silence behind its sound.
inline constexpr size_t kPartsTailTrim = 1920;
size_t tail_trim(const std::string& key);
// The most a reader trims off the key's clip.
inline size_t largest_tail_trim(const std::string& key) { return std::max(tail_trim(key), kPartsTailTrim); }

void reset_wav_output();

}  // namespace wb
