/*
 * Checks the lyrics and subtitle output, first its parts and then a whole run. The parts are the
 * time stamps, the cleaned display text, the sharing of a time span among split lines, the ID tags
 * and the saved bytes. The last two tests send text through the write loop with a fake engine
 * whose audio length follows from the character count, so each stamp can be worked out by hand.
 */
#include "murcli/timed_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "murcli/write_loop.h"
#include "tests/kit/temp_dir.h"
#include "tests/murcli/fake_engine.h"

namespace wb::murcli {
namespace {

TEST(TimeStamps, TruncatedNeverRounded) {
  // Minutes are not carried into hours, so 6000000 ms is minute 100, and a negative time is shown
  // as zero.
  const std::pair<int64_t, std::u16string> lrc[] = {
      {0, u"[00:00.00]"}, {61999, u"[01:01.99]"}, {999, u"[00:00.99]"}, {6000000, u"[100:00.00]"}, {-10, u"[00:00.00]"}};
  for (const auto& [ms, stamp] : lrc) EXPECT_EQ(LrcTimeStamp(ms), stamp) << ms;
  // With true the stamp is an end time and one millisecond is taken off, so that an entry ends
  // before one that starts at the same moment; zero stays zero. With false the time is written as
  // given.
  EXPECT_EQ(SrtTimeStamp(true, 0), u"00:00:00,000");
  EXPECT_EQ(SrtTimeStamp(true, 61001), u"00:01:01,000");
  EXPECT_EQ(SrtTimeStamp(false, 3723004), u"01:02:03,004");
  EXPECT_EQ(SrtTimeStamp(false, 360000000), u"100:00:00,000");
}

TEST(CleanTimedText, DisplayTextOfAChunk) {
  // The last row shows the order of the steps: the ends are trimmed while the tag is still there,
  // so the blank in front of it stays once the tag is cut. A lone < is no tag and is kept.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Hello\r\nworld", u"Hello world"},
      {u"a <b>word</b> c", u"a word c"},
      {u"a < b", u"a < b"},
      {u"  x   y \r\n", u"x y"},
      {u"<i>x</i> ", u"x"},
      {u"x <i>", u"x "},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanTimedText(in), out);
}

TEST(SrtEntries, SplitInProportionToLength) {
  TextList list;
  int32_t counter = 0;
  // The last argument is a pause that is taken off the end: 2000 - 300 = 1700, written as 1,699.
  // The counter is kept by the caller, so the next call goes on with entry 2.
  AddSrtEntries(list, u"short", 20, counter, 1000, 2000, 300);
  EXPECT_EQ(list, (TextList{u"1", u"00:00:01,000 --> 00:00:01,699", u"short", u""}));
  list.clear();
  // 40 characters in two lines of 20: the first ends half-way through the span.
  AddSrtEntries(list, u"aaaa bbbb cccc dddd eeee ffff gggg hhhhh", 20, counter, 0, 1100, 100);
  EXPECT_EQ(list, (TextList{u"2", u"00:00:00,000 --> 00:00:00,499", u"aaaa bbbb cccc dddd ", u"", u"3",
                            u"00:00:00,500 --> 00:00:00,999", u"eeee ffff gggg hhhhh", u""}));
  TextList lrc;
  AddLrcLines(lrc, u"aaaa bbbb cccc dddd eeee ffff gggg hhhhh", 20, 0, 1100, 100);
  EXPECT_EQ(lrc, (TextList{u"[00:00.00]aaaa bbbb cccc dddd ", u"[00:00.50]eeee ffff gggg hhhhh"}));
  AddLrcLines(lrc, u"", 20, 0, 1, 0);
  EXPECT_EQ(lrc.size(), 2u);
}

TEST(LrcIdTags, OnlyGivenValuesAndTheOffset) {
  TLRCData d;
  EXPECT_EQ(LrcIdTags(d), (TextList{u"[re:Murmex]"}));
  d.Artist = u"A";
  d.Creator = u"C";
  d.Offset = -250;
  EXPECT_EQ(LrcIdTags(d), (TextList{u"[ar:A]", u"[by:C]", u"[re:Murmex]", u"[offset:-250]"}));
}

TEST(SaveTextList, ThreeEncodings) {
  testkit::TempDir dir;
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const TextList lines{u"Мир", u"x"};
  ASSERT_TRUE(SaveTextList((dir.path() / "a.lrc").string(), lines, kAnsi));
  EXPECT_EQ(read(dir.path() / "a.lrc"), "\xCC\xE8\xF0\r\nx\r\n");
  ASSERT_TRUE(SaveTextList((dir.path() / "u.lrc").string(), lines, kUtf8));
  EXPECT_EQ(read(dir.path() / "u.lrc"), "\xEF\xBB\xBF\xD0\x9C\xD0\xB8\xD1\x80\r\nx\r\n");
  ASSERT_TRUE(SaveTextList((dir.path() / "w.lrc").string(), {u"x"}, kUtf16le));
  // The length is given because the expected bytes hold zeros. UTF-8 and UTF-16 files start with a
  // mark, the ANSI file does not, and lines end in CR LF in all three.
  EXPECT_EQ(read(dir.path() / "w.lrc"), std::string("\xFF\xFEx\0\r\0\n\0", 8));
  EXPECT_FALSE(SaveTextList((dir.path() / "no" / "a.lrc").string(), lines, kUtf8));
}

// The write loop with a fake engine that makes one millisecond of audio per
// character, so times can be read off the text.
struct Timed {
  testing::FakeEngine engine{EngineFamily::voices, Markup::ssml, {}};
  Options o;
  RunFlags flags;
  TVoiceInfoList infos;
  std::vector<std::u16string> lines;
  MemoryTarget target;

