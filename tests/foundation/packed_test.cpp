/*
 * Checks the packer and unpacker that turn each byte into a variable-length bit code, using two
 * alphabets: a list one covering 256 codes and a dictionary one covering the first 128. The small
 * helpers size a buffer, call the codec and cut the buffer to the returned length, so the tests
 * can compare plain strings. The expected codes are rebuilt here from the rule for valid code
 * values and then compared with the global tables. Those tables must be built before any packing
 * or unpacking, which the fixture does ahead of each test.
 */
#include "foundation/packed.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "tests/kit/data_builder.h"

namespace wb {
namespace {

using packed_detail::unpack_reference;

// Collects the n smallest valid code values in ascending order, so index k holds the code of the
// k-th alphabet byte. For n = 9 the result is 1 to 8 and then 10, because 9 is not a code value.
std::vector<uint32_t> first_code_values(size_t n) {
  std::vector<uint32_t> v;
  for (uint32_t x = 1; v.size() < n; ++x)
    if (is_code_value(x)) v.push_back(x);
  return v;
}

// The buffer starts at the packer's upper bound for this text length, and the returned byte count
// then trims it. The text may hold zero bytes, since lengths are passed explicitly.
std::string pack(std::string_view text) {
  std::string out(packed_capacity(text.size()), '\0');
  out.resize(size_t(malloc_co2(text.data(), uint32_t(text.size()), 0, out.data(), out.size())));
  return out;
}

// A text longer than cap comes back cut to cap bytes, so callers pass at least the length they
// expect.
std::string unpack(std::string_view packed, size_t cap) {
  std::string out(cap, '\0');
  out.resize(size_t(malloc_de2(packed.data(), uint32_t(packed.size()), 0, out.data(), cap)));
  return out;
}

// Takes the decoding table as an argument, so one reference decoder serves both alphabets. When
// given, total receives the full decoded length.
std::string unpack_ref(const std::array<uint8_t, kCodeTableSize>& table, std::string_view packed,
                       size_t cap, uint64_t* total = nullptr) {
  std::string out(cap, '\0');
  out.resize(size_t(unpack_reference(table, reinterpret_cast<const uint8_t*>(packed.data()),
                                     packed.size(), out.data(), cap, total)));
  return out;
}

std::string random_bytes(std::mt19937& rng, size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = char(rng() & 0xFF);
  return s;
}

class PackedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables are globals shared by all tests here. The recorded boxes are global too, and are
    // cleared so that a test counts just its own.
    build_codec_tables();
    platform::default_message_box_host().clear();
  }
};

TEST_F(PackedTest, CodeValuesFollowTheRule) {
  auto v = first_code_values(256);
  EXPECT_EQ(std::vector<uint32_t>(v.begin(), v.begin() + 12),
            (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13}));
  // The 128th value closes the dictionary range and the 256th the list range, so no assigned code
  // is longer than 10 bits.
  EXPECT_EQ(v[127], 250u);
  EXPECT_EQ(code_length(v[127]), 8);
  EXPECT_EQ(v[255], 735u);
  EXPECT_EQ(code_length(v[255]), 10);
  EXPECT_FALSE(is_code_value(0));
  EXPECT_FALSE(is_code_value(9));    // 1001: two zeros after the first 1
  EXPECT_TRUE(is_code_value(1024));  // leading zeros below the lowest 1 are allowed
}

TEST_F(PackedTest, TablesGiveTheKthCodeToTheKthByte) {
  auto v = first_code_values(256);
  for (size_t k = 0; k < 256; ++k) {
    const CodeEntry e = ascii_co2[kListAlphabet[k]];
    EXPECT_EQ(e.code, v[k]) << k;
    EXPECT_EQ(e.length, code_length(v[k])) << k;
    EXPECT_EQ(ascii_dc2[v[k]], kListAlphabet[k]) << k;
  }
  // Marks the bytes that own a dictionary code; for the rest, the loop below expects length 0, the
  // sign for "no code".
  std::array<bool, 256> in_dict{};
  for (size_t k = 0; k < 128; ++k) {
    in_dict[kDictAlphabet[k]] = true;
    EXPECT_EQ(ascii_co[kDictAlphabet[k]].code, v[k]) << k;
    EXPECT_EQ(ascii_dc[v[k]], kDictAlphabet[k]) << k;
  }
  for (int b = 0; b < 256; ++b) {
    if (!in_dict[size_t(b)]) {
      EXPECT_EQ(ascii_co[size_t(b)].length, 0) << b;
    }
  }
  // A second build changes nothing.
  auto before = ascii_dc2;
  build_codec_tables();
  EXPECT_EQ(before, ascii_dc2);
}

