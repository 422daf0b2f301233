#include "murcli/wav_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace wb::murcli {
namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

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
  put16(b, 0);
  tag(b, "data");
  put32(b, data_size);
  return b;
}

WavFileTarget::WavFileTarget(std::string path, const WaveFormat& format) : path_(std::move(path)), format_(format) {}

WavFileTarget::~WavFileTarget() {
  if (!file_) return;
  std::fclose(file_);
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

bool WavFileTarget::open(std::string& error) {
  file_ = std::fopen(path_.c_str(), "wb");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  const auto header = WavHeader(format_, 0);
  std::vector<uint8_t> zero_sizes = header;
  std::memset(zero_sizes.data() + 4, 0, 4);
  if (std::fwrite(zero_sizes.data(), 1, zero_sizes.size(), file_) != zero_sizes.size() || std::fflush(file_) != 0) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

bool WavFileTarget::Write(std::span<const uint8_t> bytes, std::string& error) {
  if (!file_) {
    error = "file not open";
    return false;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error = std::strerror(errno);
    return false;
  }
  data_size_ += bytes.size();
  return true;
}

bool WavFileTarget::close(std::string& error) {
  if (!file_) return false;
  if (data_size_ > 0xFFFFFFFFull - 36) {
    error = "audio too long for a WAV file";
    return false;
  }
  const auto header = WavHeader(format_, static_cast<uint32_t>(data_size_));
  bool ok = std::fflush(file_) == 0 && std::fseek(file_, 0, SEEK_SET) == 0 &&
            std::fwrite(header.data(), 1, header.size(), file_) == header.size() && std::fflush(file_) == 0;
  if (!ok) error = std::strerror(errno);
  if (std::fclose(file_) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  file_ = nullptr;
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  return ok;
}

bool StdoutTarget::Write(std::span<const uint8_t> bytes, std::string&) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  return true;
}

bool StdoutTarget::put(std::string& error) {
  if (!raw_ && header_pending_) {
    header_pending_ = false;
    const auto header = StdoutWavHeader(format_, ignore_length_ ? 0 : clamp32(pending_.size()));
    out_.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
  }
  out_.write(reinterpret_cast<const char*>(pending_.data()), static_cast<std::streamsize>(pending_.size()));
  out_.flush();
  written_ += pending_.size();
  pending_.clear();
  if (!out_) {
    error = "standard output write error";
    return false;
  }
  return true;
}

bool StdoutTarget::EndOfChunk(std::string& error) {
  if (!streaming() || pending_.empty()) return true;
  return put(error);
}

bool StdoutTarget::finish(std::string& error) {
  if (streaming() && pending_.empty()) return true;
  return put(error);
}

}  // namespace wb::murcli
