/*
 * Builds WAV headers and carries audio to a file or to standard output. WavFileTarget writes a
 * header with empty sizes, gathers samples in blocks and fills the sizes in at close(), so it must
 * be opened before the first Write. StdoutTarget can't go back, so it either streams at once or
 * keeps the audio in a temporary file until finish() knows the total. Both check the size limit
 * through Fits before accepting bytes that a header must describe.
 */
#include "murcli/wav_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wb::murcli {
namespace {

// Writes the low byte first, as WAV requires, and ignores the bits above 16: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Copies exactly four characters, so t must have at least that many.
void tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// Writes the 16 bytes shared by both headers; the caller writes the block's length in front of
// them.
void format_block(std::vector<uint8_t>& b, const WaveFormat& f) {
  put16(b, f.FormatTag);
  put16(b, f.Channels);
  put32(b, f.SamplesPerSec);
  put32(b, f.AvgBytesPerSec);
  put16(b, f.BlockAlign);
  put16(b, f.BitsPerSample);
}

uint32_t clamp32(uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

}  // namespace

std::vector<uint8_t> WavHeader(const WaveFormat& f, uint32_t data_size) {
  std::vector<uint8_t> b;
  tag(b, "RIFF");
  // The RIFF size counts what follows its own field, 44 - 8 = 36 bytes of header plus the samples.
  // The sum is made in 64 bits so that it can be capped instead of wrapping.
  put32(b, clamp32(36ull + data_size));
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, 16);
  format_block(b, f);
  tag(b, "data");
  put32(b, data_size);
  return b;
}

std::vector<uint8_t> StdoutWavHeader(const WaveFormat& f, uint32_t data_size) {
  std::vector<uint8_t> b;
  tag(b, "RIFF");
  put32(b, clamp32(38ull + data_size));
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, 18);
  format_block(b, f);
  // The two bytes that make this block 18 long: the size of the format extension, which is none.
  // The RIFF size above therefore starts from 46 - 8 = 38.
  put16(b, 0);
  tag(b, "data");
  put32(b, data_size);
  return b;
}

bool WriteWaveHeader(platform::FileSave& file, const WaveFormat& format, std::string& error) {
  return file.write(WavHeader(format, 0), error);
}

bool FixWaveSizes(platform::FileSave& file, std::string& error) {
  const uint64_t length = file.size();
  if (length < 44) return true;
  std::vector<uint8_t> riff, data;
  put32(riff, static_cast<uint32_t>(length - 8));
  put32(data, static_cast<uint32_t>(length - 44));
  // Offsets 4 and 40 are where WavHeader puts the two size fields, so they must change along with
  // its layout.
  return file.write_at(4, riff, error) && file.write_at(40, data, error);
}

WavFileTarget::WavFileTarget(std::string path, const WaveFormat& format) : path_(std::move(path)), format_(format) {}

bool WavFileTarget::open(std::string& error) { return file_.open(path_, error) && WriteWaveHeader(file_, format_, error); }

bool WavFileTarget::Fits(uint64_t more, std::string& error) const {
  if (data_size_ + more <= WavDataLimit(44)) return true;
  error = "audio too long for a WAV file";
  return false;
}

bool WavFileTarget::Write(std::span<const uint8_t> bytes, std::string& error) {
  if (!file_.is_open()) {
    error = "file not open";
    return false;
  }
  if (!Fits(bytes.size(), error)) return false;
  // A pipe gets its bytes straight away. A seekable file gathers them until a block of kWriteBlock
  // is full.
  if (!file_.seekable()) {
    if (!file_.write(bytes, error)) return false;
  } else {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() >= kWriteBlock && !flush(error)) return false;
  }
  data_size_ += bytes.size();
  return true;
}

bool WavFileTarget::flush(std::string& error) {
  if (pending_.empty()) return true;
  const bool written = file_.write(pending_, error);
  // Emptied whether or not the write succeeded, so the same bytes are never sent twice.
  pending_.clear();
  return written;
}

