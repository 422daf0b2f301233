// The RTF example cache: pages from the new folder and the big file, the
// miss log, the index disguise and names that try to leave the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "corpus/corpus_state.h"
#include "corpus/rtf_cache.h"
#include "base/pane_helpers.h"
#include "foundation/pane_output.h"
#include "platform/message_box.h"
#include "platform/rtf.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {
namespace {

namespace fs = std::filesystem;

// Looks pages up through the cache and checks what reaches the pane, the disk and the log. The
// fixture writes a big file of pages laid end to end, plus a word list that gives the place of a
// page as an encoded offset and length. A test first writes its files and settings, then calls
// load(), then sets any switches and looks words up. File names and index values are also tested
// on their own, without the fixture.
std::string page(const char* text) { return std::string("{\\rtf1\\ansi ") + text + "}"; }

// Every regular file below the folder, relative to it.
std::set<std::string> files_below(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).string());
  return out;
}

class RtfCache : public CorpusWorld {
 protected:
  // A big English file of two pages and its index.
  void big_file() {
    // Both pages are 23 bytes long: 12 of header, 10 of text and the closing brace. So "apple"
    // lies at offset 0 and "happy" at 23.
    const std::string a = page("apple page"), b = page("happy page");
    data_.raw("alt/RTF_BIG/rtf", a + b);
    // The word itself goes into the encoding, so a value must be made with the same key it is
    // stored under.
    word_list("b_english_rtf", {{"apple", rtf_index_value("apple", 0, int32_t(a.size()))},
                                {"happy", rtf_index_value("happy", int64_t(a.size()),
                                                          int32_t(b.size()))}});
    word_list("b_en_bg", {{"happily", "нар. щастливо"}, {"happy", "прил. щастлив"}});
    setting("LOAD_ENGLISH_RTF", "1");
    // Left empty, so look-ups fall through to the big file. MissingFolderIsSaid shows what happens
    // without it.
    fs::create_directories(data_.alt_dir() / "audio_rtf_new");
  }
  std::string shown() { return cp1251::from_utf16(bottom_.get_text()); }
  // Taken by value, so that rtf_word gets a writable buffer of its own instead of a literal.
  int look_up(std::string word) { return rtf_word(&bottom_, word.data()); }
};

TEST(RtfCacheNames, NamesStayInTheirFolder) {
  // In "../../etc/passwd" the first dot of each pair and each slash turn into underscores. A
  // reserved name gets its underscore before the first dot, so "NUL.txt" becomes "NUL_.txt.rtf",
  // while "console" merely begins like one and stays. An empty name stays empty, without even the
  // extension.
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"apple", "apple.rtf"},           {"../../etc/passwd", "_.__._etc_passwd.rtf"},
      {"..", "_..rtf"},                 {".hidden", "_hidden.rtf"},
      {"a\\b/c:d", "a_b_c_d.rtf"},      {"con", "con_.rtf"},
      {"NUL.txt", "NUL_.txt.rtf"},      {"com1", "com1_.rtf"},
      {"lpt9", "lpt9_.rtf"},            {"console", "console.rtf"},
      {"tab\there", "tab_here.rtf"},    {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(cache_file_name(c.in, ".rtf"), c.out) << c.in;
  // Whatever the name, the file is a direct child of its folder.
  for (const char* hostile : {"../x", "..\\..\\x", "/abs", "a/../../b", "....//...."}) {
    const std::string n = cache_file_name(hostile, ".rtf");
    // lexically_normal resolves ".." from the text alone, so "/cache" need not exist, and a
    // surviving ".." part would change the parent.
    const fs::path p = (fs::path("/cache") / n).lexically_normal();
    EXPECT_EQ(p.parent_path(), fs::path("/cache")) << hostile << " -> " << n;
  }
}

TEST(RtfCacheIndex, DisguiseRoundTrips) {
  for (const char* key : {"a", "happy", "word-with-hyphen"}) {
    // The offset needs more than 32 bits, so a cut to int anywhere on the way would show.
    const std::string v = rtf_index_value(key, 123456789012LL, 4321);
    const auto place = rtf_index_place(key, v.c_str());
    ASSERT_TRUE(place) << key;
    EXPECT_EQ(place->offset, 123456789012LL);
    EXPECT_EQ(place->length, 4321);
  }
  EXPECT_FALSE(rtf_index_place("a", "12345"));  // no blank
  EXPECT_FALSE(rtf_index_place("a", nullptr));
  EXPECT_FALSE(rtf_index_place("a", "0 0"));    // a negative offset
}

