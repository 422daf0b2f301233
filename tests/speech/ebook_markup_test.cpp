// The e-book markup removal: line-start markers, then note lines,
// pictures, sub- and superscript tags and soft hyphens.
#include "speech/ebook_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace wb {
namespace {

// A marker goes but the line breaks on both sides of it stay, so "\r\nE>\r\nBody" keeps an empty
// line before Body. The tab behind ">>", "@#>" and "|" stays too, while "M>" takes the rest of its
// line along and is left alone when no line end follows.
TEST(EbookMarkup, LineStartMarkersGoAndBlocksACDPStay) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\r\nE>\r\nBody", "\r\n\r\nBody"},
      {"\r\nT$\r\nBody", "\r\n\r\nBody"},
      {"\r\nA>\r\nBody", "\r\nA>\r\nBody"},
      {"\r\nP$\r\nBody", "\r\nP$\r\nBody"},
      {"E>\r\nBody", "E>\r\nBody"},  // no line break before the letter
      {"\r\n>>\tChapter", "\r\n\tChapter"},
      {"\n@#>\tx", "\n\tx"},
      {">>no tab", ">>no tab"},
      {"\r\n|\tWord", "\r\n\tWord"},
      {"|\tWord", "\tWord"},
      {"a|\tb", "a|\tb"},
      {"\r\nM>\tmeta data\r\nBody", "\r\n\r\nBody"},
      {"\nM>\tmeta\nBody", "\n\nBody"},
      {"\r\nM>\tno line end", "\r\nM>\tno line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // The markup is removed in place, so each case works on its own copy.
    std::string t = c.in;
    remove_sfb_tags(t);
    EXPECT_EQ(t, c.out);
  }
}

TEST(EbookMarkup, NotesPicturesTagsAndSoftHyphens) {
  struct Case {
    const char* in;
    // With 0 a note line stays; with 1 it goes together with the line break before it, provided
    // that "]" ends the line. A picture alone on its line goes even with 0.
    int note_lines;
    const char* out;
  } cases[] = {
      {"x{sub}2{/sub}", 0, "x 2"},
      {"E=mc{sup}2{/sup}", 0, "E=mc 2"},
      {"a {img:pic.jpg} b", 0, "a b"},
      {"a {img:pic.jpg b\r\n}", 0, "a {img:pic.jpg b\r\n}"},  // no "}" on its line
      {"\r\n\t[*1] note]\r\n", 0, "\r\n\t[*1] note]\r\n"},
      {"\r\n\t[*1] note]\r\n", 1, "\r\n"},
      {"ab\n\t[*1] note]", 1, "ab"},
      {"\r\n\t[*1] note] more\r\n", 1, "\r\n\t[*1] note] more\r\n"},
      {"text\r\n\t{img:a.png}\r\nmore", 0, "text\r\nmore"},
      {"ко\xADма", 0, "кома"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string t = c.in;
    remove_sfb_img_suX(t, c.note_lines);
    EXPECT_EQ(t, c.out);
  }
}

}  // namespace
}  // namespace wb
