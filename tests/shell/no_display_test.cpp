// The windowed program started where there is no graphical display: one
// line on standard error says so, the exit code is 1 (no abort), and the
// start folder is left as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

std::set<fs::path> files_in(const fs::path& folder) {
  std::set<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) out.insert(fs::relative(e.path(), folder));
  return out;
}

#ifdef WB_WORDBENCH
TEST(NoDisplayTest, TheProgramSaysItNeedsADisplayInOneLineAndEndsWithOne) {
  testkit::TempDir run;
  testkit::DataBuilder d;
  d.setting("SPELL_CHECKER", "1").write_settings();
  const std::set<fs::path> before = files_in(d.start_dir());
  struct Case {
    std::vector<std::pair<const char*, const char*>> env;  // set; the rest of the three unset
    std::string said;
  };
  const Case kCases[] = {
      {{}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
      // No X server listens on this display number.
      {{{"DISPLAY", ":9347"}}, "the X display :9347 does not answer"},
      {{{"QT_QPA_PLATFORM", "xcb"}}, "DISPLAY is not set"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.said);
    const fs::path err = run.path() / "stderr.txt", out = run.path() / "stdout.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
      for (const auto& [name, value] : c.env) ::setenv(name, value, 1);
      ::setenv("XDG_RUNTIME_DIR", run.path().c_str(), 1);
      if (std::freopen(err.c_str(), "w", stderr) == nullptr || std::freopen(out.c_str(), "w", stdout) == nullptr)
        ::_exit(126);
      std::string folder = d.start_dir().string();
      std::vector<char*> argv{const_cast<char*>(WB_WORDBENCH), folder.data(), nullptr};
      ::execv(WB_WORDBENCH, argv.data());
      ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testkit::file_bytes(err), "wordbench: a graphical display is needed (" + c.said + ")\n");
    EXPECT_EQ(testkit::file_bytes(out), "");
    EXPECT_EQ(files_in(d.start_dir()), before) << "the start folder is left as it was";
  }
}
#endif

}  // namespace
}  // namespace wb
