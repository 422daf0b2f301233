#include "tools/speech_pack/chunk_render.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <stdexcept>
#include <string>

namespace wb::speech_pack {
namespace {

// A chunk file: per key a 4-byte length (kFailed: no clip), the clip's
// bytes, the number of its cuts in 4 bytes and each cut in 4, then the 8
// bytes the counter grew by.
constexpr uint32_t kFailed = UINT32_MAX;
constexpr uint64_t kMostCuts = 4096;  // a key's phonemes, far more than any has

void put_bytes(std::ofstream& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF));
}

uint64_t get_bytes(std::ifstream& in, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<uint8_t>(in.get())) << (8 * i);
  if (!in) throw std::runtime_error("a chunk file of the pack's render is cut short");
  return v;
}

struct Chunk {
  size_t first = 0, last = 0;
  std::filesystem::path file;
  pid_t pid = -1;
};

bool write_chunk(const ChunkRender& job, const Chunk& c) {
  std::ofstream out(c.file, std::ios::binary);
  const long before = job.counter ? *job.counter : 0;
  for (size_t i = c.first; i < c.last && out; ++i) {
    const RenderedKey key = job.render(i);
    put_bytes(out, key.clip.empty() ? kFailed : key.clip.size(), 4);
    out.write(reinterpret_cast<const char*>(key.clip.data()), std::streamsize(key.clip.size()));
    put_bytes(out, key.cuts.size(), 4);
    for (int32_t cut : key.cuts) put_bytes(out, static_cast<uint32_t>(cut), 4);
  }
  put_bytes(out, uint64_t((job.counter ? *job.counter : 0) - before), 8);
  out.close();
  return bool(out);
}

// The child's whole life: its chunk, then an exit that runs nothing of
// the parent's (no destructors, no atexit handlers, no buffered output).
[[noreturn]] void child(const ChunkRender& job, const Chunk& c) {
  bool ok = false;
  try {
    ok = write_chunk(job, c);
  } catch (...) {
  }
  _exit(ok ? 0 : 1);
}

bool ended_well(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void take_chunk(const ChunkRender& job, const Chunk& c) {
  std::ifstream in(c.file, std::ios::binary);
  for (size_t i = c.first; i < c.last; ++i) {
    const uint64_t size = get_bytes(in, 4);
    RenderedKey key;
    key.clip.resize(size == kFailed ? 0 : size);
    in.read(reinterpret_cast<char*>(key.clip.data()), std::streamsize(key.clip.size()));
    if (!in) throw std::runtime_error("a chunk file of the pack's render is cut short");
    const uint64_t cuts = get_bytes(in, 4);
    if (cuts > kMostCuts) throw std::runtime_error("a chunk file of the pack's render is broken");
    key.cuts.resize(cuts);
    for (int32_t& cut : key.cuts) cut = static_cast<int32_t>(static_cast<uint32_t>(get_bytes(in, 4)));
    job.take(i, key);
  }
  const auto grew = static_cast<long>(get_bytes(in, 8));
  if (job.counter) *job.counter += grew;
}

// Chunks started and not yet taken; on the way out (a failure) their
// children are waited for and their files deleted.
class Running {
 public:
  ~Running() {
    for (const Chunk& c : chunks_) {
      if (c.pid > 0) ended_well(c.pid);
      std::error_code ec;
      std::filesystem::remove(c.file, ec);
    }
  }
  std::deque<Chunk>& chunks() { return chunks_; }

 private:
  std::deque<Chunk> chunks_;
};

}  // namespace

void render_in_chunks(const ChunkRender& job) {
  std::filesystem::create_directories(job.dir);
  const std::string stem = ".render-" + std::to_string(getpid()) + "-";
  const size_t at_a_time = std::max(1u, job.processes), chunk = std::max<size_t>(1, job.chunk_keys);
  Running running;
  size_t next = 0;
  while (next < job.keys || !running.chunks().empty()) {
    while (next < job.keys && running.chunks().size() < at_a_time) {
      Chunk c{next, std::min(job.keys, next + chunk), job.dir / (stem + std::to_string(next)), -1};
      next = c.last;
      c.pid = fork();
      if (c.pid == 0) child(job, c);
      running.chunks().push_back(c);
      if (c.pid < 0) throw std::runtime_error("cannot start a process for the pack's render");
    }
    // The oldest first: the clips are taken in key order.
    Chunk& oldest = running.chunks().front();
    const bool ok = ended_well(oldest.pid);
    oldest.pid = -1;
    if (!ok) throw std::runtime_error("a process of the pack's render failed");
    take_chunk(job, oldest);
    std::filesystem::remove(oldest.file);
    running.chunks().pop_front();
  }
}

}  // namespace wb::speech_pack
