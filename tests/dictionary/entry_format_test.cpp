/*
 * Checks the functions that read and reshape an entry's text: finding the headword it refers to,
 * numbering its senses, cutting it to a size, taking out its transcription and dropping its
 * labels. The tables are written in UTF-8, while the byte functions work on 1251 text, so Cyrillic
 * cases are converted on the way in or out. shorten_definition and restore_definition work as a
 * pair on one buffer: the first changes it in place and the second uses the same DefinitionCut to
 * bring back every byte.
 */
#include "dictionary/text/entry_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

// ------------------------------------------------------------ references

struct StemCase {
  const char* definition;  // UTF-8
  const char* stem;
  // 1 for an inflected form, 2 for a spelling variant, -1 for other references and for none at
  // all. A -1 can therefore come with a filled stem, as "same as like" does, and a 1 with an empty
  // one, as "pl. of " does.
  int result;
};

TEST(GetStem, EveryMarkerGivesItsHeadwordAndResult) {
  const StemCase cases[] = {
      {"[kєts] pl. of cat", "cat", 1},
      {"3rd of go.", "go", 1},
      {"pt/pp of take", "take", 1},
      {"pp/pt of take", "take", 1},
      {"pt/pp? of dream", "dream", 1},
      {"pt of go", "go", 1},
      {"pp of go", "go", 1},
      {"prp of go", "go", 1},
      {"adj comparative of good", "good", 1},
      {"adj superlative of good", "good", 1},
      {"adv comparative of well", "well", 1},
      {"adv superlative of well", "well", 1},
      {"alt. spelling of colour", "colour", 2},
      {"US spelling of theatre", "theatre", 2},
      {"UK spelling of theater", "theater", 2},
      {"same as like", "like", -1},
      {"adj see big", "big", -1},
      {"adv see fast", "fast", -1},
      {"n see house", "house", -1},
      {"abbr. for television", "television", -1},
      {"съкр. от телевизия", "телевизия", -1},
      {"attr of cat", "cat", -1},
      {"ж. р. от котарак", "котарак", -1},
      {"м. р. от котка", "котка", -1},
      {"ср. р. от коте", "коте", -1},
      {"ж.р. от котарак", "котарак", -1},
      {"м.р. от котка", "котка", -1},
      {"ср.р. от коте", "коте", -1},
      {"x (see cat) y", "cat", -1},
      {"вж. котка", "котка", -1},
      {"= it is", "it", -1},
      {"сравн. ст. от добър", "добър", 1},
      {"прев. ст. от добър", "добър", 1},
      // The table's order decides, not the place in the text.
      {"same as x; pl. of y", "y", 1},
      // "n see" only without "an see"; a final marker gives nothing.
      {"a man see x", "", -1},
      {"noun see x", "x", -1},
      {"pl. of", "", -1},
      {"pl. of ", "", 1},
      {"alt. spelling of", "", 2},
      // The first character is always taken.
      {"(see .net) and more", ".net", -1},
      {"headword ends at a comma: pt of run, ran", "run", 1},
      {"no reference at all", "", -1},
      {"", "", -1},
  };
  for (const StemCase& c : cases) {
    SCOPED_TRACE(c.definition);
    char out[kStemSize];
    // Junk in the whole buffer shows up a missing terminator or a call that leaves the buffer
    // untouched when there is no stem.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(GetStem(cp(c.definition).c_str(), out), c.result);
    EXPECT_EQ(cp1251::to_utf8(out), c.stem);
  }
  // A null definition must still empty the buffer. The size is passed because this array is far
  // smaller than the default the function assumes.
  char out[4] = "xx";
  EXPECT_EQ(GetStem(nullptr, out, sizeof out), -1);
  EXPECT_STREQ(out, "");
}

TEST(GetStem, LongHeadwordIsCutToTheBuffer) {
  std::string def = "pl. of " + std::string(600, 'a') + " rest";
  // The 8 bytes beyond the size passed in are a guard: they must still hold 'z' after the call.
  // Cutting the headword is no failure, so the result stays 1.
  char out[kStemSize + 8];
  std::memset(out, 'z', sizeof out);
  EXPECT_EQ(GetStem(def.c_str(), out, kStemSize), 1);
  EXPECT_EQ(std::strlen(out), kStemSize - 1);
  for (size_t i = kStemSize; i < sizeof out; ++i) EXPECT_EQ(out[i], 'z') << i;
}

