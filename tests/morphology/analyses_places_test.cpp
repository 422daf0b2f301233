// The homographs' analyses places kept apart from the records: every
// record's place reads back as a place in the record would have given it,
// from the maker and from its image section; a section whose counts or
// bits do not add up is refused.
#include "morphology/analyses_places.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace wb {
namespace {

constexpr size_t kPlacesPerBlock = AnalysesPlaces::kBlockRecords;

// Each record's place (kNoPlace: none), as a record of its own held it.
using PlaceList = std::vector<uint32_t>;

// Gives each record chosen by the predicate a distinct place and the rest kNoPlace. Ascending
// places start at 0 with uneven gaps of 9 to 15: if records 0 and 1 are both chosen they get 0 and
// 9, and the next gets 19. Descending ones start near the top of the positive 32-bit range and
// drop by 17, so a reader that relied on rising places would fail.
PlaceList places_where(size_t records, const std::function<bool(size_t)>& homograph, bool descending = false) {
  PlaceList p(records, kNoPlace);
  uint32_t at = descending ? 0x7FFFFFF0u : 0;
  for (size_t i = 0; i < records; ++i)
    if (homograph(i)) {
      p[i] = at;
      at = descending ? at - 17 : at + 9 + uint32_t(i % 7);
    }
  return p;
}

// Records without a place are added too, because a record's number is simply its position in the
// order of the add calls.
AnalysesPlacesMaker made_of(const PlaceList& places) {
  AnalysesPlacesMaker m;
  for (uint32_t p : places) m.add(p);
  return m;
}

void expect_places(const AnalysesPlaces& v, const PlaceList& places) {
  for (size_t i = 0; i < places.size(); ++i) ASSERT_EQ(v.place_of(i), places[i]) << "record " << i;
  // Indexes just past the end, a whole block past it and the largest size_t must all answer
  // kNoPlace; the last would expose arithmetic that wraps round.
  for (size_t past : {places.size(), places.size() + 1, places.size() + kPlacesPerBlock, size_t(-1)})
    EXPECT_EQ(v.place_of(past), kNoPlace) << "past the records: " << past;
}

TEST(AnalysesPlaces, EveryRecordReadsBackItsPlaceFromTheMakerAndTheSection) {
  // The predicates aim at the edges where counting can slip: the first and last record of a block,
  // both ends of each 64-record word, and a last block holding a single record.
  const struct {
    const char* what;
    PlaceList places;
  } cases[] = {
      {"no records", {}},
      {"one record without", {kNoPlace}},
      {"one homograph", {0}},
      {"every record of three blocks", places_where(3 * kPlacesPerBlock, [](size_t) { return true; })},
      {"none of two blocks and a bit", places_where(2 * kPlacesPerBlock + 3, [](size_t) { return false; })},
      {"the blocks' first and last records",
       places_where(3 * kPlacesPerBlock + 5, [](size_t i) { return i % kPlacesPerBlock == 0 || i % kPlacesPerBlock == kPlacesPerBlock - 1 || i == 3 * kPlacesPerBlock + 4; })},
      {"each word's ends", places_where(kPlacesPerBlock + 64, [](size_t i) { return i % 64 == 0 || i % 64 == 63; })},
      {"a block full to its last record", places_where(2 * kPlacesPerBlock, [](size_t i) { return i == 2 * kPlacesPerBlock - 1; })},
      {"one record past a block", places_where(kPlacesPerBlock + 1, [](size_t i) { return i == kPlacesPerBlock; })},
      {"every third, places not in order", places_where(1000, [](size_t i) { return i % 3 == 1; }, true)},
      {"the largest place", {kNoPlace, kNoPlace - 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AnalysesPlacesMaker m = made_of(c.places);
    EXPECT_EQ(m.records(), c.places.size());
    expect_places(m.view(), c.places);

    const std::vector<uint8_t> bytes = m.bytes();
    EXPECT_EQ(bytes.size() % 8, 0u);
    AnalysesPlaces read;
    ASSERT_TRUE(read_analyses_places(bytes, c.places.size(), read));
    expect_places(read, c.places);
    // Of another count of records.
    AnalysesPlaces other;
    // The caller's record count must match the section exactly, one more or one fewer being
    // refused. The lower count is skipped for the empty list, where subtracting 1 would wrap.
    EXPECT_FALSE(read_analyses_places(bytes, c.places.size() + 1, other));
    if (!c.places.empty()) {
      EXPECT_FALSE(read_analyses_places(bytes, c.places.size() - 1, other));
    }
  }
}

TEST(AnalysesPlaces, ASectionWhoseCountsOrBitsDoNotAddUpIsRefused) {
  // 1000 records: three blocks, the last one part full.
  static_assert(kPlacesPerBlock == 384);
  // Gives 251 homographs: the 250 multiples of 4, and record 999 so that the very last record has
  // a place too.
  const PlaceList places = places_where(1000, [](size_t i) { return i % 4 == 0 || i == 999; });
  const std::vector<uint8_t> good = made_of(places).bytes();
  // Byte offsets in the section: a 64-byte header, three blocks of 64 bytes, then the places from
  // byte 256. A block's bits begin 16 bytes in, leaving 48 bytes for its 384 records.
  const size_t blocks = 64, block = 64, places_at = blocks + 3 * block;
  // The returned function holds its own copies of the offset and mask and changes only the vector
  // passed by value, so every case starts from the intact section.
  const auto flip = [&](size_t at, uint8_t bits) {
    return [=](std::vector<uint8_t> b) {
      b[at] ^= bits;
      return b;
    };
  };
  const struct {
    const char* what;
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> damage;
  } cases[] = {
      {"the records", flip(0, 0x01)},
      {"the places", flip(8, 0x01)},
      {"the places past the records", flip(8 + 4, 0x01)},
      {"the first block's count", flip(blocks, 0x01)},
      {"the second block's count", flip(blocks + block, 0x01)},
      {"the count before a block's second word", flip(blocks + 8 + 1, 0x02)},
      {"a count past the block's words", flip(blocks + 8 + 7, 0x40)},
      {"a bit added", flip(blocks + 16, 0x02)},
      {"a bit taken", flip(blocks + 16, 0x01)},
      {"a bit moved to the next block", [&](std::vector<uint8_t> b) {
         // Record 0 loses its bit and 385 gains one. The total stays 251, but the first block now
         // has 95 bits instead of 96 and the second 97, so checking the total alone would miss it.
         b[blocks + 16] ^= 0x01;          // record 0
         b[blocks + block + 16] ^= 0x02;  // record 385
         return b;
       }},
      {"a bit moved to the next word, the counts kept", [&](std::vector<uint8_t> b) {
         // The block still has 96 bits, but its first word drops from 16 to 15, which only the
         // running count before the second word can reveal.
         b[blocks + 16] ^= 0x01;      // record 0
         b[blocks + 24] ^= 0x02;      // record 65
         return b;
       }},
      {"a bit past the last record", flip(blocks + 2 * block + 63, 0x80)},
      {"cut short", [](std::vector<uint8_t> b) { b.resize(b.size() - 8); return b; }},
      {"a word longer", [](std::vector<uint8_t> b) { b.resize(b.size() + 8); return b; }},
      {"cut to the header", [](std::vector<uint8_t> b) { b.resize(40); return b; }},
      {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>(); }},
  };
  AnalysesPlaces read;
  // The undamaged section has to be accepted first, or the refusals below would prove nothing
  // about the damage.
  ASSERT_TRUE(read_analyses_places(good, places.size(), read));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(read_analyses_places(c.damage(good), places.size(), read));
  }
  // The places themselves are the reader's to check: any value reads back.
  std::vector<uint8_t> odd = good;
  // Overwrites the first stored place, which belongs to record 0, with all ones. That equals
  // kNoPlace, so the record reads as having none, while record 4 still finds the second place, 9.
  std::memset(odd.data() + places_at, 0xFF, 4);
  ASSERT_TRUE(read_analyses_places(odd, places.size(), read));
  EXPECT_EQ(read.place_of(0), kNoPlace);
  EXPECT_EQ(read.place_of(4), places[4]);
}

}  // namespace
}  // namespace wb