TEST_F(PackedTest, WorkedExample) {
  const std::string text = {char(kListAlphabet[0]), char(kListAlphabet[1]),
                            char(kListAlphabet[8])};
  // The codes are 1, 2 and 10 (indexes 0, 1 and 8). Written lowest bit first, each followed by two
  // zeros, they give 1 00, 01 00, 0101 00. Three more zeros fill the last byte: 10001000 10100000,
  // which is 88 A0.
  EXPECT_EQ(pack(text), "\x88\xA0");
  // The file form adds a space and the unpacked length in decimal.
  EXPECT_EQ(testkit::DataBuilder::packed_file(text), "\x88\xA0 3");
  EXPECT_EQ(unpack("\x88\xA0", 10), text);
}

TEST_F(PackedTest, EmptyText) {
  EXPECT_EQ(pack(""), "");
  char out[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(malloc_de2(out, 0, 0, out, sizeof out), 0u);
  EXPECT_EQ(malloc_cd(out, 0, 0, out, sizeof out), 0u);
  EXPECT_EQ(testkit::DataBuilder::packed_file(""), " 0");
}

TEST_F(PackedTest, RoundTripOfAllBytesAndRandomTexts) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(unpack(pack(all), all.size()), all);

  // A fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(1251);
  for (size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 100, 1000, 65536}) {
    std::string text = random_bytes(rng, n);
    std::string packed = pack(text);
    EXPECT_LE(packed.size(), packed_capacity(n));
    EXPECT_EQ(unpack(packed, n), text) << n;
  }
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

TEST_F(PackedTest, TrailingZeroBitsProduceNothing) {
  std::string text = "abc \xE0\xE1\r\n";
  std::string packed = pack(text);
  // A code needs at least one 1 bit, so added zero bytes must change neither the output nor the
  // total.
  for (size_t extra : {1, 2, 9, 40}) {
    uint64_t total = 0;
    std::string padded = packed + std::string(extra, '\0');
    std::string out(64, '\0');
    out.resize(size_t(malloc_de2(padded.data(), uint32_t(padded.size()), 0, out.data(),
                                 out.size(), &total)));
    EXPECT_EQ(out, text) << extra;
    EXPECT_EQ(total, text.size());
  }
}

TEST_F(PackedTest, DictionaryTableRoundTrip) {
  std::string text(kDictAlphabet.begin(), kDictAlphabet.end());
  text += text;
  std::string packed(packed_capacity(text.size()), '\0');
  packed.resize(size_t(malloc_co(text.data(), uint32_t(text.size()), 0, packed.data(), packed.size())));
  // Back to a single copy of the alphabet; the packed data still holds two, hence the doubled
  // output buffer.
  text = text.substr(0, text.size() / 2);
  std::string out(2 * text.size(), '\0');
  out.resize(size_t(malloc_cd(packed.data(), uint32_t(packed.size()), 0, out.data(), out.size())));
  EXPECT_EQ(out, text + text);
  // List-packed bytes beyond the 128th code decode to 0 with the dictionary table.
  std::string hi = pack(std::string(1, char(kListAlphabet[200])));
  out.assign(4, 'x');
  // The unknown code still counts as one output byte, so the length is kept even though the byte
  // itself is lost.
  EXPECT_EQ(malloc_cd(hi.data(), uint32_t(hi.size()), 0, out.data(), 4), 1u);
  EXPECT_EQ(out[0], '\0');
}

