// The audio pack tools: size folders, the first stressed word, joining
// part lists over a pack 8 of content-named parts, and packing clips and
// unpacking them with every damaged clip named.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

#include "devtools/audio_pack_tools.h"
#include "devtools/corpus_pages.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/settings.h"
#include "tests/kit/special_files.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using speech_test::cp;
using speech_test::u8;

TEST(MadeFolderFromPartSize, Table) {
  const struct {
    uint32_t size;
    const char* folder;
  } kCases[] = {
      {0, "4"},       {1, "4"},       {2, "2"},       {3, "4"},         {4, "4"},         {5, "6"},
      {6, "6"},       {7, "10"},      {10, "10"},     {11, "20"},       {30, "30"},       {50, "50"},
      {51, "51"},     {100, "101"},   {424, "424"},   {425, "401"},     {1348, "1348"},   {1999, "1951"},
      {2000, "2001"}, {4999, "4901"}, {5000, "5000"}, {9999, "9000"},   {10000, "10000"}, {11999, "10000"},
      {21999, "20000"}, {22000, "22000"}, {100000, "22000"}, {4294967295u, "22000"},
  };
  for (const auto& c : kCases) EXPECT_EQ(made_folder_from_part_size(c.size), c.folder) << c.size;
}

TEST(GetStressWord, Table) {
  init_ascii_LETTERS_arrays();
  const struct {
    const char* text;
    int result;
    const char* word;
  } kCases[] = {
      {"д`ом", 1, "д`ом"},
      {"Моят д`ом е тук.", 1, "д`ом"},
      {"н'е к`ъщата", 1, "к`ъщата"},     // the particle is passed over
      {"Н'Е к`ъщата", 1, "к`ъщата"},     // without regard to case
      {"н’е к’ъщата", 1, "к’ъщата"},     // the typographic apostrophe
      {"5щ'е и д'а к`ъща", 1, "к`ъща"},
      {"5к`ъща", 1, "к`ъща"},            // the word-group mark is left out
      {"н'е", -1, "н'е"},
      {"без ударение", -1, ""},
      {"", -1, ""},
  };
  for (const auto& c : kCases) {
    std::string out;
    EXPECT_EQ(get_stress_word(cp(c.text).c_str(), out), c.result) << c.text;
    if (c.result == 1 || *c.word) {
      EXPECT_EQ(u8(out), c.word) << c.text;
    }
  }
  std::string out;
  EXPECT_EQ(get_stress_word((std::string(127, 'a') + "`a").c_str(), out), -1);  // 129 characters
  EXPECT_EQ(get_stress_word((std::string(126, 'a') + "`").c_str(), out), 1);    // 127
}

class ConcatParts : public speech_test::SpeechTest {
 protected:
  void SetUp() override {
    SpeechTest::SetUp();
    init_ascii_LETTERS_arrays();
  }
  // Parts A, B, C (tones) in pack 8 under their content names, with the
  // joined sounds of `joined` (strings of part letters) as well.
  void pack(std::initializer_list<const char*> joined) {
    const std::map<char, std::vector<uint8_t>> tones = {
        {'A', speech_test::tone(100, 1)}, {'B', speech_test::tone(60, 2)}, {'C', speech_test::tone(40, 3)}};
    std::vector<uint8_t> bytes;
    std::vector<std::pair<std::string, std::string>> index;
    auto add = [&](const std::string& letters) {
      std::vector<uint8_t> sound;
      for (char l : letters) sound.insert(sound.end(), tones.at(l).begin(), tones.at(l).end());
      const std::string name = part_content_name(sound.data(), sound.size());
      names_[letters] = name;
      index.emplace_back(name, index_value(name, int64_t(bytes.size()), int32_t(sound.size())));
      bytes.insert(bytes.end(), sound.begin(), sound.end());
    };
    for (const char* p : {"A", "B", "C"}) add(p);
    for (const char* j : joined) add(j);
    set_raw(speech_row::b_english_ao8, index);
    set_audio_pack_bytes(8, bytes);
  }
  std::string list(const std::string& letters) {
    std::string out;
    for (char l : letters) {
      if (l == ' ') continue;
      if (!out.empty()) out += ' ';
      out += l == 'X' ? std::string("0000000063") : names_.at(std::string(1, l));
    }
    return out;
  }
  std::map<std::string, std::string> names_;
};