TEST(GetStemLemma, ShortListOnly) {
  // Unlike GetStem, this one gives 1 for spelling variants too, and a marker off the short list
  // leaves the stem empty instead of filling it with a -1.
  const StemCase cases[] = {
      {"pl. of cat", "cat", 1},
      {"adj comparative of good", "good", 1},
      {"superlative of good", "good", 1},
      {"alt. spelling of colour", "colour", 1},
      {"UK spelling of theater", "theater", 1},
      {"attr of cat", "", -1},  // not on the short list
      {"same as like", "", -1},
      {"= it is", "", -1},
  };
  for (const StemCase& c : cases) {
    SCOPED_TRACE(c.definition);
    char out[kStemSize];
    EXPECT_EQ(GetStemLemma(c.definition, out), c.result);
    EXPECT_STREQ(out, c.stem);
  }
}

// ------------------------------------------------------------ numbering

TEST(MakeNumberedW, NumbersThroughTheWholeText) {
  // The count runs on across "@", so "three" gets 3 and not 1. A marker needs a blank on both
  // sides; without one the result is empty, not a copy of the input, so a caller has to keep the
  // original text.
  EXPECT_EQ(make_numberedW(u"n # one # two @ v # three"), u"n\n1. one\n2. two @ v\n3. three");
  EXPECT_EQ(make_numberedW(u"no markers"), u"");
  EXPECT_EQ(make_numberedW(u"#"), u"");
  EXPECT_EQ(make_numberedW(u"a #b"), u"");

  char16_t out[16];
  // The text is cut at a whole sense: "x", the break and "1. aa" take 7 units and the mark 4,
  // which fits. With the second sense it would be 13 + 4 = 17, more than the 15 units that leave
  // room for the terminator.
  EXPECT_EQ(make_numberedW(u"x # aa # bb # cc # dd", out, 16), -1);
  EXPECT_EQ(std::u16string(out), u"x\n1. aa [\x2026]");
  char16_t none[4] = u"zzz";
  EXPECT_EQ(make_numberedW(u"plain", none, 4), 0);
  EXPECT_EQ(none[0], 0);
}

TEST(CutAtSense, CutsBeforeTheLastMarkerThatFits) {
  EXPECT_EQ(cut_at_sense(std::string("short"), 10), "short");
  std::string numbered = "x 1. one 2. two 3. three";
  // "x 1. one 2. two" is 15 long and leaves only 3 of the 18 for the mark, so the cut falls back
  // to the marker before it.
  EXPECT_EQ(cut_at_sense(numbered, 18), std::string("x 1. one") + std::string(kSenseCutMarkA));
  // Text of exactly the room's length, here 12, is left whole; one less forces the cut before
  // "II.".
  EXPECT_EQ(cut_at_sense(std::string("I. aa II. bb"), 12), "I. aa II. bb");
  EXPECT_EQ(cut_at_sense(std::string("I. aa II. bb"), 11), std::string("I. aa") + std::string(kSenseCutMarkA));
  // No marker in reach: cut at the room.
  EXPECT_EQ(cut_at_sense(std::string("abcdefghij"), 8), std::string("abcd") + std::string(kSenseCutMarkA));
}

// ------------------------------------------------------------ transcriptions

struct TranscriptionCase {
  const char* word;
  // Both functions must give this same result, even where their texts differ.
  int result;
  std::string whole;       // GetTranscription
  std::string first_only;  // GetTranscriptionFirstOnly
};

class TranscriptionTest : public EntryTest {};

