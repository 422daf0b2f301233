/*
 * Drives complete command lines through a Harness and checks the exit code, the text on its output
 * stream and what its fake engines recorded: the number of renders, the road taken and the lines
 * spoken. Input comes from arguments, files in the harness's temporary folder, its input stream or
 * its clipboard, and has to be in place before run is called. Output and counts stay in a Harness,
 * so runs get their own. The ANSI code page and the subtitle list live outside it, so tests that
 * depend on them set or clear them.
 */
#include "murcli/main_flow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "murcli/subtitle_input.h"
#include "murcli/unicode_text.h"
#include "platform/clipboard.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/run_harness.h"

namespace wb::murcli {
namespace {

using testing::Harness;

// Takes the expected usage text from ShowUsage itself, so the tests check when the text appears,
// not how it is worded.
std::string usage_text() {
  std::ostringstream u;
  ShowUsage(u);
  return u.str();
}

TEST(MainFlow, UsageAndListings) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    int exit_code;
  };
  const std::string usage = usage_text();
  // Help wins over a text to speak: with -t hello -h the usage is printed and nothing is rendered.
  // -q alone has nothing to speak and shows the usage too, while -k and -pr alone end silently.
  const Case cases[] = {
      {"no arguments", {}, usage, 0},
      {"help with text", {"-t", "hello", "-h"}, usage, 0},
      {"-?", {"-?"}, usage, 0},
      {"-l alone", {"-l"}, "\nSAPI 5:\n  Anna\n  Boris\n", 0},
      {"-g alone", {"-g"}, "\n1: Speakers\n2: Headphones\n", 0},
      {"-k alone", {"-k"}, "", 0},
      {"-pr alone", {"-pr"}, "", 0},
      {"-q alone", {"-q"}, usage, 0},
      {"-m with an unknown voice", {"-m", "-n", "Nobody"}, "\n[Error] Voice not selected\n", 1},
      {"-m", {"-m", "-n", "anna"}, "params\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    EXPECT_EQ(h.run(c.args), c.exit_code);
    EXPECT_EQ(h.out.str(), c.out);
    EXPECT_EQ(h.engines.renders, 0);
  }
}

TEST(MainFlow, SpeaksPreparedText) {
  set_ansi_code_page("UTF-8");  // a UTF-8 locale's arguments
  Harness h;
  EXPECT_EQ(h.run({"-t", "раз [note] два", "-t", "", "-t", "Hello мир", "-isb", "--voice1-name", "Eng",
                   "--voice1-langid", "en", "-e", "-5", "-v", "150"}),
            0);
  EXPECT_EQ(h.out.str(), "");
  ASSERT_EQ(h.engines.renders, 1);
  EXPECT_EQ(h.engines.road, OutputRoad::device);
  // -isb takes out [note] and one of the blanks around it, giving "раз два". In the last line the
  // Latin word goes to the slot whose language is en: the slot name arrives lower-cased, Eng
  // becoming eng, and the empty Voice tag ends the stretch before the Cyrillic word.
  EXPECT_EQ(h.engines.spoken,
            (std::vector<std::u16string>{u"раз два", u"", u"{{Voice=eng}}Hello{{Voice=}} мир"}));
  // Out-of-range values are treated in two ways: a pause of -5 becomes 0, but a volume of 150 is
  // dropped as if -v had not been given, not cut to a limit.
  EXPECT_EQ(h.engines.seen.SentencePause, 0);
  EXPECT_FALSE(h.engines.seen.Voice.VolumeGiven);
  EXPECT_TRUE(h.engines.freed);
}

TEST(MainFlow, FilesLineSelectionAndDictionaries) {
  Harness h;
  const std::string a = h.file("a.txt", "first\r\nsecond\r\nthird\r\n");
  // The literal is split after the byte-order mark because a hex escape takes every hex digit that
  // follows: joined, the f of fourth would become part of \xBF. The mark itself must not be
  // spoken.
  const std::string b = h.file("b.txt", "\xEF\xBB\xBF" "fourth");
  const std::string dic = h.file("w.dic", "second=2nd\nbroken\n");
  EXPECT_EQ(h.run({"-f", a, "-f", b, "-d", dic, "-w", (h.dir.path() / "out.wav").string(), "-lrc"}), 0);
  EXPECT_EQ(h.engines.road, OutputRoad::file);
  // Two empty lines part the end of a.txt from the start of b.txt. The recorded text says second
  // and not 2nd, so what the fake engine stores here is the text before dictionary replacement.
  EXPECT_EQ(h.engines.spoken, (std::vector<std::u16string>{u"first", u"second", u"third", u"", u"", u"fourth"}));
  EXPECT_TRUE(h.engines.dictionaries_loaded);
  EXPECT_EQ(h.out.str(), "[Warning] " + dic + ":2: no \"=\" between word and replacement\n");
  EXPECT_EQ(h.engines.seen.LrcSettings.FileName, utf8_to_utf16((h.dir.path() / "out.lrc").string()));
  EXPECT_EQ(h.engines.seen.LrcSettings.MaxLength, 15);

  Harness lines;
  const std::string five = lines.file("five.txt", "1\n2\n3\n4\n5\n");
  EXPECT_EQ(lines.run({"-f", five, "-ln", "3", "-ln", "1-2"}), 0);
  EXPECT_EQ(lines.engines.spoken, (std::vector<std::u16string>{u"3", u"1", u"2"}));
}

TEST(MainFlow, ErrorsEndTheRun) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string message;
  };
  // A message names the part at fault and no more: xx out of en,xx, and file.txt without its
  // folder.
  const Case cases[] = {
      {"unsupported language", {"-t", "x", "--voice2-name", "v", "--voice2-langid", "en,xx"},
       "Language ID [xx] not supported for foreign text"},
      {"unknown voice", {"-t", "x", "-n", "Nobody"}, "Voice not selected"},
      {"missing file", {"-f", "/no/such/file.txt"}, "Input file not found: file.txt"},
      {"stdout with SAPI 4", {"-t", "x", "-o", "-n", "anna", "--sapi4"}, "Output to stdout not supported for SAPI 4"},
      {"subtitles without a format", {"-t", "x", "-sub", "-w", "out.wav"}, "Unknown format of subtitles"},
      {"subtitles without entries", {"-t", "x", "-sub", "--sub-format", "srt", "-w", "out.wav"},
       "No text in subtitles"},
      {"output folder missing", {"-t", "x", "-w", "/no/such/folder/out.wav"}, "Output folder not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    // SAPI 4 is the one case that needs a different engine, and it is picked by its name in the
    // table; renaming the case without changing this line would lose the setup.
    if (std::string(c.name) == "stdout with SAPI 4") h.engines.engine = 0;
    EXPECT_EQ(h.run(c.args), 1);
    EXPECT_EQ(h.out.str(), "\n[Error] " + c.message + "\n");
    EXPECT_EQ(h.engines.renders, 0);
  }
  Harness init;
  // The engines must be released even when the voice fails to initialise, so the early exit may
  // not skip the freeing that a normal run does.
  init.engines.init_ok = false;
  EXPECT_EQ(init.run({"-t", "x"}), 1);
  EXPECT_EQ(init.out.str(), "\n[Error] Voice not initialized\n");
  EXPECT_TRUE(init.engines.freed);
}

