/*
 * Runs a helper program and turns what it prints into a clipboard. ClipboardTool::read starts it
 * through run_capturing, which collects its output and exit code: code 0 makes the output the
 * clipboard's text, any other makes it the reason for returning null. The returned pointer is to a
 * member, so it lasts no longer than the ClipboardTool, and the next successful read replaces the
 * content.
 */
#include "murcli/clipboard_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "murcli/unicode_text.h"

extern char** environ;

namespace wb::murcli {
namespace {

// Runs the program with standard input from /dev/null; its standard output
// and exit code. False when it cannot be started.
bool run_capturing(const std::string& program, std::string& out, int& exit_code, std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy; while this write end stayed open here, read would never return 0
  // and the loop below would not end.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    error = std::strerror(spawned);
    return false;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A helper ended by a signal gives 128 plus its number, as in shells: SIGTERM, 15, gives 143, so
  // it does not pass as success.
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return true;
}

}  // namespace

platform::Clipboard* ClipboardTool::read(std::string& reason) {
  std::string out, error;
  int code = -1;
  if (!run_capturing(program_, out, code, error)) {
    reason = "cannot run " + std::filesystem::path(program_).filename().string() + " (" + error + ")";
    return nullptr;
  }
  if (code != 0) {
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    reason = out.empty() ? std::filesystem::path(program_).filename().string() + " failed" : out;
    return nullptr;
  }
  clipboard_.reset();
  if (!out.empty()) clipboard_.put_text_w(utf8_to_utf16(out));
  return &clipboard_;
}

std::string ClipboardToolPath(const std::string& program_path) {
  return (std::filesystem::path(program_path).parent_path() / "clipboard-text").string();
}

}  // namespace wb::murcli