  Timed() {
    engine.format = PcmFormat(1000, 16, 1);  // 2 bytes a character: 1 ms
    o.LrcWanted = o.SrtWanted = true;
  }
  // The setup holds pointers only, so the text is moved into a member and everything else it
  // points to is a member or a local that lives until the loop has returned.
  TimedText run(std::vector<std::u16string> text) {
    lines = std::move(text);
    TimedText timed(o);
    WriteLoopSetup s;
    s.engine = &engine;
    s.voice_infos = &infos;
    s.format = engine.Format();
    s.lines = &lines;
    s.options = &o;
    s.flags = &flags;
    s.timed = &timed;
    std::string error;
    EXPECT_TRUE(RunWriteLoop(s, target, error));
    return timed;
  }
};

TEST(TimedOutput, LinesStartWhereTheirSpeechStarts) {
  Timed t;
  t.o.SentencePause = 300;
  t.o.LrcBlankLines = 1;
  const TimedText timed = t.run({u"One two three.", u"Four{{pause=500}}Five."});
  // The line break travels with the second chunk and counts as two characters, which is why Four
  // takes 6 ms and not 4.
  EXPECT_EQ(t.engine.chunks, (std::vector<std::u16string>{u"One two three.", u"\r\nFour", u"Five."}));
  // One two three: 0..14 ms; pause 300; Four 314..320 (cut at the tag, it
  // gets the sentence pause too: 300); the tag's 500; Five 1120..1125.
  EXPECT_EQ(timed.lrc(), (TextList{u"[re:Murmex]", u"[00:00.00]One two three.", u"[00:00.30]", u"[00:00.31]Four",
                                   u"[00:01.12]Five."}));
  EXPECT_EQ(timed.srt(), (TextList{u"1", u"00:00:00,000 --> 00:00:00,013", u"One two three.", u"", u"2",
                                   u"00:00:00,314 --> 00:00:00,319", u"Four", u"", u"3",
                                   u"00:00:01,120 --> 00:00:01,124", u"Five.", u""}));
}

TEST(TimedOutput, ClipsGetAStampAndAnEmptyEntry) {
  testkit::TempDir dir;
  std::string clip = "RIFF";
  const char body[] = "WAVEfmt \x10\0\0\0\x01\0\x01\0\xE8\x03\0\0\xD0\x07\0\0\x02\0\x10\0data\x14\0\0\0";
  // The sizes must fit together: 0x38 is 56, the 36 bytes of body and the 20 of silence. The body
  // is taken by its array size less the closing zero, as the zeros inside it would cut a plain
  // string short.
  clip += std::string("\x38\0\0\0", 4) + std::string(body, sizeof body - 1) + std::string(20, '\0');
  const auto file = dir.write("c.wav", clip);  // 10 ms at 1,000 Hz
  Timed t;
  const TimedText timed = t.run({u"Ab.{{audio=" + file.u16string() + u"}}Cd."});
  // Ab. takes 3 ms and the clip 10, so the clip's entry runs from 3 to 13 and Cd. starts at 13;
  // each end is written one millisecond earlier.
  EXPECT_EQ(timed.srt(), (TextList{u"1", u"00:00:00,000 --> 00:00:00,002", u"Ab.", u"", u"2",
                                   u"00:00:00,003 --> 00:00:00,012", u"", u"", u"3", u"00:00:00,013 --> 00:00:00,015",
                                   u"Cd.", u""}));
  // Index 0 is the ID tag and 1 is Ab.; the clip's stamp has no text, and its 3 ms are cut to 00.
  EXPECT_EQ(timed.lrc()[2], u"[00:00.00]");
}

}  // namespace
}  // namespace wb::murcli