TEST(MainFlow, SubtitleFileIsReadJoinedAndWidened) {
  Harness h;
  const std::string srt = h.file("a.srt",
                                 "1\n00:00:01,000 --> 00:00:02,000\nI went to the\n\n"
                                 "2\n00:00:02,500 --> 00:00:04,000\nmarket today.\n");
  // No -sub is passed: the .srt input alone puts the run into subtitle mode.
  EXPECT_EQ(h.run({"-f", srt, "-w", (h.dir.path() / "out.wav").string()}), 0);
  EXPECT_EQ(h.engines.renders, 1);
  ASSERT_EQ(SubtitleList().size(), 1u);
  // The merged entry is widened by 50 ms at each end: 1000 - 50 = 950 and 4000 + 50 = 4050.
  EXPECT_EQ(SubtitleList()[0].StartMs, 950);
  EXPECT_EQ(SubtitleList()[0].EndMs, 4050);
  EXPECT_EQ(SubtitleList()[0].Text, u"I went to the market today.");

  Harness no_output;
  // Subtitles are not played on the sound device: without an output file the run fails where a
  // plain text would be spoken.
  EXPECT_EQ(no_output.run({"-f", no_output.file("b.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n")}), 1);
  EXPECT_EQ(no_output.out.str(), "\n[Error] Output file name not defined\n");
  // The entries outlive the harness and would still be there for later tests in the same process.
  ResetSubtitles();
}

