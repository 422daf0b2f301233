/*
 * Feeds small subtitle files, given as lines of text, to the reader of each format and compares
 * the resulting entries. The time parsers and the tag clean-up steps are checked on their own
 * first, since their odd results, such as 0 for a time that cannot be read, show up again in the
 * entries. An end time of 0 in an expected list means that no usable end was found.
 */
#include "murcli/subtitle_input.h"

#include <gtest/gtest.h>

#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

using Lines = std::vector<std::u16string>;

bool same(const SubtitleList& a, const SubtitleList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].StartMs != b[i].StartMs || a[i].EndMs != b[i].EndMs || a[i].Text != b[i].Text) return false;
  return true;
}

// Prints a list as one "start-end text" line per entry, so a failed comparison shows what was
// read.
std::string show(const SubtitleList& l) {
  std::string s;
  for (const auto& e : l) s += std::to_string(e.StartMs) + "-" + std::to_string(e.EndMs) + " " + utf16_to_utf8(e.Text) + "\n";
  return s;
}

TEST(SubtitleTimes, Parsers) {
  // A short fraction counts as a decimal one: ",5" is 500 ms and ".25" is 250 ms.
  EXPECT_EQ(ParseSrtTime(u"00:00:01,5"), 1500);
  EXPECT_EQ(ParseSrtTime(u" 01:02:03,004 "), 3723004);
  EXPECT_EQ(ParseSrtTime(u"12:34"), 43200000) << "hours only";
  EXPECT_EQ(ParseSrtTime(u"ab:00:01,000"), 0);
  EXPECT_EQ(ParseSrtTime(u"00:00:02,000 X1:10"), 0) << "coordinates make the fraction no number";
  EXPECT_EQ(ParseSrtTime(u"1000"), 0);
  EXPECT_EQ(ParseVttTime(u"01:02.25"), 62250);
  EXPECT_EQ(ParseVttTime(u"01:00:02.1234"), 3603234) << "a fraction of four digits is read whole";
  EXPECT_EQ(ParseLrcTime(u"01:05.5"), 65500);
  EXPECT_EQ(ParseLrcTime(u"x"), 0);
}

TEST(SubtitlePreparation, TagsToMarkupAndStripped) {
  EXPECT_EQ(ConvertPauseTags(u"a{{pause=200}}b{{Pause=300}}c{{pause=0}}d{{pause=x}}e"),
            u"a<silence msec=\"200\"/>b<silence msec=\"300\"/>cde");
  // An unclosed pause tag stays as plain text here, while RemoveDoubleBraceBlocks below drops
  // everything from an unclosed "{{" on.
  EXPECT_EQ(ConvertPauseTags(u"a{{pause=200"), u"a{{pause=200");
  EXPECT_EQ(StripForeignTags(u"<i>Hi</i> <silence msec=\"5\"/> <b>there"), u"Hi <silence msec=\"5\"/> there");
  EXPECT_EQ(StripForeignTags(u"Hi <b there"), u"Hi ") << "a tag never closed removes the rest";
  EXPECT_EQ(StripForeignTags(u"a > b </voice>"), u"a > b </voice>");
  // The first "}}" closes the block; the later one has no opening and comes out as a single brace.
  EXPECT_EQ(RemoveDoubleBraceBlocks(u"a{{x}}b}}c"), u"ab}c");
  EXPECT_EQ(RemoveDoubleBraceBlocks(u"a{{open"), u"a");
}

TEST(ReadSrt, EntriesParagraphsAndEarlyEnd) {
  const Lines lines = {u"1",
                       u"00:00:01,000 --> 00:00:02,500",
                       u"<i>Hello</i>",
                       u"",
                       u"second paragraph",
                       u"",
                       u"2",
                       u"00:00:03,000 --> 00:00:04,000 X1:10",
                       u"{{pause=200}}Two",
                       u"",
                       u"3",
                       u"00:00:05,000 --> 00:00:06,000",
                       u"<b></b>",
                       u"",
                       u"4",
                       u"no arrow here",
                       u"Lost"};
  SubtitleList list;
  // Entry 1 keeps its second paragraph because the line after the blank one is not a number. The
  // coordinates after the end time of entry 2 turn that end into 0, entry 3 is dropped since
  // nothing is left without its tags, and reading ends at entry 4, which has no arrow.
  ReadSrt(lines, list, {}, Markup::sapi_xml);
  const SubtitleList expected = {{1000, 2500, u"Hello second paragraph"},
                                 {3000, 0, u"<silence msec=\"200\"/>Two"}};
  EXPECT_TRUE(same(list, expected)) << show(list);
}

