#include "foundation/list_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "foundation/comparators.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "base/window_handles.h"
#include "tests/kit/data_builder.h"

namespace wb {
namespace {

using testkit::DataBuilder;
using testkit::ListFileOptions;
using testkit::ListRows;
using Pairs = std::vector<std::pair<std::string, std::optional<std::string>>>;

std::string u8(std::string_view cp) { return cp1251::to_utf8(cp); }

std::vector<std::string> box_texts() {
  std::vector<std::string> out;
  for (const auto& c : platform::default_message_box_host().calls) {
    EXPECT_EQ(cp1251::utf16_to_utf8(c.caption), "Oops!");
    EXPECT_EQ(c.icon(), unsigned(platform::MB_ICONERROR));
    out.push_back(cp1251::utf16_to_utf8(c.text));
  }
  return out;
}

class ListReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_op_ = OP;
    saved_common_ = OPCOMMON;
    op_.assign(254, OptionEntry{});
    common_.assign(3, OptionEntry{});
    OP = op_.data();
    OPCOMMON = common_.data();
    arl_nd = 0;
    platform::default_message_box_host().clear();
  }
  void TearDown() override {
    OP = saved_op_;
    OPCOMMON = saved_common_;
    arl_nd = 0;
    reset_list_texts();
    platform::default_message_box_host().clear();
  }

  // Reads alt/<name>.txt (or its packed twin) into a room of `slots`.
  Pairs read(const char* plain_name, uint8_t packed, uint8_t sort_check = 0, size_t slots = 100,
             uint8_t digits = 1) {
    room_.assign(slots, WordPair{});
    count_ = fl_to_list(room_, d_.alt_dir(), plain_name, sort_check, digits, packed);
    Pairs out;
    for (long i = 0; i < count_; ++i) {
      const WordPair& p = room_[size_t(i)];
      out.emplace_back(u8(p.key.get()), p.value.get() ? std::optional(u8(p.value.get())) : std::nullopt);
    }
    return out;
  }

  std::vector<OptionEntry> op_, common_;
  OptionEntry* saved_op_ = nullptr;
  OptionEntry* saved_common_ = nullptr;
  DataBuilder d_;
  std::vector<WordPair> room_;
  long count_ = 0;
};

const std::nullopt_t none = std::nullopt;

struct LineCase {
  const char* name;
  const char* text;  // UTF-8 file text
  Pairs pairs;
};

// The line rules, each case read from a plain file and from its packed twin.
TEST_F(ListReaderTest, LineRules) {
  const LineCase cases[] = {
      {"two lines", "a 1\r\nb 2\r\n", {{"a", "1"}, {"b", "2"}}},
      {"no final line end", "a 1\r\nb 2", {{"a", "1"}, {"b", "2"}}},
      {"LF only", "a 1\nb 2\n", {{"a", "1"}, {"b", "2"}}},
      {"empty file", "", {}},
      {"blank and empty lines", "a\r\n   \r\n\r\n\t\r\nb", {{"a", none}, {"b", none}}},
      {"comments", "/ a comment\r\n/\r\n   /indented\r\nk v", {{"k", "v"}}},
      {"key with trailing blanks has no value", "a   \t \r\n", {{"a", none}}},
      {"tab splits", "a\tvalue x", {{"a", "value x"}}},
      {"several blanks and tabs", "a \t  b", {{"a", "b"}}},
      {"inner blanks kept, trailing cut", "a  b c \t \r\n", {{"a", "b c"}}},
      {"leading blanks skipped", "   a b\r\n\t c d", {{"a", "b"}, {"c", "d"}}},
      {"punctuation, digits, Cyrillic", "it's-1.2,ок?«» стойност 2", {{"it's-1.2,ок?«»", "стойност 2"}}},
      {"form feed is a key character", "a\fb c", {{"a\fb", "c"}}},
      {"control character ends the key", "a\x01" "b", {{"a", "b"}}},
      {"lone CR ends the key", "a\rb\r\n", {{"a", "b"}}},
      {"slash inside a key", "a/b c", {{"a/b", "c"}}},
      {"only comments", "/x\r\n/y", {}},
      {"keys alone, LF only", "a\nb\nc", {{"a", none}, {"b", none}, {"c", none}}},
      {"key, lone CR, line end: empty value", "a\r\r\nb\r\n", {{"a", ""}, {"b", none}}},
      {"key and blank before CR", "a \r\nb\t\nc", {{"a", none}, {"b", none}, {"c", none}}},
      {"comment right after a key line", "a\r\n/b c\r\nd\n", {{"a", none}, {"d", none}}},
      {"control character alone after the key", "a\x01\r\nb", {{"a", ""}, {"b", none}}},
  };
  for (const LineCase& c : cases) {
    for (uint8_t packed = 0; packed < 2; ++packed) {
      SCOPED_TRACE(std::string(c.name) + (packed ? " (packed)" : " (plain)"));
      d_.list_text("l", c.text, {.packed = packed != 0});
      EXPECT_EQ(read("l.txt", packed), c.pairs);
      EXPECT_THAT(box_texts(), ::testing::IsEmpty());
    }
  }
}

