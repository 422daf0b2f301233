/*
 * Runs the clipboard reader against small shell scripts in place of its helper program. When read
 * succeeds it hands back a clipboard to open and query; otherwise it returns null and fills in the
 * reason.
 */
#include "murcli/clipboard_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

// A stand-in for the helper: a shell script with the given body.
std::string helper(testkit::TempDir& dir, const std::string& body) {
  auto path = dir.write("clipboard-text", "#!/bin/sh\n" + body + "\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

std::u16string text_of(platform::Clipboard& clip) {
  EXPECT_TRUE(clip.open(0));
  std::u16string text;
  if (clip.is_format_available(platform::CF_TEXT))
    if (auto block = clip.get_data(platform::CF_UNICODETEXT)) text = platform::block_text_w(*block);
  clip.close();
  return text;
}

TEST(ClipboardTool, TheHelpersTextOrItsReason) {
  testkit::TempDir dir;
  std::string reason;
  // The shell's printf turns the escapes into a real CR and LF.
  ClipboardTool text(helper(dir, "printf 'Добър ден\\r\\nвтори ред'"));
  platform::Clipboard* clip = text.read(reason);
  ASSERT_NE(clip, nullptr) << reason;
  EXPECT_EQ(text_of(*clip), u"Добър ден\r\nвтори ред");

  // A helper that prints nothing but exits with 0 means an empty clipboard, not a failure.
  ClipboardTool empty(helper(dir, "exit 0"));
  clip = empty.read(reason);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(text_of(*clip), u"");

  ClipboardTool no_display(helper(dir, "echo 'no display (DISPLAY is not set)'; exit 2"));
  EXPECT_EQ(no_display.read(reason), nullptr);
  EXPECT_EQ(reason, "no display (DISPLAY is not set)");

  // A helper killed by a signal has printed no reason, so a general one is given.
  ClipboardTool crashed(helper(dir, "kill -9 $$"));
  EXPECT_EQ(crashed.read(reason), nullptr);
  EXPECT_EQ(reason, "clipboard-text failed");

  // Here the helper cannot even be started, and the reason carries the system's error text.
  ClipboardTool missing((dir.path() / "nowhere" / "clipboard-text").string());
  EXPECT_EQ(missing.read(reason), nullptr);
  EXPECT_EQ(reason, "cannot run clipboard-text (No such file or directory)");
}

TEST(ClipboardTool, BesideTheProgram) {
  EXPECT_EQ(ClipboardToolPath("/opt/murcli/bin/murcli"), "/opt/murcli/bin/clipboard-text");
}

}  // namespace
}  // namespace wb::murcli