TEST(ReadVtt, NeedsTheHeaderAndCueNumbers) {
  SubtitleList list;
  ReadVtt({u"WEBVTT", u"", u"1", u"00:01.000 --> 00:02.000 align:start", u"Hi", u"", u"NOTE a note", u"more",
           u"", u"2", u"00:03.000 --> 00:04.000", u"There"},
          list, {}, Markup::sapi_xml);
  EXPECT_TRUE(same(list, {{1000, 2000, u"Hi"}, {3000, 4000, u"There"}})) << show(list);
  SubtitleList none;
  // The list is not cleared between this call and the next, so both must add nothing: the first
  // has no cue number, the second no header.
  ReadVtt({u"WEBVTT", u"", u"00:01.000 --> 00:02.000", u"Hi"}, none, {}, Markup::sapi_xml);
  EXPECT_TRUE(none.empty());
  ReadVtt({u"1", u"00:01.000 --> 00:02.000", u"Hi"}, none, {}, Markup::sapi_xml);
  EXPECT_TRUE(none.empty()) << "no WEBVTT line";
}

TEST(ReadLrc, StampsSortedAndEmptyLinesEndEntries) {
  SubtitleList list;
  // A line with two stamps gives two entries. The stamp without text at 4000 ends the entry before
  // it in time, the one at 3000; the others get no end.
  ReadLrc({u"[ar:Someone]", u"[00:05.00]Later", u"[00:01.00][00:03.00] Twice", u"[00:04.00]", u"plain"}, list);
  EXPECT_TRUE(same(list, {{1000, 0, u"Twice"}, {3000, 4000, u"Twice"}, {5000, 0, u"Later"}})) << show(list);
}

TEST(ReadSsa, DialogueLinesByTheFormatLine) {
  SubtitleList list;
  // The Format line before [Events] is ignored. Text is the last column, so its commas are kept,
  // and a dialogue line with nothing but style codes gives no entry.
  ReadSsa({u"[Script Info]", u"Format: not, this, one", u"[Events]",
           u"Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text",
           u"Dialogue: 0,0:00:01.50,0:00:04.00,Default,,0,0,0,,Hello, world",
           u"Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,{\\i1}Line{\\i0}\\Ntwo{{pause=300}}",
           u"Dialogue: 0,0:00:07.00,0:00:08.00,Default,,0,0,0,,{\\b1}", u"Dialogue:"},
          list, {}, Markup::sapi_xml);
  EXPECT_TRUE(same(list, {{1500, 4000, u"Hello, world"}, {5000, 6000, u"Line two<silence msec=\"300\"/>"}}))
      << show(list);
  SubtitleList none;
  ReadSsa({u"[Events]", u"Format: Layer, Start, Text", u"Dialogue: 0,0:00:01.00,Hi"}, none, {}, Markup::sapi_xml);
  EXPECT_TRUE(none.empty()) << "no End column";
}

TEST(ReadSami, SyncsAndClearingSyncs) {
  const Lines file = {u"<SAMI><BODY>", u"<SYNC Start=1000><P Class=ENCC>Hello<br>there", u"<SYNC Start=3000><P>&nbsp;",
                      u"</BODY></SAMI>"};
  SubtitleList list;
  ReadSami(file, list, {}, Markup::sapi_xml);
  // The sync at 3000 holds only a blank, so it ends the entry before it and adds none of its own.
  EXPECT_TRUE(same(list, {{1000, 3000, u"Hello there"}})) << show(list);
  Lines broken = file;
  broken.push_back(u"<SYNC Start=5000");
  SubtitleList none;
  ReadSami(broken, none, {}, Markup::sapi_xml);
  EXPECT_TRUE(none.empty()) << "a sync without its > spoils the whole file";
}

}  // namespace
}  // namespace wb::murcli
