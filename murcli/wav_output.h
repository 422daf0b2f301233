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
#include "platform/file_replace.h"
#include "murcli/write_loop.h"

namespace wb::murcli {

// The 44-byte PCM header for data_size bytes of samples.
std::vector<uint8_t> WavHeader(const WaveFormat& format, uint32_t data_size);
// The 46-byte header of standard output (format block of 18 bytes).
std::vector<uint8_t> StdoutWavHeader(const WaveFormat& format, uint32_t data_size);

// Writes the 44-byte header of a WAV file that holds nothing yet (data size
// 0, RIFF size 36) at the end of the file.
bool WriteWaveHeader(platform::FileSave& file, const WaveFormat& format, std::string& error);
// Writes the RIFF size and the data size of a WAV file from its length
// (a file shorter than 44 bytes is left alone); false with the reason on a
// file that cannot seek.
bool FixWaveSizes(platform::FileSave& file, std::string& error);

// The most sample bytes a WAV image with this header size can describe.
inline constexpr uint64_t WavDataLimit(uint32_t header_size) { return 0xFFFFFFFFull - (header_size - 8); }

// A WAV file, written through the one save path: a regular file (or a new
// one) is written to a temporary beside it and replaces the old file only
// at close(), with its sizes filled in; a device, a FIFO or the like is
// written directly (sizes filled in when it can seek) and never removed.
// A target dropped without close(), after an error, leaves the old file as
// it was and no new one. Audio that would pass the 4 GiB a WAV file can
// describe is refused before it is written. A file is written in large
// blocks (a failure in one shows at the next Write or at close()); a pipe
// gets each piece as it comes.
class WavFileTarget : public AudioTarget {
 public:
  WavFileTarget(std::string path, const WaveFormat& format);
  bool open(std::string& error);
  bool Write(std::span<const uint8_t> bytes, std::string& error) override;
  bool Fits(uint64_t more, std::string& error) const override;
  uint64_t size() const override { return data_size_; }
  bool close(std::string& error);

  static constexpr size_t kWriteBlock = 1 << 18;

 private:
  bool flush(std::string& error);

  std::string path_;
  WaveFormat format_;
  platform::FileSave file_;
  std::vector<uint8_t> pending_;  // audio not yet handed to the file
  uint64_t data_size_ = 0;
};

// Standard output: outside streaming the whole audio goes out at finish()
// behind a header with exact sizes (kept in an unnamed temporary file until
// then, not in memory); with ignore_length the header (data size 0) goes
// before the first bytes and the audio follows as made; with raw only the
// samples. Streaming hands the audio on at each chunk's end, and sooner
// when a chunk grows large.
class StdoutTarget : public AudioTarget {
 public:
  StdoutTarget(std::ostream& out, const WaveFormat& format, bool raw, bool ignore_length)
      : out_(out), format_(format), raw_(raw), ignore_length_(ignore_length && !raw) {}
  ~StdoutTarget() override;
  bool Write(std::span<const uint8_t> bytes, std::string& error) override;
  bool Fits(uint64_t more, std::string& error) const override;
  bool EndOfChunk(std::string& error) override;
  uint64_t size() const override { return written_ + pending_.size() + spooled_; }
  bool finish(std::string& error);

  // Bytes a streaming chunk may gather before they go out.
  static constexpr size_t kStreamBlock = 1 << 16;

 private:
  bool streaming() const { return raw_ || ignore_length_; }
  // Sends bytes on, behind the header while it is pending.
  bool SendToStdout(std::span<const uint8_t> bytes, uint64_t data_size, std::string& error);

  std::ostream& out_;
  WaveFormat format_;
  bool raw_, ignore_length_;
  bool header_pending_ = true;
  std::vector<uint8_t> pending_;  // streaming: the chunk so far
  std::FILE* spool_ = nullptr;    // otherwise: everything so far
  uint64_t spooled_ = 0;
  uint64_t written_ = 0;
};

}  // namespace wb::murcli
