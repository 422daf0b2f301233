/*
 * Turns configuration-file lines and command-line arguments into the fields of one Options object.
 * Both parsers look names up in kOptions and hand the option with its value to apply, while the
 * --voiceN- names, put together from kSlotNames, go to apply_slot. An argument must equal a whole
 * name and finds its value in the next argument; a file line is tested in the order of
 * kConfigOrder, by each row's own rule, and holds its value itself. GetConfigFileName comes first,
 * then ParseConfigFile, then ParseCommandLine on the same object, so that later values win. The
 * usage text is built from the same tables.
 */
#include "murcli/options.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "murcli/input_checks.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

// One value for each effect, however the option is spelled: -enc and --encoding both carry enc. A
// new value needs a case in apply and a row in kOptions to be reached.
enum class Opt {
  f, fl, c, t, i, enc, n, id, s, p, v, d, ln,
  w, o, b, r, fr, bt, ch, raw, ignore_length, e, a, sb, se, vs, dp, tray, lrc, srt,
  lrc_length, lrc_fname, lrc_enc, lrc_offset, lrc_artist, lrc_album, lrc_title, lrc_author, lrc_creator,
  lrc_sent, lrc_para, srt_length, srt_fname, srt_enc,
  sub, sub_format, sub_fit, sub_fit_lib, sub_max,
  isb, icb, iab, irb, iu, ic,
  l, g, m, k, ka, pr, q, df, h, cfg,
};

// How a configuration-file line is matched with an option name (lower
// case): the whole line; the name and one blank; the first two characters;
// the line's start. Some names are read on the command line only.
enum class Match : uint8_t { exact, name_blank, two_chars, prefix, command_line_only };
// Where a configuration-file line's value starts: none; from the third
// character; after the first blank (lower-cased, for blank_lower).
enum class Value : uint8_t { none, third, blank, blank_lower };
// The usage table an option is shown in: the main options, the output
// files' and subtitles', or the other names (each shown as the same as its
// main name).
enum class Help : uint8_t { main, files, other };

// The command line uses name and takes_value, the configuration file uses name, match and value.
// takes_value and value have to agree, or an option would want an argument in one source and drop
// it in the other; -cfg is the one exception, with an argument but Value::none.
struct OptionRow {
  std::u16string_view name;  // lower case
  Opt opt;
  bool takes_value;           // on the command line: the next argument
  Help section;
  std::string_view argument;  // shown after the name in the usage text
  std::string_view help;      // empty for the other names
  Match match;                // in the configuration file
  Value value;
};

