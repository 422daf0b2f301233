// What a run reads besides its text, and what it refuses before it speaks:
// no output over any file the run reads, no read of a device, a FIFO or a
// file larger than its kind can be, no option taken as another option's
// value, no blank text spoken.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <streambuf>
#include <thread>

#include "murcli/file_reading.h"
#include "murcli/main_flow.h"
#include "murcli/unicode_text.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/program_run.h"
#include "tests/murcli/run_harness.h"

namespace wb::murcli {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

fs::path file_of_size(const testkit::TempDir& dir, const std::string& name, std::int64_t size) {
  const fs::path path = dir.write(name, "");
  fs::resize_file(path, static_cast<std::uintmax_t>(size));
  return path;
}

// Every file the run reads (the configuration file, beside the program or
// named by -cfg; standard input; the clips of the audio tags; a list file;
// an input file; a dictionary) against every output (WAV, LRC, SRT,
// visemes): refused, by name, before anything is written, and the file
// keeps its bytes.
TEST(RunInputs, NoOutputIsWrittenOverAFileTheRunReads) {
  struct Input {
    const char* name;
    const char* file;   // the file read, in the run's folder
    std::string bytes;  // its contents
    std::vector<std::string> args;  // "@" stands for its path
    bool from_stdin = false;
  };
  const Input inputs[] = {
      {"configuration beside the program", "murcli.cfg", "-isb\n", {"-t", "Текст."}},
      {"configuration of -cfg", "my.cfg", "-isb\n", {"-cfg", "@", "-t", "тест"}},
      {"audio tag", "clip.wav", "RIFF clip", {"-t", "Слушай {{audio=@}} това."}},
      {"audio tag in capitals", "clip.wav", "RIFF clip", {"-t", "Слушай {{AUDIO=@}}"}},
      {"standard input", "notes.txt", "Бележки.", {"-i"}, true},
      {"list file", "list.txt", "", {"-fl", "@"}},
      {"input file", "in.txt", "Текст.", {"-f", "@"}},
      {"rule dictionary", "rules.qvd", "title\nDelimiter=;\nheader\n", {"-t", "Текст.", "-d", "@"}},
  };
  struct Output {
    const char* name;
    std::vector<std::string> args;  // "@" stands for the read file's path
  };
  const Output outputs[] = {
      {"WAV", {"-w", "@"}},
      {"LRC", {"-w", "OUT", "-lrc", "--lrc-fname", "@"}},
      {"SRT beside standard output", {"-o", "-srt", "--srt-fname", "@"}},
      {"visemes", {"-w", "OUT", "-vs", "@"}},
  };
  for (const Input& input : inputs) {
    for (const Output& output : outputs) {
      SCOPED_TRACE(std::string(input.name) + " / " + output.name);
      Harness h;
      const std::string text = h.file("text.txt", "Текст от списъка.");
      const std::string bytes = std::string(input.file) == "list.txt" ? text + "\n" : input.bytes;
      const std::string path = h.file(input.file, bytes);
      const std::string out_wav = (h.dir.path() / "out.wav").string();
      std::vector<std::string> args;
      for (const auto* list : {&input.args, &output.args})
        for (std::string a : *list) {
          if (a == "OUT") a = out_wav;
          if (const size_t at = a.find('@'); at != std::string::npos) a.replace(at, 1, path);
          args.push_back(a);
        }
      if (input.from_stdin) {
        h.in.str(bytes);
        h.stdin_file = identity_of(path);
      }
      EXPECT_EQ(h.run(args), 1);
      EXPECT_EQ(h.out.str(), "\n[Error] Output file is an input file: " + std::string(input.file) + "\n");
      EXPECT_EQ(h.engines.renders, 0);
      EXPECT_EQ(testkit::file_bytes(path), bytes);
      EXPECT_FALSE(fs::exists(out_wav));
    }
  }
}

// What the run does not read is no input: a clip the filters took out of
// the text, standard input beside -t, standard input that is another file.
TEST(RunInputs, WhatTheRunDoesNotReadMayBeWritten) {
  Harness filtered;
  const std::string clip = filtered.file("clip.wav", "RIFF");
  EXPECT_EQ(filtered.run({"-t", "Текст {{audio=" + clip + "}}", "-icb", "-w", clip}), 0) << filtered.out.str();
  EXPECT_EQ(filtered.engines.renders, 1);

  Harness text;
  const std::string notes = text.file("notes.txt", "Бележки.");
  text.stdin_file = identity_of(notes);
  EXPECT_EQ(text.run({"-t", "Текст.", "-w", notes}), 0) << text.out.str();
  EXPECT_EQ(text.engines.renders, 1);

  Harness other;
  const std::string in = other.file("in.txt", "Вход."), out = other.file("out.wav", "old");
  other.stdin_file = identity_of(in);
  other.in.str("Вход.");
  EXPECT_EQ(other.run({"-i", "-w", out}), 0) << other.out.str();
  EXPECT_EQ(other.engines.renders, 1);
}

// The three commands of a user, through the program itself: each is
// refused and each file keeps its bytes.
TEST(RunInputs, TheProgramWritesOverNothingItReads) {
  testkit::TempDir dir;
  const fs::path cfg = dir.write("my.cfg", "-s 2\n"), clip = dir.write("clip.wav", "RIFF clip"),
                 notes = dir.write("notes.txt", "Бележки за утре.");
  auto run = [&](std::vector<std::string> args, const fs::path& stdin_file) {
    testing::ProgramRun run(std::move(args));
    run.folder = dir.path();
    run.in = stdin_file;
    return testing::run_murcli(std::move(run));
  };
  EXPECT_EQ(run({"-cfg", "my.cfg", "-t", "тест", "-w", "my.cfg"}, "/dev/null"), 1);
  EXPECT_EQ(run({"-t", "Слушай {{audio=clip.wav}}", "-w", "clip.wav"}, "/dev/null"), 1);
  EXPECT_EQ(run({"-i", "-w", "notes.txt"}, notes), 1);
  EXPECT_EQ(testkit::file_bytes(cfg), "-s 2\n");
  EXPECT_EQ(testkit::file_bytes(clip), "RIFF clip");
  EXPECT_EQ(testkit::file_bytes(notes), "Бележки за утре.");
}

// A list may come from a pipe, which can be read only once: the run reads
// it once, also where -enc utf8 has the arguments decoded again.
TEST(RunInputs, AListFromAPipeIsReadOnce) {
  set_ansi_code_page("windows-1251");
  Harness h;
  const std::string a = h.file("a.txt", "Първи."), b = h.file("b.txt", "Втори.");
  const std::string names = a + "\n" + b + "\n";
  {
    testkit::PipeWithWriter pipe(names);
    EXPECT_EQ(h.run({"-t", "x", "-enc", "utf8", "-fl", pipe.path()}), 0) << h.out.str();
  }
  EXPECT_EQ(h.engines.spoken, (std::vector<std::u16string>{u"Първи.", u"", u"", u"Втори."}));
  // The text last: the list is read, and not again for the text.
  Harness text;
  {
    testkit::PipeWithWriter pipe(names);
    EXPECT_EQ(text.run({"-fl", pipe.path(), "-t", utf16_to_utf8(u"Текст."), "-enc", "utf8"}), 0) << text.out.str();
  }
  EXPECT_EQ(text.engines.spoken, (std::vector<std::u16string>{u"Текст."}));
}

// A configuration file or a list file that is a device, a FIFO, a folder or
// larger than its kind can be is refused by name before anything is done;
// an input file or standard input over the text limit too. None is waited
// on or read without end.
TEST(RunInputs, FilesNamedToTheRunAreReadOnlyWhenRegularAndOfASaneSize) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // "DIR/" stands for the run's folder
    std::string out;
  };
  const Case cases[] = {
      {"configuration beside the program: a device", {"-t", "Текст."},
       "\n[Error] Configuration file is a device: murcli.cfg\n"},
      {"configuration: a FIFO", {"-cfg", "DIR/fifo.cfg", "-t", "Текст."},
       "\n[Error] Configuration file is not a regular file: fifo.cfg\n"},
      {"configuration: a folder", {"-cfg", "DIR/folder", "-t", "Текст."},
       "\n[Error] Configuration file is a folder: folder\n"},
      {"configuration: too large", {"-cfg", "DIR/big.cfg", "-t", "Текст."},
       "\n[Error] Configuration file is too large (over 1 MiB): big.cfg\n"},
      {"list: a device", {"-fl", "/dev/zero"}, "\n[Error] List file is a device: zero\n"},
      {"list: a link to a device", {"-fl", "DIR/zero.lst"}, "\n[Error] List file is a device: zero.lst\n"},
      {"list: a folder", {"-fl", "DIR/folder"}, "\n[Error] List file is a folder: folder\n"},
      // A FIFO made in a folder is never waited on: only a pipe a program
      // writes is read.
      {"list: a FIFO", {"-fl", "DIR/fifo.cfg"}, "\n[Error] List file is not a regular file: fifo.cfg\n"},
      {"list: no names", {"-fl", "DIR/empty.lst"}, "\n[Error] List file holds no file names: empty.lst\n"},
      {"list: too large", {"-fl", "DIR/big.lst"}, "\n[Error] List file is too large (over 64 MiB): big.lst\n"},
      {"list: a line longer than a path", {"-fl", "DIR/long.lst"},
       "\n[Error] List file has a line longer than a path can be: long.lst\n"},
      {"list: not found", {"-fl", "DIR/none.lst"}, "\n[Error] List file not found: none.lst\n"},
      {"lists: each named", {"-fl", "/dev/zero", "-fl", "DIR/big.lst"},
       "\n[Error] List file is a device: zero\n[Error] List file is too large (over 64 MiB): big.lst\n"},
      {"input file: too large", {"-f", "DIR/big.txt"}, "\n[Error] Input file is too large (over 256 MiB): big.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    const fs::path dir = h.dir.path();
    if (std::string(c.name).starts_with("configuration beside")) fs::create_symlink("/dev/zero", dir / "murcli.cfg");
    ASSERT_EQ(::mkfifo((dir / "fifo.cfg").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    fs::create_symlink("/dev/zero", dir / "zero.lst");
    file_of_size(h.dir, "big.cfg", kConfigFileLimit + 1);
    file_of_size(h.dir, "big.lst", kSideFileLimit + 1);
    file_of_size(h.dir, "big.txt", kTextFileLimit + 1);
    h.file("long.lst", "a.txt\n" + std::string(5000, 'b') + ".txt\n");
    h.file("empty.lst", "\r\n");
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a.starts_with("DIR/") ? (dir / a.substr(4)).string() : a);
    args.push_back("-w");
    args.push_back((dir / "o.wav").string());
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.out.str(), c.out);
    EXPECT_EQ(h.engines.renders, 0);
  }
}