TEST_F(ListReaderTest, DigitsOutsideKeys) {
  d_.list_text("l", "ab12 x\r\n");
  // The digit that ends the key is overwritten like any key end.
  EXPECT_EQ(read("l.txt", 0, 0, 10, 0), (Pairs{{"ab", "2 x"}}));
  EXPECT_EQ(read("l.txt", 0, 0, 10, 1), (Pairs{{"ab12", "x"}}));
}

TEST_F(ListReaderTest, BuilderSwitchesGiveTheSamePairs) {
  ListRows rows = {{"бял", "white"}, {"червен", std::nullopt}, {"черен", "black x"}};
  Pairs want = {{"бял", "white"}, {"червен", none}, {"черен", "black x"}};
  for (ListFileOptions o : {ListFileOptions{}, ListFileOptions{.lf_only = true},
                            ListFileOptions{.final_line_end = false},
                            ListFileOptions{.packed = true, .lf_only = true}}) {
    d_.list("l", rows, o);
    EXPECT_EQ(read("l.txt", o.packed), want);
  }
}

TEST_F(ListReaderTest, PackedNames) {
  EXPECT_EQ(packed_list_name("b_capit.txt"), "_b_capit.d");
  EXPECT_EQ(packed_list_name(".txt"), "_.d");
  EXPECT_EQ(packed_list_name("txt"), "_txt");
  EXPECT_EQ(packed_list_name("a.TXT"), "_a.TXT");
  EXPECT_EQ(packed_list_name("a.txt.bak"), "_a.txt.bak");
}

TEST_F(ListReaderTest, PackedModeReadsTheTwinInItsFolder) {
  d_.list("c_c11", {{"plain", std::nullopt}}, {.folder = "__c"});
  d_.list("c_c11", {{"packed", std::nullopt}}, {.packed = true, .folder = "__c"});
  auto folder = d_.alt_dir() / "__c";
  std::vector<WordPair> room(4);
  ASSERT_EQ(fl_to_list(room, folder, "c_c11.txt", 1, 1, 1), 1);
  EXPECT_STREQ(room[0].key, "packed");
  ASSERT_EQ(fl_to_list(room, folder, "c_c11.txt", 1, 1, 0), 1);
  EXPECT_STREQ(room[0].key, "plain");
  EXPECT_EQ(list_text_count(), 2u);
}

TEST_F(ListReaderTest, CyrillicFileName) {
  d_.list("списък", {{"a", "b"}});
  std::string name = std::string("списък.txt"_cp);
  std::vector<WordPair> room(2);
  EXPECT_EQ(fl_to_list(room, d_.alt_dir(), name.c_str(), 0, 1, 0), 1);
}

TEST_F(ListReaderTest, MissingFile) {
  for (uint8_t packed = 0; packed < 2; ++packed) {
    EXPECT_EQ(read("none.txt", packed), Pairs{});
    EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "none.txt"));
  }
  // With WRITE_ZERO an empty plain file takes its place, in packed mode too.
  common_[opt_common_row::WRITE_ZERO].int_value = 1;
  std::filesystem::create_directories(d_.alt_dir());
  for (uint8_t packed = 0; packed < 2; ++packed) {
    std::string name = packed ? "p.txt" : "q.txt";
    EXPECT_EQ(read(name.c_str(), packed), Pairs{});
    auto made = d_.alt_dir() / name;
    ASSERT_TRUE(std::filesystem::exists(made));
    EXPECT_EQ(std::filesystem::file_size(made), 0u);
    EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "_p.d"));
  }
  // An empty packed file counts as missing.
  d_.raw("alt/_e.d", "");
  common_[opt_common_row::WRITE_ZERO].int_value = 0;
  EXPECT_EQ(read("e.txt", 1), Pairs{});
  EXPECT_THAT(box_texts(), ::testing::IsEmpty());
  // A folder in place of the file is no list.
  std::filesystem::create_directories(d_.alt_dir() / "dir.txt");
  EXPECT_EQ(read("dir.txt", 0), Pairs{});
}

