// wbdev as a user runs it: what it refuses before any work, and that a run
// never writes over its inputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/kit/real_folder.h"
#include "tests/kit/start_folder_copy.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out, err;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file below a folder with its bytes.
std::vector<std::pair<std::string, std::string>> tree(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) out.emplace_back(e.path().lexically_relative(folder).string(), read(e.path()));
  std::sort(out.begin(), out.end());
  return out;
}

class WbdevCommandTest : public ::testing::Test {
 protected:
  Outcome wbdev(const std::vector<std::string>& args) {
    std::string command = quoted(WB_WBDEV_BIN);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " >" + quoted((io_.path() / "out").string()) + " 2>" + quoted((io_.path() / "err").string());
    const int status = std::system(command.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = read(io_.path() / "out");
    r.err = read(io_.path() / "err");
    return r;
  }
  std::string at(const std::string& rel) const { return (dir_.path() / rel).string(); }
  // A copy of the start folder built from Debian's data (wbdev writes into
  // its start folder: the data images); empty when there is none.
  fs::path real_start() {
    const fs::path real = testkit::real_start_folder();
    if (real.empty()) return {};
    const fs::path copy = dir_.path() / "real_start";
    if (!fs::exists(copy)) testkit::copy_start_folder(real, copy);
    return copy;
  }
  // The pane report (UTF-8) of one text (UTF-8) in the real folder, its
  // results in `results`.
  std::string real_pane_report(const fs::path& start, const std::string& text, const std::string& results) {
    dir_.write("in/text.txt", cp1251::from_utf8(text));
    const Outcome r = wbdev({"--pane", "--start", start.string(), "--results", at(results), at("in")});
    EXPECT_EQ(r.code, 0) << r.err;
    return cp1251::to_utf8(read(at(results + "/pane_reports.txt")));
  }
  testkit::TempDir dir_, io_;
};

TEST_F(WbdevCommandTest, BadOptionValuesAreRefusedBeforeAnyWork) {
  dir_.write("in/a.txt", cp1251::from_utf8("Текст"));
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--part-folder", "5", "abc"}, "--part-folder needs a whole number from 0 to 4294967295, not \"abc\""},
      {{"--part-folder", "99999999999"}, "--part-folder needs a whole number"},
      {{"--mode", "abc", "--results", at("res"), at("in")}, "--mode needs a whole number from 0 to 12, not \"abc\""},
      {{"--mode", "99", "--results", at("res"), at("in")}, "--mode needs a whole number from 0 to 12, not \"99\""},
      {{"--mode", "4294967302", "--results", at("res"), at("in")}, "--mode needs a whole number"},  // 6 after a wrap
      {{"--jobs", "many", "--results", at("res"), at("in")}, "--jobs needs a whole number from 0 to 1024"},
      {{"--words", "--rank", "-1", "дума"}, "--rank needs a whole number"},
      {{"--pages", "--count", "1e3", "--results", at("res")}, "--count needs a whole number"},
      {{"--audio-unpack-start", "x", "--start", at("in"), "--out", at("res")}, "--audio-unpack-start needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const Outcome r = wbdev(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");  // not even the lines of the good values before it
    EXPECT_EQ(r.err.rfind("wbdev: " + c.says, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(at("res")));
  }
  EXPECT_EQ(read(at("in/a.txt")), cp1251::from_utf8("Текст"));
}

// The forms of the manual page's synopsis: for each, its words after
// "wbdev" with the groff macros, brackets and escapes taken out.
std::vector<std::vector<std::string>> synopsis_forms(const std::string& page) {
  const size_t from = page.find(".SH SYNOPSIS"), to = page.find(".SH DESCRIPTION");
  std::vector<std::vector<std::string>> forms(1);
  std::istringstream lines(page.substr(from, to - from));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (line == ".br") {
      forms.emplace_back();
      continue;
    }
    line = std::regex_replace(line, std::regex(R"(^\.[A-Z]+ ?)"), "");
    line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
    line = std::regex_replace(line, std::regex(R"([\[\]])"), " ");
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (w != "wbdev") forms.back().push_back(w);
  }
  return forms;
}

// --help prints every form of the manual page's synopsis, each on a line
// of its own with the options the page gives it; a wrong option, in any
// command, prints the same usage on standard error and ends with 2.
TEST_F(WbdevCommandTest, HelpGivesEveryFormAndAWrongOptionTheWholeUsage) {
  const Outcome help = wbdev({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  std::vector<std::string> usage_lines;
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find("wbdev ") != std::string::npos && line.find("see wbdev(1)") == std::string::npos)
      usage_lines.push_back(std::regex_replace(line.substr(line.find("wbdev ") + 6), std::regex(R"([\[\]])"), " "));
  const auto forms = synopsis_forms(read(WB_WBDEV_MAN));
  ASSERT_EQ(forms.size(), 16u) << "the page's forms";
  EXPECT_EQ(usage_lines.size(), forms.size()) << help.out;
  std::set<size_t> matched;
  for (const auto& form : forms) {
    ASSERT_FALSE(form.empty());
    SCOPED_TRACE(form.front());
    size_t found = usage_lines.size();
    for (size_t i = 0; i < usage_lines.size(); ++i) {
      std::istringstream words(usage_lines[i]);
      std::string first;
      words >> first;
      if (first == form.front()) found = i;
    }
    ASSERT_LT(found, usage_lines.size()) << help.out;
    matched.insert(found);
    for (const std::string& w : form) {
      if (w.rfind("--", 0) != 0) continue;
      EXPECT_TRUE(std::regex_search(usage_lines[found], std::regex("(^| )" + w + "( |$)")))
          << w << " in: " << usage_lines[found];
    }
  }
  EXPECT_EQ(matched.size(), forms.size());

  dir_.write("in/a.txt", "Текст.\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--hlep"}, {"--results", at("res"), "--bogus", at("in")},
        {"export", "--bogus", at("in/a.txt")}, {"--audio-pack", at("in"), "--bogus"}, {"--pages", "--cuont", "3"},
        {"--harvest", "nothing", at("in")}}) {
    SCOPED_TRACE(args[0]);
    const Outcome r = wbdev(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, help.out);
  }
  EXPECT_FALSE(fs::exists(at("res")));
  EXPECT_EQ(wbdev({"export", "--help"}).out, help.out);
  EXPECT_EQ(wbdev({"--audio-unpack", "--help"}).out, help.out);
}

