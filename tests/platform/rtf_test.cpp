#include "platform/rtf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "text/cp1251.h"

using namespace wb;
using namespace wb::platform;

namespace {

std::u16string u16(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }

// The format at position `pos` of a read document.
CharFormat format_at(const rtf::Document& d, long pos) {
  for (const FormatRun& r : d.runs)
    if (pos >= r.start && pos < r.start + r.length) return r.format;
  ADD_FAILURE() << "no run covers " << pos;
  return {};
}

// As a common word processor of the desktop writes it: Western default code
// page, a Cyrillic font, \uN with \'xx fallbacks, style sheet, info, revision
// table, bookmarks, a hyperlink field and a picture.
const char kWordStyle[] =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff0\\deff0\\deflang1033{\\fonttbl"
    "{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\froman\\fcharset204\\fprq2 Times New Roman Cyr;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red1\\green1\\blue1;}\r\n"
    "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\fs24\\lang1033 \\snext0 \\qFormat Normal;}}\r\n"
    "{\\*\\generator Microsoft Word 11.0.0000;}{\\info{\\title Test}{\\author Someone}}\r\n"
    "{\\*\\rsidtbl \\rsid123\\rsid456}\r\n"
    "\\pard\\plain \\ltrpar\\ql \\rtlch\\fcs1 \\af0\\afs24 \\ltrch\\fcs0 \\fs24\\lang1033 "
    "{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\b\\cf2 Hello}{ \\i world}{\\f0 \\'e4}\\par\r\n"
    "{\\lang1026\\langfe1033 \\u1044\\'c4\\u1091\\'f3\\u1084\\'ec\\u1072\\'e0 }{\\f1 \\'e4\\'f3\\'ec\\'e0}\\par\r\n"
    "{\\*\\bkmkstart x}{\\*\\bkmkend x}{\\field{\\*\\fldinst {HYPERLINK \"http://x\"}}"
    "{\\fldrslt {\\ul\\cf3 link}}}\\par\r\n"
    "{\\pict\\wmetafile8\\picw100\\pich100 0123456789abcdef}\\par\r\n"
    "}";

// As an office suite writes it: code page from the font's charset only.
const char kSuiteStyle[] =
    "{\\rtf1\\ansi\\deff4\\adeflang1025\r\n"
    "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f4\\fswiss\\fprq2\\fcharset204 Liberation Sans;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green56\\blue255;}\r\n"
    "{\\stylesheet{\\s0\\snext0 Default Paragraph Style;}}{\\*\\generator Suite/7.4}"
    "{\\info{\\creatim\\yr2024\\mo1\\dy1\\hr1\\min1}}\r\n"
    "\\deftab709\r\n"
    "\\pard\\plain \\s0\\rtlch\\af4 \\ltrch\\lang1026\\hich\\af4\\loch\\f4\\fs24 "
    "{\\cf2\\loch \\u1055\\'cf\\u1088\\'f0\\u1080\\'e8\\u1084\\'ec\\u1077\\'e5\\u1088\\'f0}\r\n"
    "\\par \\pard\\plain \\s0{\\loch\\f4 Tab\\tab end \\{braces\\}\\~x}\r\n"
    "\\par }";

// As the system's own small editor writes it: 1251 escapes, no \u.
const char kEditorStyle[] =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1026{\\fonttbl{\\f0\\fnil\\fcharset204 Calibri;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang2 \\'c4\\'f3\\'ec\\'e0 \\cf1\\b red\\cf0\\b0  \\ul under\\ulnone\\par\r\n"
    "\\u8364?\\par\r\n"
    "}\r\n";

}  // namespace

TEST(RtfRead, WordProcessorStylesGiveTheRightText) {
  struct Case {
    const char* name;
    const char* rtf;
    const char* text;
  } cases[] = {
      {"word processor", kWordStyle, "Hello world\xC3\xA4\rДума дума\rlink\r"},
      {"office suite", kSuiteStyle, "Пример\rTab\tend {braces}\xC2\xA0x"},
      {"small editor", kEditorStyle, "Дума red under\r€"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rtf::ReadResult r = rtf::read(c.rtf);
    EXPECT_TRUE(r.complete) << r.error;
    EXPECT_EQ(r.doc.text, u16(c.text));
    long covered = 0;
    for (const FormatRun& run : r.doc.runs) {
      EXPECT_EQ(run.start, covered);
      covered += run.length;
    }
    EXPECT_EQ(covered, long(r.doc.text.size()));
  }
}

// A NUL in a pane would end every 8-bit copy of its text: each form of it
// reads as a blank.
TEST(RtfRead, NulInAnyFormIsABlank) {
  const std::string raw("{\\rtf1 a\0b}", 11);
  for (const std::string& rtf : {std::string("{\\rtf1 a\\'00b}"), std::string("{\\rtf1\\uc1 a\\u0?b}"), raw}) {
    SCOPED_TRACE(rtf);
    rtf::ReadResult r = rtf::read(rtf);
    EXPECT_TRUE(r.complete) << r.error;
    EXPECT_EQ(r.doc.text, u"a b");
  }
}

TEST(RtfWrite, NulIsWrittenAsTheBlankItReadsBackAs) {
  rtf::Document d;
  d.text = std::u16string(u"a") + char16_t(0) + u"b";
  d.runs.push_back({0, 3, CharFormat{}});
  rtf::ReadResult back = rtf::read(rtf::write(d));
  EXPECT_TRUE(back.complete) << back.error;
  EXPECT_EQ(back.doc.text, u"a b");
}

TEST(RtfRead, FormatsOfTheWordProcessorFixture) {
  rtf::ReadResult r = rtf::read(kWordStyle);
  const rtf::Document& d = r.doc;
  CharFormat hello = format_at(d, 0), world = format_at(d, 7), link = format_at(d, 23);
  EXPECT_TRUE(hello.effects & CFE_BOLD);
  EXPECT_EQ(hello.color, 0x0000FFu);  // \red255 is COLORREF 0x0000FF
  EXPECT_FALSE(world.effects & CFE_BOLD);
  EXPECT_TRUE(world.effects & CFE_ITALIC);
  EXPECT_TRUE(world.effects & CFE_AUTOCOLOR);
  EXPECT_TRUE(link.effects & CFE_UNDERLINE);
  EXPECT_EQ(link.color, 0x010101u);
  EXPECT_FALSE(link.effects & CFE_AUTOCOLOR);
  EXPECT_EQ(hello.height, 240);  // \fs24: 12 points
  rtf::ReadResult s = rtf::read(kSuiteStyle);
  EXPECT_EQ(format_at(s.doc, 0).color, 0xFF3800u);
}

TEST(RtfRead, BadInputLoadsWhatItCanAndSaysSo) {
  struct Case {
    std::string rtf;
    const char* text;
    bool complete;
  } cases[] = {
      {"{\\rtf1 abc}}", "abc", true},  // text after the document is ignored
      {"{\\rtf1 abc\\'4", "abc", false},
      {"{\\rtf1 abc\\'4g}", "abc", false},
      {"{\\rtf1 ab\\bin99 xy}", "ab", false},
      {"{\\rtf1 ab\\bin2 xyz}", "abz", true},
      {"{\\rtf1 ab\\", "ab", false},
      {"{\\rtf1 {\\b ab", "ab", false},
      {"plain text", "", false},
      {"", "", false},
      {"{\\rtf1 \\u-3?\\u65535?x}", "\xEF\xBF\xBD\xEF\xBF\xBFx", true},  // units kept as they come
      {"{\\rtf1 \\u1044\\par x}", "Дx", true},  // a control word can be the fallback
      {"{\\rtf1 \\uc0\\u1044 x}", "Дx", true},
      {"{\\rtf1 \\uc2\\u1044\\'c4\\'c4x}", "Дx", true},
      {"{\\rtf1 \\averyveryveryveryveryveryveryverylongcontrolword123456789012345 x}", "x", true},
      {"{rtf1 fine}", "fine", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rtf);
    rtf::ReadResult r = rtf::read(c.rtf);
    EXPECT_EQ(r.doc.text, u16(c.text));
    EXPECT_EQ(r.complete, c.complete);
    EXPECT_EQ(r.error.empty(), c.complete) << r.error;
  }
}

TEST(RtfRead, EveryTruncationOfAFixtureStopsCleanly) {
  // Each prefix reads without running past its end; what it gives is the
  // start of the whole text.
  for (const char* fixture : {kWordStyle, kSuiteStyle, kEditorStyle}) {
    std::string all(fixture);
    std::u16string full = rtf::read(all).doc.text + u"\r";
    for (size_t n = 0; n < all.rfind('}'); ++n) {
      std::string cut = all.substr(0, n);
      rtf::ReadResult r = rtf::read(std::string_view(cut.data(), cut.size()));
      ASSERT_FALSE(r.complete) << n << ": " << cut;
      ASSERT_EQ(full.substr(0, r.doc.text.size()), r.doc.text) << n;
    }
  }
}

TEST(RtfRead, DeepNestingIsReadWithoutGrowingWithoutBound) {
  std::string s = "{\\rtf1 ";
  s += std::string(20000, '{') + "\\b x" + std::string(20000, '}') + "y}";
  rtf::ReadResult r = rtf::read(s);
  EXPECT_TRUE(r.complete) << r.error;
  EXPECT_EQ(r.doc.text, u"xy");
}

TEST(RtfWrite, EscapesAndCodePage) {
  rtf::Document d;
  d.text = u16("Дума {x}\\ ɔ\tz\r€");
  d.runs = {{0, long(d.text.size()), CharFormat{kAllCharFormatMask, CFE_AUTOCOLOR, 0, 0, 0}}};
  std::string out = rtf::write(d);
  EXPECT_EQ(out.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
  EXPECT_NE(out.find("\\'c4\\'f3\\'ec\\'e0 \\{x\\}\\\\ \\u596?\\tab z\\par\r\n\\'88"), std::string::npos) << out;
  rtf::ReadResult back = rtf::read(out);
  EXPECT_TRUE(back.complete);
  EXPECT_EQ(back.doc.text, d.text);
}

// A size of zero or below is the default size, in the reader and in the
// writer: it must not leave the size before it in force.
TEST(RtfWrite, SizeOfZeroOrBelowIsTheDefaultSize) {
  rtf::Document d;
  d.text = u"abc";
  d.runs = {{0, 1, CharFormat{kAllCharFormatMask, CFE_AUTOCOLOR, 0, 400, 0}},
            {1, 1, CharFormat{kAllCharFormatMask, CFE_AUTOCOLOR, 0, -400, 0}},
            {2, 1, CharFormat{kAllCharFormatMask, CFE_AUTOCOLOR, 0, 0, 0}}};
  rtf::ReadResult back = rtf::read(rtf::write(d));
  ASSERT_TRUE(back.complete) << back.error;
  EXPECT_EQ(format_at(back.doc, 0).height, 400);
  EXPECT_EQ(format_at(back.doc, 1).height, 0);
  EXPECT_EQ(format_at(back.doc, 2).height, 0);

  rtf::ReadResult r = rtf::read("{\\rtf1 {\\fs40 a}{\\fs-40 b}{\\fs0 c}}");
  ASSERT_TRUE(r.complete) << r.error;
  EXPECT_EQ(r.doc.text, u"abc");
  EXPECT_EQ(format_at(r.doc, 0).height, 400);
  EXPECT_EQ(format_at(r.doc, 1).height, 0);
  EXPECT_EQ(format_at(r.doc, 2).height, 0);
}

// The pane round trip (write a pane, read it into another) runs on both
// pane forms in tests/platform_qt/pane_contract_test.cpp.

TEST(RtfStream, WrittenFileOpensInAnotherReaderWithTheSameText) {
  // unrtf (a Debian package the scripts install) turns our RTF into HTML.
  MemoryRichPane a;
  a.set_text(u16("Дума {x} \\ and ɔ\r\nсилно & <tag>\r\nend"));
  a.set_selection({0, 4});
  a.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR, 0, 0x010101, 0, 0});
  auto dir = std::filesystem::temp_directory_path() / ("wb_rtf_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "out.rtf";
  {
    std::ofstream f(file, std::ios::binary);
    f << rtf::stream_out(a);
  }
  std::string cmd = "unrtf --html '" + file.string() + "' 2>/dev/null";
  FILE* pipe = ::popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string html;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) html.append(buf, n);
  int status = ::pclose(pipe);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(status, 0) << "unrtf is missing or failed";
  // The body's text: tags dropped, <br> as a break, character references decoded.
  size_t body = html.find("<body>");
  ASSERT_NE(body, std::string::npos) << html;
  std::u16string text;
  for (size_t i = body + 6; i < html.size();) {
    if (html.compare(i, 4, "<br>") == 0) {
      text += u'\r';
      i += 4;
    } else if (html[i] == '<') {
      i = html.find('>', i);
      if (i == std::string::npos) break;
      ++i;
    } else if (html.compare(i, 2, "&#") == 0) {
      size_t semi = html.find(';', i);
      text += char16_t(std::stoi(html.substr(i + 2, semi - i - 2)));
      i = semi + 1;
    } else if (html.compare(i, 5, "&amp;") == 0) {
      text += u'&';
      i += 5;
    } else if (html.compare(i, 4, "&lt;") == 0) {
      text += u'<';
      i += 4;
    } else if (html.compare(i, 4, "&gt;") == 0) {
      text += u'>';
      i += 4;
    } else if (html[i] == '\n') {
      ++i;
    } else {
      text += char16_t(static_cast<unsigned char>(html[i]));
      ++i;
    }
  }
  while (!text.empty() && text.back() == u'\r') text.pop_back();
  EXPECT_EQ(text, a.get_text());
  EXPECT_NE(html.find("#010101"), std::string::npos);
}
