// The option variables of a run and the two sources that set them: the
// configuration file (one option per line) and the command line. The
// command line is read second: its values replace single values of the
// file, and repeatable options (-f, -fl, -t, -d, -ln, --voiceN-langid) add
// to what the file added. Both read one table of option names, which the
// usage text and the manual page's check read too. A malformed value is
// ignored or resets the value, option by option; an option that ends the
// command line without its value, or is followed by another option name
// ("-w -v 50"), is noted (MissingValue) for the run to refuse: a file or a
// text named like an option is written "./-v" or with more words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "murcli/foreign_text.h"
#include "murcli/text_filters.h"

namespace wb::murcli {

enum class Source : uint8_t { files = 0, clipboard = 1, command_line = 2, standard_input = 3 };
enum TextEncoding : int { kAnsi = 0, kUtf8 = 1, kUtf16le = 2 };

struct TVoiceSettings {
  std::u16string Name;  // display name of the chosen voice
  int32_t Rate = 0, Pitch = 0, Volume = 0;
  bool RateGiven = false, PitchGiven = false, VolumeGiven = false;
};

struct TLRCData {
  bool LengthGiven = false;
  int32_t MaxLength = 0;
  int32_t Offset = 0;
  int Encoding = kAnsi;
  std::u16string FileName, Artist, Album, Title, Author, Creator;
};

struct TSRTData {
  bool LengthGiven = false;
  int32_t MaxLength = 0;
  int Encoding = kAnsi;
  std::u16string FileName;
};

struct Options {
  Source InputSource = Source::command_line;
  std::vector<std::u16string> InputFileList;
  std::u16string OutputFileName;  // -w
  TVoiceSettings Voice;
  int32_t DeviceIndex = 0;
  int32_t SentencePause = 0, ParagraphPause = 0;  // -e, -a (milliseconds)
  std::vector<std::u16string> DictionaryFiles;
  std::vector<std::u16string> ListFiles;  // -fl, as given
  std::vector<std::u16string> LineSelection;
  int32_t SampleRateKHz = -1, BitDepth = -1, ChannelMode = -1;
  bool RawOutput = false, IgnoreLength = false;
  bool LrcWanted = false, SrtWanted = false;
  TLRCData LrcSettings;
  TSRTData SrtSettings;
  uint8_t LrcBlankLines = 0;  // 1 after sentences, 2 after paragraphs
  bool VisemesWanted = false;
  std::u16string VisemeFileName;
  bool SubtitleMode = false;
  uint8_t SubtitleFormat = 0;   // 1 srt, 2 ssa, 3 ass, 4 smi, 5 vtt, 6 lrc
  uint8_t SubtitleFitMode = 0;  // 1 speech rate, 2 time stretch
  int32_t SubtitleMaxRate = 10;
  std::u16string SilenceBegin, SilenceEnd;  // "{{pause=N}}" or empty
  bool ShowTray = false, DisplayProgress = false;
  TextFilterSwitches Filters;
  ForeignSlotArray ForeignSlots;

  // Run options of the main flow.
  std::u16string VoiceNameOption;  // -n
  int32_t LanguageId = 0;          // -id
  std::u16string DeviceName;       // -r
  bool DeviceNameGiven = false;
  std::u16string Text;  // -t values joined by CR LF
  bool TextGiven = false;
  bool TextFromCommandLine = false;
  bool EncodingGiven = false;
  int Encoding = kAnsi;  // -enc
  bool ListVoices = false;      // -l
  bool ListDevices = false;     // -g
  bool VoiceParams = false;     // -m
  bool ToStdout = false;        // -o
  bool KillAll = false;         // -k
  bool KillOne = false;         // -ka
  bool PauseResume = false;     // -pr
  bool Queue = false;           // -q
  bool DeleteFiles = false;     // -df
  bool Help = false;            // -h, -?
  bool TimeStretch = false;     // -sfl
  // The first option, as written, that got no value: it ended the command
  // line, or the argument after it is itself an option (OptionAsValue, as
  // written), which is then read as the option it is.
  std::u16string MissingValue;
  std::u16string OptionAsValue;
  // The first option, as written, that names a file (-f, -fl, -w, -vs, -d,
  // -cfg) and got an empty name on the command line: refused by the run
  // rather than read as no file (the usage text, the sound device).
  std::u16string EmptyFileName;
  // The messages that refuse list files (-fl) that could not be read whole.
  std::vector<std::string> ListErrors;
  // False for a second reading of the same options: -fl names are kept but
  // the lists not read again (a pipe can be read once).
  bool ReadListFiles = true;
};

// The configuration file: "-cfg NAME" on the command line (the first one,
// when NAME is no option name), else the program path with its extension
// replaced by ".cfg".
std::string GetConfigFileName(const std::string& program_path, const std::vector<std::string>& args);

// The lines of a configuration file, in order.
void ParseConfigFile(Options& o, const std::vector<std::u16string>& lines);
// The command-line arguments (without the program name).
void ParseCommandLine(Options& o, const std::vector<std::u16string>& args);

// One -ln value: "n" or "a-b" with whole numbers above 0; anything else adds
// nothing.
void AddLineSelection(Options& o, std::u16string_view value);

// "ansi" 0, "utf8" or "utf-8" 1, "unicode" 2 (any case); -1 otherwise.
int read_encoding_name(std::u16string_view value);

// The usage text's lines from the parsers' own table: the option with its
// argument, what it does, and its section (0 the main options, 1 the output
// files' and subtitles', 2 the first foreign voice's, 3 the other names of
// options of the first two, each "same as" its name there).
struct UsageLine {
  std::string option, help;
  int section = 0;
};
std::vector<UsageLine> UsageLines();

// Every option name either parser accepts (lower case, sorted, each once):
// the command line's, the configuration file's and the foreign-voice
// slots' (--voice1-name ... --voice9-length).
std::vector<std::u16string> AcceptedOptionNames();

}  // namespace wb::murcli
