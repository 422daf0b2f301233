// wbdev as a user runs it: what it refuses before any work, and that a run
// never writes over its inputs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
      {{"--mode", "abc", "--results", at("res"), at("in")}, "--mode needs a whole number from 0 to 2147483647"},
      {{"--mode", "4294967302", "--results", at("res"), at("in")}, "--mode needs a whole number"},  // 6 after a wrap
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

TEST_F(WbdevCommandTest, AResultsFolderThatCannotServeStopsTheRunFirst) {
  dir_.write("in/a.txt", cp1251::from_utf8("Текст"));
  dir_.write("in/sub/b.txt", cp1251::from_utf8("Друг"));
  const auto inputs = tree(at("in"));
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--mode", "9", "--results", at("in"), at("in")}, "is the input folder"},
      {{"--mode", "6", "--results", at("."), at("in")}, "holds the input folder"},
      {{"--harvest", "cut", "--target", "дума", "--start", at("in"), "--results", at("in/sub"), at("in/sub")},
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

// Converted files go to the results folder; binary files are skipped and
// listed; the input stays as it was.
TEST_F(WbdevCommandTest, TextCopiesNeverReplaceTheirInputs) {
  dir_.write("in/book.txt", cp1251::from_utf8("  Текст на книгата.\r\nI>\r\nинфо"));
  dir_.write("in/index.dat", std::string("\x01\x02\0\0\x10", 5) + "abc");
  const auto inputs = tree(at("in"));
  for (const char* mode : {"6", "8"}) {
    SCOPED_TRACE(mode);
    const Outcome r = wbdev({"--mode", mode, "--results", at("res"), at("in")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("binary files skipped 1"), std::string::npos) << r.out;
    EXPECT_EQ(tree(at("in")), inputs);
    EXPECT_EQ(read(at("res/book.txt")), cp1251::from_utf8("Текст на книгата.\r\n"));
    EXPECT_FALSE(fs::exists(at("res/index.dat")));
    EXPECT_NE(read(at("res/folder_run.txt")).find("Binary file skipped: " + at("in") + "/index.dat"),
              std::string::npos);
  }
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
