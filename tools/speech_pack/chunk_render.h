// Renders clips in child processes. espeak-ng's library holds one voice per
// process, and its sound for a text depends on what the process said
// before; so the keys go in fixed chunks, each said by a process forked
// from this one (whose voice has said nothing since). The clips come out
// the same whatever the number of processes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace wb::speech_pack {

// Keys rendered by one child process (a fork and a voice's first words
// cost about as much as a few keys).
inline constexpr size_t kChunkKeys = 256;

// A key as a child renders it: its clip (empty when it cannot be said) and
// the places the clip may be cut at (word_joins.h), -1 where it may not.
struct RenderedKey {
  std::vector<uint8_t> clip;
  std::vector<int32_t> cuts;
};

struct ChunkRender {
  size_t keys = 0;
  // Key i rendered (in a child process).
  std::function<RenderedKey(size_t i)> render;
  // Takes key i in this process, in key order.
  std::function<void(size_t i, const RenderedKey& key)> take;
  unsigned processes = 1;                 // side by side, at least 1
  size_t chunk_keys = kChunkKeys;         // keys a child renders, at least 1
  long* counter = nullptr;                // grows by what it grew by in the children
  std::filesystem::path dir;              // for the chunk files, each deleted once taken
};

// Throws std::runtime_error when a child cannot be started or fails
// (having waited for the others and deleted their files).
void render_in_chunks(const ChunkRender& job);

}  // namespace wb::speech_pack
