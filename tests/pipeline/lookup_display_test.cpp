// The look-up display of the dictionary window's entry field: the key, the
// neighbourhood with its marked line, and the search log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/folders.h"
#include "dictionary/dictionary_state.h"
#include "pipeline/lookup/lookup_display.h"
#include "tests/pipeline/run_fixture.h"

namespace wb::testkit {
namespace {

// A run of spaces gives one underscore when squeeze is true, and the key ends before the spaces
// that lead to a bracket: "cat   [kaet] more" gives "cat".
TEST(LookupKey, ShapesTheEntryText) {
  struct Case {
    const char* text;
    bool squeeze;
    const char* key;
  } cases[] = {
      {"cat", false, "cat"},
      {"ice  cream", true, "ice_cream"},
      {"ice cream", false, "ice_cream"},
      {"cat [kaet]", false, "cat"},
      {"cat   [kaet] more", false, "cat"},
      {"cat [B] label", false, "cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lookup_key(c.text, c.squeeze), c.key);
  }
  // The bound lies between 64 and 65 characters: a bare text of 65 gives an empty key, yet the
  // same 65 characters followed by " [x]" are still returned whole.
  EXPECT_EQ(lookup_key(std::string(64, 'a'), false), std::string(64, 'a'));
  EXPECT_EQ(lookup_key(std::string(65, 'a'), false), "");
  EXPECT_EQ(lookup_key(std::string(65, 'a') + " [x]", false), std::string(65, 'a'));
}

class LookupWorld : public RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    english_keys({"apple", "banana", "cat", "catalog", "dog", "egg"});
    hAddReShort = &entry_;
    report_.set_text_limit(0x7FFFFFF);
    dir_alt = data_.alt_dir();
    std::filesystem::create_directories(dir_alt);
    register_lookup_phase();
  }
  void TearDown() override {
    // This global outlives the fixture, so a key left pending by one test would otherwise carry
    // over into the next one's log.
    previous_exact.clear();
    nologfile_fg = 0;
    dir_alt.clear();
    RunWorld::TearDown();
  }
  // The word reaches translate_text through entry_, since buf_ is emptied first. The caret is set
  // from the byte count, which is the end of the text for ASCII words.
  void look_up(std::string_view utf8) {
    entry_.set_text(cp1251::utf8_to_utf16(utf8));
    entry_.set_selection({long(utf8.size()), long(utf8.size())});
    buf_.clear();
    translate_text({.text = buf_, .src = &entry_, .report = &report_, .tag = kTagDictionary});
  }
  // A file that cannot be opened also reads as "", so an empty result does not prove that a log
  // exists. Binary mode keeps the \r\n pairs intact.
  std::string log() const {
    std::ifstream in(dir_alt / kSearchLogName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  platform::MemoryRichPane report_;
  std::string buf_;
};

TEST_F(LookupWorld, FoundKeyIsMarkedInItsNeighbourhood) {
  look_up("cat");
  EXPECT_EQ(pane_text(report_), "apple\rbanana\rcat\rcatalog\rdog\regg");
  // The offset is 6 + 7 = 13, so "cat" fills 13 to 15 and the line break at 16 must stay unmarked.
  const long at = long(std::string("apple\rbanana\r").size());
  EXPECT_EQ(report_.char_format_at(at).color, 0x2900FFu);
  EXPECT_EQ(report_.char_format_at(at + 2).color, 0x2900FFu);
  EXPECT_NE(report_.char_format_at(at + 3).color, 0x2900FFu);
  EXPECT_EQ(previous_exact, "cat");
}

TEST_F(LookupWorld, MissingKeyMarksTwoCharactersAndLogsNothing) {
  // "cab" sorts between "banana" and "cat", so the mark falls on the "cat" line: 13 and 14 are
  // coloured, 15 is not.
  look_up("cab");
  const long at = long(std::string("apple\rbanana\r").size());
  EXPECT_EQ(report_.char_format_at(at).color, 0x2900FFu);
  EXPECT_EQ(report_.char_format_at(at + 1).color, 0x2900FFu);
  EXPECT_NE(report_.char_format_at(at + 2).color, 0x2900FFu);
  EXPECT_EQ(previous_exact, "");
  EXPECT_EQ(log(), "");
}

TEST_F(LookupWorld, SearchLogKeepsTheLastFormOfEachSeries) {
  // A found key waits in previous_exact and is logged only once the series moves on. "catalog"
  // extends "cat" and replaces it, the missing "cab" leaves no entry, and "egg" is still pending
  // at the end.
  for (const char* word : {"cat", "catalog", "cab", "dog", "egg"}) look_up(word);
  EXPECT_EQ(log(), "//RECENT SEARCHES:\r\n\r\ncatalog\r\ndog\r\n");
  EXPECT_EQ(previous_exact, "egg");
  // With the flag set, moving on to "apple" does not write the pending "egg".
  nologfile_fg = 1;
  look_up("apple");
  EXPECT_EQ(log(), "//RECENT SEARCHES:\r\n\r\ncatalog\r\ndog\r\n");
}

TEST_F(LookupWorld, TextsThatShowNothing) {
  // The preset text shows that the pane is left untouched, not merely emptied.
  report_.set_text(u"kept");
  look_up("котка");  // a Bulgarian word
  EXPECT_EQ(pane_text(report_), "kept");
  look_up("cat [kaet]");  // the caret stands inside the transcription
  EXPECT_EQ(pane_text(report_), "kept");
  look_up(std::string(70, 'a'));
  EXPECT_EQ(pane_text(report_), "kept");
}

TEST_F(LookupWorld, WithMachineTranslationTheNeighbourhoodStaysEmpty) {
  gl_MACHINE_TRANSLATION = 1;
  report_.set_text(u"old");
  look_up("cat");
  EXPECT_EQ(pane_text(report_), "");
  EXPECT_EQ(previous_exact, "");
}

TEST_F(LookupWorld, UnwritableLogKeepsTheOldOneAndSaysSo) {
  // A file cannot be opened for writing where a folder has its name. The first look-up only makes
  // "cat" pending; the second one triggers the write, and previous_exact advances even though it
  // fails.
  std::filesystem::create_directories(dir_alt / kSearchLogName);  // a folder in the log's place
  look_up("cat");
  look_up("dog");
  ASSERT_FALSE(boxes().empty());
  EXPECT_NE(boxes().back().text.find(u"Cannot write the search log"), std::u16string::npos);
  EXPECT_EQ(previous_exact, "dog");
}

}  // namespace
}  // namespace wb::testkit
