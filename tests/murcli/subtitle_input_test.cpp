#include "murcli/subtitle_input.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

struct Expected {
  int64_t start, end;
  std::u16string text;
};

void expect_entries(const TSubtitleList& list, const std::vector<Expected>& expected) {
  ASSERT_EQ(list.size(), expected.size());
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i].StartMs, expected[i].start);
    EXPECT_EQ(list[i].EndMs, expected[i].end);
    EXPECT_EQ(utf16_to_utf8(list[i].Text), utf16_to_utf8(expected[i].text));
  }
}

TSubtitleList read(int format, std::u16string_view text) {
  TSubtitleList list;
  EXPECT_TRUE(ReadSubtitles(format, split_lines(text), list));
  return list;
}

// The same two lines in every format.
TEST(SubtitleInput, EveryFormatGivesTheSameEntries) {
  const std::vector<Expected> expected = {{1500, 4000, u"Hello, world"}, {5000, 7250, u"Second line here"}};
  const struct {
    int format;
    std::u16string text;
  } files[] = {
      {1, u"1\r\n00:00:01,500 --> 00:00:04,000\r\nHello, world\r\n\r\n"
          u"2\r\n00:00:05,000 --> 00:00:07,250\r\n<i>Second</i> line\r\nhere\r\n"},
      {2, u"[Script Info]\nTitle: x\n\n[Events]\n"
          u"Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
          u"Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0,0,0,,Hello, world\n"
          u"Dialogue: 0,0:00:05.00,0:00:07.25,Default,,0,0,0,,{\\i1}Second{\\i0} line\\Nhere\n"},
      {3, u"[V4+ Styles]\nFormat: Name, Fontname\n[Events]\n"
          u"Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
          u"Comment: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,not spoken\n"
          u"Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0,0,0,,Hello, world\n"
          u"Dialogue: 0,0:00:05.00,0:00:07.25,Default,,0,0,0,,Second\\nline here\n"},
      {4, u"<SAMI>\r\n<HEAD><STYLE><!-- P {margin-left: 8pt} --></STYLE></HEAD>\r\n<BODY>\r\n"
          u"<SYNC Start=1500><P Class=ENCC>Hello,<br>world\r\n"
          u"<SYNC Start=4000><P Class=ENCC>&nbsp;\r\n"
          u"<SYNC Start=5000><P Class=ENCC>Second line<BR />here\r\n"
          u"<SYNC Start=7250><P Class=ENCC>&NBSP;</P>\r\n</BODY></SAMI>\r\n"},
      {5, u"WEBVTT\n\nNOTE a comment\nspanning two lines\n\n"
          u"1\n00:01.500 --> 00:04.000 align:start position:10%\nHello, world\n\n"
          u"2 second\n00:00:05.000 --> 00:00:07.250\n<v Anna>Second line</v>\nhere\n"},
      {6, u"[ar:Someone]\n[ti:Song]\n[00:05.00]Second line here\n[00:01.50] Hello, world\n[00:04.00]\n"
          u"[00:07.25]\n"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.format);
    TSubtitleList list = read(f.format, f.text);
    expect_entries(list, expected);
  }
}

TEST(SubtitleInput, TimeParsers) {
  const struct {
    int64_t (*parse)(std::u16string_view);
    std::u16string text;
    int64_t expected;
  } cases[] = {
      {ParseSrtTime, u"00:00:01,5", 1500},
      {ParseSrtTime, u" 01:02:03,004 ", 3723004},
      {ParseSrtTime, u"12:34", 43200000},  // hours only
      {ParseSrtTime, u"ab:00:01,000", 0},
      {ParseSrtTime, u"00:00:04,000 X1:100 X2:200", 0},  // coordinates after the time
      {ParseSrtTime, u"00:00:02", 2000},
      {ParseSrtTime, u"00:00:01,1234", 2234},  // a long fraction is read whole
      {ParseSrtTime, u"1000", 0},
      {ParseSrtTime, u"00:00:01.500", 0},
      {ParseSrtTime, u"600:00:00,000", 2160000000},  // no wrap past 32 bits
      {ParseSsaTime, u"0:00:01.50", 1500},
      {ParseSsaTime, u"1:00:00.25", 3600250},
      {ParseVttTime, u"01:00:01.500", 3601500},
      {ParseVttTime, u"01:01.500", 61500},
      {ParseVttTime, u"1:2:3:4.5", 0},
      {ParseVttTime, u"15.000", 0},
      {ParseLrcTime, u"01:02.5", 62500},
      {ParseLrcTime, u"00:12", 12000},
      {ParseLrcTime, u"xx:12.00", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf16_to_utf8(c.text));
    EXPECT_EQ(c.parse(c.text), c.expected);
  }
}