TEST_F(TranscriptionTest, BracketRuleAndFirstWord) {
  load_dictionary();
  // "exact" makes 35 characters with its brackets, the longest that is kept whole. "over" makes 36
  // and loses its closing bracket, still with result 1.
  set_b(brow::b_en_bg, {
                           {"cat", "[kєt] n котка [B]"},
                           {"bulk", "[B] едро"},
                           {"auto", "[AUTO] авто"},
                           {"empty", "[] празно"},
                           {"aa", "[A] нещо"},
                           {"adjective", "[ADJ 'єdЈiktiv] прилагателно"},
                           {"abbr", "[ABBR єb ri] съкращение"},
                           {"usa", "[US] САЩ"},
                           {"two", "[tu: tu] две"},
                           {"open", "[oupn без край"},
                           {"reversed", "] [x] нещо"},
                           {"plain", "няма скоби"},
                           {"novalue", std::nullopt},
                           {"one", "[ADJ k] нещо"},
                           {"exact", "[" + std::string(33, 'a') + "]"},
                           {"over", "[" + std::string(34, 'a') + "]"},
                           {"wordlong", "[AD " + std::string(40, 'b') + "]"},
                       });
  // A bracket holding just a label such as [B], [A] or [AUTO] counts as no transcription, but [US]
  // is taken, and the first-word form then leaves "[]". That form drops a label and keeps one word
  // after it, so "[ABBR єb ri]" gives "[єb]"; without a label, "[tu: tu]" keeps both words.
  const TranscriptionCase cases[] = {
      {"cat", 1, "[kєt]", "[kєt]"},
      {"CAT", 1, "[kєt]", "[kєt]"},  // the look-up ignores case
      {"bulk", -1, "", ""},
      {"auto", -1, "", ""},
      {"empty", -1, "", ""},
      {"aa", -1, "", ""},
      {"adjective", 1, "[ADJ 'єdЈiktiv]", "['єdЈiktiv]"},
      {"abbr", 1, "[ABBR єb ri]", "[єb]"},
      {"usa", 1, "[US]", "[]"},
      {"two", 1, "[tu: tu]", "[tu: tu]"},
      {"open", -1, "", ""},
      {"reversed", 1, "[x]", "[x]"},
      {"plain", -1, "", ""},
      {"novalue", -1, "", ""},
      {"missing", -1, "", ""},
      {"one", 1, "[ADJ k]", "[k]"},
      {"exact", 1, "[" + std::string(33, 'a') + "]", "[" + std::string(33, 'a') + "]"},
      {"over", 1, "[" + std::string(34, 'a'), "[" + std::string(34, 'a')},
      {"wordlong", 1, "[AD " + std::string(31, 'b'), "[" + std::string(34, 'b')},
  };
  for (const TranscriptionCase& c : cases) {
    SCOPED_TRACE(c.word);
    char out[kTranscriptionSize];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(GetTranscription(c.word, out), c.result);
    EXPECT_EQ(cp1251::to_utf8(out), c.whole);
    // Filled again so that the second function cannot pass on what the first one left behind.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(GetTranscriptionFirstOnly(c.word, out), c.result);
    EXPECT_EQ(cp1251::to_utf8(out), c.first_only);
  }
  // Only the one-character word after a label raised the box.
  auto& boxes = platform::default_message_box_host().calls;
  // An ASSERT, because the lines below index the first call and would read past an empty list.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(u8(boxes[0].text), "Something is wrong with the transcription: one");
  EXPECT_EQ(u8(boxes[0].caption), "Oops!");
  EXPECT_EQ(boxes[0].icon(), unsigned(platform::MB_ICONERROR));
}

TEST_F(TranscriptionTest, EmptyListHasNone) {
  // No rows are loaded in this test, so the look-up runs on an empty list; the "x" shows that the
  // output is emptied all the same.
  char out[kTranscriptionSize] = "x";
  EXPECT_EQ(GetTranscription("cat", out), -1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GetTranscriptionFirstOnly("cat", out), -1);
}

// ------------------------------------------------------------ labels

TEST(RemoveBulkLabelA, RemovesLabelsAndAlwaysCollapses) {
  // A label goes together with the blank before it, and repeated labels all go. Without that blank
  // it stays, as the leading "[AUTO]" does.
  const std::pair<const char*, const char*> cases[] = {
      {"a  b", "a b"},  // no label: blanks still collapsed
      {"  x ", "x"},
      {"cat [BULK]", "cat"},
      {"[AUTO] x (M)", "[AUTO] x"},  // a label at the start has no blank before it
      {"x [B] y (M2) z (M3) (E) [AUTO]", "x y z"},
      {"x (M) (M)", "x"},
      {"", ""},
  };
  for (auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(remove_bulk_labelA(std::string_view(in)), out);
    char text[64], spare[64];
    std::strcpy(text, in);
    char* other = nullptr;
    char* result = remove_bulk_labelA(text, spare, sizeof text, &other);
    EXPECT_STREQ(result, out);
    // The result may end up in either buffer, so a caller must use the returned pointer and not
    // assume its own text was changed; the other buffer comes back through the last argument.
    EXPECT_TRUE((result == spare && other == text) || (result == text && other == spare));
  }
}

