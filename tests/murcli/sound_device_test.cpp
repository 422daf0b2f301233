/*
 * Drives DeviceTarget::Write with a fake sound device and checks how stop, skip and pause requests
 * take effect between blocks. The fake's hook runs on the calling thread right after a block is
 * accepted, so a test can raise a RunFlags field at an exact block number. The byte and block
 * counts then show where playback broke off.
 */
#include "murcli/sound_device.h"

#include <gtest/gtest.h>

#include <functional>

namespace wb::murcli {
namespace {

// Records what is played; a hook runs after each block, as a person would
// click between two blocks.
class FakeDevice : public SoundDevice {
 public:
  bool Open(const WaveFormat&, std::string&) override { return true; }
  bool Play(std::span<const uint8_t> bytes, std::string& error) override {
    // A failing block returns before the counters and the hook, so played and blocks count
    // accepted audio only.
    if (fail) {
      error = "device gone";
      return false;
    }
    played += bytes.size();
    ++blocks;
    if (after_block) after_block(blocks);
    return true;
  }
  void Drain() override {}
  void Flush() override { ++flushes; }

  bool fail = false;
  size_t played = 0;
  int blocks = 0, flushes = 0;
  std::function<void(int)> after_block;
};

const WaveFormat kFormat = PcmFormat(1000, 16, 1);  // 200 bytes a tenth of a second
const std::vector<uint8_t> kSecond(2000, 1);

TEST(DeviceTarget, PlaysInTenthsOfASecond) {
  FakeDevice device;
  RunFlags flags;
  DeviceTarget target(device, kFormat, flags);
  std::string error;
  ASSERT_TRUE(target.Write(kSecond, error));
  EXPECT_EQ(device.blocks, 10);
  EXPECT_EQ(target.size(), 2000u);
  device.fail = true;
  EXPECT_FALSE(target.Write(kSecond, error));
  EXPECT_EQ(error, "device gone");
}

TEST(DeviceTarget, StopDropsTheRest) {
  FakeDevice device;
  RunFlags flags;
  // Raised by the third block: 3 x 200 bytes are played, the other 1400 are dropped, and Write
  // still succeeds because a stop is no error.
  device.after_block = [&](int n) { flags.StopRequested = n == 3; };
  DeviceTarget target(device, kFormat, flags);
  std::string error;
  ASSERT_TRUE(target.Write(kSecond, error));
  EXPECT_EQ(device.played, 600u);
  EXPECT_EQ(device.flushes, 1);
}

TEST(DeviceTarget, NextSkipsToTheEndOfTheChunk) {
  FakeDevice device;
  RunFlags flags;
  device.after_block = [&](int n) {
    if (n == 2) flags.PauseChanged = flags.SkipRequested = flags.Paused = true;
  };
  DeviceTarget target(device, kFormat, flags);
  std::string error;
  ASSERT_TRUE(target.Write(kSecond, error));
  ASSERT_TRUE(target.Write(kSecond, error)) << "still the same chunk";
  EXPECT_EQ(device.played, 400u);
  EXPECT_FALSE(flags.SkipRequested);
  EXPECT_FALSE(flags.Paused) << "next clears the pause";
  // Until EndOfChunk is called, a further Write still belongs to the skipped chunk and adds
  // nothing to the 400 bytes of the first two blocks.
  ASSERT_TRUE(target.EndOfChunk(error));
  ASSERT_TRUE(target.Write(kSecond, error));
  EXPECT_EQ(device.played, 2400u) << "the next chunk plays";
}

TEST(DeviceTarget, PauseWaitsForResume) {
  FakeDevice device;
  RunFlags flags;
  device.after_block = [&](int n) {
    if (n == 1) flags.Paused = flags.PauseChanged = true;
  };
  DeviceTarget target(device, kFormat, flags);
  target.pause_poll = std::chrono::milliseconds(1);
  int rounds = 0, blocks_while_paused = -1;
  target.on_wait = [&] {
    // The hook runs inside Write, so it alone can end the pause here: four rounds return at once,
    // the fifth records the block count and clears Paused.
    if (++rounds < 5) return;
    blocks_while_paused = device.blocks;
    flags.Paused = false;  // the resume message
  };
  std::string error;
  ASSERT_TRUE(target.Write(kSecond, error));
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ(blocks_while_paused, 1) << "nothing played while paused";
  EXPECT_EQ(device.played, 2000u);
  EXPECT_FALSE(flags.PauseChanged);
}

}  // namespace
}  // namespace wb::murcli