TEST(SubtitleInput, TextPreparationSteps) {
  // Pause tags: a number other than 0 gives a silence element, anything
  // else is removed; an unclosed tag stops the conversion.
  EXPECT_EQ(ConvertPauseTags(u"a{{pause=200}}b{{PAUSE=300}}c"),
            u"a<silence msec=\"200\"/>b<silence msec=\"300\"/>c");
  EXPECT_EQ(ConvertPauseTags(u"a{{pause=0}}b{{pause=x}}c"), u"abc");
  EXPECT_EQ(ConvertPauseTags(u"a{{pause=5}}b{{pause=7"), u"a<silence msec=\"5\"/>b{{pause=7");
  EXPECT_EQ(ConvertPauseTags(u"{{{pause=5}}}"), u"{<silence msec=\"5\"/>}");
  EXPECT_EQ(ConvertPauseTags(u"{{pause={{pause=4}}}}"), u"}}");  // the first "}}" closes the first tag

  // Engine tags are kept, even inside a skipped tag; other tags go.
  EXPECT_EQ(StripForeignTags(u"<i>a</i> <silence msec=\"5\"/> <b>b</b>"), u"a <silence msec=\"5\"/> b");
  EXPECT_EQ(StripForeignTags(u"<VOICE required=\"x\">a</Voice> 1 > 0"), u"<VOICE required=\"x\">a</Voice> 1 > 0");
  EXPECT_EQ(StripForeignTags(u"<font <emph>x>y"), u"<x>y");  // only its "<" survives the skip
  EXPECT_EQ(StripForeignTags(u"<voices>a"), u"a");
  EXPECT_EQ(StripForeignTags(u"a<"), u"a");
  EXPECT_EQ(StripForeignTags(u"kept <never closed"), u"kept ");

  EXPECT_EQ(RemoveDoubleBraceBlocks(u"a{{voice=x}}b}}c{{d"), u"ab}c");
  EXPECT_EQ(RemoveDoubleBraceBlocks(u"}}}"), u"}");

  EXPECT_EQ(RemoveOverrideBlocks(u"{\\i1}a{\\i0}{\\b1}b{{pause=3}}c"), u"ab{{pause=3}}c");
}

