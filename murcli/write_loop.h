// The write loop: the prepared text cut into chunks at tags and sentence
// ends, passed through the dictionaries, wrapped in the voice markup of the
// tags in force, and spoken by the chosen engine into an audio target, with
// pauses and silences written between the chunks as samples.
//
// Chunks follow the engine family: the default family takes up to 3,500
// characters of whole sentences (1,024 and one sentence with -e), writes
// pauses as silence between chunks; the second family takes one sentence
// of at most 1,024 and appends pauses as markup.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/copies.h"
#include "murcli/dictionaries.h"
#include "murcli/input_checks.h"
#include "murcli/options.h"
#include "murcli/progress.h"
#include "murcli/render_routines.h"
#include "murcli/speech_engine.h"
#include "murcli/timed_text.h"
#include "murcli/visemes.h"
#include "murcli/voice_tags.h"

namespace wb::murcli {

// Where the audio of a write loop goes. Chunk boundaries let a streaming
// target hand its audio on.
class AudioTarget {
 public:
  virtual ~AudioTarget() = default;
  // False with a message when the bytes could not be kept.
  virtual bool Write(std::span<const uint8_t> bytes, std::string& error) = 0;
  virtual bool EndOfChunk(std::string& error) {
    (void)error;
    return true;
  }
  virtual uint64_t size() const = 0;
  // False with a message when `more` bytes beyond size() could never be
  // kept (a WAV file cannot hold 4 GiB); asked before long silences, so
  // that nothing is written in vain.
  virtual bool Fits(uint64_t more, std::string& error) const {
    (void)more, (void)error;
    return true;
  }
};

// Audio kept in memory.
class MemoryTarget : public AudioTarget {
 public:
  bool Write(std::span<const uint8_t> bytes, std::string&) override {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return true;
  }
  uint64_t size() const override { return data.size(); }
  std::vector<uint8_t> data;
};

// Bytes of ms of silence in a format: rounded to the nearest byte (halves
// to even), then down to whole frames; 0 for ms <= 0.
uint64_t SilenceByteCount(const WaveFormat& format, int64_t milliseconds);
// Appends ms of silence (0 bytes, 0x80 for 8-bit samples) to the target in
// pieces of at most kSilencePiece bytes from one fixed buffer, however long
// the silence; false with the target's message.
inline constexpr size_t kSilencePiece = 8000;
bool WriteSilence(AudioTarget& target, const WaveFormat& format, int64_t milliseconds, std::string& error);

// The trimmed text with the begin and end silences (-sb, -se) around it:
// leading white space cut to one character, trailing white space removed.
std::u16string PrepareText(std::u16string_view text, const std::u16string& silence_begin,
                           const std::u16string& silence_end);

// The clips of "{{audio=FILE}}" tags a run could not put in, each named
// once as an error line (on the stream given; none: only counted).
class ClipReport {
 public:
  explicit ClipReport(std::ostream* out) {
    if (out) printer_.emplace(*out);
  }
  void LeftOut(const std::string& file, std::string_view why);
  bool any() const { return !named_.empty(); }

 private:
  std::optional<ErrorPrinter> printer_;
  std::set<std::string> named_;
};

struct WriteLoopSetup {
  VoiceEngine* engine = nullptr;
  const TVoiceInfoList* voice_infos = nullptr;  // for voice tags
  VoiceTextFlags voice_flags;
  WaveFormat format;  // the format the target receives
  // The format the engine speaks in (SamplesPerSec 0: the same); its audio
  // is converted chunk by chunk when they differ.
  WaveFormat engine_format{0, 0, 0, 0, 0, 1};
  const std::vector<std::u16string>* lines = nullptr;
  const Options* options = nullptr;
  Dictionaries* dictionaries = nullptr;
  RunFlags* flags = nullptr;
  ProgressDisplay* progress = nullptr;
  // LRC and SRT lines of the chunks (null or not wanted: none).
  TimedText* timed = nullptr;
  // Clips as the sound device plays them: any file name, read as WAV
  // unless it ends in ".mp3".
  bool device_clips = false;
  // Mouth shapes and word starts of the speech, by output byte (-vs).
  VisemeLog* visemes = nullptr;
  // Every chunk handed to the engine, prepared, and the output byte at which
  // each of its words starts, by the engine's word events (for tests).
  std::vector<std::u16string>* spoken = nullptr;
  std::vector<uint64_t>* word_bytes = nullptr;
  // Where clips that could not be put in are named (null: nowhere).
  ClipReport* clips = nullptr;
};

// Runs the loop; false with the engine's or the target's message on an
// error (the loop ends there).
bool RunWriteLoop(const WriteLoopSetup& setup, AudioTarget& target, std::string& error);

}  // namespace wb::murcli