// A list grown past any the store could hold (a user's list of
// gigabytes, sparse here) is named and passed over, plain or packed, and
// never replaced by WRITE_ZERO's empty file.
TEST_F(ListReaderTest, AnOvergrownListIsNamedAndNotRead) {
  common_[opt_common_row::WRITE_ZERO].int_value = 1;
  for (uint8_t packed = 0; packed < 2; ++packed) {
    SCOPED_TRACE(int(packed));
    platform::default_message_box_host().clear();
    const std::filesystem::path file = d_.raw(packed ? "alt/_big.d" : "alt/big.txt", "a 1\r\n");
    std::filesystem::resize_file(file, std::uintmax_t{3} << 30);
    EXPECT_EQ(read("big.txt", packed), Pairs{});
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], file.string() + " is larger than 256 MiB: it is not read.");
    EXPECT_EQ(std::filesystem::file_size(file), std::uintmax_t{3} << 30);
  }
}

TEST_F(ListReaderTest, NoOptionTablesMeansNoLimitsAndNoWriteZero) {
  OP = nullptr;
  OPCOMMON = nullptr;
  d_.list("l", {{"a", "1"}, {"b", "2"}});
  EXPECT_EQ(read("l.txt", 0).size(), 2u);
  EXPECT_EQ(read("none.txt", 0), Pairs{});
  EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "none.txt"));
}

TEST_F(ListReaderTest, WriteZeroInAFolderThatCannotTakeTheFileEndsTheProgram) {
  common_[opt_common_row::WRITE_ZERO].int_value = 1;
  auto folder = d_.start_dir() / "no" / "such";
  std::vector<WordPair> room(2);
  EXPECT_FATAL(fl_to_list(room, folder, "x.txt", 1, 1, 0), 255,
              "Cannot open x.txt");
}

struct TrailerCase {
  const char* name;
  std::string trailer;  // what follows the code bytes
  std::string box;      // the box's first line, "" for no box
  std::string why;      // what the box says of the file
};

// The length trailer of packed files: the list is kept as unpacked either
// way, and the box names the packed file with what it expected and found.
TEST_F(ListReaderTest, PackedTrailer) {
  const std::string text = "a 1\r\nб 2\r\n"_cp.data();
  const std::string n = std::to_string(text.size());
  std::string code = DataBuilder::packed_file(text);
  code.resize(code.rfind(' '));
  ASSERT_EQ(code.find(' '), std::string::npos) << "pick another text";
  const std::string all_used = "Every line it holds is used.";
  const std::string no_length = "_l.d has no length at its end (" + n + " bytes unpacked): it is cut short or damaged. " + all_used;
  const TrailerCase cases[] = {
      {"right", " " + n, "", ""},
      {"right, then a line end", " " + n + "\r\n", "", ""},
      {"too small", " 3", "|l.txt| |" + n + " 3|", "_l.d unpacks to " + n + " bytes, its end announces 3: it is damaged. " + all_used},
      {"too big", " 12", "|l.txt| |" + n + " 12|", "_l.d unpacks to " + n + " bytes, its end announces 12: it is cut short. " + all_used},
      {"huge", " 18446744073709551615", "|l.txt| |" + n + " 18446744073709551615|", "cut short"},
      {"overflowing", " 99999999999999999999999", "|l.txt| |" + n + " 18446744073709551615|", "cut short"},
      {"not a number", " abc", "|l.txt| |" + n + " 0|", no_length},
      {"empty", " ", "|l.txt| |" + n + " 0|", no_length},
      {"no blank", "", "|l.txt| |" + n + " 0|", no_length},
  };
  const Pairs want = {{"a", "1"}, {"б", "2"}};
  for (const TrailerCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::default_message_box_host().clear();
    reset_list_texts();
    d_.raw("alt/_l.d", code + c.trailer);
    EXPECT_EQ(read("l.txt", 1), want);
    if (c.box.empty()) {
      EXPECT_THAT(box_texts(), ::testing::IsEmpty());
    } else {
      const std::vector<std::string> boxes = box_texts();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_THAT(boxes[0], ::testing::StartsWith(c.box + "\r\n"));
      EXPECT_THAT(boxes[0], ::testing::HasSubstr(c.why));
    }
    // Never more room than the code bytes can fill.
    EXPECT_LE(list_text_bytes(), code.size() * 8 / 3 + 4);
  }
  // Only a trailer: nothing unpacks.
  platform::default_message_box_host().clear();
  d_.raw("alt/_l.d", " 5");
  EXPECT_EQ(read("l.txt", 1), Pairs{});
  EXPECT_THAT(box_texts(), ::testing::ElementsAre(::testing::StartsWith("|l.txt| |0 5|\r\n")));
}