bool WavFileTarget::close(std::string& error) {
  if (!file_.is_open()) return false;
  // The remaining audio must be in the file before the sizes are fixed, since they are worked out
  // from its length, and commit comes last so that the finished file has them.
  if (!flush(error)) {
    file_.abandon();
    return false;
  }
  // A pipe keeps the sizes of a header written before its data.
  if (file_.seekable() && !FixWaveSizes(file_, error)) {
    file_.abandon();
    return false;
  }
  return file_.commit(error);
}

StdoutTarget::~StdoutTarget() {
  // Still open here if finish() never ran or stopped on an error.
  if (spool_) std::fclose(spool_);
}

bool StdoutTarget::Fits(uint64_t more, std::string& error) const {
  // The limit matters only when the header states a size; raw and streamed output may run on.
  if (raw_ || ignore_length_ || size() + more <= WavDataLimit(46)) return true;
  error = "audio too long for a WAV image";
  return false;
}

bool StdoutTarget::Write(std::span<const uint8_t> bytes, std::string& error) {
  if (streaming()) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() < kStreamBlock) return true;
    std::vector<uint8_t> block;
    // The swap empties pending_ before the block is sent, so size() doesn't count those bytes both
    // as pending and as written.
    block.swap(pending_);
    return SendToStdout(block, 0, error);
  }
  if (!Fits(bytes.size(), error)) return false;
  if (!spool_ && !(spool_ = std::tmpfile())) {
    error = std::string("cannot keep the audio until the end (") + std::strerror(errno) + ")";
    return false;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), spool_) != bytes.size()) {
    error = std::strerror(errno);
    return false;
  }
  spooled_ += bytes.size();
  return true;
}

bool StdoutTarget::SendToStdout(std::span<const uint8_t> bytes, uint64_t data_size, std::string& error) {
  if (!raw_ && header_pending_) {
    // Cleared before writing so that the header goes out once, ahead of the first bytes.
    header_pending_ = false;
    const auto header = StdoutWavHeader(format_, ignore_length_ ? 0 : clamp32(data_size));
    out_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  }
  out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out_.flush();
  // Counts samples only; the header isn't part of size().
  written_ += bytes.size();
  // One test is enough for the header, the samples and the flush, because a stream keeps its error
  // state.
  if (!out_) {
    error = "standard output write error";
    return false;
  }
  return true;
}

bool StdoutTarget::EndOfChunk(std::string& error) {
  if (!streaming() || pending_.empty()) return true;
  std::vector<uint8_t> block;
  block.swap(pending_);
  return SendToStdout(block, 0, error);
}

bool StdoutTarget::finish(std::string& error) {
  if (streaming()) return EndOfChunk(error);
  // The header with the exact size, then the kept audio piece by piece.
  const uint64_t total = spooled_;
  // Zeroed because written_ grows as the pieces go out, and size() adds the two together.
  spooled_ = 0;
  // The empty span sends the header alone, so output without any audio still has one.
  if (!SendToStdout({}, total, error)) return false;
  if (!spool_) return true;
  // C requires a flush or a seek between writing a stream and reading it back.
  if (std::fflush(spool_) != 0 || std::fseek(spool_, 0, SEEK_SET) != 0) {
    error = std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> piece(kStreamBlock);
  for (uint64_t left = total; left > 0;) {
    const size_t n = std::fread(piece.data(), 1, static_cast<size_t>(std::min<uint64_t>(left, piece.size())), spool_);
    if (n == 0) {
      error = "cannot read the kept audio";
      return false;
    }
    if (!SendToStdout(std::span<const uint8_t>(piece.data(), n), total, error)) return false;
    left -= n;
  }
  std::fclose(spool_);
  // Keeps the destructor from closing the file a second time.
  spool_ = nullptr;
  return true;
}

}  // namespace wb::murcli
