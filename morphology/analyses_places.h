// Where the analyses of a word-form table's homographs (records of two
// readings or more) start in its analyses pool, kept apart from the
// records: five records in six have none (of the real forms), so a place
// in every record would mostly cost four bytes for nothing.
//
// The records go in blocks of 384, each one cache line: its first word
// the count of homographs in the blocks before it, its second the count
// before each of its six words of bits (nine bits each, the first 0),
// then a bit for each of its records that has analyses. The places
// follow, one for each set bit, in record order. A record's place costs
// one line of bits, one bit count and one place.
//
// As an image section (little-endian): u64 records, u64 places, zeros to
// 64 bytes, the blocks (eight u64 each), the places (u32 each), zeros to
// a multiple of 8 bytes. A section whose counts, block counts or bits do
// not add up is refused; the places themselves are checked by the reader,
// against its pool, at each read.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace wb {

inline constexpr uint32_t kNoPlace = 0xFFFFFFFFu;

// A view of the blocks and places (a maker's, or an image's).
struct AnalysesPlaces {
  static constexpr size_t kBlockWords = 8;  // a cache line: the counts, then six words of bits
  static constexpr size_t kBitWords = kBlockWords - 2;
  static constexpr size_t kBlockRecords = kBitWords * 64;
  static constexpr int kCountBits = 9;  // a count before a word of bits: at most 320

  const uint64_t* blocks = nullptr;  // kBlockWords words each
  size_t block_count = 0;
  const uint32_t* places = nullptr;
  size_t place_count = 0;

  // The place of record `i`'s analyses; kNoPlace when it has none or is
  // past the records.
  uint32_t place_of(size_t i) const {
    const size_t b = i / kBlockRecords;
    if (b >= block_count) return kNoPlace;
    const uint64_t* block = blocks + b * kBlockWords;
    const size_t k = i % kBlockRecords, word = k / 64;
    const uint64_t bit = uint64_t(1) << (k % 64);
    if (!(block[2 + word] & bit)) return kNoPlace;
    const uint64_t rank = block[0] + ((block[1] >> (kCountBits * word)) & ((uint64_t(1) << kCountBits) - 1)) +
                          uint64_t(std::popcount(block[2 + word] & (bit - 1)));
    return rank < place_count ? places[rank] : kNoPlace;
  }
};

// The blocks and places made record by record, in order.
class AnalysesPlacesMaker {
 public:
  // The next record's place; kNoPlace when it has no analyses.
  void add(uint32_t place);
  size_t records() const { return records_; }
  // Valid until the next add.
  AnalysesPlaces view() const;
  // The image section.
  std::vector<uint8_t> bytes() const;

 private:
  std::vector<uint64_t> blocks_;
  std::vector<uint32_t> places_;
  size_t records_ = 0;
};

// The section of an image of `records` records into `out`; false when it
// is not whole or its counts and bits do not add up.
bool read_analyses_places(std::span<const uint8_t> bytes, uint64_t records, AnalysesPlaces& out);

}  // namespace wb
