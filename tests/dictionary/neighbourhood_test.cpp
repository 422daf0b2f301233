/*
 * Checks the window of dictionary lines that GetRichChunk builds around a word: which line it
 * marks, how many neighbours it shows, how it lays out values and where it cuts them. A test fills
 * the store through the fixture, asks for a chunk and compares the UTF-8 text and the ChunkMark.
 * Offsets in the mark count bytes of the 1251 text, so text with Cyrillic has to go back through
 * cp before an offset fits it.
 */
#include "dictionary/neighbourhood.h"
#include "dictionary/text/entry_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "tests/dictionary/entry_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::entrytest {
namespace {

class NeighbourhoodTest : public EntryTest {
 protected:
  // Read anew on each call, because a test fills the store only after the fixture exists.
  const WordPair* list() const { return b_glob[brow::b_en_bg].first; }
  long count() const { return b_glob[brow::b_en_bg].count; }
  std::string chunk(const char* word, long half, ChunkMark* m) {
    return cp1251::to_utf8(GetRichChunk(cp(word).c_str(), list(), count(), half, m));
  }
};

TEST_F(NeighbourhoodTest, MarksTheWordOrItsClosestNeighbour) {
  set_b(brow::b_en_bg, {{"bar", "x"},
                        {"barking", "y"},
                        {"baron", "z"},
                        {"bars", std::nullopt},
                        {"cat", "котка"},
                        {"dog", "куче"},
                        {"zebra", "зебра"}});
  struct Case {
    const char* word;
    int found;
    long index;
  };
  // "barkz" shares four letters with "barking" and three with "baron", so index 1 wins. "zzz" and
  // "aardvark" fall outside the list and get its last and first entry.
  const Case cases[] = {
      {"cat", 1, 4},    {"CAT", 1, 4},     {"barkz", 0, 1}, {"bark", 0, 1},
      {"zzz", 0, 6},    {"aardvark", 0, 0}, {"bars", 1, 3},  {"ca", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ChunkMark m;
    std::string text = chunk(c.word, 110, &m);
    EXPECT_EQ(m.found, c.found);
    EXPECT_EQ(m.index, c.index);
    EXPECT_EQ(text, "bar x\nbarking y\nbaron z\nbars\ncat котка\ndog куче\nzebra зебра");
    std::string bytes = cp(text);
    // The keys here are ASCII, so the UTF-8 key can be compared with 1251 bytes.
    std::string marked = cp1251::to_utf8(list()[c.index].key.get());
    EXPECT_EQ(bytes.compare(size_t(m.offset), marked.size(), marked), 0);
    EXPECT_TRUE(m.offset == 0 || bytes[size_t(m.offset) - 1] == '\n');
  }
}

TEST_F(NeighbourhoodTest, EqualBeginningsKeepTheLaterKey) {
  set_b(brow::b_en_bg, {{"bar", "x"}, {"baron", "z"}});
  ChunkMark m;
  chunk("bark", 110, &m);
  // "bark" shares three letters with both keys, and the tie goes to the later one. Its line starts
  // at 6, the length of "bar x" and the line break.
  EXPECT_EQ(m.found, 0);
  EXPECT_EQ(m.index, 1);
  EXPECT_EQ(m.offset, 6);
}

TEST_F(NeighbourhoodTest, WindowAndShownValues) {
  load_dictionary();
  ChunkMark m;
  std::string text = chunk("go", 1, &m);
  EXPECT_EQ(m.found, 1);
  EXPECT_EQ(text,
            "fiance [fi'ansё] n годеник\n"
            "go [gou] v 1. отивам 2. вървя 3. тръгвам\n"
            "goes 3rd of go.");
  // The line before the mark holds Cyrillic, so its length is taken in 1251 bytes, not UTF-8 ones.
  EXPECT_EQ(m.offset, long(cp("fiance [fi'ansё] n годеник\n").size()));
  // Labels are hidden, values numbered, an entry without value shows its key.
  text = chunk("set", 0, &m);
  EXPECT_EQ(text.rfind("set [set] I. v 1. слагам 2. поставям II. n 1. комплект", 0), 0u);
  EXPECT_NE(text.find("X?. art 1. g"), std::string::npos);
  EXPECT_EQ(chunk("colour", 0, &m), "colour ['kќlэ] n цвят");
  EXPECT_EQ(chunk("novalue", 0, &m), "novalue");
  // Near the start the window starts at the first entry.
  text = chunk("abbr", 110, &m);
  EXPECT_EQ(text.substr(0, 5), "abbr ");
  EXPECT_EQ(m.offset, 0);
}

TEST_F(NeighbourhoodTest, HideMarkersOffKeepsLabels) {
  load_dictionary();
  settings({{"HIDE_MARKERS", "0"}});
  ChunkMark m;
  EXPECT_EQ(chunk("colour", 0, &m), "colour ['kќlэ] n цвят [AUTO]");
  EXPECT_EQ(chunk("law", 0, &m), "law [l©:] n закон (E)");
}

TEST_F(NeighbourhoodTest, LongValuesAreShownUpTo30719Bytes) {
  std::string big = "x " + std::string(40000, 'a');
  set_b(brow::b_en_bg, {{"big", big}});
  ChunkMark m;
  std::string text = chunk("big", 3, &m);
  // The 4 is the key "big" and the space after it; only the value counts towards the limit.
  EXPECT_EQ(text.size(), 4 + kShownValueMax);
  EXPECT_EQ(b_glob[brow::b_en_bg].first[0].value.get(), cp(big));  // stored value whole
}

TEST_F(NeighbourhoodTest, BufferFormKeepsTheMarkedLineWithinItsSize) {
  load_dictionary();
  char out[200];
  // The filler shows any write past the 64 bytes that the call is told about, although the array
  // is larger.
  std::memset(out, 'q', sizeof out);
  long offset = -1, index = -1;
  int found = -1;
  size_t n = GetRichChunk("go", list(), count(), out, 64, 110, &offset, &index, &found);
  EXPECT_LT(n, 64u);
  EXPECT_EQ(out[n], '\0');
  for (size_t i = 64; i < sizeof out; ++i) ASSERT_EQ(out[i], 'q') << i;
  EXPECT_EQ(found, 1);
  EXPECT_EQ(std::string(out + offset, 3), "go ");
  // The 9,000-byte marked line in a 1,000-byte buffer is cut at a sense.
  n = GetRichChunk("long", list(), count(), out, sizeof out, 110, &offset, &index, &found);
  std::string s(out, n);
  // Neighbours were asked for, but the marked line fills the buffer, so the text starts with it.
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(s.substr(0, 5), "long ");
  EXPECT_EQ(s.substr(s.size() - kSenseCutMarkA.size()), kSenseCutMarkA);
  EXPECT_NE(s.find(" 2. "), std::string::npos);
}

TEST_F(NeighbourhoodTest, BulgarianLinesCarryTheAnalysis) {
  ensure_bgtype_ar();
  init_inflection_types();
  const int type = 1;
  morphtest::HandTable forms({{"коси", "коса/41 кося/145", "коси"}, {"котка", nullptr, "котка", type, 3}});
  set_b(11, {{"котка", "12"}, {"коси", std::nullopt}, {"куче", "7"}, {"кост", std::nullopt}});
  const ListInfo& l = b_glob[11];
  ChunkMark m;
  std::string text = cp1251::to_utf8(GetRichChunkBg(cp("котка").c_str(), l.first, l.count, 5, &m));
  std::string code = bgtype_ar[type].code, pos = cp1251::to_utf8(bgtype_ar[type].pos);
  // "коси" shows its ready analysis text, "кост" has none and shows its bare key, and "котка" gets
  // its value, then lemma, type code, part of speech and suffix number. The keys come back sorted,
  // which puts "котка" at index 2.
  EXPECT_EQ(text, "коси коса/41 кося/145\nкост\nкотка 12 (котка " + code + " " + pos +
                      " suf:3)\nкуче 7");
  EXPECT_EQ(m.found, 1);
  EXPECT_EQ(m.index, 2);
}

TEST(StartOverlap, CaseIgnored) {
  EXPECT_EQ(start_overlap("barking", "barkz"), 4);
  EXPECT_EQ(start_overlap("BAR", "bark"), 3);
  EXPECT_EQ(start_overlap("", "x"), 0);
  // Case folding must cover Cyrillic bytes too: "кот" is shared, then "к" meets "а".
  EXPECT_EQ(start_overlap(cp("Котка").c_str(), cp("котарак").c_str()), 3);
}

}  // namespace
}  // namespace wb::entrytest
