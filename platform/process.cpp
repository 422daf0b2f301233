/*
 * Finds, closes and runs other programs through /proc, signals and posix_spawn, and lowers this
 * process's own priority. Searches go through a ProcessTable of callbacks, so the matching rules
 * in search_processes do not depend on the real system; system_process_table binds them to /proc.
 * The priority calls share two globals, a request counter and a switch that must be on before any
 * nice value is really changed.
 */
#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/start_trace.h"
#include "text/cp1251.h"

namespace wb::platform {
namespace {

// Counted in cp1251 bytes, one per character, so cutting a name there never splits a character.
constexpr size_t kMaxBaseName = 259;
constexpr int kCloseWaitMs = 1000;
constexpr int kIdleNice = 19;

bool g_real_priority = false;
int g_idle_requests = 0;

// False for an empty string too. In /proc this keeps the numbered process folders and passes over
// entries such as "self" or "..".
bool all_digits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// Process ids in ascending order, so a search meets the lowest matching id first. An unreadable
// /proc gives nullopt, which differs from an empty list.
std::optional<std::vector<int>> list_proc() {
  DIR* d = opendir("/proc");
  if (!d) return std::nullopt;
  std::vector<int> pids;
  while (dirent* e = readdir(d))
    if (all_digits(e->d_name)) {
      long v = std::strtol(e->d_name, nullptr, 10);
      if (v > 0 && v <= 0x7FFFFFFF) pids.push_back(int(v));
    }
  closedir(d);
  std::sort(pids.begin(), pids.end());
  return pids;
}

int pidfd_open_or_minus(int pid) {
#ifdef SYS_pidfd_open
  return int(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

// Reads the state letter two places after the last ')'. For "42 (a) b) Z 1" that is 'Z', so the
// process counts as ended although its entry still exists. A stat file that cannot be opened or
// parsed counts as ended as well.
bool gone_or_zombie(int pid) {
  std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = std::fopen(stat.c_str(), "r");
  if (!f) return true;
  char buf[512] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  std::string_view s(buf, n);
  size_t paren = s.rfind(')');  // the name may hold blanks and parentheses
  return paren == std::string_view::npos || paren + 2 >= s.size() || s[paren + 2] == 'Z' ||
         s[paren + 2] == 'X';
}

// SIGTERM, then wait (bounded) until the process has ended.
void terminate_and_wait(int pid) {
  // The descriptor stays bound to this one process, so a reused id cannot receive the signal sent
  // through it; it becomes readable when the process ends.
  int fd = pidfd_open_or_minus(pid);
  if (fd >= 0) {
#ifdef SYS_pidfd_send_signal
    if (syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0) {
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, kCloseWaitMs);
    }
#endif
    ::close(fd);
    return;
  }
  if (::kill(pid, SIGTERM) != 0) return;
  // Without a descriptor the end is polled every 10 ms, at most 100 times.
  for (int waited = 0; waited < kCloseWaitMs && !gone_or_zombie(pid); waited += 10) ::usleep(10'000);
}

}  // namespace

std::optional<std::string> process_base_name(int pid) {
  if (pid <= 0) return std::nullopt;
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[4096];
  ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  if (n <= 0) return std::nullopt;
  std::string_view t(target, size_t(n));
  // Linux appends this to the link when the executable was removed or replaced while running:
  // "/opt/app (deleted)" still yields "app".
  constexpr std::string_view kDeleted = " (deleted)";
  if (t.size() > kDeleted.size() && t.substr(t.size() - kDeleted.size()) == kDeleted)
    t.remove_suffix(kDeleted.size());
  size_t slash = t.rfind('/');
  if (slash != std::string_view::npos) t.remove_prefix(slash + 1);
  if (t.empty()) return std::nullopt;
  std::string name = cp1251::from_utf8(t);
  if (name.size() > kMaxBaseName) name.resize(kMaxBaseName);
  return name;
}

ProcessTable system_process_table() {
  ProcessTable t;
  t.list = list_proc;
  t.base_name = process_base_name;
  t.close = terminate_and_wait;
  t.self = int(::getpid());
  return t;
}

// Returns 1 at the first match, 0 for none or a null name, and kProcListUnreadable when there is
// no list. At most one process is closed per call.
int search_processes(const ProcessTable& table, const char* name, bool close) {
  if (!name) return 0;
  auto pids = table.list();
  if (!pids) return kProcListUnreadable;
  for (int pid : *pids) {
    // A process whose name cannot be read is "Unknown" and matches nothing:
    // a program that is not known must not be closed.
    auto base = table.base_name(pid);
    if (!base) continue;
    // Closing ignores case; finding capitalises only the process's name, so the caller must pass
    // capitals: "app" never matches, "APP" does.
    bool match = close ? cp1251::icmp(*base, name) == 0 : cp1251::to_upper(*base) == name;
    if (!match) continue;
    if (close) {
      if (pid == table.self) continue;  // never ourselves
      table.close(pid);
    }
    return 1;
  }
  return 0;
}

int kill_proc_by_name(const char* name) { return search_processes(system_process_table(), name, true); }

int find_proc_by_name(const char* name_in_capitals) {
  return search_processes(system_process_table(), name_in_capitals, false);
}

// Blocks until the program ends and returns its exit code, or -1 with the reason in `error` if
// given. The program is a path; PATH is not searched.
int run_program(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                const std::string& output_file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = why;
    return -1;
  };
  // Holds pointers into the caller's strings, which outlive the spawn; the closing null ends the
  // list.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // File actions run in the order added, so a relative output file is opened from the caller's
  // folder, before the change to `folder`.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so rc is read here and not errno.
  if (rc != 0) return fail(program + ": " + std::strerror(rc));
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return fail(program + ": " + std::strerror(errno));
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return fail(program + " ended by signal " + std::to_string(WTERMSIG(status)));
}

// The request is counted even when the switch is off, so it can be observed without touching the
// real priority.
void lower_to_idle_priority() {
  ++g_idle_requests;
  if (!g_real_priority) return;
  // Linux sets a nice value per thread: the calling one (whose later
  // threads inherit it) and every thread already running, such as the
  // window system's. One that cannot be set is left as it was.
  (void)setpriority(PRIO_PROCESS, 0, kIdleNice);
  if (DIR* d = opendir("/proc/self/task")) {
    while (const dirent* e = readdir(d))
      if (all_digits(e->d_name)) (void)setpriority(PRIO_PROCESS, id_t(std::atoi(e->d_name)), kIdleNice);
    closedir(d);
  }
  trace_start("lowered to idle");
}

void use_real_process_priority(bool real) { g_real_priority = real; }

int idle_priority_requests() { return g_idle_requests; }

void reset_process_priority_requests() {
  g_idle_requests = 0;
  g_real_priority = false;
}

}  // namespace wb::platform
