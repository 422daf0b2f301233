// Keys typed one after the other undo a word at a time; the program's own
// selection and colour changes between the keys leave the step open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rich_pane.h"

using namespace wb::platform;

namespace {

// Types the text key by key.
void keys(PaneCore& p, std::u16string_view text) {
  for (char16_t c : text) p.type_text(std::u16string(1, c));
}

// What an analysis run does to the pane between two keys: it colours a
// range and puts the selection back where it was.
void colour_like_a_run(PaneCore& p) {
  const CHARRANGE sel = p.get_selection();
  p.set_selection({0, -1});
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR | CFM_BOLD, CFE_BOLD, 0x2A00FF, 0, 0});
  p.set_selection(sel);
}

// The texts the pane shows after each undo until nothing is left to undo.
std::vector<std::u16string> undo_all(PaneCore& p) {
  std::vector<std::u16string> seen;
  while (p.undo()) seen.push_back(p.get_text());
  return seen;
}

}  // namespace

TEST(TypingUndo, OneStepPerTypedWord) {
  struct Case {
    const char* what;
    std::u16string typed;
    std::vector<std::u16string> after_each_undo;
  };
  const Case cases[] = {
      {"words with blanks", u"ab cd ef", {u"ab cd ", u"ab ", u""}},
      {"blanks stay with the word before", u"ab  cd", {u"ab  ", u""}},
      {"a break ends a word too", u"ab\rcd", {u"ab\r", u""}},
      {"one Cyrillic word", u"дума", {u""}},
      {"a word after a leading blank is a step of its own", u" ab", {u" ", u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryRichPane p;
    keys(p, c.typed);
    EXPECT_EQ(p.get_text(), normalise_breaks(c.typed));
    EXPECT_EQ(undo_all(p), c.after_each_undo);
  }
}

TEST(TypingUndo, RunsBetweenKeysDoNotSplitOrEnterTheHistory) {
  MemoryRichPane p;
  for (char16_t c : std::u16string_view(u"едно две")) {
    p.type_text(std::u16string(1, c));
    colour_like_a_run(p);
  }
  EXPECT_EQ(undo_all(p), (std::vector<std::u16string>{u"едно ", u""}));
  // Redo brings both words back.
  EXPECT_TRUE(p.redo());
  EXPECT_TRUE(p.redo());
  EXPECT_FALSE(p.redo());
  EXPECT_EQ(p.get_text(), u"едно две");
}

TEST(TypingUndo, WhatEndsAStep) {
  {
    SCOPED_TRACE("the caret moved by the user");
    MemoryRichPane p;
    keys(p, u"ab");
    p.set_selection({0, 0});
    keys(p, u"x");  // typed elsewhere: a step of its own
    EXPECT_EQ(undo_all(p), (std::vector<std::u16string>{u"ab", u""}));
  }
  {
    SCOPED_TRACE("a paste");
    MemoryRichPane p;
    keys(p, u"ab");
    p.type_text(u"cd", false);
    keys(p, u"e");
    EXPECT_EQ(undo_all(p), (std::vector<std::u16string>{u"abcd", u"ab", u""}));
  }
  {
    SCOPED_TRACE("an undo");
    MemoryRichPane p;
    keys(p, u"ab cd");
    p.undo();
    keys(p, u"x");
    EXPECT_EQ(p.get_text(), u"ab x");
    EXPECT_EQ(undo_all(p), (std::vector<std::u16string>{u"ab ", u""}));
  }
  {
    SCOPED_TRACE("a program's undoable replacement");
    MemoryRichPane p;
    keys(p, u"ab");
    p.replace_selection(u"!", true);
    keys(p, u"c");
    EXPECT_EQ(undo_all(p), (std::vector<std::u16string>{u"ab!", u"ab", u""}));
  }
  {
    SCOPED_TRACE("typing over a selection starts a step");
    MemoryRichPane p;
    keys(p, u"abc");
    p.set_selection({1, 2});
    keys(p, u"xy");
    EXPECT_EQ(p.get_text(), u"axyc");
    EXPECT_EQ(undo_all(p), (std::vector<std::u16string>{u"abc", u""}));
  }
}

TEST(TypingUndo, AnUndoneWordKeepsItsColours) {
  MemoryRichPane p;
  keys(p, u"ab cd");
  p.set_selection({0, 2});
  p.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR, 0, 0x0000FF, 0, 0});
  p.set_selection({5, 5});
  // Deleting the coloured word and undoing brings it back coloured.
  p.set_selection({0, 2});
  p.type_text(u"");
  ASSERT_TRUE(p.undo());
  EXPECT_EQ(p.get_text(), u"ab cd");
  EXPECT_EQ(p.char_format_at(0).color, 0x0000FFu);
  EXPECT_EQ(p.char_format_at(1).color, 0x0000FFu);
}
