/*
 * Checks the small routines that prepare text and files for a render: wrapping and tag repair, the
 * rule for breaking long chunks, conversion to an engine's bytes, and temporary names and folders.
 * Each is a free function tested by itself, without an engine or a voice. The tests that touch the
 * disk work in a temporary folder of their own, and the naming test points TMPDIR at it first.
 */
#include "murcli/render_routines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/kit/temp_dir.h"
#include "tests/murcli/scoped_env.h"

namespace wb::murcli {
namespace {

using Lines = std::vector<std::u16string>;

// WrapLine adds its pieces to the list it is given, so each call starts with a new one; empty text
// adds none.
Lines wrap(std::u16string_view text, int max) {
  Lines lines;
  WrapLine(lines, text, max);
  return lines;
}

TEST(WrapLine, BreaksAtBlanksCommasAndBeforeBrackets) {
  struct Case {
    const char* name;
    std::u16string text;
    int max;
    Lines pieces;
  };
  // Joined together, the pieces give back the whole text, as the blank or comma stays at the end
  // of its piece. The limit counts that blank: "The quick brown fox " is exactly 20. Without a
  // break character a piece may be longer than the limit, and a hyphen is not one.
  const Case cases[] = {
      {"last blank that fits", u"The quick brown fox jumps over the lazy dog", 20,
       {u"The quick brown fox ", u"jumps over the lazy ", u"dog"}},
      {"a comma wins over a later blank", u"Hello there, my dear friend, how are you", 20,
       {u"Hello there, ", u"my dear friend, ", u"how are you"}},
      {"no break character", u"Supercalifragilisticexpialidocious-ly", 20,
       {u"Supercalifragilisticexpialidocious-ly"}},
      {"a short bracketed group moves down whole", u"Some words here (ab cd) and more text", 20,
       {u"Some words here ", u"(ab cd) and more ", u"text"}},
      {"short enough", u"Short line", 20, {u"Short line"}},
      {"empty", u"", 20, {}},
      {"Armenian full stop", u"Բարեւ ձեզ մեծ աշխարհ։Սա նոր տող է շատ", 20, {u"Բարեւ ձեզ մեծ ", u"աշխարհ։Սա նոր տող է ", u"շատ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrap(c.text, c.max), c.pieces);
  }
}

// In the first text the blank after the dash is character 23 and would fit the limit of 24, yet
// the piece ends at character 21. In the second the blank is character 22 of 23, and the usual
// rule takes it.
TEST(WrapLine, EndsBeforeADialogueDashAfterAFullStop) {
  // "...said. – Yes" with the dash near the limit: the line ends before the
  // dash, which starts the next piece.
  EXPECT_EQ(wrap(u"He came in and said. \u2013 Yes, I know it well", 24),
            (Lines{u"He came in and said. ", u"\u2013 Yes, I know it well"}));
  // A dash between blanks without a full stop before it stays on the line.
  EXPECT_EQ(wrap(u"He came in and said \u2013 yes, I know it well", 23),
            (Lines{u"He came in and said \u2013 ", u"yes, I know it well"}));
}

TEST(RepairUnclosedTag, OnlyAnUnclosedBracketChanges) {
  // One character is replaced, so the length stays the same. The last open bracket becomes a
  // blank, or ">" when an earlier "<" is still open, which it then closes.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"a <b", u"a  b"},
      {u"x <a <b", u"x <a >b"},
      {u"<a> and <b>", u"<a> and <b>"},
      {u"a > b", u"a > b"},
      {u"<a> then <b", u"<a> then  b"},
      {u"", u""},
  };
  for (const auto& [in, out] : cases) {
    std::u16string s = in;
    RepairUnclosedTag(s);
    EXPECT_EQ(s, out);
  }
}

TEST(LongChunkBreakAllowed, FollowsLineBreaksAhead) {
  const std::u16string plain(400, u'a');
  // 200 + 225 is 425, more than the 400 characters there are, so too little text is left; from 10
  // the mark is 235 and enough remains.
  EXPECT_FALSE(LongChunkBreakAllowed(200, plain, false)) << "at most p + 225 characters";
  EXPECT_TRUE(LongChunkBreakAllowed(10, plain, false)) << "no CR at all";
  std::u16string cr = plain;
  cr[110] = u'\r';  // position 111, 101 on from p = 10
  EXPECT_FALSE(LongChunkBreakAllowed(10, cr, false));
  EXPECT_TRUE(LongChunkBreakAllowed(10, cr, true));
  std::u16string empty_line = cr;
  // Index 111 still holds "a", so the empty line is recognised by a second CR two places on,
  // whatever stands between.
  empty_line[112] = u'\r';  // CR LF CR: an empty line follows
  EXPECT_FALSE(LongChunkBreakAllowed(10, empty_line, true));
  std::u16string far = plain;
  far[199] = u'\r';  // position 200, beyond p + 175
  far[201] = u'\r';
  EXPECT_TRUE(LongChunkBreakAllowed(10, far, true));
}

TEST(TextToEngineBytes, CodePageOfTheLanguage) {
  EXPECT_EQ(TextToEngineBytes(u"Мир", 1049), "\xCC\xE8\xF0");
  EXPECT_EQ(TextToEngineBytes(u"Мир", 1026), "\xCC\xE8\xF0");
  // Code page 1252 has no Cyrillic letters, so each becomes a question mark and the length is
  // kept.
  EXPECT_EQ(TextToEngineBytes(u"Мир ok", 1033), "??? ok");
  // The literal is split because a hex escape takes in all the hex digits that follow, and "e" is
  // one of them.
  EXPECT_EQ(TextToEngineBytes(u"Größe", 1031), "Gr\xF6\xDF" "e");
  EXPECT_EQ(TextToEngineBytes(u"", 1049), "");
  EXPECT_EQ(EngineCodePage(2057), 1252);
  EXPECT_EQ(EngineCodePage(4097), 1256);
  EXPECT_EQ(EngineCodePage(9999), 0);
}

TEST(AdjustTextToVoice, FirstFlagSetDecides) {
  VoiceTextFlags neo;
  neo.NeoSpeechVoice = true;
  // Quotes and the dash each become one blank, and the line break stays.
  EXPECT_EQ(AdjustTextToVoice(u"\u201Cno\u201D \u2014 yes\r\n", neo), u" no    yes\r\n");
  VoiceTextFlags alfanum;
  alfanum.AlfanumVoice = true;
  EXPECT_EQ(AdjustTextToVoice(u"a\r\nb \u2014", alfanum), u"a  b \u2014");
  // With both flags set the dash goes and the line break stays, so the NeoSpeech rule is applied
  // and the other is not.
  VoiceTextFlags both = alfanum;
  both.NeoSpeechVoice = true;
  EXPECT_EQ(AdjustTextToVoice(u"a\r\n\u2014", both), u"a\r\n ");
  EXPECT_EQ(AdjustTextToVoice(u"a\r\n", VoiceTextFlags{}), u"a\r\n");
}

TEST(TempNames, FreshNamesInTheTemporaryFolder) {
  testkit::TempDir dir;
  const std::string folder = dir.path().string() + "/";
  testing::ScopedEnv tmpdir("TMPDIR", dir.path().string());
  EXPECT_EQ(TempFolderPath(), folder);
  const std::string wave = NewTempWaveName();
  // 16 is "murmex", six digits and ".wav"; the folder name below has six characters, eight digits
  // and a slash, which makes 15.
  ASSERT_EQ(wave.size(), folder.size() + 16);
  EXPECT_EQ(wave.substr(0, folder.size() + 6), folder + "murmex");
  EXPECT_EQ(wave.find_first_not_of("0123456789", folder.size() + 6), folder.size() + 12);
  EXPECT_EQ(wave.substr(folder.size() + 12), ".wav");
  const std::string sub = NewTempFolderName();
  ASSERT_EQ(sub.size(), folder.size() + 15);
  EXPECT_EQ(sub.back(), '/');
  EXPECT_EQ(sub.find_first_not_of("0123456789", folder.size() + 6), folder.size() + 14);
}

TEST(DeleteFolderTree, RemovesReadOnlyFilesAndSubfolders) {
  namespace fs = std::filesystem;
  testkit::TempDir dir;
  const fs::path root = dir.path() / "tree";
  fs::create_directories(root / "sub" / "deeper");
  std::ofstream(root / "a.wav") << "x";
  std::ofstream(root / "sub" / "deeper" / "b.txt") << "y";
  fs::permissions(root / "a.wav", fs::perms::owner_read);
  EXPECT_TRUE(DeleteFolderTree(root.string()));
  EXPECT_FALSE(fs::exists(root));
  EXPECT_FALSE(DeleteFolderTree((dir.path() / "missing").string()));
}

TEST(SmallRoutines, ProbeTextLanguageNamesAndLegend) {
  // The text is random, so it is drawn 50 times to give a value outside the ranges a chance to
  // show.
  for (int i = 0; i < 50; ++i) {
    const std::u16string probe = RandomProbeText();
    ASSERT_EQ(probe.size(), 3u);
    EXPECT_TRUE(probe[0] >= u'1' && probe[0] <= u'9');
    EXPECT_TRUE(probe[2] >= u'0' && probe[2] <= u'9');
  }
  EXPECT_EQ(LanguageName(1026), u"Bulgarian");
  EXPECT_EQ(LanguageName(1033), u"English");
  EXPECT_EQ(LanguageName(1142), u"Latin");
  EXPECT_EQ(LanguageName(1536), u"Esperanto");
  EXPECT_EQ(LanguageName(0), u"");
  EXPECT_EQ(LanguageIdOfTag("bg"), 1026);
  EXPECT_EQ(LanguageIdOfTag("en-US"), 1033);
  EXPECT_EQ(LanguageIdOfTag("en-GB"), 2057);
  Lines legend;
  VisemeLegend(legend);
  // Visemes 0 to 21 take 22 lines, and a lone "#" closes the legend.
  ASSERT_EQ(legend.size(), 23u);
  EXPECT_EQ(legend[0], u"# SP_VISEME_0 // The viseme representing silence.");
  EXPECT_EQ(legend[16], u"# SP_VISEME_16 // sh ch jh zh");
  EXPECT_EQ(legend[21], u"# SP_VISEME_21 // p b m");
  EXPECT_EQ(legend[22], u"#");
}

}  // namespace
}  // namespace wb::murcli
