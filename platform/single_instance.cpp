/*
 * Lets one copy of a program per user own a Unix socket and lets later starts hand it a file path.
 * claim_instance probes the socket, then either reports a running copy or binds, listens and wraps
 * the descriptor in an InstanceServer. A later start calls send_to_instance, which frames the
 * path, writes it and waits for the answer. On the other side serve, called again and again,
 * collects bytes per client until parse_request accepts or refuses them. Descriptors have one
 * owner at a time: Fd during set-up, InstanceServer afterwards.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace wb::platform {
namespace {

constexpr size_t kMaxRequest = 64 * 1024;
constexpr int kWaitMs = 1000;
// A copy that is still starting answers once its message loop runs: the
// hand-over waits that long for the answer rather than losing the file.
constexpr int kAnswerWaitMs = 30000;

// Closes its descriptor on each way out of a scope; release gives the descriptor up and leaves -1,
// so the destructor then does nothing.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

bool make_address(const std::filesystem::path& p, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  const std::string s = p.string();
  // The zeroed structure supplies the terminating zero, so the path must be shorter than sun_path:
  // with 108 bytes there, 107 fit and 108 are refused.
  if (s.empty() || s.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, s.data(), s.size());
  return true;
}

bool peer_is_us(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == ::getuid();
}

// Waits for the descriptor; false on time-out or error.
bool wait_for(int fd, short events, int wait_ms = kWaitMs) {
  pollfd p{fd, events, 0};
  int r;
  do r = ::poll(&p, 1, wait_ms);
  while (r < 0 && errno == EINTR);
  return r > 0 && (p.revents & events);
}

bool write_all(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // The time limit applies to each wait, not to the whole write, so a slow reader that keeps
    // taking bytes is not cut off.
    if (!wait_for(fd, POLLOUT)) return false;
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by default
    // ends the process.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Reads until the predicate says the bytes are complete, or the limit.
template <class Complete>
std::optional<std::string> read_until(int fd, Complete complete, int wait_ms = kWaitMs) {
  std::string got;
  char buf[4096];
  while (!complete(got)) {
    if (got.size() > kMaxRequest + 32 || !wait_for(fd, POLLIN, wait_ms)) return std::nullopt;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got.append(buf, size_t(n));
  }
  return got;
}

// The path of a complete request, or nothing while more is needed; a
// malformed head gives an error.
enum class Parse { more, done, bad };
// For "WB1 5\n/a/bc" nl is 5 and len is 5, so exactly 11 bytes make a complete request; 10 ask for
// more and 12 are bad. The path is written on done alone.
Parse parse_request(const std::string& got, std::string* path) {
  size_t nl = got.find('\n');
  if (nl == std::string::npos) return got.size() > 32 ? Parse::bad : Parse::more;
  // nl == 4 means no digits at all and nl > 14 means more than ten, which bounds the sum built
  // below.
  if (got.compare(0, 4, "WB1 ") != 0 || nl == 4 || nl > 14) return Parse::bad;
  size_t len = 0;
  for (size_t i = 4; i < nl; ++i) {
    if (got[i] < '0' || got[i] > '9') return Parse::bad;
    len = len * 10 + size_t(got[i] - '0');
  }
  if (len > kMaxRequest) return Parse::bad;
  if (got.size() < nl + 1 + len) return Parse::more;
  if (got.size() > nl + 1 + len) return Parse::bad;
  if (path) *path = got.substr(nl + 1, len);
  return Parse::done;
}

}  // namespace

bool folder_is_private(const std::filesystem::path& folder, std::string* why) {
  struct stat st{};
  // lstat looks at a link itself; stat would follow it and judge the target.
  if (::lstat(folder.c_str(), &st) != 0) {
    if (why) *why = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  const char* fault = nullptr;
  // The last test wants no bits for group or others: 0700 & 077 is 0 and passes, 0750 leaves 050
  // and is refused.
  if (S_ISLNK(st.st_mode)) fault = "is a symbolic link";
  else if (!S_ISDIR(st.st_mode)) fault = "is not a folder";
  else if (st.st_uid != ::getuid()) fault = "belongs to another user";
  else if (st.st_mode & 077) fault = "is open to other users";
  if (fault && why) *why = folder.string() + " " + fault;
  return fault == nullptr;
}

std::optional<std::filesystem::path> private_socket_folder(const std::string& name,
                                                           std::string* why) {
  std::filesystem::path folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A runtime folder that is relative, missing or open to others is passed over without a reason,
  // and the folder under /tmp is tried instead.
  if (runtime && *runtime == '/' && folder_is_private(runtime))
    folder = std::filesystem::path(runtime) / name;
  else
    folder = std::filesystem::path("/tmp") / (name + "-" + std::to_string(::getuid()));
  // An existing entry is accepted here because the check that follows judges whatever stands at
  // that path.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (why) *why = folder.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (!folder_is_private(folder, why)) return std::nullopt;
  return folder;
}

InstanceServer::InstanceServer(int fd, std::filesystem::path path)
    : fd_(fd), path_(std::move(path)), owner_pid_(int(::getpid())) {}

InstanceServer::~InstanceServer() {
  for (const Client& c : clients_) ::close(c.fd);
  if (fd_ >= 0) {
    ::close(fd_);
    if (int(::getpid()) != owner_pid_) return;
    // Only our own socket is removed: a later copy may have replaced it.
    struct stat st{};
    if (::lstat(path_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid())
      ::unlink(path_.c_str());
  }
}

std::int64_t monotonic_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::vector<std::string> InstanceServer::serve(std::int64_t now_ms) {
  // Accepting comes before reading, so a client that has already sent its request is answered in
  // the same call.
  for (;;) {
    int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (c < 0) {
      if (errno == EINTR) continue;
      break;  // none waits (or the listener failed: nothing to take)
    }
    if (!peer_is_us(c) || clients_.size() >= kMaxClients) {
      ::close(c);
      continue;
    }
    clients_.push_back({c, {}, now_ms + kClientLimitMs});
  }
  std::vector<std::string> requests;
  for (auto it = clients_.begin(); it != clients_.end();) {
    Client& c = *it;
    bool gone = false;
    char buf[4096];
    for (;;) {
      ssize_t n = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
      if (n > 0) {
        c.got.append(buf, size_t(n));
        if (c.got.size() > kMaxRequest + 32) {
          gone = true;
          break;
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) gone = true;  // hung up, or failed
      break;
    }
    std::string path;
    // Parsing happens even after a hang-up, so a client that sent a complete request and then
    // closed still has it returned.
    Parse p = parse_request(c.got, &path);
    // An incomplete request is kept until its deadline: accepted at 5000, it may wait through 6999
    // and is dropped by a call at 7000.
    bool drop = p == Parse::bad || (p == Parse::more && (gone || now_ms >= c.deadline));
    if (p == Parse::done) {
      // Three bytes into an empty socket buffer never wait.
      ::send(c.fd, "OK\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT);
      requests.push_back(std::move(path));
      drop = true;
    }
    if (drop) {
      ::close(c.fd);
      it = clients_.erase(it);
    } else {
      ++it;
    }
  }
  return requests;
}

// The descriptors stay owned by the server and serve may close them, so fetch the list again after
// each call.
std::vector<int> InstanceServer::client_fds() const {
  std::vector<int> fds;
  for (const Client& c : clients_) fds.push_back(c.fd);
  return fds;
}

std::int64_t InstanceServer::next_deadline() const {
  std::int64_t d = -1;
  for (const Client& c : clients_)
    if (d < 0 || c.deadline < d) d = c.deadline;
  return d;
}

namespace {

// Connects to a listener; the descriptor, or -1 with errno set.
int connect_to(const std::filesystem::path& socket_path) {
  sockaddr_un a;
  if (!make_address(socket_path, a)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  Fd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (s.fd < 0) return -1;
  if (::connect(s.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
  return s.release();
}

}  // namespace

bool send_to_instance(const std::filesystem::path& socket_path, const std::string& request) {
  if (request.size() > kMaxRequest) return false;
  Fd s(connect_to(socket_path));
  if (s.fd < 0 || !peer_is_us(s.fd)) return false;
  if (!write_all(s.fd, "WB1 " + std::to_string(request.size()) + "\n" + request)) return false;
  // Three bytes settle the matter, as does an early newline. A server that refuses the request
  // closes the connection, which makes read_until return nothing.
  auto answer = read_until(
      s.fd, [](const std::string& got) { return got.find('\n') != std::string::npos || got.size() >= 3; },
      kAnswerWaitMs);
  return answer && answer->rfind("OK\n", 0) == 0;
}

InstanceClaim claim_instance(const std::filesystem::path& socket_path) {
  InstanceClaim claim;
  std::string why;
  if (!folder_is_private(socket_path.parent_path(), &why)) {
    claim.why = why;
    return claim;
  }
  sockaddr_un a;
  if (!make_address(socket_path, a)) {
    claim.why = socket_path.string() + ": the path is too long for a socket";
    return claim;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A copy that answers on the socket is running.
    {
      // The probe sends nothing; the running copy's serve sees a client that hung up without a
      // request and drops it.
      Fd probe(connect_to(socket_path));
      if (probe.fd >= 0) {
        if (peer_is_us(probe.fd)) {
          claim.role = InstanceRole::running;
          return claim;
        }
        claim.why = socket_path.string() + " is held by another user";
        return claim;
      }
    }
    // Nobody listens: a socket left behind is removed, anything else is not ours to touch.
    struct stat st{};
    if (::lstat(socket_path.c_str(), &st) == 0) {
      if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) {
        claim.why = socket_path.string() + " is not a socket of ours";
        return claim;
      }
      ::unlink(socket_path.c_str());
    }
    // Non-blocking, because serve accepts until accept4 reports that nobody waits.
    Fd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.fd < 0) {
      claim.why = std::strerror(errno);
      return claim;
    }
    // The mask makes bind create the socket file without access for group or others. It belongs to
    // the whole process, so it is put back at once, after errno is saved.
    mode_t old = ::umask(077);
    int bound = ::bind(s.fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int bind_errno = errno;
    ::umask(old);
    if (bound == 0 && ::listen(s.fd, 8) == 0) {
      claim.role = InstanceRole::first;
      claim.server.reset(new InstanceServer(s.release(), socket_path));
      return claim;
    }
    // Another copy bound it between our probe and our bind: ask it again.
    if (bound != 0 && bind_errno != EADDRINUSE) {
      claim.why = socket_path.string() + ": " + std::strerror(bind_errno);
      return claim;
    }
  }
  claim.why = socket_path.string() + ": the socket cannot be taken";
  return claim;
}

}  // namespace wb::platform
