/*
 * Checks the two option parsers, the usage lines and the choice of the configuration file by
 * looking at returned values and the fields of Options, without running the program. command_line
 * and config each start from a fresh Options, so a check sees the work of one parser only. One
 * test shares an Options between both, the configuration file first and the command line on top.
 * The tables pair an input with a small check function, so a new rule is one more row.
 */
#include "murcli/options.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "murcli/unicode_text.h"
#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

Options command_line(std::vector<std::u16string> args) {
  Options o;
  ParseCommandLine(o, args);
  return o;
}

// Unlike the arguments of command_line, each element is a whole line holding the option together
// with its value, which is why the matching rules differ.
Options config(std::vector<std::u16string> lines) {
  Options o;
  ParseConfigFile(o, lines);
  return o;
}

TEST(CommandLine, InputAndVoiceOptions) {
  // Option names match in any case, but file names keep theirs, as A.txt does. 0x419 is 4*256 +
  // 1*16 + 9 = 1049. ./-t is how a file named like an option can be given. -f and -d add to their
  // lists, in order.
  Options o = command_line({u"-F", u"A.txt", u"-f", u"./-t", u"-n", u"Anna", u"-id", u"0x419", u"-s", u"5", u"-p",
                            u"-3", u"-v", u"80", u"-d", u"x.dic", u"-D", u"y.qvd", u"-enc", u"UTF-8"});
  EXPECT_EQ(o.InputFileList, (std::vector<std::u16string>{u"A.txt", u"./-t"}));
  EXPECT_EQ(o.InputSource, Source::files);
  EXPECT_EQ(o.VoiceNameOption, u"Anna");
  EXPECT_EQ(o.LanguageId, 1049);
  EXPECT_TRUE(o.Voice.RateGiven);
  EXPECT_EQ(o.Voice.Rate, 5);
  EXPECT_EQ(o.Voice.Pitch, -3);
  EXPECT_EQ(o.Voice.Volume, 80);
  EXPECT_EQ(o.DictionaryFiles, (std::vector<std::u16string>{u"x.dic", u"y.qvd"}));
  EXPECT_TRUE(o.EncodingGiven);
  EXPECT_EQ(o.Encoding, kUtf8);
  EXPECT_FALSE(o.TextFromCommandLine);
}

