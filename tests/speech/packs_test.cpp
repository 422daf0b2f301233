// Packs and their index: the disguised index values, part lists with their
// continuation entries and aliases, clips read from the pack file or from
// its memory copy, and packs that are broken.
#include <gtest/gtest.h>

#include <set>

#include "base/folders.h"
#include "speech/packs.h"
#include "tests/kit/temp_dir.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;

class Packs : public speech_test::SpeechTest {};

std::string decoded(const std::string& key) {
  std::string out;
  EXPECT_EQ(uncompress_audio82(key.c_str(), out), 1) << key;
  return out;
}

TEST_F(Packs, CompressedPartListsDecode) {
  EXPECT_EQ(decompress_audio_parts(std::string("abcd/efghij\x03k\x01")), "ab cd efg hij k");
  EXPECT_EQ(decompress_audio_parts("\x01"), "");
  EXPECT_EQ(decompress_audio_parts("ab/cd"), "ab");  // what follows the last marker is ignored
  // A run that is no whole number of names keeps its tail, so that the
  // fault shows up as a missing part instead of vanishing.
  EXPECT_EQ(decompress_audio_parts("abc/"), "ab c");
  const std::vector<std::string> names = {"ab", "cd", "efg", "hij", "k", "x9"};
  EXPECT_EQ(decompress_audio_parts(compress_audio_parts(names)), "ab cd efg hij k x9");
  EXPECT_EQ(compress_audio_parts({}), "\x01");
}

TEST_F(Packs, AliasCountsInBase252) {
  EXPECT_EQ(decompress_alias252("\x0B"), 9u);
  EXPECT_EQ(decompress_alias252("\x21"), 29u);
  EXPECT_EQ(decompress_alias252("\x02\x02"), 253u);
  EXPECT_EQ(decompress_alias252("\x02\x02\x02\x02\x02"), 0u);  // more than four digits
  for (uint32_t n : {0u, 8u, 9u, 10u, 11u, 28u, 29u, 251u, 252u, 63503u, 63504u, 16003008u, 4000000000u}) {
    SCOPED_TRACE(n);
    const std::string alias = compress_alias252(n);
    for (unsigned char b : alias) EXPECT_TRUE(b != 0 && b != 10 && b != 13 && b != 32);
    EXPECT_EQ(decompress_alias252(alias), n);
  }
}

TEST_F(Packs, ContinuationEntriesBuildOnTheEntryBefore) {
  const std::string alias0 = compress_alias252(0), alias1 = compress_alias252(1), alias2 = compress_alias252(2);
  set_raw(speech_row::b_english_ao82, {
                                          {"word1", "aabbcc/"},
                                          {"word2", "/" + alias0 + " dd/"},    // keeps all, adds dd
                                          {"word3", "/" + alias2},             // keeps the first two
                                          {"word4", "/" + alias1 + " eee\x03"}, // first one, then eee
                                          {"zz", "x\x01"},
                                      });
  EXPECT_EQ(decoded("word1"), "aa bb cc");
  EXPECT_EQ(decoded("word2"), "aa bb cc dd");
  EXPECT_EQ(decoded("WORD3"), "aa bb");
  EXPECT_EQ(decoded("word4"), "aa eee");
  EXPECT_EQ(decoded("zz"), "x");
  std::string out;
  EXPECT_EQ(uncompress_audio82("nothing", out), -1);
}

TEST_F(Packs, AContinuationWithoutABaseIsRefused) {
  set_raw(speech_row::b_english_ao82, {{"a", "/" + compress_alias252(1)}, {"b", "xy/"}});
  std::string out;
  EXPECT_EQ(uncompress_audio82("a", out), -1);
  EXPECT_EQ(decoded("b"), "xy");
}