// Every option name of both parsers, in the order of the usage text; the
// foreign-voice slots' names are built from kSlotNames below.
constexpr OptionRow kOptions[] = {
    {u"-l", Opt::l, false, Help::main, "", "print list of voices", Match::exact, Value::none},
    {u"-g", Opt::g, false, Help::main, "", "print list of audio output devices", Match::exact, Value::none},
    {u"-f", Opt::f, true, Help::main, "<file_name>", "set input text file", Match::name_blank, Value::third},
    {u"-fl", Opt::fl, true, Help::main, "<file_name>", "set file with list of input file names", Match::name_blank,
     Value::blank},
    {u"-w", Opt::w, true, Help::main, "<file_name>", "set output file in WAV format", Match::two_chars, Value::third},
    {u"-n", Opt::n, true, Help::main, "<voice_name>", "set voice for speech", Match::two_chars, Value::third},
    {u"-id", Opt::id, true, Help::main, "<integer>", "set voice by language code (Locale ID)", Match::name_blank,
     Value::blank_lower},
    {u"-m", Opt::m, false, Help::main, "", "print voice parameters", Match::exact, Value::none},
    {u"-b", Opt::b, true, Help::main, "<integer>", "set audio output device by index", Match::name_blank,
     Value::third},
    {u"-r", Opt::r, true, Help::main, "<text>", "set audio output device by name", Match::name_blank, Value::third},
    {u"-c", Opt::c, false, Help::main, "", "use text from clipboard", Match::exact, Value::none},
    {u"-t", Opt::t, true, Help::main, "<text>", "use text from command line", Match::name_blank, Value::third},
    {u"-i", Opt::i, false, Help::main, "", "use text from stdin", Match::exact, Value::none},
    {u"-o", Opt::o, false, Help::main, "", "write sound data to stdout", Match::exact, Value::none},
    {u"-s", Opt::s, true, Help::main, "<integer>", "set rate of speech (from -10 to 10)", Match::name_blank,
     Value::third},
    {u"-p", Opt::p, true, Help::main, "<integer>", "set pitch of speech (from -10 to 10)", Match::two_chars,
     Value::third},
    {u"-v", Opt::v, true, Help::main, "<integer>", "set volume of speech (from 0 to 100)", Match::name_blank,
     Value::third},
    {u"-e", Opt::e, true, Help::main, "<integer>", "pause between sentences (in milliseconds)", Match::name_blank,
     Value::third},
    {u"-a", Opt::a, true, Help::main, "<integer>", "pause between paragraphs (in milliseconds)", Match::two_chars,
     Value::third},
    {u"-d", Opt::d, true, Help::main, "<file_name>", "apply dictionary for pronunciation correction",
     Match::name_blank, Value::third},
    {u"-k", Opt::k, false, Help::main, "", "kill other copies of application", Match::exact, Value::none},
    {u"-ka", Opt::ka, false, Help::main, "", "kill active copy of application", Match::exact, Value::none},
    {u"-pr", Opt::pr, false, Help::main, "", "pause or resume reading by active copy of application", Match::exact,
     Value::none},
    {u"-q", Opt::q, false, Help::main, "", "add application to queue", Match::exact, Value::none},
    {u"-lrc", Opt::lrc, false, Help::main, "", "create LRC file to display synchronized text in audio players",
     Match::exact, Value::none},
    {u"-srt", Opt::srt, false, Help::main, "", "create SRT file to display synchronized text in video players",
     Match::exact, Value::none},
    {u"-vs", Opt::vs, true, Help::main, "<file_name>", "create text file with synchronized visemes", Match::prefix,
     Value::blank},
    {u"-sub", Opt::sub, false, Help::main, "", "process input text as subtitles", Match::exact, Value::none},
    {u"-tray", Opt::tray, false, Help::main, "", "accepted; shows no icon (murcli has no tray icon)", Match::exact, Value::none},
    {u"-ln", Opt::ln, true, Help::main, "<integer>", "select line by number (or range, e.g. 12-79)", Match::prefix,
     Value::blank},
    {u"-fr", Opt::fr, true, Help::main, "<integer>", "set output audio sampling frequency in kHz (from 8 to 48)",
     Match::prefix, Value::blank},
    {u"-bt", Opt::bt, true, Help::main, "<integer>", "set output audio bit depth (8 or 16)", Match::prefix,
     Value::blank},
    {u"-ch", Opt::ch, true, Help::main, "<integer>", "set output audio channel mode (1 or 2)", Match::prefix,
     Value::blank},
    {u"-enc", Opt::enc, true, Help::main, "<encoding>", "set input text encoding (ansi, utf8 or unicode)",
     Match::prefix, Value::blank},
    {u"-sb", Opt::sb, true, Help::main, "<integer>", "silence at the beginning (in milliseconds)", Match::prefix,
     Value::blank},
    {u"-se", Opt::se, true, Help::main, "<integer>", "silence at the end (in milliseconds)", Match::prefix,
     Value::blank},
    {u"-df", Opt::df, false, Help::main, "", "delete text file when job is done", Match::exact, Value::none},
    {u"-isb", Opt::isb, false, Help::main, "", "ignore text in square brackets", Match::exact, Value::none},
    {u"-icb", Opt::icb, false, Help::main, "", "ignore text in curly brackets", Match::exact, Value::none},
    {u"-iab", Opt::iab, false, Help::main, "", "ignore text in angle brackets", Match::exact, Value::none},
    {u"-irb", Opt::irb, false, Help::main, "", "ignore text in round brackets", Match::exact, Value::none},
    {u"-iu", Opt::iu, false, Help::main, "", "ignore URLs", Match::exact, Value::none},
    {u"-ic", Opt::ic, false, Help::main, "", "ignore /*comments*/ in text", Match::exact, Value::none},
    {u"-dp", Opt::dp, false, Help::main, "", "display progress information", Match::exact, Value::none},
    // In the configuration file the line is skipped: a file names no other.
    {u"-cfg", Opt::cfg, true, Help::main, "<file_name>", "set configuration file name", Match::prefix, Value::none},
    {u"-h", Opt::h, false, Help::main, "", "print usage information", Match::exact, Value::none},
    {u"--lrc-length", Opt::lrc_length, true, Help::files, "<integer>",
     "set max length of text lines for output LRC file", Match::prefix, Value::blank},
    {u"--lrc-fname", Opt::lrc_fname, true, Help::files, "<file_name>", "set filename for output LRC file",
     Match::prefix, Value::blank},
    {u"--lrc-enc", Opt::lrc_enc, true, Help::files, "<encoding>", "set encoding for output LRC file", Match::prefix,
     Value::blank},
    {u"--lrc-offset", Opt::lrc_offset, true, Help::files, "<integer>",
     "set time offset for output LRC file (in milliseconds)", Match::prefix, Value::blank},
    {u"--lrc-artist", Opt::lrc_artist, true, Help::files, "<text>", "artist (ID tag)", Match::prefix, Value::blank},
    {u"--lrc-album", Opt::lrc_album, true, Help::files, "<text>", "album (ID tag)", Match::prefix, Value::blank},
    {u"--lrc-title", Opt::lrc_title, true, Help::files, "<text>", "title (ID tag)", Match::prefix, Value::blank},
    {u"--lrc-author", Opt::lrc_author, true, Help::files, "<text>", "author (ID tag)", Match::prefix, Value::blank},
    {u"--lrc-creator", Opt::lrc_creator, true, Help::files, "<text>", "creator of LRC file (ID tag)", Match::prefix,
     Value::blank},
    {u"--lrc-sent", Opt::lrc_sent, false, Help::files, "", "insert blank lines after sentences in LRC file",
     Match::prefix, Value::none},
    {u"--lrc-para", Opt::lrc_para, false, Help::files, "", "insert blank lines after paragraphs in LRC file",
     Match::prefix, Value::none},
    {u"--srt-length", Opt::srt_length, true, Help::files, "<integer>",
     "set max length of text lines for output SRT file", Match::prefix, Value::blank},
    {u"--srt-fname", Opt::srt_fname, true, Help::files, "<file_name>", "set filename for output SRT file",
     Match::prefix, Value::blank},
    {u"--srt-enc", Opt::srt_enc, true, Help::files, "<encoding>", "set encoding for output SRT file", Match::prefix,
     Value::blank},
    {u"--raw", Opt::raw, false, Help::files, "", "output is raw PCM data (headerless)", Match::exact, Value::none},
    {u"--ignore-length", Opt::ignore_length, false, Help::files, "", "omit length of audio data in WAV header",
     Match::exact, Value::none},
    {u"--sub-format", Opt::sub_format, true, Help::files, "<text>", "set format of subtitles (for input text)",
     Match::prefix, Value::blank_lower},
    {u"--sub-fit", Opt::sub_fit, false, Help::files, "", "increase speech rate to fit time intervals in subtitles",
     Match::exact, Value::none},
    {u"--sub-fit-lib", Opt::sub_fit_lib, false, Help::files, "", "use SoundTouch library to increase speech rate",
     Match::exact, Value::none},
    {u"--sub-max", Opt::sub_max, true, Help::files, "<integer>", "set max rate of speech for subtitles",
     Match::prefix, Value::blank},
    {u"--encoding", Opt::enc, true, Help::other, "", "", Match::prefix, Value::blank},
    {u"--silence-begin", Opt::sb, true, Help::other, "", "", Match::prefix, Value::blank},
    {u"--silence-end", Opt::se, true, Help::other, "", "", Match::prefix, Value::blank},
    {u"--delete-file", Opt::df, false, Help::other, "", "", Match::exact, Value::none},
    {u"--ignore-square-brackets", Opt::isb, false, Help::other, "", "", Match::exact, Value::none},
    {u"--ignore-curly-brackets", Opt::icb, false, Help::other, "", "", Match::exact, Value::none},
    {u"--ignore-angle-brackets", Opt::iab, false, Help::other, "", "", Match::exact, Value::none},
    {u"--ignore-round-brackets", Opt::irb, false, Help::other, "", "", Match::exact, Value::none},
    {u"--ignore-url", Opt::iu, false, Help::other, "", "", Match::exact, Value::none},
    {u"--ignore-comments", Opt::ic, false, Help::other, "", "", Match::exact, Value::none},
    {u"-?", Opt::h, false, Help::other, "", "", Match::exact, Value::none},
    // The usual long name of -h, for the command line; a configuration file
    // that asks for the usage text at every run is a mistake its -h line
    // already makes possible, and no other name is added to it.
    {u"--help", Opt::h, false, Help::other, "", "", Match::command_line_only, Value::none},
    {u"-il", Opt::ignore_length, false, Help::other, "", "", Match::exact, Value::none},
    {u"-sf", Opt::sub_fit, false, Help::other, "", "", Match::exact, Value::none},
    {u"-sfl", Opt::sub_fit_lib, false, Help::other, "", "", Match::exact, Value::none},
    {u"-sm", Opt::sub_max, true, Help::other, "", "", Match::prefix, Value::blank},
};

