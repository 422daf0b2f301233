// Files that are no regular files, for the tests of the paths that load a
// user's file: a FIFO that no program writes to, and a Unix socket.
//
// A reader that opens the FIFO the plain way waits for a writer for ever.
// So that such code fails its test rather than hanging it, a guard thread
// opens the FIFO for writing (and closes it at once) whenever a reader has
// been waiting longer than `patience`: the reader then sees an empty file,
// and stuck() tells that it waited.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace wb::testkit {

class FifoWithoutWriter {
 public:
  explicit FifoWithoutWriter(std::filesystem::path path,
                             std::chrono::milliseconds patience = std::chrono::milliseconds(3000))
      : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo: " + std::string(std::strerror(errno)));
    guard_ = std::thread([this, patience] {
      const auto deadline = std::chrono::steady_clock::now() + patience;
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (std::chrono::steady_clock::now() < deadline) continue;
        // Succeeds only while a reader has it open (or waits in its open).
        const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          stuck_ = true;
          ::close(fd);
        }
      }
    });
  }
  ~FifoWithoutWriter() {
    stop_ = true;
    guard_.join();
  }
  FifoWithoutWriter(const FifoWithoutWriter&) = delete;
  FifoWithoutWriter& operator=(const FifoWithoutWriter&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool stuck() const { return stuck_; }

 private:
  std::filesystem::path path_;
  std::atomic<bool> stop_{false}, stuck_{false};
  std::thread guard_;
};

// A listening Unix socket at the path, closed (the file left) at the end.
class UnixSocketFile {
 public:
  explicit UnixSocketFile(const std::filesystem::path& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const std::string p = path.string();
    if (fd_ < 0 || p.size() >= sizeof a.sun_path) throw std::runtime_error("socket path too long");
    std::memcpy(a.sun_path, p.c_str(), p.size() + 1);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 1) != 0)
      throw std::runtime_error("bind: " + std::string(std::strerror(errno)));
  }
  ~UnixSocketFile() { ::close(fd_); }
  UnixSocketFile(const UnixSocketFile&) = delete;
  UnixSocketFile& operator=(const UnixSocketFile&) = delete;

 private:
  int fd_ = -1;
};

// A pipe that a program writes, as a shell's "<(...)" hands one on: its
// bytes written by a thread, which then closes it. path() names it
// ("/proc/self/fd/N") for code that opens it by name.
class PipeWithWriter {
 public:
  explicit PipeWithWriter(std::string bytes) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    read_ = fds[0];
    writer_ = std::thread([fd = fds[1], bytes = std::move(bytes)] {
      // A reader that has gone gives EPIPE here, never a signal.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, std::min<size_t>(bytes.size() - at, 4096));
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      ::close(fd);
    });
  }
  ~PipeWithWriter() {
    ::close(read_);  // a writer still blocked gets EPIPE
    writer_.join();
  }
  PipeWithWriter(const PipeWithWriter&) = delete;
  PipeWithWriter& operator=(const PipeWithWriter&) = delete;
  std::string path() const { return "/proc/self/fd/" + std::to_string(read_); }

 private:
  int read_ = -1;
  std::thread writer_;
};

}  // namespace wb::testkit