// One SRT entry per row: what the malformed shapes leave.
TEST(SubtitleInput, SrtShapes) {
  const struct {
    const char* what;
    std::u16string text;
    std::vector<Expected> expected;
  } cases[] = {
      {"CR-only line ends", u"1\r00:00:01,000 --> 00:00:02,000\rA\r\r2\r00:00:03,000 --> 00:00:04,000\rB\r",
       {{1000, 2000, u"A"}, {3000, 4000, u"B"}}},
      {"paragraphs joined", u"1\n00:00:01,000 --> 00:00:02,000\nfirst\n\nsecond\n\n2\n00:00:03,000 --> 00:00:04,000\nB",
       {{1000, 2000, u"first second"}, {3000, 4000, u"B"}}},
      {"tags only", u"1\n00:00:01,000 --> 00:00:02,000\n<i></i>\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{3000, 4000, u"B"}}},
      {"no text at all", u"1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{3000, 4000, u"B"}}},
      // The empty last entry goes; the entry before it stays.
      {"empty last entry", u"1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\n<b></b>\n\n",
       {{1000, 2000, u"A"}}},
      {"missing arrow ends reading",
       u"1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 00:00:04,000\nB\n\n3\n00:00:05,000 --> 00:00:06,000\nC\n",
       {{1000, 2000, u"A"}}},
      {"coordinates", u"1\n00:00:01,000 --> 00:00:02,000  X1:40 X2:600 Y1:20 Y2:50\nA\n", {{1000, 0, u"A"}}},
      {"bad time code", u"1\nxx:00:01,000 --> 00:00:02,000\nA\n", {{0, 2000, u"A"}}},
      {"overlapping times kept", u"1\n00:00:05,000 --> 00:00:09,000\nA\n\n2\n00:00:02,000 --> 00:00:03,000\nB\n",
       {{5000, 9000, u"A"}, {2000, 3000, u"B"}}},
      {"pause tags", u"1\n00:00:01,000 --> 00:00:02,000\n{{pause=200}}A {{Pause=300}}B\n",
       {{1000, 2000, u"<silence msec=\"200\"/>A <silence msec=\"300\"/>B"}}},
      {"header without lines after", u"1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n\n", {{1000, 2000, u"A"}}},
      {"leading blank lines", u"\n\n1\n\n00:00:01,000 --> 00:00:02,000\nA\n", {{1000, 2000, u"A"}}},
      {"time line without text at the end", u"1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000",
       {{1000, 2000, u"A"}}},
      {"empty", u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_entries(read(1, c.text), c.expected);
  }
}

TEST(SubtitleInput, VttCuesNeedANumberedIdentifier) {
  expect_entries(read(5, u"WEBVTT\n\n1\n00:00:01.000 --> 00:00:02.000\nA\n"), {{1000, 2000, u"A"}});
  expect_entries(read(5, u"WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nA\n"), {});
  expect_entries(read(5, u"WEBVTT\n\nNOTE\n1\n\n2\n00:00:01.000 --> 00:00:02.000\nA\n\nSTYLE\n::cue {}\n\n"
                         u"3\n00:00:03.000 --> 00:00:04.000\nB\n"),
                 {{1000, 2000, u"A"}, {3000, 4000, u"B"}});
  expect_entries(read(5, u"WEBVTT - title\nKind: captions\n\n1\n00:01.000 --> 00:02.000\nA\n"), {});
  expect_entries(read(5, u"1\n00:00:01.000 --> 00:00:02.000\nA\n"), {});  // no WEBVTT line
}

TEST(SubtitleInput, SsaColumnsAndChain) {
  const std::u16string head = u"[Events]\nFormat: Start, Text, End\n";
  // The text column is the last but one: the rest of the commas stay with
  // the last column only.
  expect_entries(read(2, head + u"Dialogue: 0:00:01.00,a{{pause=300}}b,0:00:02.00\n"),
                 {{1000, 2000, u"a<silence msec=\"300\"/>b"}});
  expect_entries(read(2, u"[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,x, y, z\n"
                         u"Dialogue:\nDialogue: 0:00:03.00,0:00:04.00,{\\pos(1,2)}\n"),
                 {{1000, 2000, u"x, y, z"}});
  // Dialogue outside the events section, or no complete format line.
  expect_entries(read(2, u"[Script Info]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,x\n"), {});
  expect_entries(read(2, u"[Events]\nFormat: Start, Text\nDialogue: 0:00:01.00,x\n"), {});
  expect_entries(read(2, u"[Events]\nFormat:\nDialogue: 0:00:01.00,x\n"), {});
}

TEST(SubtitleInput, SamiSyncs) {
  const std::u16string two = u"<SYNC Start=1000><P>Hi there\n<SYNC Start=3000><P>&nbsp;\n";
  expect_entries(read(4, two), {{1000, 3000, u"Hi there"}});
  // A sync without ">" (or without a digit) voids the whole file.
  expect_entries(read(4, two + u"<SYNC Start=5000"), {});
  expect_entries(read(4, two + u"<SYNC Start=x>y"), {});
  // Digits of two numbers that run together past 32 bits: that sync is skipped.
  expect_entries(read(4, u"<SYNC Start=5000 ID=12345678>gone\n<SYNC Start=6000>kept\n"), {{6000, 0, u"kept"}});
  expect_entries(read(4, u"<SYNC Start=000000000000007000>a\n"), {{7000, 0, u"a"}});
  expect_entries(read(4, u""), {});
}

TEST(SubtitleInput, LrcStampsAndOrder) {
  expect_entries(read(6, u"[00:05.00]late\n[00:01.00][00:03.00] twice \n[00:04.00]\n[offset:+100]\nplain\n"
                         u"[00:06.00]x[00:07.00]y\n[1:00]short\n"),
                 {{1000, 0, u"twice"}, {3000, 4000, u"twice"}, {5000, 0, u"late"},
                  {6000, 0, u"x[00:07.00]y"}});
  // A stamp with no text before any entry changes nothing.
  expect_entries(read(6, u"[00:00.50]\n[00:01.00]a\n"), {{1000, 0, u"a"}});
}

TEST(SubtitleInput, VoiceTagsGoThroughTheConverter) {
  const VoiceTagConverter voice = [](std::u16string_view t) {
    std::u16string s(t);
    const size_t at = s.find(u"{{voice=x}}");
    if (at != std::u16string::npos) s.replace(at, 11, u"<voice required=\"x\">");
    return s;
  };
  TSubtitleList list;
  ReadSrt(split_lines(u"1\n00:00:01,000 --> 00:00:02,000\n{{voice=x}}<i>A</i>\n"), list, voice);
  expect_entries(list, {{1000, 2000, u"<voice required=\"x\">A"}});
  list.clear();
  ReadSrt(split_lines(u"1\n00:00:01,000 --> 00:00:02,000\n{{voice=x}}A\n"), list);
  expect_entries(list, {{1000, 2000, u"A"}});
}

TEST(SubtitleInput, ProcessWideList) {
  ResetSubtitles();
  ReadSubtitles(1, split_lines(u"1\n00:00:01,000 --> 00:00:02,000\nA\n"), SubtitleList());
  ASSERT_EQ(SubtitleList().size(), 1u);
  DeleteLastEntry();
  DeleteLastEntry();
  EXPECT_TRUE(SubtitleList().empty());
  TSubtitleList list;
  EXPECT_FALSE(ReadSubtitles(0, {u"x"}, list));
  EXPECT_FALSE(ReadSubtitles(7, {u"x"}, list));
}

}  // namespace
}  // namespace wb::murcli