// ------------------------------------------------------------ cut

class CutTest : public EntryTest {};

TEST_F(CutTest, CutsAtASenseBoundaryAndRestoresExactly) {
  struct Case {
    // Where the search for a boundary begins, not a limit on the length: the cut falls at the next
    // marker after it. 0 turns cutting off.
    int max_len;
    // Where the text is cut if no marker came before it. When it is below max_len, max_len
    // decides: with 2 and 1, the 34 bytes are cut at 2 and 32 go.
    unsigned hard;
    std::string text;
    std::string shown;
    // 0 for a cut with a note, 1 for a cut without one, 2 for no cut.
    uint8_t kind;
  };
  std::string tail30(30, 't');
  // The count in the note includes the blank before the marker: "0123 # " and 30 letters make 37
  // bytes, cut at 4, so 33 go. "2.5" is no boundary, as no blank follows the full stop.
  const Case cases[] = {
      {0, 8000, "a # b # c", "a # b # c", 2},
      {9, 8000, "a # b # c", "a # b # c", 2},  // exactly the length: no cut
      {4, 8000, "a # b # c", "a # b", 1},      // a tail of 4 bytes goes without a note
      {2, 8000, "0123 # " + tail30, "0123 [33 CHARS CUT]", 0},
      {2, 8000, "0123 @ " + tail30, "0123 [33 CHARS CUT]", 0},
      {2, 8000, "0123 2. " + tail30, "0123 [34 CHARS CUT]", 0},
      {2, 8000, "0123 2.5 " + tail30 + " # x", "0123 2.5 " + tail30, 1},
      {2, 10, "0123456789012345678901234567890123", "0123456789 [24 CHARS CUT]", 0},
      {2, 1, "0123456789012345678901234567890123", "01 [32 CHARS CUT]", 0},
      {3, 8000, "abcdefg", "abcdefg", 2},  // the text ends before any boundary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    gl_MAX_DEFINITION_LENGTH = c.max_len;
    std::string buf = c.text;
    DefinitionCut cut;
    shorten_definition(buf.data(), cut, c.hard);
    // Read through c_str() to stop at the terminator the cut wrote. buf itself keeps its full
    // size, which lets the last check compare every byte after the restore.
    EXPECT_EQ(std::string(buf.c_str()), c.shown);
    EXPECT_EQ(cut.kind, c.kind);
    restore_definition(cut);
    EXPECT_EQ(buf, c.text);
  }
}

TEST_F(CutTest, HugeTailIsRestoredWhole) {
  gl_MAX_DEFINITION_LENGTH = 1;
  // A tail this long would lose bytes if it were saved in a buffer of fixed size. Of the 2,000,005
  // bytes the first 2 stay, hence 2,000,003 in the note.
  std::string text = "ab # " + std::string(2'000'000, 'x');
  std::string copy = text;
  DefinitionCut cut;
  shorten_definition(text.data(), cut, 8000);
  EXPECT_STREQ(text.c_str(), "ab [2000003 CHARS CUT]");
  restore_definition(cut);
  EXPECT_EQ(text, copy);
}

TEST_F(CutTest, LongFixtureEntryIsCutForDisplay) {
  // Converted first, since the limits count 1251 bytes, one for each letter, and the UTF-8 form is
  // longer.
  std::string v = cp(long_value());
  ASSERT_GT(v.size(), 8000u);
  std::string copy = v;
  shorten_definition(v.data(), defcut, 8000);
  std::string shown = v.c_str();
  // The cut waits for the next marker after byte 8,000. A sense here takes about 25 bytes, so the
  // overrun and the note stay well under 100.
  EXPECT_GE(shown.size(), 8000u);
  EXPECT_LT(shown.size(), 8100u);
  EXPECT_NE(shown.find(" CHARS CUT]"), std::string::npos);
  EXPECT_EQ(copy.compare(0, 8000, shown, 0, 8000), 0);
  restore_definition(defcut);
  EXPECT_EQ(v, copy);
}

}  // namespace
}  // namespace wb::entrytest
