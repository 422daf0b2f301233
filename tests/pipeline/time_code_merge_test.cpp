// The merge of a translation with the number and time lines of the
// subtitle blocks its source sentence ran over.
#include <gtest/gtest.h>

#include <string>

#include "pipeline/translation/time_code_merge.h"
#include "platform/message_box.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Cyrillic letters take two bytes in UTF-8 but one in cp1251, the encoding the merge works in, so
// the translations must pass through here before a call.
std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

struct MergeCase {
  const char* name;
  const char* translation;  // UTF-8
  // The source sentence with its number and time lines; a single CR ends a line and a double CR
  // separates two blocks.
  const char* timed;
  const char* merged;
  // Byte offset in the merged text where the translation starts. "1", a CR, the 29-byte time line
  // and a CR make 32; a copied "<i>" makes it 35 and "<font color=red>" 48. It is 0 when no header
  // precedes the first part.
  size_t translation_at;
};

// In the last row a CR becomes a space except after a hyphen, so "дой-" and "де" join into one
// word. That leaves three words for two parts: 3 / 2 = 1 goes first and the other two go last.
TEST(TimeCodeMerge, TranslationsGoBehindTheirHeaders) {
  const MergeCase cases[] = {
      {"no time code: unchanged", "Той дойде", "He came", "Той дойде", 0},
      {"one block", "Той дойде", "1\r00:00:01,000 --> 00:00:02,000\rHe came",
       "1\r00:00:01,000 --> 00:00:02,000\rТой дойде", 32},
      {"already divided: each part behind its header", "Той\r\rдойде",
       "1\r00:00:01,000 --> 00:00:02,000\rHe\r\r2\r00:00:03,000 --> 00:00:04,000\rcame",
       "1\r00:00:01,000 --> 00:00:02,000\rТой\r\r2\r00:00:03,000 --> 00:00:04,000\rдойде", 32},
      {"twelve words over three blocks break after the 4th and 8th",
       "едно две три четири пет шест седем осем девет десет единадесет дванадесет",
       "1\r00:00:01,000 --> 00:00:02,000\ra b c d\r\r2\r00:00:03,000 --> 00:00:04,000\re f g "
       "h\r\r3\r00:00:05,000 --> 00:00:06,000\ri j k l",
       "1\r00:00:01,000 --> 00:00:02,000\rедно две три четири\r\r2\r00:00:03,000 --> "
       "00:00:04,000\rпет шест седем осем\r\r3\r00:00:05,000 --> 00:00:06,000\rдевет десет "
       "единадесет дванадесет",
       32},
      {"a sentence begun in an earlier block: its first part has no header", "свят\r\rи още",
       "world\r\r2\r00:00:03,000 --> 00:00:04,000\rand more",
       "свят\r\r2\r00:00:03,000 --> 00:00:04,000\rи още", 0},
      {"an italics tag goes into the header; the translation keeps its own", "<i>Той дойде",
       "1\r00:00:01,000 --> 00:00:02,000\r<i>He came",
       "1\r00:00:01,000 --> 00:00:02,000\r<i><i>Той дойде", 35},
      {"a longer tag makes the translation's leading tag go", "<font color=red>Той дойде",
       "1\r00:00:01,000 --> 00:00:02,000\r<font color=red>He came",
       "1\r00:00:01,000 --> 00:00:02,000\r<font color=red>Той дойде", 48},
      {"lines of the translation are joined before it is divided", "Той\rдой-\rде тук",
       "1\r00:00:01,000 --> 00:00:02,000\rHe\r\r2\r00:00:03,000 --> 00:00:04,000\rcame here",
       "1\r00:00:01,000 --> 00:00:02,000\rТой\r\r2\r00:00:03,000 --> 00:00:04,000\rдой-де тук", 32},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MergedText m = mix_many_time_codes(cp(c.translation), cp(c.timed));
    EXPECT_EQ(cp1251::to_utf8(m.text), c.merged);
    EXPECT_EQ(m.translation_at, c.translation_at);
  }
}

// Old breaks are dissolved and the words shared evenly over breaks + 1 parts. Thirteen words and
// two breaks give 13 / 3 = 4 per part, with the odd word added to the last; two words give 2 / 3 =
// 0, so nothing is divided.
TEST(TimeCodeMerge, RedivisionSharesWordsOut) {
  struct Case {
    const char* text;
    size_t breaks;
    const char* divided;
  } cases[] = {
      {"a b c d e f g h i j k l", 2, "a b c d\r\re f g h\r\ri j k l"},
      {"a b c d e f g h i j k l m", 2, "a b c d\r\re f g h\r\ri j k l m"},  // the rest goes last
      {"a b", 2, "a b"},  // fewer words than parts: one part
      {"a\r\rb c d", 1, "a b\r\rc d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(redivide_translation(c.text, c.breaks), c.divided);
  }
  // Pairs of CRs are counted with overlap, so a run of n CRs holds n - 1 breaks.
  EXPECT_EQ(count_block_breaks("a\r\r\rb"), 2u);  // three CRs count twice
}

TEST(TimeCodeMerge, BrokenTagIsReportedAndTheMergeGoesOn) {
  // The message box host is shared by the whole process, so calls recorded earlier would spoil the
  // count below.
  platform::default_message_box_host().clear();
  // The unclosed "<i He came" is not copied into the header: the translation follows the time line
  // directly.
  const MergedText m = mix_many_time_codes(cp("Той дойде"), "1\r00:00:01,000 --> 00:00:02,000\r<i He came");
  EXPECT_EQ(m.text, "1\r00:00:01,000 --> 00:00:02,000\rТой дойде"_cp);
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(platform::default_message_box_host().calls[0].caption, u"Done!");
  EXPECT_NE(platform::default_message_box_host().calls[0].text.find(u"Wrong tag! No matching '>'"),
            std::u16string::npos);
}

TEST(TimeCodeMerge, LongTextsAreCutToTheBuffer) {
  std::string long_translation(3000, 'x');
  // The translation is one word for two parts, so it cannot be divided and its full 3000 bytes go
  // into the merge. The result stops one byte short of the buffer size.
  const MergedText m = mix_many_time_codes(long_translation, "1\r00:00:01,000 --> 00:00:02,000\rA\r\r2\r00:00:01,000 --> 00:00:02,000\rB");
  EXPECT_EQ(m.text.size(), kMergedTextSize - 1);
}

}  // namespace
}  // namespace wb
