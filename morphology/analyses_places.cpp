/*
 * Builds, serializes and checks a compact index that tells which records have a place in the
 * analyses pool, and where. The maker takes records in order and keeps its blocks' running counts
 * up to date with each one, so a view can be taken at any point. The reader recomputes those
 * counts from the bits before it hands out a view into the caller's bytes, because place_of relies
 * on them to find its entry.
 */
#include "morphology/analyses_places.h"

#include <bit>
#include <cstring>

namespace wb {

namespace {

constexpr size_t kPlacesWords = AnalysesPlaces::kBlockWords;
constexpr size_t kPlacesPer = AnalysesPlaces::kBlockRecords;
constexpr size_t kPlacesHeader = 64;  // the section's bytes before its blocks
constexpr int kCountBits = AnalysesPlaces::kCountBits;

}  // namespace

void AnalysesPlacesMaker::add(uint32_t place) {
  const size_t k = records_ % kPlacesPer;
  if (k == 0) {
    // A new block starts all zero, and its first word takes the number of places stored so far,
    // before this record adds its own.
    blocks_.resize(blocks_.size() + kPlacesWords, 0);
    blocks_[blocks_.size() - kPlacesWords] = places_.size();
  }
  ++records_;
  uint64_t* block = blocks_.data() + blocks_.size() - kPlacesWords;
  // The record is already counted, so its bit stays 0 and later records keep their positions.
  if (place == kNoPlace) return;
  // Record 70 of a block sets bit 6 of the second word of bits, and the loop below then adds one
  // to the counts for words 2 to 5.
  block[2 + k / 64] |= uint64_t(1) << (k % 64);
  // The counts before the later words of bits.
  for (size_t w = k / 64 + 1; w < AnalysesPlaces::kBitWords; ++w) block[1] += uint64_t(1) << (kCountBits * w);
  places_.push_back(place);
}

AnalysesPlaces AnalysesPlacesMaker::view() const {
  return {blocks_.data(), blocks_.size() / kPlacesWords, places_.data(), places_.size()};
}

std::vector<uint8_t> AnalysesPlacesMaker::bytes() const {
  const size_t places_at = kPlacesHeader + blocks_.size() * 8;
  // Rounds up to whole 8-byte words: 400 records with 3 places take 64 + 128 + 12 = 204 bytes,
  // padded to 208.
  std::vector<uint8_t> out((places_at + places_.size() * 4 + 7) / 8 * 8, 0);
  const uint64_t head[2] = {records_, places_.size()};
  std::memcpy(out.data(), head, sizeof head);
  if (!blocks_.empty()) std::memcpy(out.data() + kPlacesHeader, blocks_.data(), blocks_.size() * 8);
  if (!places_.empty()) std::memcpy(out.data() + places_at, places_.data(), places_.size() * 4);
  return out;
}

// On success `out` points into `bytes`, which must outlive it and be aligned for 64-bit reads; on
// failure `out` is left untouched.
bool read_analyses_places(std::span<const uint8_t> bytes, uint64_t records, AnalysesPlaces& out) {
  uint64_t head[2];
  if (bytes.size() < kPlacesHeader) return false;
  std::memcpy(head, bytes.data(), sizeof head);
  const uint64_t places = head[1];
  if (head[0] != records || places > records) return false;
  const size_t blocks = size_t((records + kPlacesPer - 1) / kPlacesPer);
  const size_t places_at = kPlacesHeader + blocks * kPlacesWords * 8;
  // The size must match exactly, padding included, before any block is read.
  if (bytes.size() != (places_at + size_t(places) * 4 + 7) / 8 * 8) return false;
  const auto* words = reinterpret_cast<const uint64_t*>(bytes.data() + kPlacesHeader);
  uint64_t before = 0;
  for (size_t b = 0; b < blocks; ++b) {
    const uint64_t* block = words + b * kPlacesWords;
    if (block[0] != before) return false;
    uint64_t counts = 0, in_block = 0;
    for (size_t w = 0; w < AnalysesPlaces::kBitWords; ++w) {
      // Each count is packed before this word's own bits are added, which leaves the first one 0.
      counts |= in_block << (kCountBits * w);
      in_block += uint64_t(std::popcount(block[2 + w]));
    }
    if (block[1] != counts) return false;
    before += in_block;
  }
  // No bit past the last record.
  if (blocks) {
    const uint64_t* last = words + (blocks - 1) * kPlacesWords;
    // With 400 records the last block holds 16, so bits 16 to 383 must be clear; a full last block
    // skips the loop.
    for (uint64_t k = records - (blocks - 1) * kPlacesPer; k < kPlacesPer; ++k)
      if ((last[2 + k / 64] >> (k % 64)) & 1) return false;
  }
  if (before != places) return false;
  out = {blocks ? words : nullptr, blocks, reinterpret_cast<const uint32_t*>(bytes.data() + places_at),
         size_t(places)};
  return true;
}

}  // namespace wb
