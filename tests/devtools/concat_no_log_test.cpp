#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/concat_no_log.h"
#include "text/cp1251.h"
#include "tests/kit/temp_dir.h"
#include "tests/stress/stress_fixture.h"
#include "tests/stress/token_table_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using stresstest::TestTokenTable;

std::string u8(const char* s) { return s != nullptr ? cp1251::to_utf8(s) : "(none)"; }

class ConcatNoTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("", {{"b_str_concat_NO",
               {{"3под_ръка_вземи", "@"},
                {"2на_ръка", "р`ъка"},
                {"1ръка_ми", "##ръц`е"},
                {"2с_дълготрайнодълготрайно", "дълг`о"},  // the own word: 22 of its 33 letters
                {"1вода_многомногомногомногомногомногомногомно", "вод`а"},  // 38 of 40
                {"2от_нога_до", "ног`а"}}},
               {"b_S3_bulk", {{"ръка", ""}, {"нога", ""}, {"вземи", ""}}},
               {"b_S3_prefer", {{"ръка", "р`ъка"}}}});
  }
};

TEST_F(ConcatNoTest, KeysFromTheWordsJoinedToTheToken) {
  struct Case {
    const char* text;
    const char* token;
    const char* key;  // found, or null
  };
  const std::vector<Case> cases = {
      {"на ръка", "ръка", "2на_ръка"},
      {"на, ръка", "ръка", nullptr},       // a comma and a blank stop the left side
      {"на,- ръка", "ръка", "2на_ръка"},   // these three join
      {"на,/ръка", "ръка", "2на_ръка"},
      {"на,+ръка", "ръка", "2на_ръка"},
      {"на   ръка", "ръка", "2на_ръка"},
      {"на\rръка", "ръка", "2на_ръка"},    // a carriage return alone joins
      {"на\nръка", "ръка", nullptr},       // a line feed, a tab, a no-break blank stop
      {"на\tръка", "ръка", nullptr},
      {"на\xC2\xA0ръка", "ръка", nullptr},
      {"н`а ръка", "ръка", "2на_ръка"},    // a neighbour is looked up without its marks
      {"под ръка вземи", "вземи", "3под_ръка_вземи"},
      {"ръка ми", "ръка", "1ръка_ми"},
      {"от нога до", "нога", "2от_нога_до"},  // the three-word form before the two-word ones
      {"с дълготрайнодълготрайнодълготрайно", "дълготрайнодълготрайнодълготрайно", "2с_дълготрайнодълготрайно"},
      {"вода многомногомногомногомногомногомногомного", "вода", "1вода_многомногомногомногомногомногомногомно"},
      {"... ръка ...", "ръка", nullptr},  // no neighbour: nothing looked up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestTokenTable table(c.text);
    const TextToken* t = table.find(c.token);
    ASSERT_NE(t, nullptr);
    const WordPair* e = is_tsen_in_concat_NO2(t);
    EXPECT_EQ(u8(e != nullptr ? e->key : nullptr), c.key != nullptr ? c.key : "(none)");
  }
}

TEST_F(ConcatNoTest, TheOwnWordKeepsItsMarks) {
  TestTokenTable table("на р`ъка");
  EXPECT_EQ(is_tsen_in_concat_NO2(table.find("р`ъка")), nullptr);
}

class ConcatNoLogTest : public ConcatNoTest {
 protected:
  void SetUp() override {
    ConcatNoTest::SetUp();
    gl_dir_res = dir_.path();
  }
  void TearDown() override {
    reset_devtools_state();
    ConcatNoTest::TearDown();
  }
  std::string file(const fs::path& rel) {
    std::ifstream in(dir_.path() / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return cp1251::to_utf8(s.str());
  }
  testkit::TempDir dir_;
};

TEST_F(ConcatNoLogTest, RecordsGoIntoThreeTreesNamedByTheEntry) {
  TestTokenTable table("Дай ми на ръка, ръка ми дай; от нога до глава.");
  get_stress_from_conc_LOG();
  // Preferred stress: no "+".
  const std::string on_hand = file("N/2на_ръка р`ъка.txt");
  EXPECT_NE(on_hand.find("|ръка|"), std::string::npos) << on_hand;
  EXPECT_EQ(on_hand.substr(on_hand.size() - 4), "\r\n\r\n");
  EXPECT_EQ(file("N2/ръка_р`ъка/2на_ръка р`ъка.txt"), on_hand);
  EXPECT_EQ(file("N3/ръка/р`ъка/2на_ръка р`ъка.txt"), on_hand);
  // "##" comes off the stressed form but stays in the file name; ръц`е is
  // not the preferred stress of ръце.
  const std::string my_hand = file("N/1ръка_ми ##ръц`е.txt");
  EXPECT_FALSE(my_hand.empty());
  EXPECT_EQ(file("N2/ръце_ръц`е+/1ръка_ми ##ръц`е.txt"), my_hand);
  EXPECT_EQ(file("N3/ръце/ръц`е+/1ръка_ми ##ръц`е.txt"), my_hand);
  EXPECT_FALSE(file("N2/нога_ног`а+/2от_нога_до ног`а.txt").empty());
}

TEST_F(ConcatNoLogTest, ALeadAloneTakesTheKeysIndexedWord) {
  // "3под_ръка_вземи" has the value "@": the stressed form is the key's
  // third word.
  TestTokenTable table("под ръка вземи");
  get_stress_from_conc_LOG();
  EXPECT_FALSE(file("N2/вземи_вземи+/3под_ръка_вземи @.txt").empty());
  EXPECT_FALSE(file("N3/вземи/вземи+/3под_ръка_вземи @.txt").empty());
}

TEST_F(ConcatNoLogTest, RecordsAppendAcrossRuns) {
  for (int run = 0; run < 2; ++run) {
    TestTokenTable table("на ръка");
    get_stress_from_conc_LOG();
  }
  const std::string text = file("N/2на_ръка р`ъка.txt");
  EXPECT_EQ(text.size(), 2 * (text.find("\r\n\r\n") + 4));
}

}  // namespace
}  // namespace wb