TEST(MainFlow, BinaryAndUnreadableInput) {
  Harness h;
  std::string binary(300, '\0');
  const std::string bin = h.file("data.txt", binary);
  EXPECT_EQ(h.run({"-f", bin}), 1);
  EXPECT_EQ(h.out.str(), "\n[Error] Input file is not text: data.txt\n");
  EXPECT_EQ(h.engines.renders, 0);
}

// An input that is no file to read whole is named for what it is, and
// nothing is spoken or written.
TEST(MainFlow, InputThatIsNoRegularFileIsNamed) {
  testkit::TempDir dir;
  dir.write("sub/x", "");
  const std::string fifo = (dir.path() / "pipe.txt").string();
  // Opening a pipe for reading normally waits until something opens it for writing, and nothing
  // does here. The run must find out what the name is before such an open, or this test hangs;
  // reading /dev/zero to its end would likewise never finish.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.txt");
  // The kind is that of a link's target, but the name shown is the link's own: zero.txt, not zero.
  const std::pair<std::string, std::string> cases[] = {
      {(dir.path() / "sub").string(), "Input file is a folder: sub"},
      {"/dev/zero", "Input file is a device: zero"},
      {(dir.path() / "zero.txt").string(), "Input file is a device: zero.txt"},
      {fifo, "Input file is not a regular file: pipe.txt"},
      {(dir.path() / "none.txt").string(), "Input file not found: none.txt"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    Harness h;
    EXPECT_EQ(h.run({"-f", name, "-w", (h.dir.path() / "o.wav").string()}), 1);
    EXPECT_EQ(h.out.str(), "\n[Error] " + message + "\n");
    EXPECT_EQ(h.engines.renders, 0);
  }
}

// An input with nothing to say is said to be empty, and the run fails: no
// WAV file is made. A text that the filters empty still ends quietly.
TEST(MainFlow, EmptyInputIsNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // contents of a.txt, b.txt, ...
    std::string stdin_bytes;
    std::string out;
  };
  // Blanks, tabs and line breaks count as empty, and so does a lone byte-order mark. Two empty
  // files get a message each, but only the first is preceded by a line break.
  const Case cases[] = {
      {"an empty file", {""}, "", "\n[Error] Input file is empty: a.txt\n"},
      {"a byte-order mark only", {"\xEF\xBB\xBF"}, "", "\n[Error] Input file is empty: a.txt\n"},
      {"line breaks and blanks only", {"\r\n  \t\n\n"}, "",
       "\n[Error] Input file is empty: a.txt\n"},
      {"two empty files", {"", "\n"}, "",
       "\n[Error] Input file is empty: a.txt\n[Error] Input file is empty: b.txt\n"},
      {"empty standard input", {}, "", "\n[Error] Standard input is empty\n"},
      {"blank standard input", {}, "\n \n", "\n[Error] Standard input is empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    std::vector<std::string> args{"-w", (h.dir.path() / "o.wav").string()};
    if (c.files.empty()) args.push_back("-i");
    for (size_t i = 0; i < c.files.size(); ++i) {
      args.push_back("-f");
      args.push_back(h.file(std::string(1, char('a' + i)) + ".txt", c.files[i]));
    }
    h.in.str(c.stdin_bytes);
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.out.str(), c.out);
    EXPECT_EQ(h.engines.renders, 0);
  }
  Harness one_empty;  // beside a file with text, an empty one adds nothing
  EXPECT_EQ(one_empty.run({"-f", one_empty.file("a.txt", ""), "-f", one_empty.file("b.txt", "text")}), 0);
  EXPECT_EQ(one_empty.engines.spoken, (std::vector<std::u16string>{u"text"}));
  Harness filtered;
  EXPECT_EQ(filtered.run({"-f", filtered.file("a.txt", "[note]"), "-isb"}), 0);
  EXPECT_EQ(filtered.engines.renders, 0);
  EXPECT_EQ(filtered.out.str(), "");
}

