/*
 * Lays rendered clips into one growing pack and names the words they say. A clip goes in as its
 * sound and, where long enough, a shared run of silence; a join adds no sound but names byte
 * ranges of two clips already placed, so it needs their places from add() first.
 */
#include "tools/speech_pack/pack_merge.h"

namespace wb::speech_pack {
namespace {

// The zero bytes, whole samples, that end a clip.
size_t silent_tail(const std::vector<uint8_t>& clip) {
  size_t n = clip.size() & ~size_t(1);
  while (n >= 2 && clip[n - 1] == 0 && clip[n - 2] == 0) n -= 2;
  return clip.size() - n;
}

}  // namespace

PlacedClip PackMerge::add(const std::string& key, const RenderedKey& rendered) {
  const std::vector<uint8_t>& clip = rendered.clip;
  PlacedClip placed;
  if (uint64_t(writer_.size()) >= budget_) {
    ++counts_.over_budget;
    return placed;
  }
  const size_t tail = silent_tail(clip);
  // A clip that is silent throughout keeps its zeros, since cutting them off would leave an empty
  // sound part. A clip of 1000 bytes ending in 400 zeros becomes 600 bytes of sound and the shared
  // part of 400.
  const bool own_silence = tail < kSharedSilenceMin || tail == clip.size();
  const auto sound = std::vector<uint8_t>(clip.begin(), clip.end() - std::ptrdiff_t(own_silence ? 0 : tail));
  const int64_t offset = writer_.size();
  std::vector<std::string> parts{next_name()};
  bool added = !clip.empty() && writer_.add_part(parts[0], sound);
  if (added && !own_silence) {
    std::string& silence = silences_[tail];
    if (silence.empty()) {
      const std::string name = next_name();
      if (writer_.add_part(name, std::vector<uint8_t>(tail, 0))) silence = name;
    }
    added = !silence.empty();
    parts.push_back(silence);
  }
  if (!added || !writer_.add_word(key, parts)) {
    ++counts_.failed;
    return placed;
  }
  ++counts_.clips;
  counts_.clip_bytes += clip.size();
  placed = {offset, static_cast<int32_t>(sound.size()), own_silence ? std::string() : parts[1], rendered.cuts};
  return placed;
}

std::string PackMerge::range(int64_t offset, int32_t length) {
  std::string& name = ranges_[{offset, length}];
  if (name.empty()) {
    const std::string fresh = next_name();
    if (writer_.add_range(fresh, offset, length)) name = fresh;
  }
  return name;
}

bool PackMerge::join(const std::string& word, const PlacedClip& a, int32_t a_cut, const PlacedClip& b, int32_t b_cut) {
  if (a.offset < 0 || b.offset < 0 || a_cut <= 0 || a_cut >= a.sound || b_cut <= 0 || b_cut >= b.sound) return false;
  // With b at offset 5000, 800 bytes of sound and a cut at 300, the second part covers 500 bytes
  // from 5300.
  std::vector<std::string> parts{range(a.offset, a_cut), range(b.offset + b_cut, b.sound - b_cut)};
  if (!b.silence.empty()) parts.push_back(b.silence);
  for (const std::string& p : parts)
    if (p.empty()) return false;
  return writer_.add_word(word, parts);
}

}  // namespace wb::speech_pack
