// Streams between panes, files and memory; output lines.
#include "base/pane_handles.h"
#include "shell/files/pane_streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "text/cp1251.h"
#include "platform/dialog_items.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "tests/kit/temp_dir.h"

using namespace wb;
using namespace wb::platform;

namespace {

std::u16string u16(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }
std::u16string path16(const std::filesystem::path& p) { return cp1251::utf8_to_utf16(p.string()); }
// Reads bytes unchanged, so CR LF pairs and the zero bytes of UTF-16 can be compared exactly.
std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream functions leave their last pane and buffer in globals, and the output functions write
// to global files. Tests use local panes, buffers and files for these, so TearDown clears the
// pointers before another test could follow them.
struct Streams : ::testing::Test {
  void SetUp() override {
    default_message_box_host().clear();
    default_status_labels().clear();
  }
  void TearDown() override {
    gl_stream_RE = nullptr;
    gl_stream_bottom = nullptr;
    fl_output = fl_output_bg = nullptr;
    default_dialog_items().clear();
    default_message_box_host().clear();
  }
  testkit::TempDir dir;
  MemoryRichPane pane;
};

}  // namespace

// Reading starts where the file stands, not at its beginning: after skipping 5 bytes of "skip me"
// only "me" arrives. The row that starts at the end must still clear "old" out of the pane.
TEST_F(Streams, PlainFileFromItsPositionReplacesTheContent) {
  struct Case {
    std::string bytes;
    long skip;
    const char* text;
  } cases[] = {{"", 0, ""}, {"abc", 3, ""}, {"\xE4\xE0\r\nlast line", 0, "да\rlast line"}, {"skip me", 5, "me"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    pane.set_text(u"old");
    auto file = dir.write("f.txt", c.bytes);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    std::fseek(f, c.skip, SEEK_SET);
    StreamFileIntoRichEdit(f, &pane);
    // The loader leaves the file open, so closing it is up to the caller.
    std::fclose(f);
    EXPECT_EQ(pane.get_text(), u16(c.text));
  }
  EXPECT_TRUE(default_message_box_host().calls.empty());
}

TEST_F(Streams, RtfCopyBetweenPanesWithSizeAndProgress) {
  MemoryRichPane source, target;
  source.set_text(u16("Заглавие\r\nтекст ɔ"));
  source.set_selection({0, 8});
  // A bold, coloured heading gives the RTF some formatting to carry, which the comparison of runs
  // below checks along with the text.
  source.set_char_format(SCF_SELECTION, CharFormat{CFM_COLOR | CFM_BOLD, CFE_BOLD, 0x010101, 0, 0});
  int size = 0;
  // The first pass only measures the RTF; the second, below, fills a buffer of that size. Both
  // must agree to the byte.
  StreamCheckSize(&size, &source);
  ASSERT_GT(size, 0);
  // One byte more than measured leaves room for the closing NUL. Filling with FF proves that the
  // NUL was written and was not there already.
  std::string buffer(size_t(size) + 1, '\xFF');
  gl_stream_bottom = buffer.data();
  EXPECT_EQ(StreamRichEditInfoString(buffer.data(), buffer.size(), &source), size_t(size));
  EXPECT_EQ(buffer[size_t(size)], '\0');
  EXPECT_EQ(gl_stream_RE, &source);

  // The target is registered as an item of a dialog, because the progress is shown in the title of
  // the dialog that holds the pane.
  Window dialog = default_dialog_items().add(0x700, 1171, &target) ? 0x700 : 0;
  StreamRtfStringIntoRichEdit(buffer.c_str(), &target);
  EXPECT_EQ(gl_stream_RE, &target);
  EXPECT_EQ(target.get_text(), source.get_text());
  EXPECT_EQ(target.format_runs(0, -1), source.format_runs(0, -1));
  // The dialog's title counted up to the text's length.
  std::vector<std::u16string> titles;
  for (auto& s : default_status_labels().history())
    if (s.window == dialog && s.control_id == kWindowTitle) titles.push_back(s.text);
  ASSERT_FALSE(titles.empty());
  // The count ends at the length of the RTF in bytes, which is not the number of letters in the
  // pane.
  EXPECT_EQ(titles.back(), cp1251::to_utf16(std::to_string(size)));

  // A buffer too small is cut, never overrun.
  char small[9];
  // The call is told 8 of the 9 bytes. It may write 7 characters and a NUL, and the '#' in the
  // ninth shows that it stopped there.
  small[8] = '#';
  EXPECT_EQ(StreamRichEditInfoString(small, 8, &source), 7u);
  EXPECT_EQ(std::string(small), buffer.substr(0, 7));
  EXPECT_EQ(small[8], '#');
}

// Neither of the two groups is closed. The text read so far stays in the pane, and the damage is
// reported once.
TEST_F(Streams, DamagedRtfLoadsWhatItCanAndSaysSo) {
  StreamRtfStringIntoRichEdit("{\\rtf1 good part\\par {\\b cut", &pane);
  EXPECT_EQ(pane.get_text(), u"good part\rcut");
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(default_message_box_host().calls[0].caption, u"Oops!");
}

TEST_F(Streams, SaveRtfWritesAFileThatReadsBack) {
  pane.set_text(u16("дума {x}"));
  auto file = dir.path() / "FILE.rtf";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  StreamSaveRtf(f, &pane);
  std::fclose(f);
  MemoryRichPane back;
  StreamRtfStringIntoRichEdit(read_all(file), &back);
  EXPECT_EQ(back.get_text(), pane.get_text());
  // A stream that cannot be written: the box, and the stream stops.
  std::FILE* ro = std::fopen(file.c_str(), "rb");
  StreamSaveRtf(ro, &pane);
  std::fclose(ro);
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(default_message_box_host().calls[0].text, u"EditStreamCallbackSaveRtf fwrite failed");
}

TEST_F(Streams, LoadFileToReShowsDisplayLettersAndCreatesAMissingFile) {
  auto file = dir.write("entries.txt", "[\xFD\xA7] \x9F\r\nend");  // э § џ stored
  EXPECT_EQ(LoadFileToRe(path16(file).c_str(), &pane), 1);
  // Stored bytes are turned into the letters shown: FD becomes U+04D9, A7 becomes U+0283, and 9F
  // becomes two characters, U+0438 with the grave U+0300.
  EXPECT_EQ(pane.get_text(), u"[\u04D9\u0283] \u0438\u0300\rend");
  // Undo must not take the user back to the pane as it was before the load.
  EXPECT_FALSE(pane.can_undo());
  auto missing = dir.path() / "new.txt";
  pane.set_text(u"x");
  // A missing file counts as success here: it is created empty and the pane is emptied to match.
  EXPECT_EQ(LoadFileToRe(path16(missing).c_str(), &pane), 1);
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_EQ(pane.get_text(), u"");
  pane.set_text(u"kept");
  // The folder is missing too, so the file cannot be created: the result is 0 and the pane keeps
  // its text.
  EXPECT_EQ(LoadFileToRe(path16(dir.path() / "no" / "such.txt").c_str(), &pane), 0);
  EXPECT_EQ(pane.get_text(), u"kept");
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(default_message_box_host().calls[0].text.rfind(u"Cannot open ", 0), 0u);
}

TEST_F(Streams, OpenedFileAndMemoryBlock) {
  auto file = dir.write("log.txt", "one\r\n\x9F");
  std::FILE* f = std::fopen(file.c_str(), "rb");
  EXPECT_EQ(LoadOpenedFileToRe(f, &pane), 1);
  // Six bytes: three letters, CR, LF and 9F.
  EXPECT_EQ(std::ftell(f), 6);  // still open, at its end
  std::fclose(f);
  EXPECT_EQ(pane.get_text(), u"one\r\u045F") << "no display letters here";

  MemoryRichPane dict;
  // The block goes into this global pane, not into the one passed. The passed pane matters by its
  // content: empty, the load goes ahead; with ten characters in it, the dictionary is left as it
  // is.
  hAddReDictionary = &dict;
  const char block[] = "ab\0\ncd\0ef\0\0tail";
  MemoryRichPane length;
  // The size less one leaves out the NUL the compiler adds to the literal. The double NUL inside
  // ends the text, so "tail" is not loaded.
  FileInMemoryToRichEdit(std::string_view(block, sizeof block - 1), &length);
  EXPECT_EQ(dict.get_text(), u"ab\rcd ef") << "NUL before LF: CR (one break with the LF); else a blank";
  dict.set_text(u"same");
  length.set_text(u"0123456789");
  FileInMemoryToRichEdit(std::string_view(block, sizeof block - 1), &length);
  EXPECT_EQ(dict.get_text(), u"same");
  // A block without its double NUL stops at its end.
  length.set_text(u"");
  FileInMemoryToRichEdit(std::string_view("xy\0z", 4), &length);
  EXPECT_EQ(dict.get_text(), u"xy z");
  // The pane is local to the test, so the global must let go of it before it is gone.
  hAddReDictionary = nullptr;
}

// The text run reads a pane's 8-bit copy up to its first NUL: none of the
// loaders leaves one in a pane.
TEST_F(Streams, EveryLoaderReadsANulAsABlank) {
  const auto file = dir.write("nul.txt", std::string("a\0b", 3));
  const std::function<void()> loaders[] = {
      [&] {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        StreamFileIntoRichEdit(f, &pane);
        std::fclose(f);
      },
      [&] { LoadFileToRe(path16(file).c_str(), &pane); },
      [&] {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        LoadOpenedFileToRe(f, &pane);
        std::fclose(f);
      },
      [&] { StreamBytesIntoRichEdit(std::string("a\0b", 3), &pane); },
  };
  for (size_t i = 0; i < std::size(loaders); ++i) {
    SCOPED_TRACE(i);
    // Reset before each loader, so that the result of the one before cannot pass for this one's.
    pane.set_text(u"x");
    loaders[i]();
    EXPECT_EQ(pane.get_text(), u"a b");
  }
}

// The number asks for line breaks and only its low byte counts: 2 gives two, while 256 is 0 as a
// byte and gives none. A null text writes just the breaks, and a null file is passed over.
TEST_F(Streams, OutputLinesTakeTheCountAsAByte) {
  auto a = dir.path() / "output.txt", b = dir.path() / "output_bg.txt";
  fl_output = std::fopen(a.c_str(), "wb");
  fl_output_bg = std::fopen(b.c_str(), "wb");
  OutputTxt(nullptr, 2);
  OutputTxt("x", 256);
  OutputTxtW(u"я", 1);
  OutputTxtBg("\xE4\xE0", 0);
  EXPECT_EQ(read_all(b), "\xE4\xE0") << "on disk at once, without a line break";
  OutputTxtBgW(nullptr, 1);
  OutputCyr("c", 1, fl_output_bg);
  OutputCyr("ignored", 1, nullptr);
  std::fclose(fl_output);
  std::fclose(fl_output_bg);
  // The wide function writes UTF-16, so its break takes four bytes, 0D 00 0A 00, against two for
  // the 8-bit ones. Lengths are given because the literals hold NULs.
  EXPECT_EQ(read_all(a), std::string("\r\n\r\nx") + std::string("\x4F\x04\r\0\n\0", 6));
  EXPECT_EQ(read_all(b), std::string("\xE4\xE0") + std::string("\r\0\n\0", 4) + "c\r\n");
}