// An option that ends the command line without its value is refused by
// name before anything is done: no usage text, no sound device.
TEST(MainFlow, MissingValueEndsTheRun) {
  // The check comes before -h and -l are acted on, and the option is named as it was typed,
  // capitals included.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"-n", "anna", "-f"}, "Option -f needs a value"},
      {{"-t", "hello", "-w"}, "Option -w needs a value"},
      {{"-t", "hello", "-h", "--SRT-FNAME"}, "Option --SRT-FNAME needs a value"},
      {{"-l", "-n"}, "Option -n needs a value"},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(message);
    Harness h;
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.out.str(), "\n[Error] " + message + "\n");
    EXPECT_EQ(h.engines.renders, 0);
    EXPECT_EQ(h.engines.selected_id, -1) << "no voice chosen";
  }
}

TEST(MainFlow, OtherInputs) {
  Harness stdin_run;
  stdin_run.in.str("\xEF\xBB\xBF" "from stdin\nline 2");
  EXPECT_EQ(stdin_run.run({"-i", "-o"}), 0);
  EXPECT_EQ(stdin_run.engines.road, OutputRoad::standard_output);
  EXPECT_EQ(stdin_run.engines.spoken, (std::vector<std::u16string>{u"from stdin", u"line 2"}));

  Harness clip;
  clip.clipboard.put_text_w(u"Клипборд\r\nтекст");
  EXPECT_EQ(clip.run({"-c"}), 0);
  EXPECT_EQ(clip.engines.spoken, (std::vector<std::u16string>{u"Клипборд", u"текст"}));

  Harness empty_clip;  // nothing on the clipboard: nothing to say
  // Unlike an empty file or empty standard input, an empty clipboard is no error: exit code 0 and
  // no message.
  EXPECT_EQ(empty_clip.run({"-c"}), 0);
  EXPECT_EQ(empty_clip.engines.renders, 0);
  EXPECT_EQ(empty_clip.out.str(), "");

  Harness no_clip;  // no clipboard at all: said, and the run fails
  no_clip.no_display = true;
  // The clipboard does hold text, so the failure can only come from the missing display and not be
  // mistaken for an empty clipboard.
  no_clip.clipboard.put_text_w(u"never read");
  EXPECT_EQ(no_clip.run({"-c"}), 1);
  EXPECT_EQ(no_clip.engines.renders, 0);
  EXPECT_EQ(no_clip.out.str(), "\n[Error] Clipboard not available: no display (DISPLAY is not set)\n");

  Harness filtered;  // a text that the filters empty ends the run quietly
  EXPECT_EQ(filtered.run({"-t", "[all of it]", "-isb"}), 0);
  EXPECT_EQ(filtered.engines.renders, 0);
  EXPECT_EQ(filtered.out.str(), "");
}

TEST(MainFlow, CommandLineTextIsDecodedOnce) {
  // Arguments come in the locale's encoding; -enc utf8 says a -t text is
  // UTF-8 whatever the locale. Either way the text arrives whole.
  const std::string utf8_text = utf16_to_utf8(u"Добър ден");
  const std::string cp1251_text = "\xC4\xEE\xE1\xFA\xF0 \xE4\xE5\xED";
  struct Case {
    const char* locale;
    std::vector<std::string> args;
  };
  // -enc stands after -t in one case and before it in another, so its place must not matter. In
  // the last case, decoding by the locale as well would garble the letters.
  const Case cases[] = {
      {"UTF-8", {"-t", utf8_text}},
      {"UTF-8", {"-t", utf8_text, "-enc", "utf8"}},
      {"windows-1251", {"-t", cp1251_text}},
      {"windows-1251", {"-enc", "utf8", "-t", utf8_text}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.args.back());
    set_ansi_code_page(c.locale);
    Harness h;
    EXPECT_EQ(h.run(c.args), 0);
    EXPECT_EQ(h.engines.spoken, (std::vector<std::u16string>{u"Добър ден"}));
  }
}

