// One running copy of a program per user.
//
// The running copy listens on a Unix socket in a folder only its user can
// enter: $XDG_RUNTIME_DIR/<name> when that variable names a folder of ours,
// else /tmp/<name>-<uid>. The folder is made with mode 0700 and refused when
// it is a symbolic link, belongs to someone else or lets others in. A later
// start connects, checks that the listening process runs under its own user
// id (SO_PEERCRED), sends one request (a file to open) and waits for the
// answer. The running copy takes requests only from peers of its own user
// id, reads them without ever waiting (the event loop calls serve when a
// socket is readable) and gives each client kClientLimitMs from its
// connection to complete its request.
//
// Request:  "WB1 " <byte length of the path> "\n" <path in UTF-8>
// Answer:   "OK\n"
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <cstdint>

namespace wb::platform {

// The private folder of the program's sockets (made when missing); nothing
// with a reason when it is unsafe or cannot be made.
std::optional<std::filesystem::path> private_socket_folder(const std::string& name,
                                                           std::string* why = nullptr);

// Whether the folder is ours alone: a real folder (no link), owned by our
// user, no access for group or others.
bool folder_is_private(const std::filesystem::path& folder, std::string* why = nullptr);

class InstanceServer {
 public:
  // Takes over a listening socket (claim_instance makes it).
  InstanceServer(int fd, std::filesystem::path path);
  // Closes the socket; the socket file goes too, but only in the process
  // that made it (a forked child never removes its parent's socket).
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;

  // The listening socket's descriptor, for the event loop (readable when a
  // request waits).
  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }

  static constexpr std::int64_t kClientLimitMs = 2000;
  static constexpr size_t kMaxClients = 16;

  // Serves the socket without blocking: takes the waiting connections,
  // reads what each client has sent so far and answers every complete,
  // well-formed request of a peer of our user, returning them in order (an
  // empty path for "no file"). A malformed request, a peer of another user,
  // a client that hangs up and one still incomplete at its deadline are
  // closed unanswered. now_ms: a monotonic clock in milliseconds.
  std::vector<std::string> serve(std::int64_t now_ms);
  // The clients still being read, for the event loop to watch.
  std::vector<int> client_fds() const;
  // The earliest deadline of those clients; -1 when none waits.
  std::int64_t next_deadline() const;

 private:
  struct Client {
    int fd;
    std::string got;
    std::int64_t deadline;
  };
  int fd_;
  std::filesystem::path path_;
  int owner_pid_;
  std::vector<Client> clients_;
};

// A monotonic clock in milliseconds, for serve.
std::int64_t monotonic_ms();

enum class InstanceRole {
  first,    // we listen now
  running,  // another copy of our user answered
  failed,   // neither: the socket folder is unsafe or the socket cannot be made
};

struct InstanceClaim {
  InstanceRole role = InstanceRole::failed;
  std::unique_ptr<InstanceServer> server;  // set for `first`
  std::string why;                         // for `failed`
};

// Becomes the running copy at the socket path, or finds the one that is.
// A socket left behind by a copy that ended is replaced.
InstanceClaim claim_instance(const std::filesystem::path& socket_path);

// Hands the request (a UTF-8 path) to the running copy; true when it
// answered. A listener of another user is never sent anything.
bool send_to_instance(const std::filesystem::path& socket_path, const std::string& request);

}  // namespace wb::platform
