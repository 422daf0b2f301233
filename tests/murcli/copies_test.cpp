#include "murcli/copies.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/kit/temp_dir.h"

namespace wb::murcli {
namespace {

using namespace std::chrono_literals;

// A name no other process of the machine carries.
std::string family() { return "mc" + std::to_string(getpid()); }

// A child process of the given program name that waits to be ended; with
// until_closed it ends by itself once that pipe's writing end is closed (as a
// grandchild, so that nobody here has to reap it); with uid it runs as that
// user.
pid_t start_copy(const std::string& name, int until_closed = -1, uid_t uid = 0, int writer = -1) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (writer >= 0) close(writer);
  if (until_closed >= 0 && fork() != 0) _exit(0);
  if (uid != 0 && setuid(uid) != 0) _exit(3);
  prctl(PR_SET_NAME, name.c_str());
  if (until_closed >= 0) {
    char c;
    while (read(until_closed, &c, 1) > 0) {
    }
    _exit(0);
  }
  for (;;) pause();
}

bool wait_for_copies(const ProcessCopies& copies, size_t n) {
  for (int i = 0; i < 1000; ++i) {
    if (copies.other_copies().size() == n) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Waits until the process runs under the program name as the user
// (bounded only against a hang).
bool runs_as(pid_t pid, const std::string& name, uid_t uid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  for (int i = 0; i < 1000; ++i) {
    std::ifstream status(proc + "/status");
    std::string line, seen_name, seen_uid;
    while (std::getline(status, line)) {
      if (line.rfind("Name:\t", 0) == 0) seen_name = line.substr(6);
      if (line.rfind("Uid:\t", 0) == 0) seen_uid = line.substr(5, line.find('\t', 5) - 5);
    }
    if (seen_name == name && seen_uid == std::to_string(uid)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

int end_signal(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(OtherCopies, EndAllOrOne) {
  const std::string name = family();
  ProcessCopies copies(name);
  EXPECT_FALSE(copies.KillOtherCopies(false));  // none running: nothing ended

  pid_t a = start_copy(name), b = start_copy(name);
  ASSERT_TRUE(wait_for_copies(copies, 2));
  EXPECT_TRUE(copies.KillOtherCopies(true));
  ASSERT_TRUE(wait_for_copies(copies, 1));
  pid_t left = copies.other_copies().front();
  pid_t ended = left == a ? b : a;
  EXPECT_EQ(ended, std::min(a, b));  // the first in the process list
  EXPECT_EQ(end_signal(ended), SIGTERM);

  pid_t stranger = start_copy(name + "x");  // another program name: another family
  EXPECT_TRUE(copies.KillOtherCopies(false));
  EXPECT_EQ(end_signal(left), SIGTERM);
  EXPECT_TRUE(copies.other_copies().empty());
  kill(stranger, SIGKILL);
  EXPECT_EQ(end_signal(stranger), SIGKILL);  // not ended by us
}

TEST(OtherCopies, OtherUsersAreNeverTouched) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to start a process of another user";
  const std::string name = family();
  ProcessCopies copies(name);
  pid_t other = start_copy(name, -1, 65534);
  // Once the copy runs as the other user under the family's name, it is
  // one the list would show were it this user's.
  ASSERT_TRUE(runs_as(other, name, 65534));
  EXPECT_TRUE(copies.other_copies().empty());
  EXPECT_FALSE(copies.KillOtherCopies(false));
  kill(other, SIGKILL);
  EXPECT_EQ(end_signal(other), SIGKILL);
}

TEST(OtherCopies, QueueWaitsForTheCopiesRunningNow) {
  const std::string name = family();
  ProcessCopies copies(name);
  copies.poll_interval = 20ms;
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  pid_t parent = start_copy(name, pipe_ends[0], 0, pipe_ends[1]);
  close(pipe_ends[0]);
  EXPECT_EQ(end_signal(parent), 0);
  ASSERT_TRUE(wait_for_copies(copies, 1));
  RunFlags flags;
  bool released = false;
  std::thread release([&] {
    std::this_thread::sleep_for(100ms);
    released = true;
    close(pipe_ends[1]);  // the copy ends now
  });
  copies.WaitInQueue(flags);
  EXPECT_TRUE(released);  // the wait lasted until the copy ended
  EXPECT_TRUE(copies.other_copies().empty());
  release.join();

  RunFlags stop;
  stop.StopRequested = true;
  pid_t waiting = start_copy(name);
  ASSERT_TRUE(wait_for_copies(copies, 1));
  copies.WaitInQueue(stop);  // returns at once
  kill(waiting, SIGKILL);
  end_signal(waiting);
}

TEST(OtherCopies, PauseMessagesReachTheSpeakingCopy) {
  testkit::TempDir dir;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  chmod(dir.path().c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  {
    PauseReceiver receiver;
    ASSERT_TRUE(receiver.listening());
    RunFlags flags;
    ProcessCopies copies(family());
    copies.PostPause();
    receiver.poll(flags);
    EXPECT_TRUE(flags.Paused);
    EXPECT_TRUE(flags.PauseChanged);
    flags.PauseChanged = false;
    copies.PostPause();
    receiver.poll(flags);
    EXPECT_FALSE(flags.Paused);
    EXPECT_TRUE(flags.PauseChanged);
    struct stat st{};
    ASSERT_EQ(stat(pause_folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  // A folder that others may enter is not used.
  chmod((dir.path() / "murcli").c_str(), 0777);
  EXPECT_EQ(pause_folder(), "");
  PauseReceiver refused;
  EXPECT_FALSE(refused.listening());
  if (old)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace wb::murcli
