// Outputs known by which file they are, not how they are spelled; the
// option values and tags that would make a run do something else than
// asked; and the subtitle files whose save fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "murcli/file_reading.h"
#include "murcli/main_flow.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/program_run.h"
#include "tests/murcli/run_harness.h"

namespace wb::murcli::testing {
namespace {

namespace fs = std::filesystem;

struct InFolder {
  explicit InFolder(const fs::path& p) : before(fs::current_path()) { fs::current_path(p); }
  ~InFolder() { fs::current_path(before); }
  fs::path before;
};

// The WAV and a subtitle file named apart but one file (or to become one):
// refused before anything is written, by every spelling.
TEST(OutputsByIdentity, TwoOutputsInOneFileAreRefusedByAnyName) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool made_before;  // o.wav exists (for the links to it)
  };
  const std::vector<Case> cases = {
      {"./ before the same name", {"-w", "o.wav", "-srt", "--srt-fname", "./o.wav"}, false},
      {"a folder and ..", {"-w", "o.wav", "-lrc", "--lrc-fname", "sub/../o.wav"}, false},
      {"a hard link", {"-w", "o.wav", "-srt", "--srt-fname", "hard.wav"}, true},
      {"a symbolic link", {"-w", "o.wav", "-srt", "--srt-fname", "soft.wav"}, true},
      {"a link to a file not made yet", {"-w", "o.srt", "-srt", "--srt-fname", "ahead.srt"}, false},
      {"LRC and SRT", {"-w", "o.wav", "-lrc", "-srt", "--lrc-fname", "t.txt", "--srt-fname", "./t.txt"}, false},
      {"viseme file", {"-w", "o.wav", "-vs", "./o.wav"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    const InFolder here(h.dir.path());
    fs::create_directory("sub");
    if (c.made_before) {
      h.file("o.wav", "old");
      fs::create_hard_link("o.wav", "hard.wav");
      fs::create_symlink("o.wav", "soft.wav");
    }
    fs::create_symlink("o.srt", "ahead.srt");
    std::vector<std::string> args{"-t", "Тест."};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.engines.renders, 0);
    EXPECT_NE(h.out.str().find("\n[Error] Two outputs are one file: "), std::string::npos) << h.out.str();
    EXPECT_EQ(c.made_before ? testkit::file_bytes("o.wav") : std::string(), c.made_before ? "old" : "");
    EXPECT_FALSE(fs::exists("o.srt"));
  }
  // Names that are two files are written.
  Harness apart;
  const InFolder here(apart.dir.path());
  EXPECT_EQ(apart.run({"-t", "Тест.", "-w", "o.wav", "-srt", "--srt-fname", "./o.srt"}), 0) << apart.out.str();
  EXPECT_EQ(apart.engines.renders, 1);
}

// With -o, standard output's file is an output: one that is a file the run
// reads (the text, standard input's file, the configuration, a dictionary,
// a list) is refused before anything is written, on standard error (the
// refusal written to standard output would land in the input).
TEST(OutputsByIdentity, StandardOutputThatIsAnInputIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* watched;  // the file standard output writes
    bool stdin_is_it = false;
  };
  const std::vector<Case> cases = {
      {"the text", {"-f", "in.txt"}, "in.txt"},
      {"standard input's file", {"-i"}, "in.txt", true},
      {"the configuration", {"-cfg", "my.cfg", "-t", "Тест."}, "my.cfg"},
      {"a dictionary", {"-d", "names.dic", "-t", "Тест."}, "names.dic"},
      {"a list", {"-fl", "list.txt"}, "list.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    const InFolder here(h.dir.path());
    h.file("in.txt", "Текст.\n");
    h.file("my.cfg", "-s 2\n");
    h.file("names.dic", "тест=тест\n");
    h.file("list.txt", "in.txt\n");
    std::vector<std::string> args = c.args;
    args.push_back("-o");
    if (c.stdin_is_it) {
      h.in.str("Текст.\n");
      h.stdin_file = identity_of("in.txt");
    }
    const std::string before = testkit::file_bytes(c.watched);
    h.stdout_file = identity_of(c.watched);
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.engines.renders, 0);
    EXPECT_EQ(h.out.str(), "");
    EXPECT_EQ(h.warnings.str(), "\n[Error] Standard output is an input file\n");
    EXPECT_EQ(testkit::file_bytes(c.watched), before);
  }
  // A subtitle file that is standard output's file: two outputs in one.
  Harness two;
  const std::string srt = two.file("o.srt", "");
  two.stdout_file = identity_of(srt);
  EXPECT_EQ(two.run({"-t", "Тест.", "-o", "-srt", "--srt-fname", srt}), 1);
  EXPECT_EQ(two.warnings.str(), "\n[Error] Output file is standard output: o.srt\n");
  EXPECT_EQ(two.engines.renders, 0);
  // Standard output's file beside a file the run does not read: written.
  Harness other;
  const std::string in = other.file("in.txt", "Текст.\n");
  other.stdout_file = identity_of(other.file("out.wav", ""));
  EXPECT_EQ(other.run({"-f", in, "-o"}), 0) << other.warnings.str();
  EXPECT_EQ(other.engines.renders, 1);
  // Without -o, standard output carries only messages.
  Harness words;
  const std::string text = words.file("in.txt", "Текст.\n");
  words.stdout_file = identity_of(text);
  EXPECT_EQ(words.run({"-f", text, "-w", (words.dir.path() / "o.wav").string()}), 0) << words.out.str();
}