// Numbers of 19 or more digits give no page: never a place made of a
// clamped or wrapped number.
TEST(RtfCacheIndex, NumbersBeyondSixtyFourBitsGiveNoPlace) {
  // The length half of a genuine value for "a". Joined to a bad offset, it makes the offset the
  // reason for the refusal.
  const std::string length = rtf_index_value("a", 0, 100).substr(rtf_index_value("a", 0, 100).find(' ') + 1);
  // 18446744073709551716 is 2^64 + 100: wrapped to 64 bits it would pass as a plausible 100. The
  // last value has its blank but no length after it.
  const std::vector<std::string> values = {"10 99999999999999999999", "-9999999999999999999 5",
                                           "99999999999999999999 " + length, "-9223372036854775808 " + length,
                                           "9223372036854775807 9223372036854775807", "1000 -9223372036854775808",
                                           "18446744073709551716 " + length, "x " + length, "1000 "};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(rtf_index_place("a", value.c_str()));
  }
  // Offsets near the top of the range still round-trip.
  const int64_t far = INT64_MAX - 1000;
  // Since far is 1000 below INT64_MAX, offset plus length still fits in 64 bits.
  const auto place = rtf_index_place("a", rtf_index_value("a", far, 100).c_str());
  ASSERT_TRUE(place);
  EXPECT_EQ(place->offset, far);
  EXPECT_EQ(place->length, 100);
}

TEST_F(RtfCache, PageFromTheBigFileIsCutCopiedAndShown) {
  big_file();
  load();
  EXPECT_EQ(look_up("happy"), 1);
  EXPECT_EQ(shown(), "happy page");
  EXPECT_TRUE(fs::exists(data_.alt_dir() / "audio_rtf" / "happy.rtf"));
  EXPECT_EQ(gl_rtf_opened, 1);
  // Goes back to offset 0 after a page at 23, so a read that merely carried on from the last one
  // would fail.
  EXPECT_EQ(look_up("apple"), 1);
  EXPECT_EQ(shown(), "apple page");
}

TEST_F(RtfCache, NewPageWinsOverTheBigFile) {
  big_file();
  // The same word with a different text in each source, so the pane tells which one was used.
  data_.raw("alt/audio_rtf_new/happy.rtf", page("fresh page"));
  load();
  EXPECT_EQ(look_up("happy"), 1);
  EXPECT_EQ(shown(), "fresh page");
}

TEST_F(RtfCache, BaseFormOnlyWithTheLemmaSwitch) {
  big_file();
  load();
  // "happily" has no page of its own in the index; it can be served only through its base form
  // "happy".
  EXPECT_EQ(look_up("happily"), 0);
  EXPECT_FALSE(fs::exists(data_.alt_dir() / "audio_rtf"));  // nothing logged
  gl_TEST_SEARCH_IN_BULK_LEMMA = 1;
  EXPECT_EQ(look_up("happily"), 1);
  EXPECT_EQ(shown(), "happy page");
  // The copy's name carries both the word asked for and, in brackets, the base form whose page was
  // shown.
  EXPECT_TRUE(fs::exists(data_.alt_dir() / "audio_rtf" / "happily (happy).rtf"));
}

