#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "text/cp1251.h"

namespace fs = std::filesystem;
using namespace wb::platform;

namespace {

// A copy of `sleep` under a mixed-case name in a private folder, run as a child.
class NamedChild {
 public:
  explicit NamedChild(const std::string& name) {
    char tmpl[] = "/tmp/wb_proc_XXXXXX";
    dir_ = mkdtemp(tmpl);
    exe_ = fs::path(dir_) / name;
    fs::copy_file(find_sleep(), exe_);
    fs::permissions(exe_, fs::perms::owner_all);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      execl(exe_.c_str(), exe_.c_str(), "30", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char b;
    while (read(fds[0], &b, 1) > 0) {
    }  // end of file: the exec happened
    close(fds[0]);
  }
  ~NamedChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  pid_t pid() const { return pid_; }
  // How the child ended: the signal that ended it, or -1 while it still runs.
  int wait_signal(int ms) {
    for (int i = 0; i < ms; i += 10) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        reaped_ = true;
        return WIFSIGNALED(st) ? WTERMSIG(st) : 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  static fs::path find_sleep() {
    for (const char* p : {"/usr/bin/sleep", "/bin/sleep"})
      if (fs::exists(p)) return p;
    return "/usr/bin/sleep";
  }
  std::string dir_;
  fs::path exe_;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// Names unique to this test process, so that test runs side by side never
// see each other's children.
std::string unique(const std::string& stem) { return stem + std::to_string(getpid()) + "_Mixed"; }

std::string upper(const std::string& s) { return wb::cp1251::to_upper(s); }

}  // namespace

TEST(Process, BaseNameIsTheExecutablesFileName) {
  NamedChild child(unique("WbPlayer"));
  ASSERT_GT(child.pid(), 0);
  EXPECT_EQ(process_base_name(child.pid()), std::optional<std::string>(unique("WbPlayer")));
  EXPECT_EQ(process_base_name(0), std::nullopt);
  EXPECT_EQ(process_base_name(0x7FFFFFF0), std::nullopt);
}

TEST(Process, FindComparesCapitalsExactly) {
  const std::string name = unique("WbFindMe");
  NamedChild child(name);
  ASSERT_GT(child.pid(), 0);
  EXPECT_EQ(find_proc_by_name(upper(name).c_str()), 1);
  EXPECT_EQ(find_proc_by_name(name.c_str()), 0) << "the given name must be in capitals";
  EXPECT_EQ(find_proc_by_name(upper(name).substr(1).c_str()), 0);
  EXPECT_EQ(child.wait_signal(0), -1) << "finding closes nothing";
}

TEST(Process, KillClosesTheNamedProgramWhateverTheCase) {
  const std::string name = unique("WbKillMe");
  NamedChild child(name);
  ASSERT_GT(child.pid(), 0);
  std::string mixed = upper(name);
  mixed[0] = 'w';
  mixed[1] = 'b';
  EXPECT_EQ(kill_proc_by_name(mixed.c_str()), 1);
  EXPECT_EQ(child.wait_signal(5000), SIGTERM);
  EXPECT_EQ(kill_proc_by_name(name.c_str()), 0) << "nothing left to close";
}

TEST(Process, NameNobodyHasClosesNothing) {
  NamedChild child(unique("WbInnocent"));
  EXPECT_EQ(kill_proc_by_name("wb_no_such_program_here"), 0);
  EXPECT_EQ(kill_proc_by_name(nullptr), 0);
  EXPECT_EQ(child.wait_signal(0), -1);
}

TEST(Process, SearchRulesOverAGivenTable) {
  std::map<int, std::string> names = {{10, "init"}, {20, "Player.exe"}, {30, "PLAYER.EXE"}};
  std::vector<int> closed;
  ProcessTable t;
  t.list = [&] { return std::optional<std::vector<int>>({5, 10, 20, 30}); };
  t.base_name = [&](int pid) -> std::optional<std::string> {
    auto it = names.find(pid);
    if (it == names.end()) return std::nullopt;  // pid 5 cannot be read
    return it->second;
  };
  t.close = [&](int pid) { closed.push_back(pid); };
  t.self = 20;

  EXPECT_EQ(search_processes(t, "player.EXE", true), 1);
  EXPECT_EQ(closed, std::vector<int>{30}) << "our own process is skipped, the next match closed";
  closed.clear();
  EXPECT_EQ(search_processes(t, "Unknown", true), 0) << "unreadable processes match nothing";
  EXPECT_EQ(search_processes(t, "PLAYER.EXE", false), 1);
  EXPECT_EQ(search_processes(t, "INIT", false), 1);
  EXPECT_TRUE(closed.empty());
  t.self = 0;
  EXPECT_EQ(search_processes(t, "PLAYER.exe", true), 1);
  EXPECT_EQ(closed, std::vector<int>{20}) << "only the first match";
  t.list = [] { return std::optional<std::vector<int>>(); };
  EXPECT_EQ(search_processes(t, "init", true), int(kProcListUnreadable));
}

// A program gets its arguments as they are (no shell reads them), runs in
// the folder given, and its exit code comes back; one that cannot start
// gives -1 with the reason.
TEST(RunProgramTest, ArgumentsReachTheProgramUntouched) {
  std::string name = (fs::temp_directory_path() / "wb_run_XXXXXX").string();
  ASSERT_NE(::mkdtemp(name.data()), nullptr);
  struct Dir {
    fs::path p;
    const fs::path& path() const { return p; }
    ~Dir() { fs::remove_all(p); }
  } dir{name};
  const fs::path out = dir.path() / "out.txt";
  const std::string tricky = "a; touch pwned $(id) `id` | cat > x";
  EXPECT_EQ(wb::platform::run_program("/bin/echo", {tricky, "*"}, dir.path().string(), out.string()), 0);
  std::ifstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, tricky + " *");
  EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
  EXPECT_FALSE(fs::exists(dir.path() / "x"));
  // The folder is the program's current folder.
  EXPECT_EQ(wb::platform::run_program("/bin/sh", {"-c", "pwd > here.txt"}, dir.path().string(), ""), 0);
  std::ifstream here(dir.path() / "here.txt");
  std::getline(here, line);
  EXPECT_EQ(fs::path(line), fs::canonical(dir.path()));
  EXPECT_EQ(wb::platform::run_program("/bin/sh", {"-c", "exit 3"}, "", ""), 3);
  std::string why;
  EXPECT_EQ(wb::platform::run_program("/no/such/program", {}, "", "", &why), -1);
  EXPECT_NE(why.find("/no/such/program"), std::string::npos);
}

// The real form lowers every thread of the process, one that was running
// before as well as the caller and the threads it makes afterwards; the
// in-memory form only counts the call. Run in a child, so the test
// program keeps its priority.
TEST(IdlePriorityTest, EveryThreadOfTheProcessGivesWay) {
  const int was = getpriority(PRIO_PROCESS, 0);
  reset_process_priority_requests();
  lower_to_idle_priority();
  EXPECT_EQ(idle_priority_requests(), 1);
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), was) << "the in-memory form changed the test's priority";
  reset_process_priority_requests();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int earlier = -100, later = -100;
    std::atomic<bool> lowered{false}, looked{false};
    std::atomic<pid_t> tid{0};
    std::thread before([&] {
      tid = pid_t(syscall(SYS_gettid));
      while (!lowered) std::this_thread::yield();
      earlier = getpriority(PRIO_PROCESS, id_t(tid.load()));
      looked = true;
    });
    while (tid == 0) std::this_thread::yield();
    use_real_process_priority(true);
    lower_to_idle_priority();
    lowered = true;
    before.join();
    std::thread after([&] { later = getpriority(PRIO_PROCESS, 0); });
    after.join();
    const int own = getpriority(PRIO_PROCESS, 0);
    _exit(looked && earlier == 19 && later == 19 && own == 19 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a thread of the lowered process kept its priority";
}