// A start folder that is missing, not a folder or holds no settings file
// is refused before any work, in every command that takes one.
TEST_F(WbdevCommandTest, AStartFolderThatIsNotOneIsRefused) {
  dir_.write("in/a.txt", "Текст.\n");
  dir_.write("empty/readme", "");
  struct Case {
    std::string start, says;
  };
  const std::vector<Case> starts = {{at("missing"), "does not exist"},
                                    {at("in/a.txt"), "is not a folder"},
                                    {at("empty"), "has no settings.txt"}};
  for (const Case& c : starts) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--start", c.start, "--results", at("res"), at("in")},
          {"export", "--start", c.start, "--results", at("res"), at("in/a.txt")},
          {"--words", "--start", c.start, "дума"},
          {"--syllables", "--start", c.start, "дума"},
          {"--pages", "--start", c.start, "--results", at("res"), "word"}}) {
      SCOPED_TRACE(args[0] + " " + c.says);
      const Outcome r = wbdev(args);
      EXPECT_EQ(r.code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "wbdev: the start folder \"" + c.start + "\" " + c.says +
                           ": give a start folder such as build/data_real\n");
      EXPECT_FALSE(fs::exists(at("res")));
    }
  }
}

TEST_F(WbdevCommandTest, AResultsFolderThatCannotServeStopsTheRunFirst) {
  dir_.write("in/a.txt", cp1251::from_utf8("Текст"));
  dir_.write("start/settings.txt", "");
  dir_.write("in/sub/b.txt", cp1251::from_utf8("Друг"));
  const auto inputs = tree(at("in"));
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--mode", "9", "--results", at("in"), at("in")}, "is the input folder"},
      {{"--mode", "6", "--results", at("."), at("in")}, "holds the input folder"},
      {{"--harvest", "cut", "--target", "дума", "--start", at("start"), "--results", at("in/sub"), at("in/sub")},
       "is the input folder"},
      {{"--mode", "0", "--results", at("in/a.txt/res"), at("in")}, "cannot create the results folder"},
      {{"export", "--results", at("in/a.txt/res"), at("in/a.txt")}, "cannot create the results folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + " " + c.args[3]);
    const Outcome r = wbdev(c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // nothing walked
    EXPECT_EQ(tree(at("in")), inputs);
  }
}

// The pack tools refuse an out folder that is the folder they read: a clip
// named "audio" or "index.txt" and the pack's own files would replace each
// other.
TEST_F(WbdevCommandTest, PackToolsRefuseToWriteIntoTheFolderTheyRead) {
  dir_.write("clips/audio", "AUDIOCLIP");
  dir_.write("clips/index.txt", "INDEX");
  dir_.write("clips/word", "WORD");
  Outcome r = wbdev({"--audio-pack", at("clips"), "--out", at("pack")});
  ASSERT_EQ(r.code, 0) << r.err;
  dir_.write("start/settings.txt", "REGKEY 47\n");  // maintainer mode: the plain lists are read
  fs::create_directories(at("start/alt/audio3"));
  fs::copy_file(at("pack/audio"), at("start/alt/audio3/audio"));
  fs::copy_file(at("pack/index.txt"), at("start/alt/b_english_ao3.txt"));
  const auto clips = tree(at("clips")), pack = tree(at("pack"));
  const std::vector<std::vector<std::string>> cases = {
      {"--audio-pack", at("clips"), "--out", at("clips")},
      {"--audio-unpack", at("pack"), "--out", at("pack/.")},
      {"--audio-unpack-start", "3", "--start", at("start"), "--out", at("start/alt/audio3")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0]);
    r = wbdev(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("its files would be written over"), std::string::npos) << r.err;
  }
  EXPECT_EQ(tree(at("clips")), clips);
  EXPECT_EQ(tree(at("pack")), pack);
  EXPECT_EQ(read(at("start/alt/audio3/audio")), read(at("pack/audio")));
  r = wbdev({"--audio-unpack", at("pack"), "--out", at("back")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tree(at("back")), clips);
  // The start folder's pack unpacks whole elsewhere.
  r = wbdev({"--audio-unpack-start", "3", "--start", at("start"), "--out", at("back3")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tree(at("back3")), clips);
}

// A name an option takes that is empty or another option's name is
// refused, naming the option: "--results --pane" would make a folder
// "--pane" and lose the option.
TEST_F(WbdevCommandTest, AnOptionsNameIsNoFolderName) {
  dir_.write("in/a.txt", "Текст.\n");
  dir_.write("start/settings.txt", "");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--results", "--pane", at("in")}, "--results needs a name, not the option --pane"},
      {{"--start", "--results", at("res"), at("in")}, "--start needs a name, not the option --results"},
      {{"--results", "", at("in")}, "--results needs a name, not an empty one"},
      {{"export", "--results", "--parts", at("in/a.txt")}, "--results needs a name, not the option --parts"},
      {{"--audio-unpack-start", "3", "--start", at("start"), "--out", "--start"}, "--out needs a name, not the option --start"},
      {{"--audio-pack", "--out", at("res")}, "--audio-pack needs a name, not the option --out"},
  };
  for (const auto& [args, says] : cases) {
    SCOPED_TRACE(says);
    const Outcome r = wbdev(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind("wbdev: " + says, 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists("--pane"));
    EXPECT_FALSE(fs::exists("--parts"));
    EXPECT_FALSE(fs::exists(at("res")));
  }
}

// A results or out folder that holds a file the run reads under another
// name (a symbolic or hard link into the start folder, a copy of a pack
// made with its files linked) is refused before any work; the files it
// would have written over keep their bytes.
TEST_F(WbdevCommandTest, ResultsThatAreStartFolderFilesByAnotherNameAreRefused) {
  dir_.write("start/settings.txt", "REGKEY 0\n");
  dir_.write("in/settings.txt", "Настройки, които не са.\n");
  dir_.write("in/words.txt", "думи\n");
  dir_.write("clips/word", "WORD");
  const std::string s = at("start");
  const auto start = tree(at("start"));
  struct Case {
    std::string link;  // in the results folder, to start/settings.txt
    bool hard;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"settings.txt", false, {"--mode", "9", "--start", s, "--results", at("R"), at("in")}},
      {"settings.txt", true, {"--mode", "9", "--start", s, "--results", at("R"), at("in")}},
      {"words.txt", true, {"--mode", "0", "--start", s, "--results", at("R"), at("in")}},
      {"pane_reports.txt", false, {"--pane", "--start", s, "--results", at("R"), at("in")}},
      {"tts/words/phrases.txt", true, {"export", "--start", s, "--results", at("R"), at("in/words.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + (c.hard ? " (hard)" : " (symbolic)"));
    fs::remove_all(at("R"));
    fs::create_directories(fs::path(at("R/" + c.link)).parent_path());
    if (c.hard)
      fs::create_hard_link(at("start/settings.txt"), at("R/" + c.link));
    else
      fs::create_symlink(at("start/settings.txt"), at("R/" + c.link));
    const Outcome r = wbdev(c.args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.err, "wbdev: the results folder \"" + at("R") + "\" holds \"" + at("R/" + c.link) + "\", which is \"" +
                         at("start/settings.txt") + "\" in the start folder \"" + s +
                         "\": it would be written over; remove it or give another results folder\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(tree(at("start")), start);
  }
  // The export's phrase list over its own input, by a hard link.
  fs::remove_all(at("R"));
  fs::create_directories(at("R/tts/words"));
  fs::create_hard_link(at("in/words.txt"), at("R/tts/words/phrases.txt"));
  Outcome r = wbdev({"export", "--results", at("R"), at("in/words.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("which is the input file \"" + at("in/words.txt") + "\""), std::string::npos) << r.err;
  EXPECT_EQ(read(at("in/words.txt")), "думи\n");
  // A pack copied with "cp -al": packing into the copy would write the
  // original.
  r = wbdev({"--audio-pack", at("clips"), "--out", at("pack")});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto pack = tree(at("pack"));
  fs::create_directories(at("copy"));
  for (const char* f : {"audio", "index.txt", "sums.txt"}) fs::create_hard_link(at(std::string("pack/") + f), at(std::string("copy/") + f));
  dir_.write("clips/other", "OTHER");
  r = wbdev({"--audio-pack", at("clips"), "--out", at("copy")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("a file of 2 names (hard links)"), std::string::npos) << r.err;
  EXPECT_EQ(tree(at("pack")), pack);
}

// What would be waited on for good or read without end is named and left
// out: a FIFO given to the export, a pack whose sound file is a FIFO or a
// link to a device, a start folder whose settings.txt is a FIFO.
TEST_F(WbdevCommandTest, FifosAndDevicesAreNamedNotWaitedOn) {
  dir_.write("in/a.txt", "Текст.\n");
  ASSERT_EQ(::mkfifo(at("in/fifo.txt").c_str(), 0600), 0);
  Outcome r = wbdev({"export", "--results", at("res"), at("in/fifo.txt"), at("in/a.txt")});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("wbdev: " + at("in/fifo.txt") + ": a FIFO, not a text file: not exported"), std::string::npos)
      << r.err;
  EXPECT_TRUE(fs::is_regular_file(at("res/tts/a/phrases.txt")));
  for (const char* kind : {"fifo", "zero"}) {
    SCOPED_TRACE(kind);
    const std::string pack = at(std::string("pack_") + kind);
    fs::create_directories(pack);
    dir_.write(std::string("pack_") + kind + "/index.txt", "word 0 4\n");
    if (std::string(kind) == "fifo")
      ASSERT_EQ(::mkfifo((pack + "/audio").c_str(), 0600), 0);
    else
      fs::create_symlink("/dev/zero", pack + "/audio");
    r = wbdev({"--audio-unpack", pack, "--out", at(std::string("out_") + kind)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "wbdev: " + pack + "/audio: " + (std::string(kind) == "fifo" ? "a FIFO" : "a device") +
                         ", not a regular file: not read\n");
  }
  // The start folder's pack 8 whose sound file is a FIFO.
  dir_.write("start8/settings.txt", "REGKEY 47\n");  // maintainer mode: the plain lists are read
  dir_.write("start8/alt/b_english_ao8.txt", "word 0 4\n");
  fs::create_directories(at("start8/alt/audio8"));
  ASSERT_EQ(::mkfifo(at("start8/alt/audio8/audio").c_str(), 0600), 0);
  r = wbdev({"--audio-unpack-start", "8", "--start", at("start8"), "--out", at("out8")});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("audio8/audio: a FIFO, not a regular file: not read\n"), std::string::npos) << r.err;
  fs::create_directories(at("start"));
  ASSERT_EQ(::mkfifo(at("start/settings.txt").c_str(), 0600), 0);
  r = wbdev({"--mode", "0", "--start", at("start"), "--results", at("res2"), at("in")});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "wbdev: the start folder's \"" + at("start/settings.txt") +
                       "\" is a FIFO, not a regular file: give a start folder such as build/data_real\n");
}

// No command writes into the start folder it reads: a results or out
// folder that is the start folder or lies inside it is refused before any
// work, whatever the inputs are named; an export whose folder would hold
// the start folder takes another name.
TEST_F(WbdevCommandTest, NoCommandWritesIntoTheStartFolderItReads) {
  dir_.write("start/settings.txt", "REGKEY 47\n");  // maintainer mode: the plain lists are read
  dir_.write("start/alt/b_en_bg.txt", "house\tкъща\n");
  dir_.write("start/alt/audio3/index.txt", "");
  dir_.write("in/settings.txt", cp1251::from_utf8("Настройки, които не са.\r\n"));
  dir_.write("in/b_en_bg.txt", cp1251::from_utf8("Речник, който не е.\r\n"));
  dir_.write("clips/word", "WORD");
  const auto start = tree(at("start"));
  const std::string s = at("start");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--mode", "9", "--start", s, "--results", s, at("in")}, "is the start folder"},
      {{"--mode", "9", "--start", s, "--results", s + "/alt", at("in")}, "lies inside the start folder"},
      {{"--mode", "0", "--start", s, "--results", s + "/./", at("in")}, "is the start folder"},
      {{"--pane", "--start", s, "--results", s + "/alt", at("in")}, "lies inside the start folder"},
      {{"--harvest", "cut", "--target", "дума", "--start", s, "--results", s, at("in")}, "is the start folder"},
      {{"export", "--start", s, "--results", s, at("in/settings.txt")}, "is the start folder"},
      {{"export", "--start", s, "--results", s + "/alt/new", at("in/b_en_bg.txt")}, "lies inside the start folder"},
      {{"--pages", "--start", s, "--results", s + "/alt", "house"}, "lies inside the start folder"},
      {{"--audio-unpack-start", "3", "--start", s, "--out", s + "/alt"}, "lies inside the start folder"},
      {{"--audio-pack", at("clips"), "--start", s, "--out", s}, "is the start folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.says);
    const Outcome r = wbdev(c.args);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(c.says + " \"" + s + "\": its files would be written over"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(tree(at("start")), start);
  }
  // The start folder kept in the results' export folder of an input's name.
  fs::create_directories(at("res/tts"));
  fs::rename(at("start"), at("res/tts/settings"));
  const Outcome r = wbdev({"export", "--start", at("res/tts/settings"), "--results", at("res"), at("in/settings.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(tree(at("res/tts/settings")), start);
  EXPECT_NE(r.out.find("exported as settings_2.txt"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_regular_file(at("res/tts/settings_2/phrases.txt")));
}

// Converted files go to the results folder; binary files are skipped and
// listed; the input stays as it was.
TEST_F(WbdevCommandTest, TextCopiesNeverReplaceTheirInputs) {
  dir_.write("in/book.txt", cp1251::from_utf8("  Текст на книгата.\r\nI>\r\nинфо"));
  dir_.write("in/index.dat", std::string("\x01\x02\0\0\x10", 5) + "abc");
  const auto inputs = tree(at("in"));
  for (const char* mode : {"6", "8"}) {
    SCOPED_TRACE(mode);
    const Outcome r = wbdev({"--mode", mode, "--results", at("res"), at("in")});
    EXPECT_EQ(r.code, 2) << r.err;  // partial: the binary file is left out
    EXPECT_NE(r.out.find("binary files skipped 1"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Binary file skipped: " + at("in") + "/index.dat"), std::string::npos) << r.err;
    EXPECT_EQ(tree(at("in")), inputs);
    EXPECT_EQ(read(at("res/book.txt")), cp1251::from_utf8("Текст на книгата.\r\n"));
    EXPECT_FALSE(fs::exists(at("res/index.dat")));
    EXPECT_NE(read(at("res/folder_run.txt")).find("Binary file skipped: " + at("in") + "/index.dat"),
              std::string::npos);
  }
  // A second input of the same name keeps its own copy.
  dir_.write("in/sub/book.txt", cp1251::from_utf8("Друга книга."));
  Outcome r = wbdev({"--mode", "6", "--results", at("res"), at("in")});
  EXPECT_EQ(read(at("res/book_2.txt")), cp1251::from_utf8("Друга книга."));
  EXPECT_NE(r.out.find("results saved under a numbered name 1"), std::string::npos) << r.out;

  // An input named as one of the run's reports keeps its copy too.
  fs::remove_all(at("in/sub"));
  dir_.write("in/folder_run.txt", cp1251::from_utf8("Отчетът на друг."));
  r = wbdev({"--mode", "6", "--results", at("res"), at("in")});
  EXPECT_EQ(read(at("res/folder_run_2.txt")), cp1251::from_utf8("Отчетът на друг."));
  EXPECT_NE(read(at("res/folder_run.txt")).find("book.txt"), std::string::npos);
}

// A copy the walk cannot save ends the run with 1, not 0.
TEST_F(WbdevCommandTest, FolderRunThatCannotSaveACopyFails) {
  dir_.write("in/book.txt", cp1251::from_utf8("Текст на книгата."));
  fs::create_directories(at("res/book.txt"));  // a folder in the copy's way
  const Outcome r = wbdev({"--mode", "6", "--results", at("res"), at("in")});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("Cannot write " + at("res/book.txt")), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("results not saved 1"), std::string::npos) << r.out;
}

// A run that leaves something out names it on standard error and in the
// report and ends with 2; one that reads everything ends with 0.
TEST_F(WbdevCommandTest, FolderRunsEndPartialWhenTheyLeaveSomethingOut) {
  dir_.write("in/book.txt", cp1251::from_utf8("Текст на книгата."));
  Outcome r = wbdev({"--results", at("res"), at("in")});
  EXPECT_EQ(r.code, 0) << r.err;
  fs::create_symlink(at("in/gone.txt"), at("in/link.txt"));
  r = wbdev({"--results", at("res"), at("in")});
  EXPECT_EQ(r.code, 2) << r.err;
  const std::string line = "Link to nothing, left out: " + at("in") + "/link.txt";
  EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
  EXPECT_NE(read(at("res/folder_run.txt")).find(line), std::string::npos);
  EXPECT_NE(r.out.find("left out or read in part 1 (named in folder_run.txt)"), std::string::npos) << r.out;
  EXPECT_NE(read(at("res/words.txt")).find(cp1251::from_utf8("книгата 1")), std::string::npos);
}

// The statistics write their word sets most frequent first, equal counts
// without regard to case, one spelling of a word under the byte-smallest;
// on several workers the results folder and the messages are those of one.
TEST_F(WbdevCommandTest, StatisticsWriteTheSameWordSetsWhateverTheWorkers) {
  dir_.write("in/a.txt", "Вода вода, ВОДА и мляко. а е о и");
  dir_.write("in/b.txt", "вода и хляб а е о и");
  for (int i = 0; i < 12; ++i)
    dir_.write("in/sub/f" + std::to_string(i) + ".txt",
               "дума" + std::to_string(i % 4) + " вода Café " + std::string(size_t(i) * 50, 'x') + " а е о и");
  dir_.write("in/sub/ansi.txt", cp1251::from_utf8("Текст в 1251."));
  const Outcome one = wbdev({"--jobs", "1", "--times", "--results", at("one"), at("in")});
  ASSERT_EQ(one.code, 0) << one.err;
  const Outcome many = wbdev({"--jobs", "3", "--results", at("many"), at("in")});
  ASSERT_EQ(many.code, 0) << many.err;
  EXPECT_EQ(tree(at("many")), tree(at("one")));
  EXPECT_EQ(many.out, one.out);
  // The same boxes in the same order; --times adds its line.
  const std::string times = "wbdev: start ";
  const size_t at_times = one.err.find(times);
  ASSERT_NE(at_times, std::string::npos) << one.err;
  EXPECT_NE(one.err.find("(1 workers)", at_times), std::string::npos) << one.err;
  EXPECT_EQ(many.err, one.err.substr(0, at_times)) << many.err;
  const std::string words = read(at("one/words.txt"));
  // The spellings of вода are one (16 times in 14 files); the é 1251 lacks
  // is marked.
  EXPECT_EQ(words.rfind(cp1251::from_utf8("ВОДА 16\r\nи 16\r\nа 14\r\nе 14\r\nо 14\r\nCaf\x7F 12\r\n"), 0), 0u)
      << cp1251::to_utf8(words);
  const std::string files = read(at("one/word_files.txt"));
  EXPECT_EQ(files.rfind(cp1251::from_utf8("а 14\r\nВОДА 14\r\nе 14\r\nи 14\r\nо 14\r\nCaf\x7F 12\r\n"), 0), 0u)
      << cp1251::to_utf8(files);
}

// Modes 1 to 3 save the word groups they gather, most frequent first.
TEST_F(WbdevCommandTest, WordGroupModesSaveTheirGroups) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  dir_.write("in/book.txt", cp1251::from_utf8("Старата къща е голяма и хубава. Старата къща е голяма.\n"));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", "е_голяма 2\r\nкъща_е 2\r\nСтарата_къща 2\r\nи_хубава 1\r\n"},
      {"2", "къща_е_голяма 2\r\nСтарата_къща_е 2\r\nголяма_и_хубава 1\r\n"},
      {"3", "Старата_къща_е_голяма 2\r\nе_голяма_и_хубава 1\r\n"},
  };
  for (const auto& [mode, groups] : cases) {
    SCOPED_TRACE(mode);
    const Outcome r = wbdev({"--mode", mode, "--start", start.string(), "--results", at("res" + mode), at("in")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(cp1251::to_utf8(read(at("res" + mode + "/word_groups.txt"))), groups);
  }
}

// The start folder's OLD_ILVR decides, as in the program: on (its default)
// no numbered parts and chunks of 20,000 phrases (no "dictionary.tsv");
// off, or --parts, the parts and chunks of 4,000.
TEST_F(WbdevCommandTest, NumberedPartsFollowTheStartFolderOrParts) {
  dir_.write("in/book.txt", "Първото изречение.\n\nВторото изречение.\n");
  dir_.write("old_ilvr_off/settings.txt", "OLD_ILVR 0\n");
  fs::create_directories(at("old_ilvr_off/alt"));
  dir_.write("old_ilvr_on/settings.txt", "OLD_ILVR 1\n");
  fs::create_directories(at("old_ilvr_on/alt"));
  struct Case {
    std::vector<std::string> options;
    bool parts;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{"--parts"}, true},
      {{"--start", at("old_ilvr_off")}, true},
      {{"--start", at("old_ilvr_on")}, false},
      {{"--start", at("old_ilvr_on"), "--parts"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    fs::remove_all(at("res"));
    std::vector<std::string> args = {"export", "--results", at("res")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(at("in/book.txt"));
    const Outcome r = wbdev(args);
    EXPECT_EQ(r.code, 0) << r.err;
    const fs::path folder = at("res/tts/book");
    EXPECT_EQ(fs::exists(folder / "_pipe_opus_ILVERA_01.bat"), c.parts);
    EXPECT_EQ(fs::exists(folder / "dictionary.tsv"), c.parts);
    EXPECT_TRUE(fs::exists(folder / "custom_ANSI_01.txt"));
  }
}

// Two files of one name get an export folder each; UTF-16 (either byte
// order) and RTF are read as text; what is left out is named on standard
// error and the run ends with 2 (partial).
TEST_F(WbdevCommandTest, ExportReadsEveryKindAndNamesWhatItLeavesOut) {
  const std::string le = "\xFF\xFE" + std::string("\x1a\x04\x3e\x04\x42\x04\x3a\x04\x30\x04\x20\x00", 12);  // "Котка "
  const std::string be = "\xFE\xFF" + std::string("\x04\x1a\x04\x3e\x04\x41\x04\x42", 8);                  // "Кост"
  dir_.write("in/a/x.txt", "Първата книга.\n");
  dir_.write("in/b/x.txt", "Втората книга.\n");
  dir_.write("in/le.txt", le);
  dir_.write("in/be.txt", be);
  dir_.write("in/doc.rtf", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'d0\'fa\'ea\'e0.\par})");
  const std::vector<std::string> good = {at("in/a/x.txt"), at("in/b/x.txt"), at("in/le.txt"), at("in/be.txt"),
                                         at("in/doc.rtf")};
  std::vector<std::string> args = {"export", "--results", at("res")};
  args.insert(args.end(), good.begin(), good.end());
  Outcome r = wbdev(args);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::vector<std::pair<std::string, std::string>> phrases = {
      {"x", "Първата_книга"}, {"x_2", "Втората_книга"}, {"le", "Котка"}, {"be", "Кост"}, {"doc", "Ръка"}};
  for (const auto& [folder, first] : phrases) {
    const std::string list = read(at("res/tts/" + folder + "/phrases.txt"));
    EXPECT_EQ(list.substr(0, list.find('\t')), first) << folder;
  }

  dir_.write("in/empty.txt", "");
  fs::create_directories(at("in/folder"));
  std::string many;
  for (int i = 0; i < 3000; ++i) many += "дума ";
  dir_.write("in/many.txt", many);
  dir_.write("small/settings.txt", "MAX_WORDS_IN_FILE 2048\n");
  fs::create_directories(at("small/alt"));
  r = wbdev({"export", "--start", at("small"), "--results", at("res2"), at("in/empty.txt"), at("in/folder"),
             at("in/many.txt"), at("in/a/x.txt")});
  EXPECT_EQ(r.code, 2) << r.err;
  for (const std::string& named : {at("in/empty.txt") + ": an empty file", at("in/folder") + ": a folder",
                                   at("in/many.txt") + ": exported only as far as MAX_WORDS_IN_FILE"})
    EXPECT_NE(r.err.find("wbdev: " + named), std::string::npos) << named << "\n" << r.err;
  EXPECT_TRUE(fs::is_regular_file(at("res2/tts/many/phrases.txt")));
  EXPECT_TRUE(fs::is_regular_file(at("res2/tts/x/phrases.txt")));
}

// A text with more words than the main table holds (MAX_WORDS_IN_FILE less
// its guards) is exported in part and said to be; one that fits is whole.
TEST_F(WbdevCommandTest, ExportOfATextPastTheTableIsNamedAsCut) {
  dir_.write("small/settings.txt", "MAX_WORDS_IN_FILE 2048\n");
  fs::create_directories(at("small/alt"));
  auto sentences = [](int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "Котката спи на топлия стол до прозореца. ";
    return text;
  };
  dir_.write("in/long.txt", sentences(190));  // 1,520 words: fewer than 2,048, more than the table's 1,022
  dir_.write("in/short.txt", sentences(120));  // 960 words
  Outcome r = wbdev({"export", "--start", at("small"), "--results", at("res"), at("in/long.txt")});
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("wbdev: " + at("in/long.txt") +
                       ": exported only as far as MAX_WORDS_IN_FILE (2048, a text of 1022 words) goes"),
            std::string::npos)
      << r.err;
  r = wbdev({"export", "--start", at("small"), "--results", at("res"), at("in/short.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("left out"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("MAX_WORDS_IN_FILE"), std::string::npos) << r.err;
}

// What the program copies to the drive root is kept for every file of a
// run, each in its own folder: no file's copy replaces another's.
TEST_F(WbdevCommandTest, DriveRootCopiesOfSeveralFilesKeepApart) {
  dir_.write("in/one.txt", "Първото изречение.\n");
  dir_.write("in/three.txt", "Първото изречение.\n\nВторото изречение.\n\nТретото изречение тук.\n");
  const Outcome r = wbdev({"export", "--results", at("res"), at("in/one.txt"), at("in/three.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* name : {"one", "three"}) {
    SCOPED_TRACE(name);
    const std::string own = read(at("res/tts/" + std::string(name) + "/_MRX01.txt"));
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(read(at("res/root/" + std::string(name) + "/_MRX01.txt")), own);
    EXPECT_TRUE(fs::is_directory(at("res/root/" + std::string(name) + "/sqt")));
  }
  EXPECT_NE(read(at("res/tts/one/_MRX01.txt")), read(at("res/tts/three/_MRX01.txt")));
  EXPECT_FALSE(fs::exists(at("res/_MRX01.txt")));
}

// An input kept in an export folder of the results (tts/NAME or
// root/NAME) is never written over: neither by its own export, which would
// take that folder, nor by an earlier file's whose folder it is.
TEST_F(WbdevCommandTest, ExportNeverWritesOverAnInputInAnExportFolder) {
  const std::vector<std::pair<std::string, std::string>> inputs = {
      {"res/tts/phrases/phrases.txt", "Първият текст, който остава.\n"},
      {"res/root/_MRX01/_MRX01.txt", "Вторият текст остава.\n"},
      {"res/tts/x/custom.dic", "Третият текст остава.\n"},
  };
  for (const auto& [file, text] : inputs) dir_.write(file, text);
  dir_.write("in/x.txt", "Друг текст.\n");
  const Outcome r = wbdev({"export", "--results", at("res"), at("in/x.txt"), at(inputs[0].first),
                           at(inputs[1].first), at(inputs[2].first)});
  EXPECT_EQ(r.code, 0) << r.err;
  for (const auto& [file, text] : inputs) EXPECT_EQ(read(at(file)), text) << file;
  for (const char* folder : {"x_2", "phrases_2", "_MRX01_2", "custom"}) {
    SCOPED_TRACE(folder);
    EXPECT_TRUE(fs::is_regular_file(at("res/tts/" + std::string(folder) + "/phrases.txt")));
  }
  EXPECT_NE(r.out.find(at(inputs[0].first) + ": exported as phrases_2.txt"), std::string::npos) << r.out;
}

// An export that stops at a file it cannot save leaves no temporaries of
// the files it had begun.
TEST_F(WbdevCommandTest, AnExportThatStopsLeavesNoTemporaries) {
  dir_.write("in/x.txt", "Кратък текст. Още един.\n");
  for (const char* in_the_way : {"TEXT_with_stress.txt", "custom.dic", "_MRX01.txt"}) {
    SCOPED_TRACE(in_the_way);
    fs::remove_all(at("res"));
    fs::create_directories(at("res/tts/x/" + std::string(in_the_way)));
    const Outcome r = wbdev({"export", "--results", at("res"), at("in/x.txt")});
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(in_the_way), std::string::npos) << r.err;
    for (const auto& [file, bytes] : tree(at("res"))) EXPECT_EQ(file.find(".wbtmp."), std::string::npos) << file;
  }
}

// What a killed run left (the temporaries of its saves, whose process is
// gone) goes with the next run that writes into the same folder, in every
// command that writes.
TEST_F(WbdevCommandTest, AKilledRunsTemporariesGoWithTheNextRun) {
  dir_.write("in/x.txt", cp1251::from_utf8("Кратък текст. Още един.\n"));
  dir_.write("clips/word", "WORD");
  const auto left = [&](const std::string& folder, const std::string& name) {
    return folder + "/." + name + ".wbtmp.1073741823.Ab12Cd";  // no process has that number
  };
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> temporaries;  // below the test's folder
  };
  const std::vector<Case> cases = {
      {{"export", "--results", at("res"), at("in/x.txt")},
       {left("res", "folder_run.txt"), left("res/tts/x", "phrases.txt"), left("res/tts/x", "_MRX01.txt")}},
      {{"--mode", "0", "--results", at("res"), at("in")}, {left("res", "words.txt"), left("res", "top3.txt")}},
      {{"--mode", "9", "--results", at("res"), at("in")}, {left("res", "x.txt")}},
      {{"--pane", "--start", WB_SAMPLE_DIR, "--results", at("res"), at("in")}, {left("res", "pane_reports.txt")}},
      {{"--audio-pack", at("clips"), "--out", at("pack")}, {left("pack", "audio"), left("pack", "index.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    for (const std::string& t : c.temporaries) dir_.write(t, "a part of a file");
    const Outcome r = wbdev(c.args);
    EXPECT_EQ(r.code, 0) << r.err;
    for (const std::string& t : c.temporaries) EXPECT_FALSE(fs::exists(at(t))) << t;
  }
  dir_.write(left("back", "word"), "a part of a clip");
  EXPECT_EQ(wbdev({"--audio-unpack", at("pack"), "--out", at("back")}).code, 0);
  EXPECT_EQ(tree(at("back")), tree(at("clips")));
}

// An export whose phrase list cannot be saved ends with 1, not 0.
TEST_F(WbdevCommandTest, ExportThatCannotSaveItsPhraseListFails) {
  dir_.write("in/x.txt", "Кратък текст.\n");
  fs::create_directories(at("res/tts/x/phrases.txt"));  // a folder in the list's way
  const Outcome r = wbdev({"export", "--results", at("res"), at("in/x.txt")});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.err.find("Cannot write \"" + at("res/tts/x/phrases.txt") + "\""), std::string::npos) << r.err;
}

// A batch file of an export that cannot be saved (a folder in its way) is
// said, with the reason, and the run ends with 1: the voices' batches, a
// part's, and those of the dated folder below the drive root's stand-in.
TEST_F(WbdevCommandTest, ExportBatchFilesThatCannotBeSavedFail) {
  dir_.write("in/book.txt", "Първото изречение.\n\nВторото изречение.\n");
  dir_.write("start/settings.txt", "OLD_ILVR 0\n");
  fs::create_directories(at("start/alt"));
  const std::vector<std::string> args = {"export", "--start", at("start"), "--results", at("res"), at("in/book.txt")};
  ASSERT_EQ(wbdev(args).code, 0);
  fs::path dated;  // the dated batch folder's name holds the day
  for (const auto& e : fs::directory_iterator(at("res/root/book/sqt"))) dated = e.path().filename();
  ASSERT_FALSE(dated.empty());
  const std::vector<std::string> batches = {
      "tts/book/_pipe_opus_DORIMON.bat", "tts/book/_pipe_opus_ILVERA.bat",   "tts/book/_flac_DORIMON.bat",
      "tts/book/_pipe_opus_ILVERA_01.bat", "root/book/sqt/" + dated.string() + "/_pipe.bat",
  };
  for (const std::string& batch : batches) {
    SCOPED_TRACE(batch);
    fs::remove_all(at("res"));
    fs::create_directories(at("res/" + batch));
    const Outcome r = wbdev(args);
    EXPECT_EQ(r.code, 1) << r.err;
    const std::string name = fs::path(batch).filename().string();
    EXPECT_NE(r.err.find(name + " file, reason: Is a directory"), std::string::npos) << r.err;
  }
}

// The pane report of a file holds the sections the window shows for the
// same text, with their headings: the unknown words and the punctuation
// block.
TEST_F(WbdevCommandTest, PaneReportsHoldTheWindowsSectionsWithTheirHeadings) {
  dir_.write("in/text.txt", cp1251::from_utf8("Кзщфлр и бвгдж са тук , нали?\r\n"));
  const Outcome r = wbdev({"--pane", "--start", WB_SAMPLE_DIR, "--results", at("res"), at("in")});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string report = cp1251::to_utf8(read(at("res/pane_reports.txt")));
  EXPECT_NE(report.find("НЕПОЗНАТИ ДУМИ ("), std::string::npos) << report;
  EXPECT_NE(report.find("ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:"), std::string::npos) << report;
  EXPECT_EQ(report.find(" - (2 -):"), std::string::npos) << report;
}

// Words with letters outside Windows-1251 are listed as the main window
// lists them: a short one in its list, one too long for that list's set by
// its place.
TEST_F(WbdevCommandTest, PaneReportsListTheWordsWithLettersOutside1251) {
  std::string long_word;
  for (int i = 0; i < 120; ++i) long_word += "αβ";  // 240 bytes
  dir_.write("in/text.txt", "Дом αβγ и " + long_word + ".\r\n");
  const Outcome r = wbdev({"--pane", "--start", WB_SAMPLE_DIR, "--results", at("res"), at("in")});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string report = cp1251::to_utf8(read(at("res/pane_reports.txt")));
  EXPECT_NE(report.find("думи с нестандартни букви"), std::string::npos) << report;
  EXPECT_NE(report.find("Думите с букви извън Windows-1251, по-дълги от 235 байта, не са в списъка. Места: 10"),
            std::string::npos)
      << report;
}

// Common verbs of the start folder made from Debian's data have their own
// tables: реша is "decide" (решите, реши), държа no form of държам and
// държите no noun, отбележи a present beside the imperative, so correct
// sentences raise no alarm; an imperative after "да" still does.
TEST_F(WbdevCommandTest, CommonVerbsOfTheRealFolderRaiseNoAlarm) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::string report = real_pane_report(start,
                                              "Ако решите да държите файла, можете да го запазите.\r\n"
                                              "Той реши да го запази.\r\n"
                                              "Той реши да отбележи промяната.\r\n"
                                              "Тя ще забележи грешката, ако я бележи.\r\n",
                                              "res");
  EXPECT_EQ(report.find("НЕПОЗНАТИ ДУМИ"), std::string::npos) << report;
  const size_t findings = report.find("ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:");
  if (findings != std::string::npos) {
    EXPECT_EQ(report.find(" -> ", findings), std::string::npos) << report;
  }
  const std::string alarm = real_pane_report(start, "Трябва да напиши писмото.\r\n", "res2");
  EXPECT_NE(alarm.find("потенциално грешна заповедна форма\r\nТрябва да напиши -> no suggestions"), std::string::npos)
      << alarm;
}

// The titles cut with a hyphen, чл., сл., the common units and acronyms are
// words of the real folder, май is the month and the particle, not only
// the imperative of мая, евро the currency, not only a place name, and
// баща, съдия, колега are masculine: none of these correct sentences is
// reported.
TEST_F(WbdevCommandTest, CommonWordsOfTheRealFolderRaiseNoAlarm) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::string report = real_pane_report(start,
                                              "Г-н Иванов и д-р Петрова се срещнаха през май.\r\n"
                                              "Той май е прав, г-жо.\r\n"
                                              "Г-жа Иванова и г-ца Петрова поздравиха г-да гостите.\r\n"
                                              "Цената е 100 евро, а курсът на еврото падна (чл. 5 и сл.).\r\n"
                                              "Техният баща е лекар, а новият съдия е добрият му колега.\r\n"
                                              "Пътят е 5 км, товарът 3 кг, дъската 20 см и 4 мм.\r\n"
                                              "Срещата продължи 2 ч. и 15 мин. и 30 сек. в САЩ.\r\n"
                                              "Според НСИ БВП расте, а ЕС, НАТО и ООН чакат ДДС.\r\n",
                                              "res");
  EXPECT_EQ(report.find(" -> "), std::string::npos) << report;
}

// What the real folder makes of right sentences that raised alarms: брой
// read as a verb only, an ordinal before a plural noun, a number joined to
// an adjective, hyphenated compounds, a verb's form read as a noun
// (задръжте, мелех). None is reported; the hyphenated
// misspellings are, with their spelling first.
TEST_F(WbdevCommandTest, RealFolderVerdictsOfHyphensNumbersAndCommonNouns) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::string report = real_pane_report(start,
                                              "Данните не се предоставят на трети лица.\r\n"
                                              "Брат ми има 5-годишен син и 12-часов работен ден.\r\n"
                                              "Банката дава 10-процентов лихвен процент за 4 години.\r\n"
                                              "Прочетох статия от броя на списанието, за слоя и за боя.\r\n"
                                              "Той дойде току-що и провери е-пощата си горе-долу навреме.\r\n"
                                              "Не съм знал, че го знаеш.\r\n"
                                              "Задръжте бутона, докато светне.\r\n"
                                              "Мелех кафе всяка сутрин.\r\n",
                                              "res");
  EXPECT_EQ(report.find(" -> "), std::string::npos) << report;
  const std::string wrong = real_pane_report(start, "за-това от-тук на-вън до-като не-знам все-пак\r\n", "res2");
  for (const char* line : {"за-това -> затова", "от-тук -> оттук", "на-вън -> навън", "до-като -> докато",
                           "не-знам -> не знам", "все-пак -> все пак"})
    EXPECT_NE(wrong.find(line), std::string::npos) << line << " in " << wrong;
}

// What the real folder makes of the judged cases of hyphens, numerals and
// verbs: знам and ида are verbs, кроя after a preposition the noun крой's,
// лича no noun's (на лича is не лича mistyped), a compound written apart
// is one word, a place or a linking vowel mistaken included, an echo pair
// keeps its hyphen, an ending must be its number's own, a part in small
// letters is never fixed to a name.
TEST_F(WbdevCommandTest, RealFolderJudgedHyphensNumeralsAndVerbs) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << "no start folder built from Debian data";
  const std::string right = real_pane_report(start,
                                             "Искам да знам истината.\r\n"
                                             "Трябва да ида до града.\r\n"
                                             "Говорихме за кроя на роклята и от настроя на публиката.\r\n"
                                             "Това е българо-английски речник, най-накрая, ала-бала.\r\n"
                                             "Така-онака, научно-технически.\r\n"
                                             "Беше 1-ви, 2-ри, 3-ти, 4-ти, 5-и, 7-ми, 22-ри и 100-тен.\r\n",
                                             "res");
  EXPECT_EQ(right.find(" -> "), std::string::npos) << right;
  const std::string wrong =
      real_pane_report(start,
                       "високо-качествен по-вече не-латински 1-ри 4-ри 5-ра 40-градусова средно-статистически "
                       "южно-американски обще-образователен\r\nАз на лича на баща си.\r\n",
                       "res2");
  for (const char* line : {"високо-качествен -> висококачествен", "по-вече -> повече", "не-латински -> нелатински",
                           "средно-статистически -> средностатистически", "южно-американски -> южноамерикански",
                           "обще-образователен -> общообразователен", "на лича -> no suggestions",
                           "1-ри -> 1-ви", "4-ри -> 4-ти", "5-ра -> 5-а | 5-та"})
    EXPECT_NE(wrong.find(line), std::string::npos) << line << " in " << wrong;
  const size_t degrees = wrong.find("40-градусова -> ");
  ASSERT_NE(degrees, std::string::npos) << wrong;
  const std::string line = wrong.substr(degrees, wrong.find('\r', degrees) - degrees);
  EXPECT_EQ(line.find("Гераскова"), std::string::npos) << line;
}

// A file whose name is as long as the file system allows is exported, and
// so are the files after it.
TEST_F(WbdevCommandTest, ExportOfTheLongestNameGoesOnToTheNextFile) {
  std::string stem;
  for (int i = 0; i < 125; ++i) stem += "ж";
  dir_.write("in/" + stem + ".txt", "Първата книга, т.е. Който дойде.\n");
  dir_.write("in/second.txt", "Втората книга.\n");
  const Outcome r = wbdev({"export", "--auto-phrasing", "--results", at("res"), at("in/" + stem + ".txt"), at("in/second.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(at("res/tts/" + stem + "/phrases.txt")));
  EXPECT_TRUE(fs::is_regular_file(at("res/tts/second/phrases.txt")));
  EXPECT_NE(r.out.find("peak memory "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace wb