TEST_F(Packs, IndexValuesUndoTheDisguiseWithTheStoredSpelling) {
  PackWriter w;
  ASSERT_TRUE(w.add_part("Ab", speech_test::tone(10, 1)));
  ASSERT_TRUE(w.add_part("c", speech_test::tone(7, 2)));
  EXPECT_FALSE(w.add_part("AB", speech_test::tone(3, 3)));  // the same name but for case
  EXPECT_FALSE(w.add_part("a/", speech_test::tone(3, 3)));
  install(w);
  std::vector<uint8_t> out;
  EXPECT_EQ(audio_to_buffer("aB", kPackListFirst + 8, out), 10);  // asked in another case
  EXPECT_EQ(audio_to_buffer("c", kPackListFirst + 8, out), 7);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(audio_to_buffer("zz", kPackListFirst + 8, out), -1);
  // The stored value is no plain offset and length.
  EXPECT_NE(w.part_index()[0].second, "0 10");
}

// A part over bytes the pack holds already adds none; a stretch outside
// the pack, or a repeated name, is refused.
TEST_F(Packs, APartMayNameAStretchOfAnotherPartsBytes) {
  PackWriter w;
  ASSERT_TRUE(w.add_part("a", speech_test::tone(6, 1)));
  ASSERT_TRUE(w.add_part("b", speech_test::tone(4, 2)));
  ASSERT_TRUE(w.add_range("c", 4, 4));  // the end of a and the start of b
  EXPECT_FALSE(w.add_range("d", 8, 3));
  EXPECT_FALSE(w.add_range("e", -1, 2));
  EXPECT_FALSE(w.add_range("A", 0, 2));
  EXPECT_EQ(w.pack().size(), 10u);
  install(w);
  std::vector<uint8_t> out;
  EXPECT_EQ(audio_to_buffer("c", kPackListFirst + 8, out), 4);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 1, 2, 2}));
  EXPECT_EQ(audio_to_buffer("d", kPackListFirst + 8, out), -1);
}

// A writer whose bytes go to a sink as it goes (the set-up's large pack)
// places its later parts, and stretches over bytes sent, as one that kept
// them all: the bytes sent, in order, are the pack.
TEST_F(Packs, BytesSentAwayLeaveThePartsWhereTheyWere) {
  PackWriter whole, sent;
  std::vector<uint8_t> pack;
  for (PackWriter* w : {&whole, &sent}) {
    ASSERT_TRUE(w->add_part("a", speech_test::tone(6, 1)));
    if (w == &sent)
      sent.send_bytes_to([&](std::span<const uint8_t> b) { pack.insert(pack.end(), b.begin(), b.end()); });
    EXPECT_EQ(w->size(), 6);
    ASSERT_TRUE(w->add_part("b", speech_test::tone(4, 2)));
    ASSERT_TRUE(w->add_range("c", 4, 4));  // over the end of a and the start of b
    EXPECT_FALSE(w->add_range("d", 8, 3));
    ASSERT_TRUE(w->add_word("ab", {"a", "c"}));
  }
  EXPECT_TRUE(sent.pack().empty());
  EXPECT_EQ(sent.size(), 10);
  EXPECT_EQ(pack, whole.pack());
  EXPECT_EQ(sent.part_index(), whole.part_index());
  EXPECT_EQ(sent.part_lists(), whole.part_lists());
}

// Fresh part names are all different, letter case folded, and of two or
// three bytes; past the last one there is none rather than a repeat.
TEST(PackWriterNames, EveryPartNameIsItsOwn) {
  std::set<std::string> folded;
  for (size_t n = 0; n < PackWriter::kPartNames; ++n) {
    const std::string name = PackWriter::part_name(n);
    ASSERT_TRUE(name.size() == 2 || name.size() == 3) << n;
    ASSERT_TRUE(folded.insert(cp1251::to_lower(name)).second) << n;
  }
  EXPECT_GT(PackWriter::kPartNames, 300000u);
  EXPECT_EQ(PackWriter::part_name(PackWriter::kPartNames), "");
}

