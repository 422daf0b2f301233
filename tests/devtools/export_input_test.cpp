// The exporter's input: a file read only as far as the main token table
// takes it, filling the table exactly as the whole file would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/export/export_input.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

namespace fs = std::filesystem;

constexpr size_t kChunk = 512;

// A text of `items` words, abbreviations and dashes, with commas, stops,
// line breaks and double blanks between them, in a repeatable order.
std::string varied_text(int items, const char* between = nullptr) {
  static const char* const kItems[] = {"котка", "куче", "и", "т.е.", "Той", "дойде", "но", "после", "1990г.",
                                       "rock'n'roll", "—", "каза", "тя", "дълго", "вървяха", "boys'", "1,5",
                                       "край", "„Да“", "Когато", "ще", "дойде", "пак", "думата"};
  uint32_t x = 12345;
  std::string out;
  for (int i = 0; i < items; ++i) {
    x = x * 1103515245u + 12345u;
    out += kItems[(x >> 16) % std::size(kItems)];
    if (between != nullptr) {
      out += between;
      continue;
    }
    switch ((x >> 8) % 11) {
      case 0: out += ", "; break;
      case 1: out += ".\r\n"; break;
      case 2: out += "  "; break;
      default: out += ' ';
    }
  }
  return out;
}

class ExportInputTest : public ExportWorld {
 protected:
  // The main table after the exporter's fast run over a 1251 text.
  std::vector<std::string> table(std::string text_1251) {
    translate_text({.text = text_1251,
                    .src = &right_,
                    .report = &left_,
                    .label = hBigLabel,
                    .text_given = true,
                    .fast = true,
                    .tag = kTagMainOriginal});
    std::vector<std::string> out;
    for (const TextToken* t = sen_floorR; t < sen_ndR; ++t) out.push_back(std::string(t->separator) + "|" + t->word);
    return out;
  }
  ExportInput read(const std::string& name, const std::string& bytes) {
    const fs::path file = dir_.write(name, bytes);
    ExportInput in;
    std::string why;
    EXPECT_TRUE(read_export_input(file, words_in_file_capacity(), in, why, kChunk)) << why;
    EXPECT_EQ(in.size, bytes.size());
    return in;
  }
  testkit::TempDir dir_;
};

// UTF-16 bytes of a UTF-8 text, with the byte-order mark.
std::string utf16(const std::string& utf8, bool big) {
  std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : cp1251::utf8_to_utf16(utf8)) {
    const char hi = char(u >> 8), lo = char(u & 0xFF);
    out += big ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

TEST_F(ExportInputTest, ABigFileIsReadOnlyAsFarAsTheTableTakes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string whole;  // the whole text in 1251
    bool as_is;         // the text is the bytes read, as they are
  };
  std::string broken = varied_text(6000);
  broken.insert(3000, "\xFF");  // one byte that is not UTF-8: the whole text is 1251
  const std::string utf8 = varied_text(6000), nearest = cp1251::from_utf8_nearest(utf8);
  // Past the part read, a 1251 quote mark or a last letter cut short: the
  // file is 1251 all the same.
  std::string late_quote = utf8;
  late_quote.insert(late_quote.find(' ', late_quote.size() - 2000), " \x94");
  const std::string late_cut = utf8 + " \xD0";
  const std::vector<Case> cases = {
      {"utf8.txt", utf8, nearest, false},
      {"1251.txt", cp(utf8), cp(utf8), true},
      {"broken.txt", broken, broken, true},
      {"late_quote.txt", late_quote, late_quote, true},
      {"late_cut.txt", late_cut, late_cut, true},
      {"no_blanks.txt", cp(varied_text(6000, "—")), cp(varied_text(6000, "—")), true},  // no blank to stop at
      {"utf16le.txt", utf16(utf8, false), nearest, false},
      {"utf16be.txt", utf16(utf8, true), nearest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExportInput in = read(c.name, c.bytes);
    EXPECT_TRUE(in.cut());
    EXPECT_LT(in.read, in.size / 2);
    const std::string& whole = c.whole;
    if (c.as_is) {
      EXPECT_EQ(in.text, c.bytes.substr(0, in.read));
    }
    const std::vector<std::string> from_part = table(in.text);
    EXPECT_GE(main_token_table.count(), main_token_table.max_real);  // the part fills the table
    EXPECT_EQ(from_part, table(whole));
  }
}

TEST_F(ExportInputTest, ASmallFileIsReadWhole) {
  const ExportInput in = read("small.txt", "Кратък текст, т.е. малък.");
  EXPECT_FALSE(in.cut());
  EXPECT_EQ(in.read, in.size);
  EXPECT_EQ(in.text, cp("Кратък текст, т.е. малък."));
  ExportInput none;
  std::string why;
  EXPECT_FALSE(read_export_input(dir_.path() / "missing.txt", 100, none, why));
  EXPECT_FALSE(why.empty());
}

// UTF-16 by its mark, in pieces that cut units and surrogate pairs, and
// RTF through our reader; what cannot be decoded becomes a question mark.
TEST_F(ExportInputTest, UnicodeAndRtfFilesAreReadAsText) {
  const std::string text = "Котка 😀 и куче.\r\nДруг ред.";  // a surrogate pair in UTF-16
  const std::string want = cp("Котка ?? и куче.\r\nДруг ред.");
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"le.txt", utf16(text, false), want},
      {"be.txt", utf16(text, true), want},
      {"odd.txt", utf16("Да", false) + "x", cp("Да?")},     // an odd last byte
      {"lone.txt", utf16("Да", true) + "\xD8\x01", cp("Да?")},  // a high surrogate at the end
      {"doc.rtf", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'ca\'ee\'f2\'ea\'e0.\par \u1082?\'f3\'f7\'e5.\par})",
       cp("Котка.\r\nкуче.")},
  };
  for (size_t chunk : {size_t(3), size_t(4), size_t(7), kExportReadChunk}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(chunk));
      ExportInput in;
      std::string why;
      ASSERT_TRUE(read_export_input(dir_.write(c.name, c.bytes), words_in_file_capacity(), in, why, chunk)) << why;
      EXPECT_FALSE(in.cut());
      EXPECT_EQ(in.text, c.text);
      EXPECT_EQ(in.size, c.bytes.size());
    }
  }
  ExportInput in;
  std::string why;
  ASSERT_TRUE(read_export_input(dir_.write("cut.rtf", R"({\rtf1 \'ca\'ee)"), 100, in, why));
  EXPECT_FALSE(in.damaged.empty());
}

// The text would end at a NUL byte and lose the rest without a word: such
// a file is no text to export.
TEST_F(ExportInputTest, AFileWithANulByteIsRefused) {
  ExportInput in;
  std::string why;
  const std::string bytes = varied_text(300) + std::string(1, '\0') + varied_text(300);
  EXPECT_FALSE(read_export_input(dir_.write("nul.txt", bytes), words_in_file_capacity(), in, why, kChunk));
  EXPECT_EQ(why, "a NUL byte at byte " + std::to_string(bytes.find('\0')) + ": not a text");
  // Past the part exported it does not matter.
  const std::string late = varied_text(6000) + std::string(1, '\0');
  EXPECT_TRUE(read_export_input(dir_.write("late.txt", late), words_in_file_capacity(), in, why, kChunk)) << why;
  EXPECT_TRUE(in.cut());
}

}  // namespace
}  // namespace wb::exporttest