// Runs at compile time while kConfigOrder is built, so a misspelt name in kConfigTests stops the
// build. The positions are looked up by name and therefore follow the rows when kOptions is
// rearranged.
constexpr size_t option_index(std::u16string_view name) {
  for (size_t i = 0; i < std::size(kOptions); ++i)
    if (kOptions[i].name == name) return i;
  throw "not an option name";  // fails the compilation
}

// The configuration file's tests, in order: the first match wins, so a
// longer name that a shorter one would take comes first.
constexpr std::u16string_view kConfigTests[] = {
    u"--ignore-square-brackets", u"-isb", u"--ignore-curly-brackets", u"-icb", u"--ignore-angle-brackets", u"-iab",
    u"--ignore-round-brackets", u"-irb", u"--ignore-url", u"-iu", u"--ignore-comments", u"-ic",
    u"-cfg",
    u"-pr", u"-l", u"-g",
    u"-fl", u"-f",
    u"-w", u"-n",
    u"-id",
    u"-m",
    u"-b", u"-r",
    u"-c",
    u"-t",
    u"-i", u"-o",
    u"-s",
    u"-p",
    u"-v", u"-e",
    u"-a",
    u"--delete-file", u"-df", u"-dp",
    u"-d",
    u"-k", u"-ka", u"-q", u"-lrc", u"-srt", u"-sub", u"-tray", u"-?", u"-h",
    u"--lrc-length", u"--lrc-fname", u"--lrc-enc", u"--lrc-offset", u"--lrc-artist", u"--lrc-album",
    u"--lrc-title", u"--lrc-author", u"--lrc-creator", u"--lrc-sent", u"--lrc-para", u"--srt-length",
    u"--srt-fname", u"--srt-enc",
    u"--raw", u"--ignore-length", u"-il",
    u"--sub-format",
    u"--sub-fit", u"-sf", u"--sub-fit-lib", u"-sfl",
    u"--sub-max", u"-sm", u"--encoding", u"-enc", u"--silence-begin", u"-sb", u"--silence-end", u"-se", u"-ln",
    u"-fr", u"-bt", u"-ch", u"-vs",
};