TEST_F(PackedTest, DictionaryPackerLeavesOutBytesOutsideItsAlphabet) {
  platform::default_message_box_host().clear();
  const std::string text = "SMS 7c\n";  // Latin capitals are not in the dictionary alphabet
  std::string packed(packed_capacity(text.size()), '\0');
  packed.resize(size_t(malloc_co(text.data(), uint32_t(text.size()), 0, packed.data(), packed.size())));
  std::string out(16, '\0');
  out.resize(size_t(malloc_cd(packed.data(), uint32_t(packed.size()), 0, out.data(), out.size())));
  EXPECT_EQ(out, " 7c\n");
  // One box for each byte left out, repeats included: S, M and S.
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 3u);
  EXPECT_EQ(platform::default_message_box_host().calls[0].text, u"Error");
}

// The table-driven decoder against the bit-by-bit one, on packed texts and
// on arbitrary bytes (long zero runs, code values beyond the tables).
TEST_F(PackedTest, TableDecoderMatchesReference) {
  std::mt19937 rng(7);
  std::vector<std::string> inputs = {
      std::string(40, '\0'), std::string(40, '\xFF'), std::string(3, '\x80') + std::string(30, '\x01'),
      "\xFF\xE0\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\xC0"};
  for (int i = 0; i < 200; ++i) inputs.push_back(random_bytes(rng, rng() % 300));
  for (int i = 0; i < 50; ++i) inputs.push_back(pack(random_bytes(rng, rng() % 500)));
  for (const std::string& in : inputs) {
    for (int dict = 0; dict < 2; ++dict) {
      const auto& table = dict ? ascii_dc : ascii_dc2;
      uint64_t ref_total = 0, total = 0;
      // 4096 is ample for these inputs: even 299 random bytes hold 2392 bits, and the shortest
      // code with its two closing zeros takes 3, so fewer than 800 bytes come out.
      std::string ref = unpack_ref(table, in, 4096, &ref_total);
      std::string out(4096, '\0');
      auto fn = dict ? malloc_cd : malloc_de2;
      out.resize(size_t(fn(in.data(), uint32_t(in.size()), 0, out.data(), out.size(), &total)));
      ASSERT_EQ(out, ref);
      ASSERT_EQ(total, ref_total);
    }
  }
}

TEST_F(PackedTest, NeverWritesPastTheOutput) {
  std::mt19937 rng(3);
  std::string text = random_bytes(rng, 5000);
  std::string packed = pack(text);
  for (size_t cap : {0, 1, 7, 4096, 4999}) {
    // The 16 '#' bytes past cap are a guard zone that reveals any write beyond the limit.
    std::string out(cap + 16, '#');
    uint64_t total = 0;
    uint64_t n = malloc_de2(packed.data(), uint32_t(packed.size()), 0, out.data(), cap, &total);
    EXPECT_EQ(n, cap);
    // The total counts the whole text even when the output is cut, so a caller can learn the size
    // needed; with cap 0 it is still 5000.
    EXPECT_EQ(total, text.size());
    EXPECT_EQ(out.substr(0, cap), text.substr(0, cap));
    EXPECT_EQ(out.substr(cap), std::string(16, '#')) << cap;
  }
  // Room to spare: the bytes past the text stay as they were, also when
  // zero bytes (which decode to nothing) end the input.
  const std::string zero_tail = packed + std::string(9, '\0');
  std::string roomy(text.size() + 64, '#');
  EXPECT_EQ(malloc_de2(zero_tail.data(), uint32_t(zero_tail.size()), 0, roomy.data(), roomy.size()),
            text.size());
  EXPECT_EQ(roomy.substr(0, text.size()), text);
  EXPECT_EQ(roomy.substr(text.size()), std::string(64, '#'));
  // The packer too.
  std::string out(10 + 16, '#');
  // A full buffer stops the packer at 10 bytes, and these match the start of the complete packed
  // text.
  EXPECT_EQ(malloc_co2(text.data(), uint32_t(text.size()), 0, out.data(), 10), 10u);
  EXPECT_EQ(out.substr(10), std::string(16, '#'));
  EXPECT_EQ(out.substr(0, 10), packed.substr(0, 10));
}

}  // namespace
}  // namespace wb