TEST_F(Packs, MemoryCopyServesPack8AndLeavesOtherPacksOnTheirFiles) {
  testkit::TempDir dir;
  PackWriter w8;
  ASSERT_TRUE(w8.add_part("p1", speech_test::tone(100, 5)));
  install(w8);
  dir_alt = dir.path();
  dir.write("audio8/audio", std::string(w8.pack().begin(), w8.pack().end()));
  dir.write("audio3/audio", "0123456789");
  set_raw(speech_row::b_english_ao3, {{"seven", index_value("seven", 3, 4)}});
  gl_audio_fl[8].reset();  // from the file, as at start-up
  open_audio_files();
  ASSERT_TRUE(gl_audio_fl[8] && gl_audio_fl[3]);
  EXPECT_EQ(fill_gl_BIG8(), 1);
  EXPECT_EQ(fill_gl_BIG8(), 1);  // already there
  const long reads = gl_audio_fl[8]->file_reads();
  std::vector<uint8_t> out;
  EXPECT_EQ(audio_to_buffer("p1", kPackListFirst + 8, out), 100);
  EXPECT_EQ(gl_audio_fl[8]->file_reads(), reads);
  EXPECT_EQ(audio_to_buffer("seven", kPackListFirst + 3, out), 4);
  EXPECT_EQ(std::string(out.end() - 4, out.end()), "3456");
  EXPECT_EQ(gl_audio_fl[3]->file_reads(), 1);
}

TEST_F(Packs, MissingFoldersAreNamedAndTheOtherPacksOpen) {
  testkit::TempDir dir;
  dir_alt = dir.path();
  dir.write("audio7/audio", "abc");
  set_raw(speech_row::b_english_ao3, {{"x", index_value("x", 0, 1)}});
  set_raw(speech_row::b_english_ao7, {{"y", index_value("y", 1, 2)}});
  open_audio_files();
  EXPECT_FALSE(gl_audio_fl[3]);
  EXPECT_TRUE(gl_audio_fl[7]);
  const auto boxes = box_texts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Папката " + (dir.path() / "audio3").string() + " липсва!");
  std::vector<uint8_t> out;
  EXPECT_EQ(audio_to_buffer("x", kPackListFirst + 3, out), -1);  // tried again, still missing
  EXPECT_EQ(box_texts().back(), "Липсва папката " + (dir.path() / "audio3").string());
  EXPECT_EQ(audio_to_buffer("y", kPackListFirst + 7, out), 2);
}

TEST_F(Packs, BrokenIndexValuesAndClipsOutsideThePackAreNamed) {
  set_audio_pack_bytes(8, std::vector<uint8_t>(50, 9));
  set_raw(speech_row::b_english_ao8, {
                                         {"nb", "12345"},                              // no blank
                                         {"nn", "abc def"},                            // no numbers
                                         {"far", index_value("far", 1000, 10)},        // past the end
                                         {"cut", index_value("cut", 40, 30)},          // runs over the end
                                         {"ok", index_value("ok", 0, 50)},
                                     });
  std::vector<uint8_t> out;
  EXPECT_EQ(audio_to_buffer("nb", 88, out), -1);
  EXPECT_EQ(box_texts().back(), "Broken File");
  EXPECT_EQ(audio_to_buffer("nn", 88, out), -1);
  EXPECT_NE(box_texts().back().find("\"nn\""), std::string::npos);
  EXPECT_EQ(audio_to_buffer("far", 88, out), -1);
  EXPECT_NE(box_texts().back().find("\"far\" lies outside pack 8"), std::string::npos);
  EXPECT_EQ(audio_to_buffer("cut", 88, out), 10);  // what the pack holds, and a word about it
  EXPECT_NE(box_texts().back().find("\"cut\" is cut short in pack 8: 10 of 30 bytes"), std::string::npos);
  EXPECT_EQ(out.size(), 10u);
  // The memory copy refuses a clip outside it without reading past it.
  ASSERT_EQ(fill_gl_BIG8(), 1);
  EXPECT_EQ(audio_to_buffer("cut", 88, out), -1);
  EXPECT_EQ(audio_to_buffer("ok", 88, out), 50);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(Packs, APartListLongerThanTheOldBufferIsDecodedWhole) {
  std::vector<std::string> names;
  for (size_t i = 0; i < 3000; ++i) names.push_back(PackWriter::part_name(i % 1296));
  set_raw(speech_row::b_english_ao82, {{"long", compress_audio_parts(names)}});
  std::string out;
  ASSERT_EQ(uncompress_audio82("long", out), 1);
  EXPECT_EQ(out.size(), 3000u * 3 - 1);  // 3000 names of two bytes, blanks between
}

}  // namespace
}  // namespace wb