// A packed list cut short (a copy that stopped, a full disk) lost its
// trailer and ends inside a line: that line is not used, the ones before
// it are, and the box says so. So too when the cut leaves code bytes that
// end in a blank and digits, which pass for a (wrong) trailer.
TEST_F(ListReaderTest, PackedListCutShortDropsItsCutLine) {
  std::string text;
  for (int i = 0; i < 90; ++i) text += "word" + std::to_string(i) + " " + std::to_string(1000 + i) + "\r\n";
  const std::string packed = DataBuilder::packed_file(text);
  for (const char* tail : {"", " 0", " 15"}) {
    for (size_t cut : {packed.size() / 3, packed.size() / 2, packed.size() - 12}) {
      SCOPED_TRACE(::testing::Message() << cut << " then \"" << tail << "\"");
      platform::default_message_box_host().clear();
      reset_list_texts();
      d_.raw("alt/_l.d", packed.substr(0, cut) + tail);
      const Pairs got = read("l.txt", 1);
      ASSERT_FALSE(got.empty());
      ASSERT_LT(got.size(), 90u);
      // Every pair read is a whole line of the list, in order.
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, "word" + std::to_string(i));
        EXPECT_EQ(got[i].second, std::to_string(1000 + i));
      }
      const std::vector<std::string> boxes = box_texts();
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_THAT(boxes[0], ::testing::StartsWith("|l.txt| |"));
      if (*tail == '\0') {
        EXPECT_THAT(boxes[0], ::testing::HasSubstr("_l.d has no length at its end"));
      }
      EXPECT_THAT(boxes[0], ::testing::HasSubstr("Its last line, cut short after"));
    }
  }
}

