// The running number in clip and page names: where each switch puts it,
// the rank behind every tenth name, the cut, and the pause for messages.
#include <gtest/gtest.h>

#include <string>

#include "base/live_settings.h"
#include "foundation/rank_lookup.h"
#include "platform/event_pump.h"
#include "speech/clip_names.h"
#include "tests/kit/list_rows.h"

namespace wb {
namespace {

class ClipNames : public testkit::ListRowsTest {
 protected:
  void reset() override {
    testkit::ListRowsTest::reset();
    gl_AUDIO_OGG_INDEX = gl_AUDIO_OGG_INDEX_END = 0;
    platform::default_event_pump().clear();
  }
};

TEST_F(ClipNames, NumberInFrontBehindOrBoth) {
  set_m(rank_rows::wl_english, {{"cat", "9000"}, {"dog", std::nullopt}});
  const std::string long_name(196, 'x');
  const struct {
    uint8_t front, end;
    std::string name;
    const char* key;
    uint32_t number;
    size_t cut;
    std::string expected;
  } kCases[] = {
      {0, 0, "cat", "cat", 7, std::string::npos, "cat"},
      {1, 0, "cat", "cat", 1, std::string::npos, "000001  cat"},
      {1, 0, "cat", "cat", 1234567, std::string::npos, "1234567  cat"},  // more than six digits
      {1, 0, "catapult", "catapult", 3, 12, "000003  cata"},
      {1, 0, "cat", "cat", 1234567, 4, "1234567  "},                     // the number is never cut
      {0, 1, "cat", "cat", 20, std::string::npos, "cat 20 9000"},
      {0, 1, "Cat (H)", "CAT", 20, std::string::npos, "Cat (H) 20 9000"},  // rank found whatever the case
      {0, 1, "cat", "cat", 21, std::string::npos, "cat"},                // only every tenth
      {0, 1, "dog", "dog", 30, std::string::npos, "dog 30"},             // in the list, no rank
      {0, 1, "emu", "emu", 40, std::string::npos, "emu 40"},             // not in the list
      {1, 1, "cat", "cat", 10, kClipNameMax, "000010  cat 10 9000"},
      {1, 1, "cat", "cat", 4294967290u, kClipNameMax, "4294967290  cat 4294967290 9000"},
      // The cut comes before the end addition, which stays whole.
      {1, 1, long_name, "cat", 10, kClipNameMax, "000010  " + std::string(188, 'x') + " 10 9000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.number));
    gl_AUDIO_OGG_INDEX = c.front;
    gl_AUDIO_OGG_INDEX_END = c.end;
    EXPECT_EQ(numbered_name(c.name, c.key, c.number, c.cut), c.expected);
  }
}

TEST_F(ClipNames, MessagesAreDispatchedBeforeEvery250thNumber) {
  platform::MemoryEventPump& pump = platform::default_event_pump();
  int ran = 0;
  pump.post([&] { ++ran; });
  gl_AUDIO_OGG_INDEX = 1;
  numbered_name("cat", "cat", 248, kClipNameMax);
  EXPECT_EQ(ran, 0);
  numbered_name("cat", "cat", 249, kClipNameMax);
  EXPECT_EQ(ran, 1);
  // Without the front number nothing waits for messages.
  pump.post([&] { ++ran; });
  gl_AUDIO_OGG_INDEX = 0;
  numbered_name("cat", "cat", 499, kClipNameMax);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace wb