TEST(CommandLine, ValueRules) {
  struct Case {
    const char* name;
    std::vector<std::u16string> args;
    // A plain function pointer: a lambda converts to it only without captures, so a check can work
    // on nothing but the Options passed in and globals.
    bool (*check)(const Options&);
  };
  // A bad value after a good one has two outcomes. With -s, -sb, -enc and --lrc-length it wipes
  // the earlier value; with -b, -id and --lrc-enc the earlier value stays. -ln drops 0, 5- and x
  // but keeps 9-2 although it runs backwards. Of -f and -i the later one decides the source.
  const Case cases[] = {
      {"-f last changes nothing", {u"-f"}, [](const Options& o) { return o.InputSource == Source::command_line && o.InputFileList.empty(); }},
      {"-f then -i reads stdin", {u"-f", u"a.txt", u"-i"}, [](const Options& o) { return o.InputSource == Source::standard_input; }},
      {"-i then -f reads the file", {u"-i", u"-f", u"a.txt"}, [](const Options& o) { return o.InputSource == Source::files; }},
      {"-s not a number after -s 5", {u"-s", u"5", u"-s", u"fast"}, [](const Options& o) { return !o.Voice.RateGiven; }},
      {"-b not a number keeps 2", {u"-b", u"2", u"-b", u"x"}, [](const Options& o) { return o.DeviceIndex == 2; }},
      {"-id 1049", {u"-id", u"1049"}, [](const Options& o) { return o.LanguageId == 1049; }},
      {"-id 0x unchanged", {u"-id", u"7", u"-id", u"0x"}, [](const Options& o) { return o.LanguageId == 7; }},
      {"-id $419", {u"-id", u"$419"}, [](const Options& o) { return o.LanguageId == 1049; }},
      {"-sb 0 no silence", {u"-sb", u"0"}, [](const Options& o) { return o.SilenceBegin.empty(); }},
      {"-sb word no silence", {u"-sb", u"500", u"-sb", u"x"}, [](const Options& o) { return o.SilenceBegin.empty(); }},
      {"-sb 500", {u"-sb", u"500"}, [](const Options& o) { return o.SilenceBegin == u"{{pause=500}}"; }},
      {"--silence-end 20", {u"--silence-end", u"20"}, [](const Options& o) { return o.SilenceEnd == u"{{pause=20}}"; }},
      {"--sub-max 150%", {u"--sub-max", u"150%"}, [](const Options& o) { return o.SubtitleMaxRate == 150; }},
      {"--sub-format ASS", {u"--sub-format", u"ASS"}, [](const Options& o) { return o.SubtitleFormat == 3; }},
      {"--sub-format other", {u"--sub-format", u"vtt", u"--sub-format", u"doc"}, [](const Options& o) { return o.SubtitleFormat == 5; }},
      {"-ln items", {u"-ln", u"12-79", u"-ln", u"0", u"-ln", u"5-", u"-ln", u"x", u"-ln", u"3", u"-ln", u"9-2"},
       [](const Options& o) { return o.LineSelection == std::vector<std::u16string>{u"12-79", u"3", u"9-2"}; }},
      {"-t one -t two", {u"-t", u"one", u"-t", u"two"},
       [](const Options& o) { return o.Text == u"one\r\ntwo" && o.TextFromCommandLine; }},
      {"-enc other clears", {u"-enc", u"utf8", u"-enc", u"latin"}, [](const Options& o) { return !o.EncodingGiven; }},
      {"--lrc-enc other keeps", {u"--lrc-enc", u"unicode", u"--lrc-enc", u"x"}, [](const Options& o) { return o.LrcSettings.Encoding == kUtf16le; }},
      {"--lrc-length word", {u"--lrc-length", u"40", u"--lrc-length", u"x"}, [](const Options& o) { return !o.LrcSettings.LengthGiven; }},
      {"--lrc-sent then --lrc-para", {u"--lrc-sent", u"--lrc-para"}, [](const Options& o) { return o.LrcBlankLines == 2; }},
      {"filters", {u"-isb", u"--IGNORE-URL", u"-ic"},
       [](const Options& o) { return o.Filters.IgnoreSquareBrackets && o.Filters.IgnoreUrls && o.Filters.IgnoreComments && !o.Filters.IgnoreRoundBrackets; }},
      {"flags", {u"-l", u"-g", u"-m", u"-o", u"-k", u"-ka", u"-q", u"-pr", u"--delete-file", u"-?", u"-sfl", u"-il"},
       [](const Options& o) { return o.ListVoices && o.ListDevices && o.VoiceParams && o.ToStdout && o.KillAll && o.KillOne && o.Queue && o.PauseResume && o.DeleteFiles && o.Help && o.TimeStretch && o.IgnoreLength; }},
      {"-cfg takes no option as its value", {u"-cfg", u"-l"},
       [](const Options& o) { return o.MissingValue == u"-cfg" && o.ListVoices; }},
      {"unknown options are ignored", {u"-zz", u"--nothing", u"-c"}, [](const Options& o) { return o.InputSource == Source::clipboard; }},
      {"slot options", {u"--voice3-name", u"Bob", u"--voice3-langid", u"en, de,,fr", u"--VOICE3-RATE", u"-2", u"--voice3-volume", u"x", u"--voice3-digit", u"--voice3-length", u"4"},
       [](const Options& o) {
         // Slots are numbered from 1 in option names and from 0 in the array, so --voice3 is index
         // 2. A volume that is no number still counts as set and gives 100, and blanks and empty
         // items are taken out of the language list.
         const auto& s = o.ForeignSlots[2];
         return s.VoiceName == u"bob" && s.LangIds == u"en,de,fr" && s.RateSet && s.RateValue == -2 && s.VolumeSet && s.VolumeValue == 100 && s.DigitsByDefaultVoice && s.LengthSet && s.MinLength == 4;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.check(command_line(c.args)));
  }
}

// An option that ends the line, or is followed by another option name,
// got no value: the first such is noted, and the option after it is read as
// the option it is.
TEST(CommandLine, OptionWithoutItsValueIsNoted) {
  struct Case {
    std::vector<std::u16string> args;
    // missing is the option left without a value; option_as_value is the option name found in its
    // place, empty when the line simply ended.
    std::u16string missing, option_as_value;
  };
  // What decides is whether the next argument as a whole is a known option name. -5 and -fx only
  // begin like one and are taken as values. Only the first gap is noted: -n -t -w reports -n,
  // though -t and -w lack a value as well.
  const Case cases[] = {
      {{u"-n", u"bulgarian", u"-f"}, u"-f", u""},
      {{u"-t", u"Тест.", u"-W"}, u"-W", u""},
      {{u"-w", u"a.wav", u"-w"}, u"-w", u""},
      {{u"--lrc-fname"}, u"--lrc-fname", u""},
      {{u"-sm"}, u"-sm", u""},
      {{u"-cfg"}, u"-cfg", u""},
      {{u"-t", u"x", u"--voice4-langid"}, u"--voice4-langid", u""},
      // The next argument is an option name, in any case.
      {{u"-n", u"-t", u"Тест.", u"-w", u"o.wav"}, u"-n", u"-t"},
      {{u"-t", u"x", u"-w", u"-v", u"50"}, u"-w", u"-v"},
      {{u"-w", u"-T", u"x"}, u"-w", u"-T"},
      {{u"-f", u"--sub-fit"}, u"-f", u"--sub-fit"},
      {{u"--voice2-name", u"--voice9-roman"}, u"--voice2-name", u"--voice9-roman"},
      {{u"-t", u"-?"}, u"-t", u"-?"},
      {{u"-n", u"-t", u"-w"}, u"-n", u"-t"},  // the first one
      // A flag needs none; a value that only starts like an option is one.
      {{u"-t", u"x", u"-o"}, u"", u""},
      {{u"--voice4-roman"}, u"", u""},
      {{u"-w", u"./-t"}, u"", u""},
      {{u"-s", u"-5", u"-t", u"-- это тире"}, u"", u""},
      {{u"-t", u"-fx"}, u"", u""},
      {{}, u"", u""},
  };
  for (const auto& c : cases) {
    // The row with no arguments needs its own label, because front and back on an empty vector are
    // undefined.
    SCOPED_TRACE(utf16_to_utf8(c.args.empty() ? u"(none)" : c.args.front() + u" " + c.args.back()));
    const Options o = command_line(c.args);
    EXPECT_EQ(o.MissingValue, c.missing);
    EXPECT_EQ(o.OptionAsValue, c.option_as_value);
  }
  // The earlier values stay as they were.
  const Options o = command_line({u"-w", u"a.wav", u"-f", u"b.txt", u"-w"});
  EXPECT_EQ(o.OutputFileName, u"a.wav");
  EXPECT_EQ(o.InputFileList, std::vector<std::u16string>{u"b.txt"});
  // The option after is read as one: no WAV named "-v", the volume set.
  const Options v = command_line({u"-t", u"x", u"-w", u"-v", u"50"});
  EXPECT_EQ(v.OutputFileName, u"");
  EXPECT_TRUE(v.Voice.VolumeGiven);
  EXPECT_EQ(v.Voice.Volume, 50);
}

// Every name either parser takes is in the usage text, the other names of
// an option with the argument of its main name; the foreign-voice slots
// are shown for the first slot.
TEST(UsageLines, NameEveryOptionOnce) {
  std::vector<std::string> shown;
  for (const UsageLine& l : UsageLines()) shown.push_back(l.option.substr(0, l.option.find(' ')));
  for (const std::u16string& name : AcceptedOptionNames()) {
    const std::string n = utf16_to_utf8(name);
    // --voice is seven characters, so n[7] is the slot digit; slots other than 1 are not in the
    // usage text and are skipped here. This relies on slot numbers of one digit.
    if (n.rfind("--voice", 0) == 0 && n[7] != '1') continue;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), n), 1) << n;
  }
  // Catches usage lines for names that no parser accepts. Each slot has 8 options and only slot 1
  // is shown, so 8 names are taken off for every further slot; a new option per slot changes the
  // 8.
  EXPECT_EQ(shown.size(), AcceptedOptionNames().size() - 8 * (kForeignSlotCount - 1));
  std::vector<std::string> others;
  for (const UsageLine& l : UsageLines())
    if (l.section == 3) others.push_back(l.option + " : " + l.help);
  for (const char* line : {"--encoding <encoding> : same as -enc", "--help : same as -h", "-? : same as -h",
                           "-sm <integer> : same as --sub-max", "--ignore-url : same as -iu"})
    EXPECT_NE(std::find(others.begin(), others.end(), line), others.end()) << line;
}