// Standard input that never ends (a device) stops at the text limit.
TEST(RunInputs, StandardInputThatNeverEndsIsRefusedAtTheLimit) {
  class Zeros : public std::streambuf {
    char block_[1 << 16] = {};
    int_type underflow() override {
      setg(block_, block_, block_ + sizeof block_);
      return 0;
    }
  } zeros;
  Harness h;
  std::istream endless(&zeros);
  RunContext c;
  c.args = {"-i", "-w", (h.dir.path() / "o.wav").string()};
  c.program_path = (h.dir.path() / "murcli").string();
  c.out = &h.out;
  c.in = &endless;
  c.engines = &h.engines;
  EXPECT_EQ(Main(c), 1);
  EXPECT_EQ(h.out.str(), "\n[Error] Standard input is too large (over 256 MiB)\n");
  EXPECT_EQ(h.engines.renders, 0);
}

// A dictionary that is no regular file of a sane size is passed over with
// a warning, as a missing one is, and the run goes on; none is waited on.
TEST(RunInputs, DictionariesThatAreNoFilesArePassedOver) {
  Harness h;
  const fs::path dir = h.dir.path();
  for (const char* name : {"z.dic", "z.rex", "z.qvd"}) fs::create_symlink("/dev/zero", dir / name);
  ASSERT_EQ(::mkfifo((dir / "f.dic").c_str(), 0600), 0);
  file_of_size(h.dir, "big.dic", kSideFileLimit + 1);
  const std::string good = h.file("good.dic", "текст=текст\n");
  std::vector<std::string> args{"-t", "Текст."};
  for (const char* name : {"z.dic", "z.rex", "z.qvd", "f.dic", "big.dic", "good.dic"}) {
    args.push_back("-d");
    args.push_back((dir / name).string());
  }
  EXPECT_EQ(h.run(args), 0);
  EXPECT_EQ(h.engines.renders, 1);
  EXPECT_TRUE(h.engines.dictionaries_loaded);
  auto warning = [&](const char* name, const std::string& what) {
    return "[Warning] " + (dir / name).string() + ": dictionary " + what + "; nothing read\n";
  };
  EXPECT_EQ(h.out.str(), warning("z.dic", "is a device") + warning("z.rex", "is a device") +
                             warning("z.qvd", "is a device") + warning("f.dic", "is not a regular file") +
                             warning("big.dic", "is too large (over 64 MiB)"));
}