TEST(MainFlow, StandardInputInTheLocalesEncoding) {
  // The test above ends with windows-1251 set, and the code page carries over when both run in one
  // process.
  set_ansi_code_page("UTF-8");
  Harness h;
  h.in.str(utf16_to_utf8(u"Добър ден"));  // a pipe: no byte-order mark
  EXPECT_EQ(h.run({"-i"}), 0);
  EXPECT_EQ(h.engines.spoken, (std::vector<std::u16string>{u"Добър ден"}));

  // Read in blocks: a text of several, a letter cut by a block's end.
  Harness long_input;
  // Each word with its blank is 5 characters but 9 bytes in UTF-8, so the whole is about 180,000
  // bytes. The odd length shifts the two-byte letters from word to word, so a block's end can fall
  // inside one.
  std::u16string words;
  for (int i = 0; i < 20000; ++i) words += u"дума ";
  long_input.in.str("x" + utf16_to_utf8(words) + "\nкрай");
  EXPECT_EQ(long_input.run({"-i"}), 0);
  std::u16string spoken;
  for (const auto& s : long_input.engines.spoken) spoken += s;
  EXPECT_EQ(std::count(spoken.begin(), spoken.end(), u'д'), 20000);
  EXPECT_NE(spoken.find(u"xдума"), std::u16string::npos);
  EXPECT_EQ(spoken.substr(spoken.size() - 4), u"край");
}

TEST(MainFlow, ConfigurationFileAndCommandLine) {
  Harness h;
  // Found without -cfg, by its name murcli.cfg. Its -s 3 gives way to the -s -2 of the command
  // line, while the text, given only here, is still spoken.
  h.file("murcli.cfg", "-t from the file\n-s 3\n-isb\n");
  EXPECT_EQ(h.run({"-s", "-2"}), 0);
  EXPECT_EQ(h.engines.spoken, (std::vector<std::u16string>{u"from the file"}));
  EXPECT_EQ(h.engines.seen.Voice.Rate, -2);

  Harness other;
  const std::string cfg = other.file("my.cfg", "-t configured\n");
  EXPECT_EQ(other.run({"-cfg", cfg}), 0);
  EXPECT_EQ(other.engines.spoken, (std::vector<std::u16string>{u"configured"}));
}