TEST(ConfigFile, LineMatching) {
  struct Case {
    const char* name;
    std::u16string line;
    bool (*check)(const Options&);
  };
  // Flags must match the whole line, so -lrc with a blank behind it is not seen. -w and -a take
  // their value from the third character on, with or without a blank, whereas --lrc-fname needs
  // one. Quotes are removed from the value of -w but kept for -n. Values of -id and slot names are
  // lower-cased, while titles and file names keep their case.
  const Case cases[] = {
      {"quoted -w", u"-w \"out file.wav\"", [](const Options& o) { return o.OutputFileName == u"out file.wav"; }},
      {"-n keeps quotes", u"-n \"Anna\"", [](const Options& o) { return o.VoiceNameOption == u"\"Anna\""; }},
      {"two-character -w", u"-ws.wav", [](const Options& o) { return o.OutputFileName == u"s.wav"; }},
      {"-lrc with a trailing blank", u"-lrc ", [](const Options& o) { return !o.LrcWanted; }},
      {"-lrc", u"-LRC", [](const Options& o) { return o.LrcWanted; }},
      {"--lrc-fname without blank", u"--lrc-fnamex", [](const Options& o) { return o.LrcSettings.FileName.empty(); }},
      {"--lrc-title keeps case", u"--lrc-title My Song ", [](const Options& o) { return o.LrcSettings.Title == u"My Song"; }},
      {"-f from the third character", u"-f  Book.TXT", [](const Options& o) { return o.InputFileList == std::vector<std::u16string>{u"Book.TXT"} && o.InputSource == Source::files; }},
      {"-id lower-cased hex", u"-id 0X419", [](const Options& o) { return o.LanguageId == 1049; }},
      {"-t from the config is not from the command line", u"-t hello", [](const Options& o) { return o.Text == u"hello" && !o.TextFromCommandLine; }},
      {"-e", u"-e 300", [](const Options& o) { return o.SentencePause == 300; }},
      {"-a two characters", u"-a250", [](const Options& o) { return o.ParagraphPause == 250; }},
      {"-cfg is skipped", u"-cfg other.cfg", [](const Options& o) { return o.InputSource == Source::command_line; }},
      {"-sm prefix", u"-sm 50%", [](const Options& o) { return o.SubtitleMaxRate == 50; }},
      {"--sub-format lower-cased", u"--sub-format SRT", [](const Options& o) { return o.SubtitleFormat == 1; }},
      {"-pr exact", u"-pr", [](const Options& o) { return o.PauseResume; }},
      {"-? asks for the usage", u"-?", [](const Options& o) { return o.Help; }},
      {"--help is read on the command line only", u"--help", [](const Options& o) { return !o.Help; }},
      {"slot name lower-cased", u"--voice2-name Maria", [](const Options& o) { return o.ForeignSlots[1].VoiceName == u"maria"; }},
      {"slot roman", u"--voice9-roman", [](const Options& o) { return o.ForeignSlots[8].RomanByDefaultVoice; }},
      {"unknown line", u"hello world", [](const Options& o) { return o.InputSource == Source::command_line && o.Text.empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.check(config({c.line})));
  }
}

TEST(ConfigFile, ListFileAndPrecedence) {
  testkit::TempDir dir;
  // The list has an empty line and no break after its last name. The empty line is skipped, but
  // blanks around a name stay: " b.txt " comes back whole.
  auto list = dir.write("list.txt", "a.txt\r\n\r\n b.txt \r\nc.txt");
  Options o;
  // The command line is parsed second, on top of what the file set: -4 replaces 3, while -w,
  // absent from it, keeps the file's value.
  ParseConfigFile(o, {u"-fl " + utf8_to_utf16(list.string()), u"-s 3", u"-d one.dic", u"-w file.wav"});
  ParseCommandLine(o, {u"-s", u"-4", u"-d", u"two.dic"});
  EXPECT_EQ(o.InputFileList, (std::vector<std::u16string>{u"a.txt", u" b.txt ", u"c.txt"}));
  EXPECT_EQ(o.Voice.Rate, -4);  // the command line replaces single values
  EXPECT_EQ(o.DictionaryFiles, (std::vector<std::u16string>{u"one.dic", u"two.dic"}));  // and adds to lists
  EXPECT_EQ(o.OutputFileName, u"file.wav");
}

TEST(ConfigFile, FileName) {
  // Without -cfg the name follows the program's path: an extension is swapped for .cfg, as with
  // murcli.exe, and .cfg is appended when there is none.
  EXPECT_EQ(GetConfigFileName("/opt/murcli/murcli", {}), "/opt/murcli/murcli.cfg");
  EXPECT_EQ(GetConfigFileName("/opt/m/murcli.exe", {"-t", "x"}), "/opt/m/murcli.cfg");
  // Matching ignores case and the first -cfg wins, giving my.cfg over b.cfg. A -cfg that ends the
  // line or is followed by an option name falls back to the program's own name, in step with how
  // ParseCommandLine treats a missing value.
  EXPECT_EQ(GetConfigFileName("/opt/m/murcli", {"-t", "x", "-CFG", "my.cfg", "-cfg", "b.cfg"}), "my.cfg");
  EXPECT_EQ(GetConfigFileName("/opt/m/murcli", {"-cfg"}), "/opt/m/murcli.cfg");
  EXPECT_EQ(GetConfigFileName("/opt/m/murcli", {"-cfg", "-t", "x"}), "/opt/m/murcli.cfg");
  EXPECT_EQ(GetConfigFileName("/opt/m/murcli", {"-cfg", "./-t"}), "./-t");
}

}  // namespace
}  // namespace wb::murcli