// An option followed by another option name got no value: refused by both
// names before anything is done (no usage text, no WAV file named "-v").
// A text of blanks is no text: refused, as an empty file is.
TEST(RunInputs, AnOptionIsNoValueAndABlankTextIsNoText) {
  struct Case {
    std::vector<std::string> args;  // "O" stands for the WAV file
    std::string out;
  };
  const Case cases[] = {
      {{"-n", "-t", "Тест.", "-w", "O"}, "\n[Error] Option -n needs a value, not the option -t\n"},
      {{"-t", "Тест.", "-w", "-v", "50"}, "\n[Error] Option -w needs a value, not the option -v\n"},
      {{"-f", "-t", "Тест.", "-w", "O"}, "\n[Error] Option -f needs a value, not the option -t\n"},
      {{"-t", "Тест.", "--voice1-name", "--voice1-langid", "en", "-w", "O"},
       "\n[Error] Option --voice1-name needs a value, not the option --voice1-langid\n"},
      {{"-cfg", "-t", "Тест.", "-w", "O"}, "\n[Error] Option -cfg needs a value, not the option -t\n"},
      {{"-t", "   ", "-w", "O"}, "\n[Error] Text is empty\n"},
      {{"-t", "", "-w", "O"}, "\n[Error] Text is empty\n"},
      {{"-t", " \t", "-t", "\xC2\xA0", "-o"}, "\n[Error] Text is empty\n"},
      {{"-t", "   "}, "\n[Error] Text is empty\n"},
  };
  set_ansi_code_page("UTF-8");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    Harness h;
    const std::string wav = (h.dir.path() / "o.wav").string();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "O" ? wav : a);
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.out.str(), c.out);
    EXPECT_EQ(h.engines.renders, 0);
    EXPECT_EQ(h.engines.selected_id, -1) << "no voice chosen";
  }
  // With a listing asked for, a blank text lists as no text does.
  Harness listing;
  EXPECT_EQ(listing.run({"-l", "-t", "  "}), 0);
  EXPECT_EQ(listing.out.str(), "\nSAPI 5:\n  Anna\n  Boris\n");
  // A blank clipboard is an empty one: nothing to say, nothing written.
  Harness clip;
  clip.clipboard.put_text_w(u"  \r\n\t");
  EXPECT_EQ(clip.run({"-c", "-w", (clip.dir.path() / "o.wav").string()}), 0);
  EXPECT_EQ(clip.engines.renders, 0);
  EXPECT_EQ(clip.out.str(), "");
  // A file named like an option is reached by its path.
  Harness dashed;
  dashed.file("-v", "Файл с тире.");
  EXPECT_EQ(dashed.run({"-f", (dashed.dir.path() / "-v").string()}), 0) << dashed.out.str();
  EXPECT_EQ(dashed.engines.spoken, (std::vector<std::u16string>{u"Файл с тире."}));
  set_ansi_code_page(kDefaultAnsiCodePage);
}

}  // namespace
}  // namespace wb::murcli
