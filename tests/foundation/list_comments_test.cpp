/*
 * Runs keep_comment_lines over a table of old and new list texts, checking that the records come
 * from the new text while comment and empty lines are carried over from the old one.
 */
#include "foundation/list_comments.h"

#include <gtest/gtest.h>

#include <string>

namespace wb {
namespace {

TEST(ListComments, CommentsStayWhereTheyStoodAcrossEdits) {
  // Place follows the neighbouring record's key: "/ -- c --" stood above key c, so a new "b 2"
  // lands before it. Comments above the first old record stay on top, even when "apple" now sorts
  // before "book".
  struct Case {
    const char* name;
    const char* old_text;
    // Holds records only, so a comment in the result can come only from old_text.
    const char* new_text;
    // Line ends count: a carried line keeps its LF beside CRLF records.
    const char* expected;
  } cases[] = {
      {"no comments: the new text as it is", "b x\r\nc y\r\n", "a z\r\nb x\r\nc y\r\n", "a z\r\nb x\r\nc y\r\n"},
      {"a header stays on top of a record sorted first", "/ Nouns\r\nbook b\r\n", "apple a\r\nbook b\r\n",
       "/ Nouns\r\napple a\r\nbook b\r\n"},
      {"a section comment stays above its record", "a 1\r\n/ -- c --\r\nc 3\r\n", "a 1\r\nb 2\r\nc 3\r\n",
       "a 1\r\nb 2\r\n/ -- c --\r\nc 3\r\n"},
      {"a removed record's comment moves to the next", "a 1\r\n/ about b\r\nb 2\r\nc 3\r\n", "a 1\r\nc 3\r\n",
       "a 1\r\n/ about b\r\nc 3\r\n"},
      {"the last record removed: its comment goes to the end", "a 1\r\n// b\r\nb 2\r\n// end\r\n", "a 1\r\n",
       "a 1\r\n// b\r\n// end\r\n"},
      {"a file of comments only keeps them on top", "/ header\r\n", "a 1\r\n", "/ header\r\na 1\r\n"},
      {"empty lines, indented comments and LF ends are kept as they were", "\r\n  / note\nb 2\r\n\r\n",
       "a 1\r\nb 22\r\n", "\r\n  / note\na 1\r\nb 22\r\n\r\n"},
      {"a comment without its line end gets one", "a 1\r\n/ last", "a 1\r\nb 2\r\n", "a 1\r\nb 2\r\n/ last\r\n"},
      {"equal keys keep their comments in order", "/ one\r\nk 1\r\n/ two\r\nk 2\r\n", "k 1\r\nk 2\r\n",
       "/ one\r\nk 1\r\n/ two\r\nk 2\r\n"},
      {"a key read as the reader reads it (after blanks, up to a blank or tab)", "/ c\r\n  key\tvalue\r\n",
       "key other\r\n", "/ c\r\nkey other\r\n"},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which row failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keep_comment_lines(c.old_text, c.new_text), c.expected);
  }
}

}  // namespace
}  // namespace wb
