// The murcli program in a process of its own, as a user's shell starts it:
// in a folder, with its three standard streams on files.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace wb::murcli::testing {

struct ProgramRun {
  explicit ProgramRun(std::vector<std::string> arguments) : args(std::move(arguments)) {}
  std::vector<std::string> args;
  std::filesystem::path folder;  // empty: the test's own
  std::filesystem::path in = "/dev/null";
  std::filesystem::path out = "/dev/null";
  int out_flags = O_WRONLY;
  std::filesystem::path err = "/dev/null";
  int closed = -1;  // a standard stream the program starts without
};

// The started program's process; the child never returns.
inline pid_t start_murcli(ProgramRun run) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!run.folder.empty() && ::chdir(run.folder.c_str()) != 0) ::_exit(126);
  const int i = ::open(run.in.c_str(), O_RDONLY);
  const int o = ::open(run.out.c_str(), run.out_flags, 0644);
  const int e = ::open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (i < 0 || o < 0 || e < 0) ::_exit(125);
  ::dup2(i, 0);
  ::dup2(o, 1);
  ::dup2(e, 2);
  for (int fd : {i, o, e})
    if (fd > 2) ::close(fd);
  if (run.closed >= 0) ::close(run.closed);
  std::vector<char*> argv{const_cast<char*>("murcli")};
  for (auto& a : run.args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(WB_MURCLI_BIN, argv.data());
  ::_exit(127);
}

// The exit code of a started program, -1 when a signal ended it.
inline int exit_code_of(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int run_murcli(ProgramRun run) { return exit_code_of(start_murcli(std::move(run))); }

}  // namespace wb::murcli::testing