// The program itself, as a user's shell runs it: standard output appended
// to (>>) or opened on (1<>) its own input.
int run_murcli(const fs::path& folder, std::vector<std::string> args, const fs::path& out, int out_flags,
               const fs::path& in = "/dev/null", const fs::path& err = "/dev/null") {
  ProgramRun run(std::move(args));
  run.folder = folder;
  run.in = in;
  run.out = out;
  run.out_flags = out_flags;
  run.err = err;
  return testing::run_murcli(std::move(run));
}

TEST(OutputsByIdentity, TheProgramAppendsNoAudioToItsOwnInput) {
  testkit::TempDir dir;
  const fs::path in = dir.write("in.txt", "Тест.\n"), err = dir.path() / "err.txt";
  const fs::path cfg = dir.write("my.cfg", "-s 2\n"), dic = dir.write("names.dic", "тест=тест\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    fs::path out;
    int flags;
    fs::path stdin_file = "/dev/null";
  };
  const std::vector<Case> cases = {
      {">> the text", {"-n", "bulgarian", "-f", in.string(), "-o"}, in, O_WRONLY | O_APPEND},
      {"1<> the text", {"-n", "bulgarian", "-f", in.string(), "-o"}, in, O_RDWR},
      {">> standard input's file", {"-n", "bulgarian", "-i", "-o"}, in, O_WRONLY | O_APPEND, in},
      {">> the configuration", {"-n", "bulgarian", "-cfg", cfg.string(), "-t", "Тест.", "-o"}, cfg,
       O_WRONLY | O_APPEND},
      {">> a dictionary", {"-n", "bulgarian", "-d", dic.string(), "-t", "Тест.", "-o"}, dic, O_WRONLY | O_APPEND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = testkit::file_bytes(c.out);
    EXPECT_EQ(run_murcli(dir.path(), c.args, c.out, c.flags, c.stdin_file, err), 1);
    EXPECT_EQ(testkit::file_bytes(c.out), before);
    EXPECT_EQ(testkit::file_bytes(err), "\n[Error] Standard output is an input file\n");
  }
  // One WAV and its SRT spelled apart: refused, nothing written.
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-t", "Тест.", "-w", "o.wav", "-srt", "--srt-fname", "./o.wav"},
                       err, O_WRONLY | O_CREAT | O_TRUNC),
            1);
  EXPECT_EQ(testkit::file_bytes(err), "\n[Error] Two outputs are one file: o.wav and ./o.wav\n");
  EXPECT_FALSE(fs::exists(dir.path() / "o.wav"));
}

// A subtitle file that cannot be saved is said, and the run fails: on
// standard output with its other errors, on standard error while standard
// output carries the audio. The WAV file is written all the same.
TEST(SubtitleSaving, AFileThatCannotBeSavedIsSaidAndTheRunFails) {
  testkit::TempDir dir;
  const fs::path out = dir.path() / "out.txt", err = dir.path() / "err.txt";
  fs::create_directory(dir.path() / "o.srt");  // a folder in its place
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-t", "Тест.", "-w", "o.wav", "-srt", "-lrc"}, out,
                       O_WRONLY | O_CREAT | O_TRUNC, "/dev/null", err),
            1);
  EXPECT_EQ(testkit::file_bytes(out), "\nError: SRT file saving error (o.srt: Is a directory)\n");
  EXPECT_GT(fs::file_size(dir.path() / "o.wav"), 44u);
  EXPECT_GT(fs::file_size(dir.path() / "o.lrc"), 0u);  // the other is still saved
  // -df keeps the input when a subtitle file was lost.
  const fs::path in = dir.write("in.txt", "Тест.\n");
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-f", "in.txt", "-w", "o.wav", "-srt", "-df"}, out,
                       O_WRONLY | O_CREAT | O_TRUNC),
            1);
  EXPECT_TRUE(fs::exists(in));
  // With -o the line goes to standard error.
  const fs::path wav = dir.path() / "std.wav";
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-t", "Тест.", "-o", "-srt", "--srt-fname", "o.srt"}, wav,
                       O_WRONLY | O_CREAT | O_TRUNC, "/dev/null", err),
            1);
  EXPECT_EQ(testkit::file_bytes(err), "\nError: SRT file saving error (o.srt: Is a directory)\n");
  EXPECT_EQ(testkit::file_bytes(wav).substr(0, 4), "RIFF");
}

