// WAV images and the audio targets of the write loop: a WAV file (the
// 44-byte header, sizes written when the file is closed) and standard
// output (a 46-byte header with an 18-byte format block, or bare samples).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "murcli/speech_engine.h"
#include "murcli/write_loop.h"

namespace wb::murcli {

// The 44-byte PCM header for data_size bytes of samples.
std::vector<uint8_t> WavHeader(const WaveFormat& format, uint32_t data_size);
// The 46-byte header of standard output (format block of 18 bytes).
std::vector<uint8_t> StdoutWavHeader(const WaveFormat& format, uint32_t data_size);

// A WAV file: the header goes out with sizes 0 (a file cut short does not
// look complete), the sizes are written by close(). A target that is
// dropped without close() removes its file.
class WavFileTarget : public AudioTarget {
 public:
  WavFileTarget(std::string path, const WaveFormat& format);
  ~WavFileTarget() override;
  bool open(std::string& error);
  bool Write(std::span<const uint8_t> bytes, std::string& error) override;
  uint64_t size() const override { return data_size_; }
  bool close(std::string& error);

 private:
  std::string path_;
  WaveFormat format_;
  std::FILE* file_ = nullptr;
  uint64_t data_size_ = 0;
};

// Standard output: outside streaming the whole audio goes out at finish()
// behind a header with exact sizes; with ignore_length the header (data
// size 0) goes before the first chunk and every chunk follows as made; with
// raw only the samples, chunk by chunk.
class StdoutTarget : public AudioTarget {
 public:
  StdoutTarget(std::ostream& out, const WaveFormat& format, bool raw, bool ignore_length)
      : out_(out), format_(format), raw_(raw), ignore_length_(ignore_length && !raw) {}
  bool Write(std::span<const uint8_t> bytes, std::string& error) override;
  bool EndOfChunk(std::string& error) override;
  uint64_t size() const override { return written_ + pending_.size(); }
  bool finish(std::string& error);

 private:
  bool streaming() const { return raw_ || ignore_length_; }
  bool put(std::string& error);

  std::ostream& out_;
  WaveFormat format_;
  bool raw_, ignore_length_;
  bool header_pending_ = true;
  std::vector<uint8_t> pending_;
  uint64_t written_ = 0;
};

}  // namespace wb::murcli