TEST_F(ListReaderTest, RoomOverflowStopsAtTheRoom) {
  d_.list("l", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  std::vector<WordPair> all(4, WordPair{"guard", "guard"});
  long n = fl_to_list(std::span(all).first(2), d_.alt_dir(), "l.txt", 1, 1, 0);
  EXPECT_EQ(n, 2);
  EXPECT_STREQ(all[1].key, "b");
  EXPECT_STREQ(all[2].key, "guard");
  EXPECT_THAT(box_texts(), ::testing::ElementsAre(::testing::AllOf(
                               ::testing::HasSubstr("l.txt"), ::testing::HasSubstr(" 2 "))));
  // A room exactly as big as the list is no overflow; an empty list needs none.
  platform::default_message_box_host().clear();
  EXPECT_EQ(read("l.txt", 0, 0, 3).size(), 3u);
  d_.list_text("e", "/only a comment\r\n");
  EXPECT_EQ(read("e.txt", 0, 0, 0).size(), 0u);
  EXPECT_THAT(box_texts(), ::testing::IsEmpty());
}

struct SortCase {
  const char* name;
  const char* text;
  Pairs pairs;
  std::string err;  // standard error
  std::string box;  // box text, empty: none
};

TEST_F(ListReaderTest, SortCheck) {
  const SortCase cases[] = {
      {"in order", "a\r\nB\r\nc", {{"a", none}, {"B", none}, {"c", none}}, "", ""},
      {"keys out of order", "b\r\na 1",
       {{"a", "1"}, {"b", none}},
       "l.txt NOT SORTED, sorting (b > a)\r\n", ""},
      {"case folded: B after a", "B\r\na", {{"a", none}, {"B", none}},
       "l.txt NOT SORTED, sorting (B > a)\r\n", ""},
      {"Cyrillic case folded", "Б\r\nа", {{"а", none}, {"Б", none}},
       "l.txt NOT SORTED, sorting (Б > а)\r\n", ""},
      {"equal keys, values reversed", "a z\r\na y\r\nb",
       {{"a", "y"}, {"a", "z"}, {"b", none}},
       "l.txt NOT SORTED, sorting\r\n", "l.txt NOT SORTED\r\n|a| |z|\r\n|a| |y|"},
      {"equal keys, a value missing", "a z\r\na\r\nA y", {{"a", "z"}, {"a", none}, {"A", "y"}}, "",
       ""},
      {"equal values in any case", "a X\r\na x", {{"a", "X"}, {"a", "x"}}, "", ""},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::default_message_box_host().clear();
    d_.list_text("l", c.text);
    ::testing::internal::CaptureStderr();
    Pairs got = read("l.txt", 0, 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(got, c.pairs);
    EXPECT_EQ(u8(err), c.err);  // the notice carries the 1251 bytes of the keys
    if (c.box.empty())
      EXPECT_THAT(box_texts(), ::testing::IsEmpty());
    else
      EXPECT_THAT(box_texts(), ::testing::ElementsAre(c.box));
  }
}

TEST_F(ListReaderTest, WithoutSortCheckTheFileOrderStays) {
  d_.list_text("l", "b\r\na\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(read("l.txt", 0, 0), (Pairs{{"b", none}, {"a", none}}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The order a re-sort gives: key without regard to case; under one key the
// pair without a value first, then values without regard to case; pairs
// equal in both keep their file order.
TEST_F(ListReaderTest, ResortOrderIsPinned) {
  d_.list_text("l", "b\r\nB\r\na 2\r\nA 1\r\nб y\r\nБ x\r\nб\r\na\r\nAb\r\nb\r\nA 1\r\n");
  ::testing::internal::CaptureStderr();
  Pairs got = read("l.txt", 0, 1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(got, (Pairs{{"a", none},
                        {"A", "1"},
                        {"A", "1"},
                        {"a", "2"},
                        {"Ab", none},
                        {"b", none},
                        {"B", none},
                        {"b", none},
                        {"б", none},
                        {"Б", "x"},
                        {"б", "y"}}));
  // Which "b" is which: the file order among equal pairs.
  EXPECT_STREQ(room_[5].key, "b");
  EXPECT_STREQ(room_[6].key, "B");
  EXPECT_LT(room_[5].key, room_[7].key);
  EXPECT_LT(room_[1].key, room_[2].key);
}

// A re-sort gives what a stable sort of the file order by cmp_alpha2 gives,
// whether the file is a few sorted runs or in no order at all. Keys and
// values differ in case only, so a pair out of its file order shows.
TEST_F(ListReaderTest, ResortMatchesAStableSort) {
  std::mt19937 rng(5);
  auto word = [&] {
    std::string w;
    for (size_t i = 0, n = 1 + rng() % 3; i < n; ++i) w += char("aAbBzZ"[rng() % 6]);
    return w;
  };
  ListRows random_rows;
  for (int i = 0; i < 3000; ++i)
    random_rows.emplace_back(word(), rng() % 3 ? std::optional(word()) : std::nullopt);
  auto stable = [](ListRows rows, size_t from, size_t to) {
    std::vector<WordPair> p;
    for (auto& r : rows) p.push_back({r.first.c_str(), r.second ? r.second->c_str() : nullptr});
    std::stable_sort(p.begin() + ptrdiff_t(from), p.begin() + ptrdiff_t(to), LessAlpha2());
    ListRows out;
    for (auto& x : p) out.emplace_back(x.key, x.value ? std::optional<std::string>(x.value) : std::nullopt);
    return out;
  };
  ListRows two_runs = stable(stable(random_rows, 0, 1000), 1000, 3000);
  ListRows one_swap = stable(random_rows, 0, 3000);
  std::swap(one_swap[10], one_swap[2000]);
  for (const ListRows& rows : {random_rows, two_runs, one_swap}) {
    d_.list("l", rows);
    ::testing::internal::CaptureStderr();
    Pairs got = read("l.txt", 0, 1, rows.size());
    ::testing::internal::GetCapturedStderr();
    ListRows want = stable(rows, 0, rows.size());
    EXPECT_EQ(got, Pairs(want.begin(), want.end()));
  }
}

// The store-full test: pairs of this call plus arl_nd reaching the capacity
// end the program; the box is owned by the dictionary window.
TEST_F(ListReaderTest, StoreFullEndsTheProgram) {
  d_.list("l", {{"a", "1"}, {"b", "2"}});
  op_[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value = 4;
  arl_nd = 1;
  EXPECT_EQ(read("l.txt", 0).size(), 2u);  // 2 + 1 < 4
  op_[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value = 0;
  arl_nd = 1000;
  EXPECT_EQ(read("l.txt", 0).size(), 2u);  // 0: no limit

  op_[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value = 3;
  arl_nd = 1;
  hMain = 4242;
  const testkit::FatalCatch f = testkit::catch_fatal([&] { read("l.txt", 0); });
  hMain = 0;
  EXPECT_TRUE(f.raised);
  EXPECT_EQ(f.status, 255);
  EXPECT_EQ(f.owner, platform::Window(4242));
  EXPECT_EQ(f.line,
            "Oops!: The option \"MAX_TOKENS_IN_ALL_DICTIONARIES\" (3) is not big enough. Put a "
            "bigger value in settings.txt and try again. Now exiting...\r\n");
}

}  // namespace
}  // namespace wb
