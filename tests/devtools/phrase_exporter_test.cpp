/*
 * Checks the phrase export and its stages: text becomes tokens, the tokens get break marks, and
 * the marked tokens are cut into phrases that are written to a tts folder. The export is steered
 * by globals such as dir_alt, gl_STRESS_MODE and gl_AUTO_PHRASING, so they must be set before the
 * call. Outcomes are read from the message boxes, the folders on disk, and the token table and
 * marks that an export leaves behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/folders.h"
#include "foundation/gmake.h"
#include "foundation/settings.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

namespace fs = std::filesystem;

class PhraseExporterTest : public ExportWorld {
 protected:
  // The base fixture comes first and the export's settings are laid over it. Stress mode has to be
  // on, because an export of the main pane without it is refused unless it was asked for from the
  // audio button.
  void SetUp() override {
    ExportWorld::SetUp();
    cwd_ = fs::current_path();
    dir_alt = data_dir_.path();
    gl_STRESS_MODE = 1;
  }
  void TearDown() override {
    EXPECT_EQ(fs::current_path(), cwd_);  // every run puts the folder back
    // Goes back even when the check above fails; otherwise the next test would start in the wrong
    // folder, and the process could still stand in data_dir_ when that is destroyed after
    // TearDown.
    fs::current_path(cwd_);
    dir_alt.clear();
    gl_AUTO_PHRASING = 0;
    ExportWorld::TearDown();
  }
  void main_text(std::string_view utf8) { right_.set_text(cp1251::utf8_to_utf16(utf8)); }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const auto& b : boxes()) out.push_back(cp1251::utf16_to_utf8(b.caption) + ": " + cp1251::utf16_to_utf8(b.text));
    return out;
  }
  // Where exports land while no file is opened: _FILE for the main pane's text, _SELECTED for a
  // text given as the argument.
  fs::path tts() const { return data_dir_.path() / "tts"; }
  fs::path cwd_;
  testkit::TempDir data_dir_;
};

TEST_F(PhraseExporterTest, AnEmptyMainPaneReturnsAtOnce) {
  EXPECT_EQ(export_phrases(nullptr), 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_FALSE(fs::exists(tts()));
}

TEST_F(PhraseExporterTest, RefusalsBeforeAnyFolder) {
  // Null stands for the main pane's text, any other pointer for the text itself. So an empty
  // string is refused with a box, while null with an empty pane returns 0 silently.
  EXPECT_EQ(export_phrases(""), platform::IDOK);
  main_text("Едно, две.");
  gl_STRESS_MODE = 0;
  EXPECT_EQ(export_phrases(nullptr), platform::IDOK);
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{
                "Oops!: Първо заредете текст в десния панел!",
                "Oops!: Режим ударения е изключен. Включете го и натиснете Refresh, за да презаредите текста (иначе "
                "ще е без водещите у-я)!"}));
  EXPECT_FALSE(fs::exists(tts()));
  // Asked for from the audio button, the export runs without stress mode.
  gl_from_audio_button = 1;
  boxes().clear();
  EXPECT_EQ(export_phrases(nullptr), 1);
  EXPECT_TRUE(fs::is_directory(tts() / "_FILE"));
}

TEST_F(PhraseExporterTest, TheMainTextGoesToFileWithReviewFilesAndStatistics) {
  gl_AUTO_PHRASING = 1;
  main_text("Едно, две.");
  EXPECT_EQ(export_phrases(nullptr), 1);
  const fs::path folder = tts() / "_FILE";
  EXPECT_TRUE(fs::exists(folder / fs::path(u8"___ФРАЗИ.txt")));
  EXPECT_TRUE(fs::exists(folder / "_log_MATCH.txt"));
  EXPECT_EQ(u8(gl_dir_tts), tts().string());
  // The comma cuts the text into "Едно" (4) and "две" (3): 7 characters in 2 phrases, 3.50 on
  // average, the longest 4. Neither phrase repeats, so the unique figures are the same.
  EXPECT_EQ(box_texts(), (std::vector<std::string>{
                             "Info!: max len: 4\r\rЕдно\r\rБрой неуникални фрази: 2\rБрой символи в неуникалните фрази "
                             "7\rСредна дължина на неуникална фраза 3.50\r\rБрой уникални фрази: 2\rБрой символи в "
                             "уникалните фрази 7\rСредна дължина на уникална фраза 3.50"}));
  EXPECT_EQ(boxes()[0].flags, platform::MB_OK | platform::MB_ICONINFORMATION);
  // The phrase set holds the distinct phrases.
  EXPECT_EQ(g_nd4[PHRASE_SLOT] - g_floor4[PHRASE_SLOT], 2);
}

TEST_F(PhraseExporterTest, AGivenTextGoesToSelectedWithoutReviewFilesOrBox) {
  gl_AUTO_PHRASING = 1;
  // The pane holds a different text, so the marks below show that the argument wins over it.
  main_text("Друг текст.");
  EXPECT_EQ(export_phrases(cp("Аз и, ти, той.").c_str()), 1);
  const fs::path folder = tts() / "_SELECTED";
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder / "_log_MATCH.txt"));
  EXPECT_FALSE(fs::exists(folder / fs::path(u8"___ФРАЗИ.txt")));
  EXPECT_TRUE(boxes().empty());
  // Automatic phrasing turns the marks at the two commas from 1 to 2; the next test runs the same
  // sentence without it and keeps 1. The closing 3 has no word, as it belongs to the end of the
  // text.
  EXPECT_EQ(marks(), "1:Аз 0:и 2:ти 2:той 3:");
}

TEST_F(PhraseExporterTest, WithoutAutomaticPhrasingEveryCommaStaysABreak) {
  main_text("Аз и, ти, той.");
  EXPECT_EQ(export_phrases(nullptr), 1);
  EXPECT_EQ(marks(), "1:Аз 0:и 1:ти 1:той 3:");
  EXPECT_FALSE(fs::exists(tts() / "_FILE" / "_log_MATCH.txt"));
}

TEST_F(PhraseExporterTest, AnOpenedFileExportsBesideIt) {
  const fs::path book = data_dir_.write("books/Моята книга.txt", "x");
  // The opened file is described by its full path in UTF-16 and in cp1251, and by its folder with
  // a closing slash. The export then goes to a tts folder beside the file, under the file's name
  // without its extension.
  gl_droppedW = book.u16string();
  gl_dropped = cp1251::from_utf8(book.string());
  gl_dropped_folder = cp1251::from_utf8((data_dir_.path() / "books").string() + "/");
  main_text("Едно.");
  EXPECT_EQ(export_phrases(nullptr), 1);
  EXPECT_TRUE(fs::is_directory(data_dir_.path() / "books" / "tts" / fs::path(u8"Моята книга")));
}

TEST_F(PhraseExporterTest, ShortTitles) {
  struct Case {
    const char* text;
    const char* stem;
    const char* words;
  };
  // A line break ends the title, but one followed by a tab continues it with a dash. The stem
  // capitalises and joins the words and drops the stress marks; the words keep both spaces and
  // marks. In the fourth case seven words fill exactly 34 characters, so "осем" is lost there but
  // still fits the stem at 32. The last case shows that both are cut in the middle of a word.
  const Case cases[] = {
      {"три малки прасенца\nи вълкът", "ТриМалкиПрасенца", "три малки прасенца"},
      {"Глава първа\r\n\tНачалото\nоще", "ГлаваПърва-Началото", "Глава първа - Началото"},
      {"к`ъща с гр'адина", "КъщаСГрадина", "к`ъща с гр'адина"},
      // The stem holds at most 35 characters, the words at most 34.
      {"едно две три четири пет шест седем осем", "ЕдноДвеТриЧетириПетШестСедемОсем",
       "едно две три четири пет шест седем"},
      {"първата дълга дума идва веднага след втората", "ПърватаДългаДумаИдваВеднагаСледВтор",
       "първата дълга дума идва веднага сл"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // make_short_title takes no text: it reads the token table filled here.
    tokenise(c.text);
    std::string stem, words;
    make_short_title(stem, words);
    EXPECT_EQ(u8(stem), c.stem);
    EXPECT_EQ(u8(words), c.words);
  }
}

TEST_F(PhraseExporterTest, TheTokenLimitOfThePhraseMarks) {
  EXPECT_TRUE(tokens_fit_pocket(1'299'999));
  EXPECT_FALSE(tokens_fit_pocket(1'300'000));
}

// Every word is in exactly one phrase, in order; a run without breaks is
// cut before the word that would pass 234 bytes, and nothing is dropped.
TEST_F(PhraseExporterTest, PhrasesCoverEveryWordOnceAndStayShort) {
  std::string text = "Начало, ";
  // With underscores between the words this run is about 850 bytes, so at 234 bytes a phrase it
  // needs at least four pieces.
  for (int i = 0; i < 120; ++i) text += "дума" + std::to_string(i) + " ";
  text += "край.";
  tokenise(text);
  // cut_phrases works from the marks, so marking has to come first.
  mark_phrases({});
  const std::vector<ExportPhrase> phrases = cut_phrases();
  std::vector<std::string> from_phrases, from_table;
  for (const ExportPhrase& ph : phrases) {
    EXPECT_LE(ph.text.size(), kPhraseMaxLength);
    std::string joined;
    // A phrase is a half-open range of the token table; its text is the range's non-empty words
    // joined by underscores.
    for (const TextToken* t = ph.first; t < ph.end; ++t) {
      if (*t->word == 0) continue;
      from_phrases.push_back(t->word);
      joined += (joined.empty() ? "" : "_") + std::string(t->word);
    }
    EXPECT_EQ(joined, ph.text);
  }
  for (const TextToken* t = sen_floorR; t < sen_ndR; ++t)
    if (*t->word) from_table.push_back(t->word);
  // Comparing whole lists catches a dropped, a doubled and a moved word alike.
  EXPECT_EQ(from_phrases, from_table);
  EXPECT_GT(phrases.size(), 3u);
}

TEST_F(PhraseExporterTest, AWordLongerThanAPhraseIsKeptWholeAndNamed) {
  const std::string word(300, 'a');
  EXPECT_EQ(export_phrases(cp("Едно, " + word + " две.").c_str()), 1);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text),
            "A phrase longer than 234 characters is left out of the phrase set: " + word);
  // Cuts again from the tokens and marks the export left. No separator stands before "две", yet it
  // becomes its own phrase because nothing fits beside the long word.
  const std::vector<ExportPhrase> phrases = cut_phrases();
  ASSERT_EQ(phrases.size(), 3u);
  EXPECT_EQ(phrases[1].text, word);
  EXPECT_EQ(u8(phrases[2].text), "две");
}

}  // namespace
}  // namespace wb::exporttest