// Positions are kept in one byte, which holds 0 to 255. A row at 256 or beyond could not be found
// by the check below, so the build would fail rather than go on with a wrapped position.
constexpr auto kConfigOrder = [] {
  std::array<uint8_t, std::size(kConfigTests)> order{};
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint8_t>(option_index(kConfigTests[i]));
  return order;
}();

// Every option the configuration file reads is tested there exactly once.
constexpr bool config_order_whole() {
  // Counts how often each row's position occurs: 0 times for a command-line-only row, once for the
  // others. A new row left out of kConfigTests gives 0 instead of 1, and a name listed twice gives
  // 2.
  for (size_t i = 0; i < std::size(kOptions); ++i) {
    int seen = 0;
    for (uint8_t at : kConfigOrder) seen += at == i;
    if (seen != (kOptions[i].match == Match::command_line_only ? 0 : 1)) return false;
  }
  return true;
}
// This proves presence, not order. With -p placed before -pr the build would still pass, but the
// line "-pr" would fall to the two-character rule of -p and be read as a pitch of "r".
static_assert(config_order_whole());

enum class Slot { name, langid, rate, pitch, volume, roman, digit, length };
struct SlotName {
  std::u16string_view name;
  Slot slot;
  std::string_view argument, help;  // the usage text's, shown for the first voice
};
// No name here is the start of another, and ParseConfigFile relies on that: it compares only the
// start of a line, so a pair like "rate" and "rates" would let the earlier row take the later
// one's lines.
constexpr SlotName kSlotNames[] = {
    {u"name", Slot::name, "<voice_name>", "set voice to read foreign words in text"},
    {u"langid", Slot::langid, "<language_id>", "set language ID for foreign text (e.g. en)"},
    {u"rate", Slot::rate, "<integer>", "set rate of speech for foreign text (from -10 to 10)"},
    {u"pitch", Slot::pitch, "<integer>", "set pitch of speech for foreign text (from -10 to 10)"},
    {u"volume", Slot::volume, "<integer>", "set volume of speech for foreign text (from 0 to 100)"},
    {u"roman", Slot::roman, "", "use default voice to read Roman numerals"},
    {u"digit", Slot::digit, "", "use default voice to read numbers in foreign text"},
    {u"length", Slot::length, "<integer>", "set min length of foreign text to change voice"},
};
// A new switch without an argument has to be named here too; otherwise the command line would take
// the next argument as its value.
bool slot_has_value(Slot s) { return s != Slot::roman && s != Slot::digit; }

// The slot number is written as a single character and so has to stay within 1 to 9. Slot 3 with
// Slot::rate gives "--voice3-rate".
std::u16string slot_option(int n, Slot s) {
  std::u16string name = u"--voice";
  name.push_back(static_cast<char16_t>(u'0' + n));
  name += u"-";
  // This n is the table row and hides the slot number, which has already been used above.
  for (const SlotName& n : kSlotNames)
    if (n.slot == s) name += n.name;
  return name;
}

