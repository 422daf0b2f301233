#include "murcli/usage.h"

#include <string_view>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

struct Line {
  std::string_view option, text;
};

constexpr Line kMain[] = {
    {"-l", "print list of voices"},
    {"-g", "print list of audio output devices"},
    {"-f <file_name>", "set input text file"},
    {"-fl <file_name>", "set file with list of input file names"},
    {"-w <file_name>", "set output file in WAV format"},
    {"-n <voice_name>", "set voice for speech"},
    {"-id <integer>", "set voice by language code (Locale ID)"},
    {"-m", "print voice parameters"},
    {"-b <integer>", "set audio output device by index"},
    {"-r <text>", "set audio output device by name"},
    {"-c", "use text from clipboard"},
    {"-t <text>", "use text from command line"},
    {"-i", "use text from stdin"},
    {"-o", "write sound data to stdout"},
    {"-s <integer>", "set rate of speech (from -10 to 10)"},
    {"-p <integer>", "set pitch of speech (from -10 to 10)"},
    {"-v <integer>", "set volume of speech (from 0 to 100)"},
    {"-e <integer>", "pause between sentences (in milliseconds)"},
    {"-a <integer>", "pause between paragraphs (in milliseconds)"},
    {"-d <file_name>", "apply dictionary for pronunciation correction"},
    {"-k", "kill other copies of application"},
    {"-ka", "kill active copy of application"},
    {"-pr", "pause or resume reading by active copy of application"},
    {"-q", "add application to queue"},
    {"-lrc", "create LRC file to display synchronized text in audio players"},
    {"-srt", "create SRT file to display synchronized text in video players"},
    {"-vs <file_name>", "create text file with synchronized visemes"},
    {"-sub", "process input text as subtitles"},
    {"-tray", "show icon in system tray"},
    {"-ln <integer>", "select line by number (or range, e.g. 12-79)"},
    {"-fr <integer>", "set output audio sampling frequency in kHz (from 8 to 48)"},
    {"-bt <integer>", "set output audio bit depth (8 or 16)"},
    {"-ch <integer>", "set output audio channel mode (1 or 2)"},
    {"-enc <encoding>", "set input text encoding (ansi, utf8 or unicode)"},
    {"-sb <integer>", "silence at the beginning (in milliseconds)"},
    {"-se <integer>", "silence at the end (in milliseconds)"},
    {"-df", "delete text file when job is done"},
    {"-isb", "ignore text in square brackets"},
    {"-icb", "ignore text in curly brackets"},
    {"-iab", "ignore text in angle brackets"},
    {"-irb", "ignore text in round brackets"},
    {"-iu", "ignore URLs"},
    {"-ic", "ignore /*comments*/ in text"},
    {"-dp", "display progress information"},
    {"-cfg <file_name>", "set configuration file name"},
    {"-h", "print usage information"},
};

constexpr Line kFiles[] = {
    {"--lrc-length <integer>", "set max length of text lines for output LRC file"},
    {"--lrc-fname <file_name>", "set filename for output LRC file"},
    {"--lrc-enc <encoding>", "set encoding for output LRC file"},
    {"--lrc-offset <integer>", "set time offset for output LRC file (in milliseconds)"},
    {"--lrc-artist <text>", "artist (ID tag)"},
    {"--lrc-album <text>", "album (ID tag)"},
    {"--lrc-title <text>", "title (ID tag)"},
    {"--lrc-author <text>", "author (ID tag)"},
    {"--lrc-creator <text>", "creator of LRC file (ID tag)"},
    {"--lrc-sent", "insert blank lines after sentences in LRC file"},
    {"--lrc-para", "insert blank lines after paragraphs in LRC file"},
    {"--srt-length <integer>", "set max length of text lines for output SRT file"},
    {"--srt-fname <file_name>", "set filename for output SRT file"},
    {"--srt-enc <encoding>", "set encoding for output SRT file"},
    {"--raw", "output is raw PCM data (headerless)"},
    {"--ignore-length", "omit length of audio data in WAV header"},
    {"--sub-format <text>", "set format of subtitles (for input text)"},
    {"--sub-fit", "increase speech rate to fit time intervals in subtitles"},
    {"--sub-fit-lib", "use SoundTouch library to increase speech rate"},
    {"--sub-max <integer>", "set max rate of speech for subtitles"},
};

constexpr Line kForeign[] = {
    {"--voice1-name <voice_name>", "set voice to read foreign words in text"},
    {"--voice1-langid <language_id>", "set language ID for foreign text (e.g. en)"},
    {"--voice1-rate <integer>", "set rate of speech for foreign text (from -10 to 10)"},
    {"--voice1-pitch <integer>", "set pitch of speech for foreign text (from -10 to 10)"},
    {"--voice1-volume <integer>", "set volume of speech for foreign text (from 0 to 100)"},
    {"--voice1-roman", "use default voice to read Roman numerals"},
    {"--voice1-digit", "use default voice to read numbers in foreign text"},
    {"--voice1-length <integer>", "set min length of foreign text to change voice"},
};

template <size_t N>
void table(std::ostream& out, const Line (&lines)[N], size_t width) {
  for (const auto& l : lines) {
    std::string first(l.option);
    if (first.size() < width) first.resize(width, ' ');
    out << "  " << first << ": " << l.text << "\n";
  }
}

void section(std::ostream& out, std::string_view heading, const std::vector<std::u16string>& names) {
  if (names.empty()) return;
  out << heading << "\n";
  for (const auto& n : names) out << "  " << utf16_to_utf8(n) << "\n";
}

}  // namespace

void ShowUsage(std::ostream& out) {
  out << "murcli: console text-to-speech tool\n\n";
  out << "Usage: murcli [options ...]\n\n";
  table(out, kMain, 17);
  out << "\n";
  table(out, kFiles, 24);
  out << "\n";
  table(out, kForeign, 30);
}

void PrintVoiceList(std::ostream& out, const VoiceLists& v) {
  out << "\n";
  section(out, "SAPI 4:", v.Sapi4Voices);
  section(out, "SAPI 5:", v.Sapi5Voices);
  section(out, "Microsoft Speech Platform:", v.PlatformVoices);
}

void PrintDeviceList(std::ostream& out, const std::vector<std::u16string>& devices) {
  out << "\n";
  for (size_t i = 0; i < devices.size(); ++i) out << i + 1 << ": " << utf16_to_utf8(devices[i]) << "\n";
}

}  // namespace wb::murcli