// Standard output that takes nothing (a full disk) fails the run with a
// line on standard error.
TEST(SubtitleSaving, StandardOutputThatCannotBeWrittenIsSaid) {
  testkit::TempDir dir;
  const fs::path err = dir.path() / "err.txt";
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-t", "Тест.", "-o"}, "/dev/full", O_WRONLY, "/dev/null", err),
            1);
  EXPECT_EQ(testkit::file_bytes(err).rfind("\nError: standard output writing error (", 0), 0u)
      << testkit::file_bytes(err);
}

// A value that would make the run do something else than asked is
// refused by name before anything is read aloud or written: an empty file
// name (the usage text, the sound device, a viseme file failing after the
// WAV), a list without names, a pause too long to be a number.
TEST(OptionValues, EmptyNamesAndPausesOutOfRangeAreRefusedBeforeAnything) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"-f", ""}, "Option -f needs a file name, not an empty one"},
      {{"-t", "Тест.", "-w", ""}, "Option -w needs a file name, not an empty one"},
      {{"-t", "Тест.", "-w", "OUT", "-vs", ""}, "Option -vs needs a file name, not an empty one"},
      {{"-t", "Тест.", "-d", ""}, "Option -d needs a file name, not an empty one"},
      {{"-fl", ""}, "Option -fl needs a file name, not an empty one"},
      {{"-cfg", "", "-t", "Тест."}, "Option -cfg needs a file name, not an empty one"},
      {{"-F", "", "-t", "Тест."}, "Option -F needs a file name, not an empty one"},
      {{"-fl", "EMPTY"}, "List file holds no file names: empty.lst"},
      {{"-t", "Дълга {{pause=4294967296}} пауза.", "-w", "OUT"},
       "Pause out of range (at most 2147483647 ms): {{pause=4294967296}}"},
      {{"-t", "Дълга {{PAUSE=0x100000000}} пауза.", "-w", "OUT"},
       "Pause out of range (at most 2147483647 ms): {{PAUSE=0x100000000}}"},
      {{"-t", "Дълга {{pause=-2147483649}} пауза."}, "Pause out of range (at most 2147483647 ms): {{pause=-2147483649}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Harness h;
    const std::string empty = h.file("empty.lst", "\n\n");
    const std::string out = (h.dir.path() / "o.wav").string();
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(a == "OUT" ? out : a == "EMPTY" ? empty : a);
    EXPECT_EQ(h.run(args), 1);
    EXPECT_EQ(h.out.str(), "\n[Error] " + c.says + "\n");
    EXPECT_EQ(h.engines.renders, 0);
    EXPECT_FALSE(fs::exists(out));
  }
  // As documented: a pause the largest number long is a pause; one whose
  // number has a letter after it is no pause (read as text); an empty LRC
  // name is the WAV's with .lrc.
  for (const std::string text : {"{{pause=2147483647}}", "{{pause=12a}}"}) {
    Harness h;
    EXPECT_EQ(h.run({"-t", "Тест " + text, "-w", (h.dir.path() / "o.wav").string()}), 0) << h.out.str();
    EXPECT_EQ(h.engines.renders, 1);
  }
  Harness lrc;
  EXPECT_EQ(lrc.run({"-t", "Тест.", "-w", (lrc.dir.path() / "o.wav").string(), "-lrc", "--lrc-fname", ""}), 0)
      << lrc.out.str();
}

// A list from standard input ("-"), as a pipe hands it on.
TEST(OptionValues, AListFromStandardInput) {
  testkit::TempDir dir;
  dir.write("a.txt", "Първи.\n");
  dir.write("names.txt", "a.txt\n");
  const fs::path out = dir.path() / "out.txt";
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-fl", "-", "-w", "o.wav"}, out,
                       O_WRONLY | O_CREAT | O_TRUNC, dir.path() / "names.txt"),
            0)
      << testkit::file_bytes(out);
  EXPECT_GT(fs::file_size(dir.path() / "o.wav"), 44u);
  // An empty one is refused by name.
  dir.write("none.txt", "");
  EXPECT_EQ(run_murcli(dir.path(), {"-n", "bulgarian", "-fl", "-", "-w", "p.wav"}, out, O_WRONLY | O_CREAT | O_TRUNC,
                       dir.path() / "none.txt"),
            1);
  EXPECT_EQ(testkit::file_bytes(out), "\n[Error] List from standard input holds no file names\n");
  EXPECT_FALSE(fs::exists(dir.path() / "p.wav"));
}

}  // namespace
}  // namespace wb::murcli::testing