// Copying each char into a 16-bit unit is enough because to_string yields only ASCII digits and a
// minus sign.
std::u16string decimal(long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

// A malformed number leaves the target as it was, so a bad -b on the command line keeps the device
// index from the configuration file.
void set_number(int32_t& target, std::u16string_view v) {
  if (auto n = read_integer(v)) target = *n;
}

// Unlike set_number, a malformed value withdraws the option: after "-s 5" in the file and "-s x"
// on the command line, Rate is still 5 but RateGiven is false. The flag therefore has to be tested
// before the number is used.
void set_given(int32_t& target, bool& given, std::u16string_view v) {
  auto n = read_integer(v);
  given = n.has_value();
  if (n) target = *n;
}

// Turns 500 into "{{pause=500}}". Zero, a negative or a malformed number gives an empty string,
// and since the caller assigns the result, "-sb 0" removes a silence set earlier.
std::u16string silence(std::u16string_view v) {
  auto n = read_integer(v);
  return n && *n > 0 ? u"{{pause=" + decimal(*n) + u"}}" : std::u16string();
}

// The place where both sources set everything but the foreign-voice slots. v is empty for a switch
// and is only a view of the caller's string, so whatever is kept has to be copied. command_line
// matters to -t alone.
void apply(Options& o, Opt opt, std::u16string_view v, bool command_line) {
  switch (opt) {
    // Every input option overwrites InputSource, so the last one read decides, while files and
    // text gathered before stay: "-f a.txt -c" selects the clipboard with a.txt still in the list.
    case Opt::f: o.InputFileList.emplace_back(v); o.InputSource = Source::files; break;
    case Opt::fl:
      if (o.ReadListFiles) {
        // A list that fails to load does not stop the parsing. Its message is collected, and the
        // name and the source are recorded just as for a good list.
        std::string error = LoadListFile(o.InputFileList, utf16_to_utf8(v));
        if (!error.empty()) o.ListErrors.push_back(std::move(error));
      }
      o.ListFiles.emplace_back(v);
      o.InputSource = Source::files;
      break;
    case Opt::c: o.InputSource = Source::clipboard; break;
    case Opt::t:
      // TextGiven, not the length of Text, decides on the separator, so an empty first value still
      // counts as a line: an empty -t followed by "-t b" gives CR LF and then b.
      if (o.TextGiven) o.Text += u"\r\n";
      o.Text += v;
      o.TextGiven = true;
      o.InputSource = Source::command_line;
      // A -t in the configuration file sets TextGiven but not this flag, which keeps the two
      // origins apart.
      if (command_line) o.TextFromCommandLine = true;
      break;
    case Opt::i: o.InputSource = Source::standard_input; break;
    case Opt::enc: {
      // An unknown name clears EncodingGiven but keeps the number already in Encoding, in the same
      // way as set_given.
      int e = read_encoding_name(v);
      o.EncodingGiven = e >= 0;
      if (e >= 0) o.Encoding = e;
      break;
    }
    case Opt::n: o.VoiceNameOption = v; break;
    case Opt::id: {
      // The prefix is exchanged for "$" before the number is read: "0x409" and "0X409" are both
      // passed on as "$409". The length test sends a bare "0x" to the plain branch, so that no
      // lone "$" is made. A malformed value keeps the earlier LanguageId.
      std::u16string lower = lower_units(v);
      std::optional<int32_t> n;
      if (lower.size() >= 3 && lower.compare(0, 2, u"0x") == 0)
        n = read_integer(u"$" + lower.substr(2));
      else
        n = read_integer(lower);
      if (n) o.LanguageId = *n;
      break;
    }
    case Opt::s: set_given(o.Voice.Rate, o.Voice.RateGiven, v); break;
    case Opt::p: set_given(o.Voice.Pitch, o.Voice.PitchGiven, v); break;
    case Opt::v: set_given(o.Voice.Volume, o.Voice.VolumeGiven, v); break;
    case Opt::d: o.DictionaryFiles.emplace_back(v); break;
    case Opt::ln: AddLineSelection(o, v); break;
    case Opt::w: o.OutputFileName = v; break;
    case Opt::o: o.ToStdout = true; break;
    case Opt::b: set_number(o.DeviceIndex, v); break;
    // The flag keeps an empty name given with -r distinct from no -r at all.
    case Opt::r: o.DeviceName = v; o.DeviceNameGiven = true; break;
    case Opt::fr: set_number(o.SampleRateKHz, v); break;
    case Opt::bt: set_number(o.BitDepth, v); break;
    case Opt::ch: set_number(o.ChannelMode, v); break;
    case Opt::raw: o.RawOutput = true; break;
    case Opt::ignore_length: o.IgnoreLength = true; break;
    case Opt::e: set_number(o.SentencePause, v); break;
    case Opt::a: set_number(o.ParagraphPause, v); break;
    case Opt::sb: o.SilenceBegin = silence(v); break;
    case Opt::se: o.SilenceEnd = silence(v); break;
    case Opt::vs: o.VisemesWanted = true; o.VisemeFileName = v; break;
    case Opt::dp: o.DisplayProgress = true; break;
    case Opt::tray: o.ShowTray = true; break;
    case Opt::lrc: o.LrcWanted = true; break;
    case Opt::srt: o.SrtWanted = true; break;
    case Opt::lrc_length: set_given(o.LrcSettings.MaxLength, o.LrcSettings.LengthGiven, v); break;
    case Opt::lrc_fname: o.LrcSettings.FileName = v; break;
    case Opt::lrc_enc:
      // Unlike -enc, an unknown name leaves no trace here: the encoding set before, or the default
      // kAnsi, stays.
      if (int e = read_encoding_name(v); e >= 0) o.LrcSettings.Encoding = e;
      break;
    case Opt::lrc_offset: set_number(o.LrcSettings.Offset, v); break;
    case Opt::lrc_artist: o.LrcSettings.Artist = v; break;
    case Opt::lrc_album: o.LrcSettings.Album = v; break;
    case Opt::lrc_title: o.LrcSettings.Title = v; break;
    case Opt::lrc_author: o.LrcSettings.Author = v; break;
    case Opt::lrc_creator: o.LrcSettings.Creator = v; break;
    // Both switches write the same field, so they exclude each other and the one read last wins.
    case Opt::lrc_sent: o.LrcBlankLines = 1; break;
    case Opt::lrc_para: o.LrcBlankLines = 2; break;
    case Opt::srt_length: set_given(o.SrtSettings.MaxLength, o.SrtSettings.LengthGiven, v); break;
    case Opt::srt_fname: o.SrtSettings.FileName = v; break;
    case Opt::srt_enc:
      if (int e = read_encoding_name(v); e >= 0) o.SrtSettings.Encoding = e;
      break;
    case Opt::sub: o.SubtitleMode = true; break;
    case Opt::sub_format: {
      // The stored format is the position plus one, so "vtt" at position 4 becomes 5, and 0 stays
      // free for no format. The order has to follow the numbers listed at SubtitleFormat. An
      // unknown name keeps the earlier format.
      static constexpr std::array<std::u16string_view, 6> kFormats{u"srt", u"ssa", u"ass", u"smi", u"vtt", u"lrc"};
      std::u16string lower = lower_units(v);
      for (size_t i = 0; i < kFormats.size(); ++i)
        if (lower == kFormats[i]) o.SubtitleFormat = static_cast<uint8_t>(i + 1);
      break;
    }
    case Opt::sub_fit: o.SubtitleFitMode = 1; break;
    // SubtitleFitMode is left alone, so this switch and --sub-fit can be given together in either
    // order.
    case Opt::sub_fit_lib: o.TimeStretch = true; break;
    case Opt::sub_max: {
      std::u16string_view number = v;
      // One trailing percent sign is dropped, so "15%" and "15" mean the same.
      if (!number.empty() && number.back() == u'%') number.remove_suffix(1);
      set_number(o.SubtitleMaxRate, number);
      break;
    }
    case Opt::isb: o.Filters.IgnoreSquareBrackets = true; break;
    case Opt::icb: o.Filters.IgnoreCurlyBrackets = true; break;
    case Opt::iab: o.Filters.IgnoreAngleBrackets = true; break;
    case Opt::irb: o.Filters.IgnoreRoundBrackets = true; break;
    case Opt::iu: o.Filters.IgnoreUrls = true; break;
    case Opt::ic: o.Filters.IgnoreComments = true; break;
    case Opt::l: o.ListVoices = true; break;
    case Opt::g: o.ListDevices = true; break;
    case Opt::m: o.VoiceParams = true; break;
    case Opt::k: o.KillAll = true; break;
    case Opt::ka: o.KillOne = true; break;
    case Opt::pr: o.PauseResume = true; break;
    case Opt::q: o.Queue = true; break;
    case Opt::df: o.DeleteFiles = true; break;
    case Opt::h: o.Help = true; break;
    // Nothing to store, as GetConfigFileName finds the name by itself. The row is still needed so
    // that the command line steps over the name instead of testing it as an option.
    case Opt::cfg: break;
  }
}

// n counts from 1 and selects element n - 1, so 0 or a number above kForeignSlotCount must not be
// passed; both parsers loop over exactly that range.
void apply_slot(Options& o, int n, Slot s, std::u16string_view v) {
  TForeignWordsOptions& slot = o.ForeignSlots[static_cast<size_t>(n - 1)];
  // A malformed number keeps the stored value, while RateSet, PitchSet or VolumeSet is raised
  // either way. The 8-bit fields hold -128 to 127, which covers the ranges named in the usage
  // text.
  auto small = [&](int8_t& value) {
    if (auto x = read_integer(v)) value = static_cast<int8_t>(*x);
  };
  switch (s) {
    // The name is kept in lower case here, whereas -n keeps its value as typed.
    case Slot::name: slot.VoiceName = lower_units(v); break;
    case Slot::langid: add_language_codes(slot, v); break;
    case Slot::rate: slot.RateSet = true; small(slot.RateValue); break;
    case Slot::pitch: slot.PitchSet = true; small(slot.PitchValue); break;
    case Slot::volume: slot.VolumeSet = true; small(slot.VolumeValue); break;
    case Slot::roman: slot.RomanByDefaultVoice = true; break;
    case Slot::digit: slot.DigitsByDefaultVoice = true; break;
    case Slot::length:
      slot.LengthSet = true;
      if (auto x = read_integer(v)) slot.MinLength = *x;
      break;
  }
}

// Blanks and control characters off both ends; a value in double quotes
// loses them unless keep_quotes.
std::u16string clean_value(std::u16string_view v, bool keep_quotes) {
  // Trimming comes before the test for quotes, so quotes are found even with blanks around them,
  // and blanks inside them survive. One pair at most is removed, and a lone quote stays because
  // the size has to be at least 2.
  size_t b = 0, e = v.size();
  while (b < e && v[b] <= u' ') ++b;
  while (e > b && v[e - 1] <= u' ') --e;
  v = v.substr(b, e - b);
  if (!keep_quotes && v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
  return std::u16string(v);
}

// Serves names of two characters. The trimming removes blanks before the value, so "-p5" and "-p
// 5" both give "5". A line of two characters or fewer gives an empty value; without the size test,
// substr would throw on a one-character line.
std::u16string from_third(std::u16string_view line, bool keep_quotes = false) {
  return clean_value(line.size() > 2 ? line.substr(2) : std::u16string_view(), keep_quotes);
}

// Only a space ends the name, not a tab, and later spaces belong to the value: "--srt-fname my
// film.srt" gives "my film.srt". A line without a space, such as "-ln12", gives an empty value.
std::u16string after_blank(std::u16string_view line) {
  size_t blank = line.find(u' ');
  return blank == std::u16string_view::npos ? std::u16string() : clean_value(line.substr(blank + 1), false);
}

// The caller has to pass the line in lower case, since the table's names are and the comparison is
// exact.
bool matches(const OptionRow& row, std::u16string_view lower) {
  switch (row.match) {
    case Match::exact: return lower == row.name;
    case Match::name_blank:
      // The length is tested first so that the character after the name exists when it is read.
      // The blank keeps "-fl list.txt" from counting as -f, and a bare "-f" does not match.
      return lower.size() > row.name.size() && lower.substr(0, row.name.size()) == row.name &&
             lower[row.name.size()] == u' ';
    // Exactly two characters are compared, so this rule works only for a row whose name is two
    // characters long.
    case Match::two_chars: return lower.substr(0, 2) == row.name;
    case Match::prefix: return lower.substr(0, row.name.size()) == row.name;
    case Match::command_line_only: return false;
  }
  return false;
}

// A name either parser takes as an option (lower case).
bool is_option_name(std::u16string_view lower) {
  // Whole names are compared, so "-v" is an option name, while "./-v" or the single argument "-v
  // 50" is not.
  for (const OptionRow& row : kOptions)
    if (lower == row.name) return true;
  for (int slot = 1; slot <= kForeignSlotCount; ++slot)
    for (const SlotName& n : kSlotNames)
      if (lower == slot_option(slot, n.slot)) return true;
  return false;
}

}  // namespace

// The results are the numbers of TextEncoding. kAnsi is 0 and a valid answer, so callers test for
// 0 or above, not for a non-zero value.
int read_encoding_name(std::u16string_view value) {
  std::u16string v = lower_units(value);
  if (v == u"ansi") return kAnsi;
  if (v == u"utf8" || v == u"utf-8") return kUtf8;
  if (v == u"unicode") return kUtf16le;
  return -1;
}

void AddLineSelection(Options& o, std::u16string_view value) {
  // Zero and negative numbers count as missing, like malformed ones, so one bad half drops the
  // whole range: "3-0" adds nothing.
  auto positive = [](std::u16string_view s) -> std::optional<int32_t> {
    auto n = read_integer(s);
    if (!n || *n <= 0) return std::nullopt;
    return n;
  };
  // The first dash splits the value, so "-5" is taken as a range with an empty first half, not as
  // a negative number.
  size_t dash = value.find(u'-');
  if (dash == std::u16string_view::npos) {
    if (auto n = positive(value)) o.LineSelection.push_back(decimal(*n));
    return;
  }
  auto a = positive(value.substr(0, dash));
  auto b = positive(value.substr(dash + 1));
  // The ends are written anew from the numbers read but keep their order: "9-3" is stored as
  // "9-3".
  if (a && b) o.LineSelection.push_back(decimal(*a) + u"-" + decimal(*b));
}

// Three passes make the sections come out in rising order: 0 and 1 from the table, 2 from the
// slots, 3 from the other names. This needs the main rows to stand before the files rows in
// kOptions, and Help::main and Help::files to keep the values 0 and 1.
std::vector<UsageLine> UsageLines() {
  std::vector<UsageLine> lines;
  auto add = [&](std::u16string_view name, std::string_view argument, std::string help, int section) {
    std::string option = utf16_to_utf8(name);
    if (!argument.empty()) option += " " + std::string(argument);
    lines.push_back({std::move(option), std::move(help), section});
  };
  for (const OptionRow& row : kOptions)
    if (row.section != Help::other) add(row.name, row.argument, std::string(row.help), int(row.section));
  for (const SlotName& n : kSlotNames) add(slot_option(1, n.slot), n.argument, std::string(n.help), 2);
  // The other names, each with the argument and the name of the option
  // that the usage text describes.
  for (const OptionRow& row : kOptions) {
    if (row.section != Help::other) continue;
    // Looks for the described row with the same Opt: "-sm" finds "--sub-max", borrows its
    // "<integer>" and reads "same as --sub-max". Without such a partner the name gets no line.
    for (const OptionRow& main : kOptions)
      if (main.opt == row.opt && main.section != Help::other) {
        add(row.name, main.argument, "same as " + utf16_to_utf8(main.name), 3);
        break;
      }
  }
  return lines;
}

std::vector<std::u16string> AcceptedOptionNames() {
  std::vector<std::u16string> names;
  for (const OptionRow& row : kOptions) names.emplace_back(row.name);
  for (int slot = 1; slot <= kForeignSlotCount; ++slot)
    for (const SlotName& n : kSlotNames) names.push_back(slot_option(slot, n.slot));
  // std::unique drops only equal neighbours, so the sort has to come first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The default swaps the extension of the program path: "bin/murcli" and "bin/murcli.exe" both give
// "bin/murcli.cfg". Arguments are converted to UTF-16 only for comparing; the name returned is the
// argument's own text.
std::string GetConfigFileName(const std::string& program_path, const std::vector<std::string>& args) {
  std::filesystem::path p(program_path);
  p.replace_extension(".cfg");
  std::string name = p.string();
  for (size_t i = 0; i < args.size(); ++i) {
    if (lower_units(utf8_to_utf16(args[i])) != u"-cfg") continue;
    // With -cfg as the last argument, or with an option name after it, the default stays, and
    // ParseCommandLine notes the missing value.
    if (i + 1 < args.size() && !is_option_name(lower_units(utf8_to_utf16(args[i + 1])))) name = args[i + 1];
    // The search ends at the first -cfg, whether or not it had a usable name.
    break;
  }
  return name;
}

void ParseCommandLine(Options& o, const std::vector<std::u16string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    // Only this copy is lower-cased. Values and noted names come from args as typed, so file names
    // and texts keep their case.
    const std::u16string lower = lower_units(args[i]);
    // A value is the next argument, unless that is an option name: "-n -t
    // text" wants a voice name, and taking "-t" as one would lose the text.
    auto take = [&](auto&& fn, bool has_value) {
      // fn runs once at most: with an empty view for a switch, with the next argument for an
      // option that has one, and not at all when the value is missing.
      if (!has_value) return fn(std::u16string_view());
      const bool last = i + 1 >= args.size();
      if (last || is_option_name(lower_units(args[i + 1]))) {
        // Only the first such case is noted. i is not moved, so the option that follows is read in
        // the next round: "-w -v 50" notes both names and then sets the volume to 50.
        if (o.MissingValue.empty()) {
          o.MissingValue = args[i];
          if (!last) o.OptionAsValue = args[i + 1];
        }
        return;
      }
      // Moving i makes the main loop step over the value, so it is not tested as an option itself.
      fn(std::u16string_view(args[++i]));
    };
    bool done = false;
    for (const OptionRow& row : kOptions)
      if (lower == row.name) {
        const bool names_file = row.opt == Opt::f || row.opt == Opt::fl || row.opt == Opt::w || row.opt == Opt::vs ||
                                row.opt == Opt::d || row.opt == Opt::cfg;
        // This has to come before take, which moves i: here args[i] is still the option and args[i
        // + 1] its value. The empty value is applied all the same.
        if (names_file && i + 1 < args.size() && args[i + 1].empty() && o.EmptyFileName.empty())
          o.EmptyFileName = args[i];
        take([&](std::u16string_view v) { apply(o, row.opt, v, true); }, row.takes_value);
        done = true;
        break;
      }
    if (done) continue;
    // Reached only when no row of kOptions matched. The break below leaves just the inner loop,
    // and the test of done ends the outer one. An argument that matches no slot name either is
    // passed over without a note.
    for (int slot = 1; slot <= kForeignSlotCount && !done; ++slot)
      for (const SlotName& n : kSlotNames)
        if (lower == slot_option(slot, n.slot)) {
          take([&, slot, kind = n.slot](std::u16string_view v) { apply_slot(o, slot, kind, v); },
               slot_has_value(n.slot));
          done = true;
          break;
        }
  }
}

void ParseConfigFile(Options& o, const std::vector<std::u16string>& lines) {
  for (const auto& line : lines) {
    if (line.empty()) continue;
    // Names are matched on this copy, while values are cut from the original line and keep their
    // case. Matching starts at the first character, so a line that begins with a blank or with
    // other text sets nothing.
    const std::u16string lower = lower_units(line);
    bool done = false;
    for (const uint8_t at : kConfigOrder) {
      const OptionRow& row = kOptions[at];
      if (!matches(row, lower)) continue;
      // Set before the value is looked at, so a line with a bad value is still used up and is not
      // tried against later rows or the slots.
      done = true;
      if (row.opt == Opt::cfg) break;
      std::u16string value;
      switch (row.value) {
        case Value::none: break;
        // A voice name keeps its double quotes; the other values lose them.
        case Value::third: value = from_third(line, row.opt == Opt::n); break;
        case Value::blank: value = after_blank(line); break;
        case Value::blank_lower: value = lower_units(after_blank(line)); break;
      }
      apply(o, row.opt, value, false);
      break;
    }
    if (done) continue;
    for (int slot = 1; slot <= kForeignSlotCount && !done; ++slot)
      for (const SlotName& n : kSlotNames) {
        const std::u16string name = slot_option(slot, n.slot);
        // Only the start is compared, as the value follows on the same line. A line shorter than
        // the name is simply unequal.
        if (lower.compare(0, name.size(), name) != 0) continue;
        // For the two switches an empty value is passed, whatever else the line holds.
        apply_slot(o, slot, n.slot, slot_has_value(n.slot) ? after_blank(line) : std::u16string());
        done = true;
        break;
      }
  }
}

}  // namespace wb::murcli
