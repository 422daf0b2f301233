// The run of the console speech tool: options, other copies, usage and
// listings, voice choice, input, text preparation, dictionaries, output
// checks, then one output road, and the clean-up. The speech engines and
// everything that touches the system come in through RunContext, so a run
// can be driven whole by a test.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "murcli/copies.h"
#include "murcli/dictionaries.h"
#include "murcli/file_reading.h"
#include "murcli/options.h"
#include "murcli/subtitle_input.h"
#include "murcli/usage.h"

namespace wb::platform {
class Clipboard;
}

namespace wb::murcli {

enum class OutputRoad { device, file, standard_output };

// What the engines receive to speak or write.
struct RenderRequest {
  OutputRoad road = OutputRoad::device;
  const std::vector<std::u16string>* lines = nullptr;  // TextLines
  const Options* options = nullptr;
  Dictionaries* dictionaries = nullptr;  // applied per chunk when loaded
  RunFlags* flags = nullptr;
  PauseReceiver* pause = nullptr;  // device road only
  std::ostream* out = nullptr;       // standard output (messages; the audio with -o)
  std::ostream* warnings = nullptr;  // messages while standard output carries the audio
  std::ostream* progress = nullptr;  // where a -dp bar may go (a terminal); null for none
  // Set when the LRC or SRT file could not be saved (the run goes on).
  bool* timed_text_lost = nullptr;
};

// The speech engines behind one interface.
class SpeechEngines {
 public:
  virtual ~SpeechEngines() = default;
  // Chooses a voice by name or language code; with listing every engine is
  // enumerated completely. False when no voice was chosen.
  virtual bool SelectVoice(const std::u16string& name, int32_t language_id, bool listing) = 0;
  virtual VoiceLists voices() const = 0;
  virtual std::vector<std::u16string> ListAudioOutputs() = 0;
  virtual int SpeechEngine() const = 0;  // 0 SAPI 4, 1 SAPI 5, 2 Speech Platform
  // Starts the chosen voice: fills Voice.Name, drops unusable rate and
  // pitch values, fills the missing output format values.
  virtual bool InitVoice(Options& options) = 0;
  virtual void PrintVoiceParams(std::ostream& out) = 0;
  // Turns the voice tags of a subtitle entry into the readers' markup
  // (SAPI XML elements); empty when the chosen voice takes none.
  virtual VoiceTagConverter SubtitleVoiceTags() const { return {}; }
  // Speaks or writes the text; false when the render loop reported an error.
  virtual bool Render(const RenderRequest& request) = 0;
  virtual void FreeEngines() = 0;
};

// Engines for a system without any: no voices, no outputs.
class NoEngines : public SpeechEngines {
 public:
  bool SelectVoice(const std::u16string&, int32_t, bool) override { return false; }
  VoiceLists voices() const override { return {}; }
  std::vector<std::u16string> ListAudioOutputs() override { return {}; }
  int SpeechEngine() const override { return 1; }
  bool InitVoice(Options&) override { return false; }
  void PrintVoiceParams(std::ostream&) override {}
  bool Render(const RenderRequest&) override { return false; }
  void FreeEngines() override {}
};

struct RunContext {
  std::vector<std::string> args;  // without the program name, as given (UTF-8)
  std::string program_path;
  std::ostream* out = nullptr;    // standard output
  std::ostream* warnings = nullptr;  // where dictionary problems go while standard output carries audio
  std::istream* in = nullptr;     // standard input
  // Standard input's file when it is a regular one (murcli -i < notes.txt),
  // so that no output is written over it.
  std::optional<FileIdentity> stdin_file;
  // Standard output's file when it is a regular one (murcli -o >> a.wav):
  // with -o an output like any other.
  std::optional<FileIdentity> stdout_file;
  std::ostream* progress = nullptr;  // a terminal for the -dp bar, or null
  std::ostream* progress_with_audio = nullptr;  // the same while standard output carries audio
  SpeechEngines* engines = nullptr;
  CopyControl* copies = nullptr;
  // The clipboard, reached only for -c; null (with the reason) when the
  // system has none to offer, such as a session without a display.
  std::function<platform::Clipboard*(std::string& reason)> clipboard;
};

// The whole run; returns the exit code.
int Main(RunContext& context);

// Subtitle format by extension: 1 srt, 2 ssa, 3 ass, 4 smi/sami, 5 vtt,
// 6 lrc; 0 for any other.
int SubtitleFormatOfFileName(const std::string& name);
inline bool IsSubtitleFileName(const std::string& name) { return SubtitleFormatOfFileName(name) != 0; }

}  // namespace wb::murcli