TEST_F(ConcatParts, JoinsWhereThePackHoldsTheJoinedSound) {
  pack({"AB"});
  const struct {
    std::string in;
    std::vector<std::string> out;
  } kCases[] = {
      {"A", {"A"}},
      {"A B C", {"AB", "C"}},  // ABC is not held
      {"C A B", {"C", "AB"}},
      {"B A", {"B", "A"}},     // BA is not held
  };
  for (const auto& c : kCases) {
    std::string out, expected;
    for (const std::string& p : c.out) expected += names_.at(p) + " ";
    const int last = concat_audio8_parts(list(c.in), out);
    EXPECT_EQ(out, expected) << c.in;
    EXPECT_EQ(last, int(names_.at(c.out.back()).size() + 1)) << c.in;
  }
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(ConcatParts, MissingPartsAreShownAndPassedOver) {
  pack({"AB", "ABC"});
  std::string out;
  concat_audio8_parts(list("A X B C"), out);
  EXPECT_EQ(out, names_.at("ABC") + " ");
  EXPECT_EQ(box_texts(), std::vector<std::string>{"0000000063 missing in audio8"});
  out.clear();
  concat_audio8_parts("", out);  // one empty name
  EXPECT_EQ(out, " ");
  EXPECT_EQ(box_texts().back(), " missing in audio8");
}

std::vector<PackClip> sample_clips() {
  std::vector<PackClip> clips = {
      {cp("бира"), {}}, {"x", {}}, {"a/b%c", {}}, {".hidden", {}}, {cp("Ёж"), {}}, {"empty", {}}};
  uint32_t seed = 7;
  for (PackClip& c : clips) {
    if (c.name == "empty") continue;
    c.bytes.resize(1000 + 777 * c.name.size());
    for (uint8_t& b : c.bytes) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
  }
  return clips;
}

const PackClip* named(const std::vector<PackClip>& clips, const std::string& name) {
  for (const PackClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

TEST(PackTools, PackThenUnpackGivesEveryClipByteForByte) {
  const std::vector<PackClip> clips = sample_clips();
  testkit::TempDir dir;
  std::string why;
  ASSERT_TRUE(write_clip_folder(dir.path() / "in", clips, why)) << why;
  std::vector<PackClip> read;
  ASSERT_TRUE(read_clip_folder(dir.path() / "in", read, why)) << why;
  PackImage image;
  ASSERT_TRUE(pack_clips(read, image, why)) << why;
  ASSERT_TRUE(write_pack_folder(dir.path() / "pack", image, why)) << why;
  PackImage again;
  ASSERT_TRUE(read_pack_folder(dir.path() / "pack", again, why)) << why;
  std::vector<PackClip> out;
  EXPECT_TRUE(unpack_clips(again, out).empty());
  ASSERT_TRUE(write_clip_folder(dir.path() / "out", out, why)) << why;
  std::vector<PackClip> back;
  ASSERT_TRUE(read_clip_folder(dir.path() / "out", back, why)) << why;
  ASSERT_EQ(back.size(), clips.size());
  for (const PackClip& c : clips) {
    const PackClip* b = named(back, c.name);
    ASSERT_NE(b, nullptr) << u8(c.name);
    EXPECT_EQ(b->bytes, c.bytes) << u8(c.name);
  }
  // No clip file steps out of its folder or hides.
  for (const auto& e : fs::directory_iterator(dir.path() / "out")) EXPECT_NE(e.path().filename().string()[0], '.');
}

// A clip folder's entry that is no clip file is named, not skipped unsaid:
// a FIFO is never waited on.
TEST(PackTools, AClipFolderEntryOfAnotherKindIsNamed) {
  testkit::TempDir dir;
  std::string why;
  ASSERT_TRUE(write_clip_folder(dir.path() / "in", sample_clips(), why)) << why;
  {
    const testkit::FifoWithoutWriter fifo(dir.path() / "in" / "pipe");
    std::vector<PackClip> read;
    EXPECT_FALSE(read_clip_folder(dir.path() / "in", read, why));
    EXPECT_NE(why.find((dir.path() / "in" / "pipe").string() + ": a FIFO"), std::string::npos) << why;
  }
  fs::remove(dir.path() / "in" / "pipe");
  fs::create_directory(dir.path() / "in" / "sub");
  std::vector<PackClip> read;
  EXPECT_FALSE(read_clip_folder(dir.path() / "in", read, why));
  EXPECT_NE(why.find((dir.path() / "in" / "sub").string() + ": a folder"), std::string::npos) << why;
}

TEST(PackTools, DamagedClipsAreNamed) {
  PackImage image;
  std::string why;
  ASSERT_TRUE(pack_clips(sample_clips(), image, why)) << why;
  int64_t offset = 0, length = 0;
  for (const auto& [name, value] : image.index)
    if (name == cp("бира")) {
      ASSERT_TRUE(read_index_value(name, value.c_str(), offset, length));
    }
  image.pack[size_t(offset + length / 2)] ^= 0x40;
  std::vector<PackClip> out;
  std::vector<PackProblem> problems = unpack_clips(image, out);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].clip, cp("бира"));
  EXPECT_EQ(problems[0].what.rfind("sound damaged", 0), 0u) << problems[0].what;
  EXPECT_EQ(out.size(), image.index.size());  // the damaged clip is still given

  // A pack cut short: the clip at its end lies partly outside.
  image.pack[size_t(offset + length / 2)] ^= 0x40;
  const std::string last = image.index.back().first;
  image.pack.resize(image.pack.size() - 10);
  out.clear();
  problems = unpack_clips(image, out);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].clip, last);
  EXPECT_EQ(problems[0].what.rfind("lies outside the pack", 0), 0u) << problems[0].what;
  EXPECT_EQ(problems[1].clip, last);  // and its sound differs from its sum

  // A content-named part without sums is checked against its name.
  std::vector<uint8_t> sound(64, 9);
  const std::string name = part_content_name(sound.data(), sound.size());
  PackImage part{sound, {{name, index_value(name, 0, 64)}}, {}};
  part.pack[3] = 8;
  out.clear();
  problems = unpack_clips(part, out);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].clip, name);
}

