#include "morphology/analyses_places.h"

#include <bit>
#include <cstring>

namespace wb {

namespace {

constexpr size_t kPlacesWords = AnalysesPlaces::kBlockWords;
constexpr size_t kPlacesPer = AnalysesPlaces::kBlockRecords;
constexpr size_t kPlacesHeader = 64;  // the section's bytes before its blocks

}  // namespace

uint32_t AnalysesPlaces::place_of(size_t i) const {
  const size_t b = i / kPlacesPer;
  if (b >= block_count) return kNoPlace;
  const uint64_t* block = blocks + b * kPlacesWords;
  const size_t k = i % kPlacesPer, word = 1 + k / 64;
  const uint64_t bit = uint64_t(1) << (k % 64);
  if (!(block[word] & bit)) return kNoPlace;
  uint64_t rank = block[0] + uint64_t(std::popcount(block[word] & (bit - 1)));
  for (size_t w = 1; w < word; ++w) rank += uint64_t(std::popcount(block[w]));
  return rank < place_count ? places[rank] : kNoPlace;
}

void AnalysesPlacesMaker::add(uint32_t place) {
  const size_t k = records_ % kPlacesPer;
  if (k == 0) {
    blocks_.resize(blocks_.size() + kPlacesWords, 0);
    blocks_[blocks_.size() - kPlacesWords] = places_.size();
  }
  ++records_;
  if (place == kNoPlace) return;
  blocks_[blocks_.size() - kPlacesWords + 1 + k / 64] |= uint64_t(1) << (k % 64);
  places_.push_back(place);
}

AnalysesPlaces AnalysesPlacesMaker::view() const {
  return {blocks_.data(), blocks_.size() / kPlacesWords, places_.data(), places_.size()};
}

std::vector<uint8_t> AnalysesPlacesMaker::bytes() const {
  const size_t places_at = kPlacesHeader + blocks_.size() * 8;
  std::vector<uint8_t> out((places_at + places_.size() * 4 + 7) / 8 * 8, 0);
  const uint64_t head[2] = {records_, places_.size()};
  std::memcpy(out.data(), head, sizeof head);
  if (!blocks_.empty()) std::memcpy(out.data() + kPlacesHeader, blocks_.data(), blocks_.size() * 8);
  if (!places_.empty()) std::memcpy(out.data() + places_at, places_.data(), places_.size() * 4);
  return out;
}

bool read_analyses_places(std::span<const uint8_t> bytes, uint64_t records, AnalysesPlaces& out) {
  uint64_t head[2];
  if (bytes.size() < kPlacesHeader) return false;
  std::memcpy(head, bytes.data(), sizeof head);
  const uint64_t places = head[1];
  if (head[0] != records || places > records) return false;
  const size_t blocks = size_t((records + kPlacesPer - 1) / kPlacesPer);
  const size_t places_at = kPlacesHeader + blocks * kPlacesWords * 8;
  if (bytes.size() != (places_at + size_t(places) * 4 + 7) / 8 * 8) return false;
  const auto* words = reinterpret_cast<const uint64_t*>(bytes.data() + kPlacesHeader);
  uint64_t before = 0;
  for (size_t b = 0; b < blocks; ++b) {
    if (words[b * kPlacesWords] != before) return false;
    for (size_t w = 1; w < kPlacesWords; ++w) before += uint64_t(std::popcount(words[b * kPlacesWords + w]));
  }
  // No bit past the last record.
  if (blocks) {
    const uint64_t* last = words + (blocks - 1) * kPlacesWords;
    for (uint64_t k = records - (blocks - 1) * kPlacesPer; k < kPlacesPer; ++k)
      if ((last[1 + k / 64] >> (k % 64)) & 1) return false;
  }
  if (before != places) return false;
  out = {blocks ? words : nullptr, blocks, reinterpret_cast<const uint32_t*>(bytes.data() + places_at),
         size_t(places)};
  return true;
}

}  // namespace wb
