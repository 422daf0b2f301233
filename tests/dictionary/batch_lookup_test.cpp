// The batch look-up of a text: words split and discarded, the phrase hit,
// the per-word lines in the panes and the two reports, the proposed entry,
// the input-file mode and the cancel between pumps.
#include "dictionary/batch_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/dictionary_state.h"
#include "platform/rich_pane.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/list_rows.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using platform::MemoryRichPane;

std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }
std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

// Pane text in UTF-8, breaks as '\n'.
std::string text_of(MemoryRichPane& p) {
  std::string s = u8(p.get_text());
  for (char& c : s)
    if (c == '\r') c = '\n';
  return s;
}

// A token of nothing but dashes or apostrophes comes back flagged instead of vanishing, so that
// the reports can count it: "-- ' cat" gives three words, two of them discarded. Marks inside a
// word, as in don't, stay.
TEST(BatchWords, SplitsStripsAndDiscards) {
  struct Case {
    const char* text;
    std::vector<std::pair<const char*, bool>> want;  // word, discarded
  };
  const Case cases[] = {
      {"cat dog", {{"cat", false}, {"dog", false}}},
      {"-- ' cat", {{"--", true}, {"'", true}, {"cat", false}}},
      {"goin' 'tis' -well- don't", {{"goin'", false}, {"tis", false}, {"well", false}, {"don't", false}}},
      // Only a word of more than three letters keeps its -in' apostrophe.
      {"sin' Nothin' kin-", {{"sin", false}, {"Nothin'", false}, {"kin", false}}},
      {"  \r\n\t ", {}},
      {"a,b.c", {{"a", false}, {"b", false}, {"c", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::pair<std::string, bool>> got, want;
    // Both sides become std::string pairs, because comparing the const char* of the table would
    // compare addresses and not text.
    for (const BatchWord& w : batch_words(c.text)) got.emplace_back(w.word, w.discarded);
    for (const auto& [w, d] : c.want) want.emplace_back(w, d);
    EXPECT_EQ(got, want);
  }
}

// The text is cut before a bracket that holds a transcription. A bracket that is empty, or that
// opens with a lone A or B and a blank, is a label and stays part of the text; "[AD x]" and "[ABB
// x]" do not qualify and are cut.
TEST(BatchWords, TextFromEntryField) {
  const std::pair<const char*, const char*> cases[] = {
      {"word [trans] definition", "word"},
      {"word [B label]", "word [B label]"},
      {"word []", "word []"},
      {"word [A x]", "word [A x]"},
      {"word [AD x] y", "word"},
      {"word [ABB x] y", "word"},
      {"word [trans", "word [trans"},  // no "]": kept whole
      {"  two   words \r\n\r\n", "two words"},
      {"New York", "New York"},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(batch_text_from_entry(in), want);
  }
}

class BatchLookup : public testkit::ListRowsTest {
 protected:
  // The dictionary state, the suggestion results and the printed flag live outside the fixture
  // object, so what one test leaves there would reach the next.
  void reset() override {
    ListRowsTest::reset();
    reset_dictionary_state();
    clear_suggestion_results();
    transcription_printed_fg = 0;
    log_.set_text(u"");
    bg_.set_text(u"");
    entry_.set_text(u"");
    hyphen_.set_text(u"");
  }
  void SetUp() override {
    ListRowsTest::SetUp();
    // Phrases are keyed in lower case with underscores, so "New York" finds new_york. A row
    // without a value (novalue) is found but has no definition, which the report words differently
    // from a missing row. The nine-word row is there to prove that it is not used.
    set_b(2, {{"cat", "[kat] n котка"},
              {"dog", "[dog] n куче"},
              {"dogs", "[dogz] pl. of dog"},
              {"new_york", "[nju jork] Ню Йорк"},
              {"novalue", std::nullopt},
              {"going", "prp of go"},
              {"go", "[gou] v отивам"},
              {"a_b_c_d_e_f_g_h_i", "nine words"}});
    // These values come out as the RANK figures; dogs has a row without one and is reported as
    // "(rare, no rank)".
    set_m(0, {{"cat", "1200"}, {"dog", "900"}, {"dogs", std::nullopt}, {"go", "50"}, {"going", "70"},
              {"new", "40"}, {"york", "3000"}});
    // A row here adds "Eng2" to the word's line even when it has no text, as for dog. A word
    // without a row, such as dogs, gets "-en2" in the English report.
    set_m(2, {{"cat", "a small animal"}, {"dog", std::nullopt}, {"go", "to move"}});
  }

  BatchReport run(std::string text, bool file_mode = false) {
    BatchRequest r;
    r.text = cp(text);
    r.file_mode = file_mode;
    // The request takes the addresses of the Pane variables, which is why they are members that
    // outlive the call.
    r.panes = {&plog_, &pbg_, &pentry_, &phyphen_};
    r.tick = [this](const BatchProgress& p) { ticks_.push_back(p); };
    r.cancel = &cancel_;
    return run_batch_lookup(std::move(r));
  }

  MemoryRichPane log_, bg_, entry_, hyphen_;
  Pane plog_ = &log_, pbg_ = &bg_, pentry_ = &entry_, phyphen_ = &hyphen_;
  std::vector<BatchProgress> ticks_;
  uint8_t cancel_ = 0;
};

TEST_F(BatchLookup, PhraseHitGivesTheEntryAndNoWordLines) {
  const BatchReport r = run("New York");
  EXPECT_EQ(text_of(entry_), "New York [nju jork] Ню Йорк");
  EXPECT_EQ(text_of(bg_), "New York [nju jork] Ню Йорк\n");
  // The phrase hit replaces the word lines, so this section stays empty while the total still
  // counts both words.
  EXPECT_EQ(r.dictionary, "");
  EXPECT_EQ(r.total, 2u);
  // The English list has no such phrase: its section goes word by word.
  EXPECT_NE(r.english.find("2 words found (2 total - 0 discarded):\r\n"), std::string::npos);
}

TEST_F(BatchLookup, NineWordsAreLookedUpOneByOne) {
  const BatchReport r = run("a b c d e f g h i");
  // rfind with position 0 matches only at the start, so this checks how the report begins and
  // prints all of it on failure.
  EXPECT_EQ(r.dictionary.rfind("9 words found (9 total - 0 discarded):\r\n\r\n", 0), 0u) << r.dictionary;
  EXPECT_EQ(text_of(bg_).find("nine words"), std::string::npos);
}

// The entry of dogs names dog as its base, so dog is looked up too and printed below it, in the
// report and in the pane. It was not typed, so the count stays at 2 found: three tokens less the
// discarded "--".
TEST_F(BatchLookup, KnownWordsGiveWholeReports) {
  const BatchReport r = run("cat -- dogs");
  EXPECT_EQ(r.total, 3u);
  EXPECT_EQ(r.discarded, 1u);
  EXPECT_EQ(r.dictionary, cp("2 words found (3 total - 1 discarded):\r\n\r\n"
                             "cat RANK:1200 (Eng, Eng2)\r\n"
                             "cat [kat] n котка\r\n"
                             "\r\n"
                             "-- (discarded)\r\n\r\n"
                             "dogs (rare, no rank) (Eng)\r\n"
                             "dogs [dogz] pl. of dog\r\n"
                             "dog RANK:900 (Eng, Eng2)\r\n"
                             "dog [dog] n куче\r\n"
                             "\r\n"));
  EXPECT_EQ(text_of(bg_), "cat [kat] n котка\ndogs [dogz] pl. of dog\ndog [dog] n куче\n");
  // Two words: the proposed entry holds both transcriptions.
  EXPECT_EQ(text_of(entry_), "cat -- dogs [kat dogz] ");
  EXPECT_EQ(r.english.rfind("2 words found (3 total - 1 discarded):\r\n\r\ncat a small animal\r\n\r\n", 0), 0u)
      << r.english;
  EXPECT_NE(r.english.find("dogs -en2\r\n"), std::string::npos);
}

TEST_F(BatchLookup, OneKnownWordPutsItsEntryInTheField) {
  run("cat");
  EXPECT_EQ(text_of(entry_), "cat [kat] n котка");
  EXPECT_EQ(transcription_printed_fg, 1);
}

TEST_F(BatchLookup, OneUnknownWordGetsAnEmptyTranscription) {
  // Both globals start with the opposite of what is expected, so the test fails if the run merely
  // leaves them as they were.
  transcription_printed_fg = 1;
  gl_transcription = "stale";  // left by an earlier look-up: not used
  const BatchReport r = run("zzqx");
  EXPECT_EQ(text_of(entry_), "zzqx [?] ");
  EXPECT_EQ(transcription_printed_fg, 0);
  // With a single word the report opens with its lines at once, without the "words found" header.
  // The word is missing from both lists, hence one "-en" and one "-enbg" line.
  EXPECT_EQ(r.dictionary.rfind("zzqx -en\r\nzzqx -enbg\r\n", 0), 0u) << r.dictionary;
}

TEST_F(BatchLookup, EntryWithoutValueAndApostropheForms) {
  const BatchReport r = run("novalue goin'");
  EXPECT_NE(r.dictionary.find("novalue +bg, no definition\r\n"), std::string::npos) << r.dictionary;
  // The base form of goin' is looked up after the word itself.
  EXPECT_NE(r.dictionary.find("goin' -en\r\ngoing RANK:70"), std::string::npos) << r.dictionary;
  EXPECT_NE(r.dictionary.find("going prp of go\r\n"), std::string::npos) << r.dictionary;
  // The base form's entry goes into the field too, before the proposal.
  EXPECT_EQ(text_of(entry_), "going prp of go\nnovalue goin' [? ?] ");
}

TEST_F(BatchLookup, InputFileLeavesTheEntryFieldAlone) {
  entry_.set_text(u"kept");
  const BatchReport r = run("cat\r\nNew York\r\n", true);
  EXPECT_EQ(text_of(entry_), "kept");
  // No phrase hit in a file: every word has its lines.
  EXPECT_NE(r.dictionary.find("New -enbg\r\n"), std::string::npos);
  EXPECT_NE(r.dictionary.find(cp("cat [kat] n котка\r\n")), std::string::npos);
}

// 2500 pairs make 5000 words, and the tick comes after each 1000. Cancelling at 3000 leaves three
// ticks and 1500 entries for cat, one for every second word.
TEST_F(BatchLookup, PumpsEveryThousandWordsAndStopsOnCancel) {
  std::string text;
  for (int i = 0; i < 2500; ++i) text += "cat dog ";
  BatchRequest r;
  r.text = text;
  r.panes = {&plog_, &pbg_, &pentry_, &phyphen_};
  r.file_mode = true;
  r.tick = [this](const BatchProgress& p) {
    // Recorded before the cancel is set, so the tick that stops the run is counted as well.
    ticks_.push_back(p);
    if (p.pass == 1 && p.done == 3000) cancel_ = 1;
  };
  r.cancel = &cancel_;
  const BatchReport rep = run_batch_lookup(std::move(r));
  EXPECT_TRUE(rep.cancelled);
  // An ASSERT, since the lines below index up to ticks_[2].
  ASSERT_EQ(ticks_.size(), 3u);
  EXPECT_EQ(ticks_[0].done, 1000u);
  EXPECT_EQ(ticks_[0].total, 5000u);
  EXPECT_EQ(ticks_[2].done, 3000u);
  // The log pane shows what was done up to the stop; nothing of the
  // English section.
  EXPECT_EQ(text_of(log_).find("english"), std::string::npos);
  size_t cats = 0;
  for (size_t at = text_of(bg_).find("cat [kat]"); at != std::string::npos; at = text_of(bg_).find("cat [kat]", at + 1))
    ++cats;
  EXPECT_EQ(cats, 1500u);
}

// Each of the 300 words adds its own transcription, repeats included, with no cut for length: 300
// times four characters less the last blank is 1199.
TEST_F(BatchLookup, LongTypedTextCollectsEveryTranscription) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += i % 2 ? "dog " : "cat ";
  text.pop_back();
  run(text);
  const std::string entry = text_of(entry_);
  // The typed words come first and hold no bracket, so the first "[" opens the collected
  // transcriptions.
  const size_t open = entry.find('[');
  ASSERT_NE(open, std::string::npos);
  std::string want;
  for (int i = 0; i < 300; ++i) want += i % 2 ? "dog " : "kat ";
  want.pop_back();
  EXPECT_EQ(entry.substr(open + 1, want.size()), want);
}

}  // namespace
}  // namespace wb