TEST(PackTools, NamesAreRefusedWhenTheyCannotBeKeys) {
  PackImage image;
  std::string why;
  EXPECT_FALSE(pack_clips({{"a b", {1}}}, image, why));
  EXPECT_NE(why.find("a b"), std::string::npos);
  EXPECT_FALSE(pack_clips({{"Abc", {1}}, {"aBC", {2}}}, image, why));
  EXPECT_FALSE(pack_clips({{"", {1}}}, image, why));
}

TEST(PackTools, ClipFileNamesRoundTrip) {
  for (const std::string& name : {std::string("a/b"), std::string(".."), std::string("%41"), cp("бира."),
                                 std::string("x\\y:z"), std::string("\x01")}) {
    const std::string file = clip_file_name(name);
    EXPECT_EQ(file.find('/'), std::string::npos) << file;
    EXPECT_NE(file[0], '.') << file;
    EXPECT_EQ(clip_from_file_name(file), name) << file;
  }
}

// Runs fn in a child process as an ordinary user (ourselves, or "nobody"
// when we are root, for whom every folder is writable); fn's text comes
// back. Empty `ran` when there is no such user.
std::string as_ordinary_user(const std::function<std::string()>& fn, bool& ran) {
  const struct passwd* user = ::geteuid() != 0 ? ::getpwuid(::geteuid()) : ::getpwnam("nobody");
  ran = user != nullptr;
  if (!ran) return {};
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(3);
    const std::string text = fn();
    ::_exit(::write(fds[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 4);
  }
  ::close(fds[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed " + std::to_string(status);
}

// An output folder that cannot be made or written is named with the
// system's reason: a path through a regular file (refused to root as well)
// and, as an ordinary user, a folder without write permission.
TEST(PackTools, OutputFailuresNameThePathAndTheReason) {
  PackImage image;
  std::string why;
  ASSERT_TRUE(pack_clips(sample_clips(), image, why)) << why;
  testkit::TempDir dir;
  const fs::path file = dir.write("plain.txt", "x");
  const fs::path under_file = file / "pack";
  EXPECT_FALSE(write_pack_folder(under_file, image, why));
  EXPECT_EQ(why, under_file.string() + ": cannot create the folder: Not a directory");
  EXPECT_FALSE(write_clip_folder(under_file, sample_clips(), why));
  EXPECT_EQ(why, under_file.string() + ": cannot create the folder: Not a directory");

  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path closed = dir.path() / "closed";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
  bool ran = false;
  const std::string report = as_ordinary_user(
      [&] {
        std::string out, reason;
        out += write_pack_folder(closed / "new", image, reason) ? "saved\n" : reason + "\n";
        out += write_pack_folder(closed, image, reason) ? "saved\n" : reason + "\n";
        out += write_clip_folder(closed, sample_clips(), reason) ? "saved\n" : reason + "\n";
        return out;
      },
      ran);
  if (!ran) GTEST_SKIP() << "running as root and the machine has no user \"nobody\"";
  EXPECT_EQ(report, (closed / "new").string() + ": cannot create the folder: Permission denied\n" +
                        (closed / "audio").string() + ": cannot save: Permission denied\n" +
                        (closed / clip_file_name(sample_clips()[0].name)).string() + ": cannot save: Permission denied\n");
  EXPECT_TRUE(fs::is_empty(closed));
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

namespace fs = std::filesystem;
using speech_test::u8;

// The pack 8 the set-up recorded: unpacked, packed again and unpacked,
// every clip comes back byte for byte. The clips go round in batches: its
// parts name overlapping stretches of the pack (the joined words), and all
// of them at once take several times its size.
TEST(PackToolsReal, SetUpPackRoundTrips) {
  const fs::path start = testkit::real_start_folder();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  if (!fs::exists(start / "alt" / "audio8" / "audio")) GTEST_SKIP() << "no recorded pack in " << start;
  load_start_folder(start);
  PackImage real;
  std::string why;
  ASSERT_TRUE(store_pack_image(8, real, why)) << why;
  ASSERT_GT(real.index.size(), 100u);
  constexpr size_t kBatchBytes = 32 << 20;
  std::vector<PackClip> batch;
  size_t batch_bytes = 0, read = 0, came_back = 0;
  auto round_trip = [&] {
    PackImage again;
    ASSERT_TRUE(pack_clips(batch, again, why)) << why;
    std::vector<PackClip> back;
    EXPECT_TRUE(unpack_clips(again, back).empty());
    ASSERT_EQ(back.size(), batch.size());
    std::map<std::string, const PackClip*> by_name;
    for (const PackClip& c : back) by_name[c.name] = &c;
    for (const PackClip& c : batch) {
      ASSERT_TRUE(by_name.count(c.name)) << u8(c.name);
      EXPECT_EQ(by_name[c.name]->bytes, c.bytes) << u8(c.name);
      ++came_back;
    }
    batch.clear();
    batch_bytes = 0;
  };
  const std::vector<PackProblem> problems = unpack_clips(real, [&](PackClip& clip) {
    ++read;
    batch_bytes += clip.bytes.size();
    batch.push_back(std::move(clip));
    if (batch_bytes >= kBatchBytes) round_trip();
    return !::testing::Test::HasFatalFailure();
  });
  for (const PackProblem& p : problems) ADD_FAILURE() << u8(p.clip) << ": " << p.what;
  if (!batch.empty()) round_trip();
  EXPECT_EQ(read, real.index.size());
  EXPECT_EQ(came_back, read);
}

}  // namespace
}  // namespace wb