TEST_F(RtfCache, MissesAreLoggedButNeverOutsideTheCache) {
  big_file();
  load();
  gl_TEST_SEARCH_IN_BULK_LEMMA = 1;
  // Taken after load(), so the difference holds just what the look-ups wrote.
  const std::set<std::string> before = files_below(data_.start_dir());
  EXPECT_EQ(look_up("zebra"), 0);
  EXPECT_EQ(look_up("con"), 0);                // a reserved name: no log line, no marker
  EXPECT_EQ(look_up(std::string(192, 'q')), 0);  // too long: the same
  EXPECT_EQ(look_up("x/../../../escaped"), 0);
  EXPECT_EQ(look_up("a..\\..\\escaped2"), 0);
  // Four files are expected: the log and the markers of "zebra" and the two escaping words. "con"
  // and the 192-letter word add none.
  std::set<std::string> added;
  for (const std::string& f : files_below(data_.start_dir()))
    if (!before.count(f)) added.insert(f);
  // The log and one marker per logged miss, all directly in the cache.
  EXPECT_EQ(added.size(), 4u);
  for (const std::string& f : added) {
    EXPECT_EQ(fs::path(f).parent_path(), fs::path("alt/audio_rtf")) << f;
    // Marker names are held to more than the log: its lines may keep "..", as the expected text
    // below shows, but a file name may not.
    EXPECT_EQ(fs::path(f).filename().string().find(".."), std::string::npos) << f;
  }
  EXPECT_TRUE(added.count("alt/audio_rtf/_ zebra"));
  std::ifstream log(data_.alt_dir() / "audio_rtf" / "___date_rtf.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "_ zebra\r\n_ x .. .. .. escaped\r\n_ a.. .. escaped2\r\n");
}

// Every look-up that gets a title takes the next running number: hits,
// base-form hits and misses alike, also a miss that is then not logged.
TEST_F(RtfCache, RunningNumberNamesLogLinesMarkersAndPages) {
  big_file();
  load();
  gl_TEST_SEARCH_IN_BULK_LEMMA = 1;
  gl_AUDIO_OGG_INDEX = 1;
  // The expected names below start from number 1, so a counter left over from elsewhere has to
  // stop the test here.
  ASSERT_EQ(gl_rtf_index, 1u);
  EXPECT_EQ(look_up("happy"), 1);
  EXPECT_EQ(look_up("zebra"), 0);
  EXPECT_EQ(look_up("happily"), 1);
  EXPECT_EQ(look_up("con"), 0);  // numbered, but neither logged nor marked
  EXPECT_EQ(look_up("apple"), 1);
  EXPECT_EQ(shown(), "apple page");
  // Five look-ups take the index from 1 to 6. "con" used number 4, which is why 000004 is missing
  // from both the files and the log.
  EXPECT_EQ(gl_rtf_index, 6u);
  // Adds the number after the word as well: at 10 the title becomes "000010  happy 10".
  gl_AUDIO_OGG_INDEX_END = 1;
  gl_rtf_index = 10;
  EXPECT_EQ(look_up("happy"), 1);
  // The front number is written in full, and none follows the word although gl_AUDIO_OGG_INDEX_END
  // is still 1.
  gl_rtf_index = 1234567;  // more digits than the six of the front number
  EXPECT_EQ(look_up("happy"), 1);
  const fs::path copies = data_.alt_dir() / "audio_rtf";
  for (const char* f : {"000001  happy.rtf", "_ 000002  zebra", "000003  happily (happy).rtf",
                        "000005  apple.rtf", "000010  happy 10.rtf", "1234567  happy.rtf"})
    EXPECT_TRUE(fs::exists(copies / f)) << f;
  std::ifstream log(copies / "___date_rtf.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "000001  happy\r\n_ 000002  zebra\r\n000003  happily (happy)\r\n000005  apple\r\n"
            "000010  happy 10\r\n1234567  happy\r\n");
}

TEST_F(RtfCache, MissingFolderIsSaid) {
  setting("LOAD_ENGLISH_RTF", "1");
  // The word is in the index, so the look-up is no plain miss. big_file() is not called, so the
  // folder was never made.
  word_list("b_english_rtf", {{"apple", "1 2"}});
  load();
  EXPECT_EQ(look_up("apple"), 0);
  ASSERT_FALSE(platform::default_message_box_host().calls.empty());
  EXPECT_EQ(platform::default_message_box_host().calls.back().text,
            u"Папката \"audio_rtf_new\" липсва!");
}

TEST_F(RtfCache, BadIndexValueShowsNothing) {
  big_file();
  // Written after big_file() and before load(), so these are the values looked up. "garbage" has
  // no blank, while "huge" has the right shape of two numbers but still leads to no page.
  word_list("b_english_rtf", {{"apple", "garbage"}, {"huge", "99999999999 99999999"}});
  load();
  EXPECT_EQ(look_up("apple"), 0);
  EXPECT_EQ(look_up("huge"), 0);
  EXPECT_EQ(shown(), "");
}

TEST_F(RtfCache, BulgarianPagesAndSavedPages) {
  const std::string p = page("bg page");
  // The two leading bytes put the page at offset 2, so a reader that ignored the offset would not
  // start at the page's brace.
  data_.raw("alt/RTF_BG_BIG/rtf_bg", "xx" + p);
  // The key is encoded from its CP1251 bytes, the same form in which rtf_bg_word receives the
  // word.
  word_list("b_bulgarian_rtf", {{"котка", rtf_index_value(cp("котка"), 2, int32_t(p.size()))}});
  setting("LOAD_BULGARIAN_RTF", "1");
  load();
  EXPECT_EQ(rtf_bg_word(&bottom_, cp("котка").c_str()), 1);
  EXPECT_EQ(shown(), "bg page\r");
  EXPECT_EQ(rtf_bg_word(&bottom_, "cat"), 0);  // Latin: not a Bulgarian word
  // The result 0 does not mean that nothing was saved: the file exists afterwards. "aux" gets no
  // underscore of its own here, since it is not the whole name.
  EXPECT_EQ(save_txt("../aux", "text"), 0);
  EXPECT_TRUE(fs::exists(data_.alt_dir() / "rtf_txt" / "_._aux.txt"));
}

TEST_F(RtfCache, SavedPagesReadBackThroughTheRtfModule) {
  WordbenchShowMessage(&bottom_, cp("котка").c_str(), 0);
  // The range 0 to 5 covers the whole word: five letters, one position each.
  ColorRangeOn(&bottom_, 0, 5, platform::CFM_COLOR, platform::RGB(255, 0, 42), 0);
  const fs::path before = fs::current_path();
  // save_rtf writes to the current folder, so the test moves into its own data. The current folder
  // belongs to the whole process and must be put back for later tests.
  fs::current_path(data_.start_dir());
  save_rtf("aux", &bottom_);
  save_rtf("a:b", &bottom_);
  fs::current_path(before);
  for (const char* name : {"aux_.rtf", "a_b.rtf"}) {
    std::ifstream in(data_.start_dir() / name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const platform::rtf::ReadResult r = platform::rtf::read(rtf);
    EXPECT_EQ(cp1251::from_utf16(r.doc.text), cp("котка"));
    // Checked with ASSERT because runs[0] is read next, which an empty list would not allow.
    ASSERT_FALSE(r.doc.runs.empty());
    EXPECT_EQ(r.doc.runs[0].format.color, platform::RGB(255, 0, 42));
  }
}

}  // namespace
}  // namespace wb::corpustest
