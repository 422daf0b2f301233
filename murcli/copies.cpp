/*
 * Finds other processes of the same name and user through /proc, ends them or waits for them, and
 * passes pause requests over datagram sockets. While g_stop_scope is set, a first stop signal is
 * only recorded in g_stop_signal; Stopping carries it into the RunFlags that the loops read, and
 * EndOfProcess finally ends the process by it. Each PauseReceiver binds a socket named after its
 * process id in pause_folder, and PostPause sends one byte to the sockets it finds there.
 */
#include "murcli/copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace wb::murcli {
namespace {

std::string lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// An unreadable entry, such as that of a process that has just ended, gives an empty string.
std::string comm_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return lower(name);
}

// Real and effective user of the process are ours (the owner of its /proc
// folder is not enough: it is root for a process that changed its user).
bool owned_by_us(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Uid:", 0) != 0) continue;
    std::istringstream ids(line.substr(4));
    long real = -1, effective = -1;
    ids >> real >> effective;
    return real == static_cast<long>(getuid()) && effective == static_cast<long>(getuid());
  }
  return false;
}

// A process that has ended but is not yet reaped is no running copy.
bool running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // The name in parentheses may itself hold spaces or ")", so the last ")" is taken; the state
  // letter stands two places after it, as in "12 (a) b) S 1".
  size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z' && stat[close + 2] != 'X';
}

bool is_copy(pid_t pid, const std::string& name) {
  return pid != getpid() && comm_of(pid) == name && owned_by_us(pid) && running(pid);
}

std::vector<pid_t> process_ids() {
  std::vector<pid_t> ids;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      char* end = nullptr;
      long v = std::strtol(e->d_name, &end, 10);
      if (end && *end == '\0' && v > 0) ids.push_back(static_cast<pid_t>(v));
    }
    closedir(d);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Ends a copy through a process descriptor, so that a recycled process id
// cannot make us signal another process.
bool end_copy(pid_t pid, const std::string& name) {
  // The descriptor is opened before is_copy looks: once it is held, the signal reaches the process
  // that was checked or fails because that one has ended.
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return false;
  bool ok = is_copy(pid, name) && syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0;
  close(fd);
  return ok;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile sig_atomic_t g_stop_scope = 0;   // an output is being written
volatile sig_atomic_t g_stop_signal = 0;  // the signal that asked for a stop

extern "C" void on_stop_signal(int sig) {
  if (!g_stop_scope || g_stop_signal) {
    // Nothing to close, or asked twice: the default end, at once.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    // A signal is blocked while its own handler runs, so the one raised above takes its default
    // action on this return.
    return;
  }
  g_stop_signal = sig;
}

}  // namespace

bool RunFlags::Stopping() {
  if (g_stop_signal) StopRequested = true;
  return StopRequested;
}

void CatchStopSignals() {
  struct sigaction action{};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // Restartable system calls carry on after the handler, so a stop shows at the next Stopping call
  // and not as a failed read or write.
  action.sa_flags = SA_RESTART;
  for (int sig : kStopSignals) sigaction(sig, &action, nullptr);
}

StopSignalScope::StopSignalScope() { g_stop_scope = 1; }
StopSignalScope::~StopSignalScope() { g_stop_scope = 0; }

int StopSignal() { return g_stop_signal; }

int EndOfProcess(int exit_code) {
  const int sig = g_stop_signal;
  if (!sig) return exit_code;
  // Death by a signal skips the flushing done at a normal exit, so buffered output must go out
  // before raise.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  return exit_code;  // a signal that was not fatal after all
}

void ResetStopSignals() {
  for (int sig : kStopSignals) ::signal(sig, SIG_DFL);
  g_stop_scope = 0;
  g_stop_signal = 0;
}

std::string pause_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  std::string dir = std::string(runtime) + "/murcli";
  // The result is ignored, as the folder may exist already; the test below decides. It uses lstat
  // so that a symbolic link in the folder's place is refused.
  mkdir(dir.c_str(), 0700);
  struct stat st{};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 077) != 0)
    return {};
  return dir;
}

ProcessCopies::ProcessCopies(std::string name) : name_(lower(name.empty() ? comm_of(getpid()) : name)) {}

std::vector<pid_t> ProcessCopies::other_copies() const {
  std::vector<pid_t> out;
  for (pid_t pid : process_ids())
    if (is_copy(pid, name_)) out.push_back(pid);
  return out;
}

// The list is sorted by process id, so only_one takes the lowest.
bool ProcessCopies::KillOtherCopies(bool only_one) {
  bool ended = false;
  for (pid_t pid : other_copies()) {
    end_copy(pid, name_);  // one that cannot be ended counts all the same
    ended = true;
    if (only_one) break;
  }
  return ended;
}

void ProcessCopies::WaitInQueue(RunFlags& flags) {
  // Taken once: copies started later are not waited for. Each round asks is_copy again, so an id
  // that has passed to some other program no longer holds up the queue.
  const std::vector<pid_t> waiting = other_copies();
  if (waiting.empty()) return;
  while (!flags.Stopping()) {
    bool all_ended = std::none_of(waiting.begin(), waiting.end(), [&](pid_t p) { return is_copy(p, name_); });
    if (all_ended) return;
    std::this_thread::sleep_for(poll_interval);
  }
}

void ProcessCopies::PostPause() {
  const std::string dir = pause_folder();
  if (dir.empty()) return;
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string path = entry.path().string();
    if (entry.path().filename().string().rfind("pause-", 0) != 0 || path.size() >= sizeof(sockaddr_un::sun_path))
      continue;
    sockaddr_un to{};
    to.sun_family = AF_UNIX;
    std::memcpy(to.sun_path, path.c_str(), path.size() + 1);
    const char message = 'p';
    // MSG_DONTWAIT keeps a receiver with a full queue from blocking the sender. The result is not
    // checked, so a socket file whose process is gone does not stop the round.
    sendto(fd, &message, 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  close(fd);
}

PauseReceiver::PauseReceiver() {
  const std::string dir = pause_folder();
  if (dir.empty()) return;
  path_ = dir + "/pause-" + std::to_string(getpid());
  if (path_.size() >= sizeof(sockaddr_un::sun_path)) return;
  fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  // bind fails on a path that exists, and an earlier process with the same id may have left one.
  unlink(path_.c_str());
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::memcpy(at.sun_path, path_.c_str(), path_.size() + 1);
  if (bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  chmod(path_.c_str(), 0600);
}

PauseReceiver::~PauseReceiver() {
  // fd_ stays set only after a successful bind, so a path this object did not bind is not removed.
  if (fd_ < 0) return;
  close(fd_);
  unlink(path_.c_str());
}

void PauseReceiver::poll(RunFlags& flags) {
  if (fd_ < 0) return;
  char buf[16];
  // The socket is non-blocking, so recv fails once the queue is empty and the loop ends. Two
  // queued messages leave Paused as it was but still set PauseChanged.
  while (recv(fd_, buf, sizeof buf, 0) > 0) {
    flags.Paused = !flags.Paused;
    flags.PauseChanged = true;
  }
}

}  // namespace wb::murcli
