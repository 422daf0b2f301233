// The pack as its clips come in: each clip's sound a part, the silence
// that ends it a part shared by every clip that ends in as much, and the
// words joined from the clips (word_joins.h) as parts over their bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "speech/pack_writer.h"
#include "tools/speech_pack/chunk_render.h"

namespace wb::speech_pack {

// What the merge counted of the clips offered.
struct MergeCounts {
  size_t clips = 0;         // added
  size_t failed = 0;        // empty (the voice could not speak the key), or not added to the pack
  size_t over_budget = 0;   // left out: the pack had reached its size
  uint64_t clip_bytes = 0;  // of the clips added, as the readers join them
};

// Where a clip lies in the pack, with the places it may be cut at.
struct PlacedClip {
  int64_t offset = -1;    // of its sound; -1: not in the pack
  int32_t sound = 0;      // bytes of its sound part
  std::string silence;    // the part of silence that ends it; empty when none
  std::vector<int32_t> cuts;
};

// Adds the clips in key order; once the pack holds `budget` bytes the keys
// left are counted, not added. A key is said by its sound and the part of
// silence, which the readers join back into the same bytes.
class PackMerge {
 public:
  explicit PackMerge(uint64_t budget) : budget_(budget) {}
  // The clip's place (offset -1 when it was not added).
  PlacedClip add(const std::string& key, const RenderedKey& clip);
  // A word said by the start of `a` to its cut `a_cut` (a byte of its
  // sound) and `b` from its cut `b_cut` on, with b's silence. False when a
  // cut is outside its clip's sound or the part names are used up.
  bool join(const std::string& word, const PlacedClip& a, int32_t a_cut, const PlacedClip& b, int32_t b_cut);
  const PackWriter& writer() const { return writer_; }
  // Each part's bytes to `sink` as they come (PackWriter::send_bytes_to).
  void send_bytes_to(PackWriter::ByteSink sink) { writer_.send_bytes_to(std::move(sink)); }
  const MergeCounts& counts() const { return counts_; }

 private:
  // Shorter silences stay in their clip: a part of their own would cost
  // the index more than the pack saves.
  static constexpr size_t kSharedSilenceMin = 64;
  std::string next_name() { return PackWriter::part_name(n_++); }
  std::string range(int64_t offset, int32_t length);
  uint64_t budget_;
  MergeCounts counts_;
  PackWriter writer_;
  size_t n_ = 0;
  std::map<size_t, std::string> silences_;                      // length in bytes -> part name
  std::map<std::pair<int64_t, int32_t>, std::string> ranges_;   // parts over other parts' bytes
};

}  // namespace wb::speech_pack
