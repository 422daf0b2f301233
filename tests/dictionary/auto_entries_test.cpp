/*
 * Checks the entries built for an inflected or prefixed word out of its base word. The fixture
 * loads a word list, a table of base entries and a table of irregular forms before each test, and
 * the expected strings follow from those rows. The suffix and prefix builders return a text with a
 * reference to the base and, where the base entry has one, a transcription adapted to the ending
 * or prefix. An empty text means that no rule applied.
 */
#include "dictionary/auto_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "dictionary/text/entry_format.h"
#include "dictionary/text/entry_text.h"
#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

class AutoEntryTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    set_m(mrow::wl_english,
          words({"box", "potato", "church", "city", "carry", "stop", "dance", "smile", "untie",
                 "want", "kick", "clean", "wish", "cat", "happy", "work", "like", "go"}));
    // Transcriptions are stored with substitute letters, so "[kєt]" here shows up as "[kæts]" in
    // the result for cats. A row without a value (carry) or with only a label in brackets (work)
    // gives an entry without transcription.
    set_b(brow::b_en_bg, {{"box", "[b©ks] n кутия"},
                          {"stop", "[st©p] v спирам"},
                          {"dance", "[da:ns] v танцувам"},
                          {"want", "[w©nt] v искам"},
                          {"kick", "[kik] v ритам"},
                          {"clean", "[kli:n] adj чист"},
                          {"wish", "[wi§] v желая"},
                          {"cat", "[kєt] n котка"},
                          {"happy", "['hєpi] adj щастлив"},
                          {"like", "[laik] v харесвам"},
                          {"go", "[gou] v отивам"},
                          {"work", "[B] работа"},
                          {"carry", std::nullopt}});
    set_b(brow::b_fixed_stems, {{"went", "go"}, {"mice", "mouse"}});
  }
  static std::string suffix(const char* word, const char* field = "") {
    return u8(GetSuffixStem(w(word), w(field)));
  }
  static std::string prefix(const char* word) { return u8(GetPrefixStem(w(word))); }
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (auto& c : platform::default_message_box_host().calls) out.push_back(u8(c.text));
    return out;
  }
};

// The last sound of the base picks the spoken ending: [kєt] takes "s", [b©ks] takes "iz" and gains
// a stress mark, [kik] takes "t", [kli:n] takes "d" and [w©nt] takes "id". A base absent from the
// word list, such as love or make, gives nothing.
TEST_F(AutoEntryTest, SuffixRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"boxes", " ['bɔksiz] pl. of box (M)"},
      {"potatoes", " pl. of potato (M)"},
      {"churches", " pl. of church (M)"},
      {"cities", " pl. of city (M)"},
      {"cats", " [kæts] pl. of cat (M)"},
      {"wishes", " ['wiʃiz] pl. of wish (M)"},
      {"kisses", ""},  // s before the final s
      {"flies", ""},   // too short for the "ies" rule
      {"carried", " pt/pp of carry (M)"},
      {"danced", " [da:nst] pt/pp of dance (M)"},
      {"wanted", " ['wɔntid] pt/pp of want (M)"},
      {"kicked", " [kikt] pt/pp of kick (M)"},
      {"cleaned", " [kli:nd] pt/pp of clean (M)"},
      {"loved", ""},
      {"tried", ""},
      {"smiling", " prp of smile (M)"},
      {"stopping", " ['stɔpiŋ] prp of stop (M)"},
      {"untying", " prp of untie (M)"},
      {"making", ""},
      {"went", " [gou?] pl. of go (M)"},  // irregular forms come from the fixed list
      {"mice", " вж. mouse (M)"},
      {"worked", " pt/pp of work (M)"},  // the base word's bracket is a label
      {"cat", ""},
  };
  for (auto& [word, entry] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(suffix(word), entry);
  }
}

// Cutting "ed" from stopped leaves "stopp", which no list holds; the entry is built for stop, and
// the one box shows the other candidate.
TEST_F(AutoEntryTest, SecondEdCandidateIsShownInABox) {
  EXPECT_EQ(suffix("stopped"), " [stɔpt] pt/pp of stop (M)");
  EXPECT_EQ(boxes(), std::vector<std::string>{"stopp"});
  // The host keeps its recorded calls, so the box from stopped would otherwise still be there when
  // danced is checked.
  platform::default_message_box_host().clear();
  suffix("danced");
  EXPECT_TRUE(boxes().empty());
}

// What the field already holds is not added again: "(M)" there drops the label, a transcription
// there drops the transcription. "[B]" is a label, so the transcription still comes.
TEST_F(AutoEntryTest, LookupFieldDecidesLabelAndTranscription) {
  EXPECT_EQ(suffix("cats", "cats (M)"), " [kæts] pl. of cat");
  EXPECT_EQ(suffix("cats", "cats [kєts]"), " pl. of cat (M)");
  EXPECT_EQ(suffix("cats", "cats [B] x"), " [kæts] pl. of cat (M)");
}

TEST_F(AutoEntryTest, EveryEntryRefersToItsBaseWord) {
  for (const char* word : {"boxes", "carried", "smiling", "stopping", "untying", "mice", "cats"}) {
    SCOPED_TRACE(word);
    std::u16string shown = GetSuffixStem(w(word));
    // The built entry can hold IPA letters such as ɔ that cp1251 lacks, so they are replaced
    // before the narrowing that GetStem needs.
    ReplaceWChars(shown);
    char stem[kStemSize];
    GetStem(cp1251::from_utf16(shown).c_str(), stem);
    EXPECT_NE(stem[0], '\0');
  }
}

TEST_F(AutoEntryTest, PrefixRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"unhappy", " [ʌn'hæpi] вж. happy (M)"},
      {"dislike", " [dis laik] вж. like (M)"},
      {"rework", " вж. work (M)"},
      {"biology", ""},  // "bi" shadows "bio"
      {"unx", ""},      // shorter than the prefix plus two
      {"recat", " [,ri: kæt] вж. cat (M)"},
      {"cat", ""},
  };
  for (auto& [word, entry] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(prefix(word), entry);
  }
}

// The size counts the closing zero: with 6, five characters of the entry fit and out[6] keeps its
// 'z'. A word without an entry must still overwrite out[0], which holds a blank from the first
// call.
TEST_F(AutoEntryTest, BufferFormsStayInside) {
  char16_t out[8];
  std::fill(std::begin(out), std::end(out), u'z');
  GetSuffixStem(out, 6, u"boxes");
  EXPECT_EQ(std::u16string(out), u" ['bɔ");
  EXPECT_EQ(out[6], u'z');
  GetPrefixStem(out, 8, u"biology");
  EXPECT_EQ(out[0], 0);
}

}  // namespace
}  // namespace wb::entrytest