TEST(MainFlow, OtherCopies) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> calls;
  };
  // -k outranks -ka and ends the run, so no queue call follows it. -ka and -pr do not: with -q the
  // run goes on to the queue.
  const Case cases[] = {
      {{"-k"}, {"kill all"}},
      {{"-ka"}, {"kill one"}},
      {{"-k", "-ka"}, {"kill all"}},
      {{"-k", "-q"}, {"kill all"}},
      {{"-ka", "-q"}, {"kill one", "queue"}},
      {{"-pr", "-q"}, {"pause", "queue"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    Harness h;
    h.run(c.args);
    EXPECT_EQ(h.copies.calls, c.calls);
  }
  Harness stopped;
  // A run told to stop while it is in the queue ends as a success but never speaks its text.
  stopped.copies.stop_in_queue = true;
  EXPECT_EQ(stopped.run({"-q", "-t", "text"}), 0);
  EXPECT_EQ(stopped.engines.renders, 0);
}

TEST(MainFlow, DeleteInputFiles) {
  Harness h;
  const std::string a = h.file("a.txt", "text");
  EXPECT_EQ(h.run({"-f", a, "-df"}), 0);
  EXPECT_FALSE(std::filesystem::exists(a));
  Harness t;
  const std::string kept = t.file("kept.txt", "text");
  EXPECT_EQ(t.run({"-t", kept, "-df"}), 0);  // -df with -t text deletes nothing
  EXPECT_TRUE(std::filesystem::exists(kept));
}

// An output file that is one of the input files would replace the text it
// is made from (and -df would then delete the output too): the run is
// refused before anything is written, by any name the file goes by.
TEST(MainFlow, OutputOverAnInputFileIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;  // output options; "IN" stands for the input's path
    bool refused;
  };
  // With -o neither the WAV file nor the viseme file is written, so naming the input there does no
  // harm and the run is allowed. A subtitle file is written beside standard output, so --srt-fname
  // on the input is refused. List files and dictionaries count as inputs too.
  const Case cases[] = {
      {"wav", {"-w", "IN"}, true},
      {"wav with -df", {"-w", "IN", "-df"}, true},
      {"wav by another name", {"-w", "DOTTED"}, true},
      {"wav through a link", {"-w", "LINK"}, true},
      {"lrc", {"-w", "OUT", "-lrc", "--lrc-fname", "IN"}, true},
      {"srt beside stdout", {"-o", "-srt", "--srt-fname", "IN"}, true},
      {"visemes", {"-w", "OUT", "-vs", "IN"}, true},
      {"second input", {"-f", "OTHER", "-w", "OTHER"}, true},
      {"list file", {"-fl", "LIST", "-w", "LIST"}, true},
      {"dictionary", {"-d", "DIC", "-w", "OUT", "-lrc", "--lrc-fname", "DIC"}, true},
      {"stdout: -w unused", {"-o", "-w", "IN"}, false},
      {"stdout: visemes unused", {"-o", "-vs", "IN"}, false},
      {"other output", {"-w", "OUT", "-df"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    const std::string in = h.file("in.txt", "Text to keep.");
    const std::string other = h.file("other.txt", "More text.");
    const std::string list = h.file("list.txt", other + "\n");
    const std::string dic = h.file("names.dic", "Иво=Ивo\n");
    std::filesystem::create_symlink(in, h.dir.path() / "link.txt");
    std::vector<std::string> args{"-f", in};
    for (const std::string& a : c.extra)
      args.push_back(a == "IN"       ? in
                     : a == "DOTTED" ? (h.dir.path() / "." / "in.txt").string()
                     : a == "LINK"   ? (h.dir.path() / "link.txt").string()
                     : a == "OUT"    ? (h.dir.path() / "out.wav").string()
                     : a == "OTHER"  ? other
                     : a == "LIST"   ? list
                     : a == "DIC"    ? dic
                                     : a);
    if (c.refused) {
      EXPECT_EQ(h.run(args), 1);
      EXPECT_EQ(h.engines.renders, 0);
      EXPECT_NE(h.out.str().find("[Error] Output file is an input file: "), std::string::npos) << h.out.str();
    } else {
      EXPECT_EQ(h.run(args), 0) << h.out.str();
      EXPECT_EQ(h.engines.renders, 1);
    }
    // The condition groups as (refused or no trailing -df): only an accepted run with -df deletes
    // the input, and a deleted file reads as empty. The refused -df case must keep its text. -df
    // is looked for only as the last option.
    EXPECT_EQ(testkit::file_bytes(in), c.refused || c.extra.back() != "-df" ? "Text to keep." : "");
    EXPECT_EQ(testkit::file_bytes(list), other + "\n");
    EXPECT_EQ(testkit::file_bytes(dic), "Иво=Ивo\n");
  }
  // Two outputs in one file (by another name too) spoil each other.
  for (const char* second : {"out.wav", "./out.wav"}) {
    SCOPED_TRACE(second);
    Harness two;
    const std::string in = two.file("in.txt", "Text.");
    EXPECT_EQ(two.run({"-f", in, "-w", (two.dir.path() / "out.wav").string(), "-lrc", "--lrc-fname",
                       (two.dir.path() / second).string()}),
              1);
    EXPECT_EQ(two.engines.renders, 0);
    // One name spelled two ways is shown as spelled.
    const std::string wav = (two.dir.path() / "out.wav").string(), lrc = (two.dir.path() / second).string();
    EXPECT_NE(two.out.str().find("[Error] Two outputs are one file: " + wav + " and " + lrc + "\n"), std::string::npos)
        << two.out.str();
  }
  // Subtitle mode writes no LRC or SRT file: an SRT input beside -srt is
  // read, not overwritten.
  Harness sub;
  // The names collide on purpose: -srt beside talk.wav would give talk.srt, the input itself.
  const std::string srt = sub.file("talk.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello.\n");
  EXPECT_EQ(sub.run({"-f", srt, "-w", (sub.dir.path() / "talk.wav").string(), "-srt"}), 0) << sub.out.str();
  EXPECT_EQ(sub.engines.renders, 1);
  ResetSubtitles();
}

}  // namespace
}  // namespace wb::murcli
