// stress_snapshot: writes the stress of a start folder's most used word
// forms into the snapshot kept in the repository, or compares the folder's
// with it (tools/stress_check/stress_snapshot.h).
//
//   stress_snapshot [--words N] (--write FILE | --check FILE) START_FOLDER
//
// --check prints the differences and exits 1 when there are any.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "devtools/tool_world.h"
#include "platform/fatal_error.h"
#include "tools/stress_check/stress_snapshot.h"
#include "tools/tool_main.h"

namespace {

using namespace wb;

// Gives 2, which sets a wrong command line apart from the 1 of a difference or a failed read or
// write. An empty reason, as for --help, leaves just the usage line.
int usage(const std::string& why) {
  if (!why.empty()) std::fprintf(stderr, "stress_snapshot: %s\n", why.c_str());
  std::fprintf(stderr, "usage: stress_snapshot [--words N] (--write FILE | --check FILE) START_FOLDER\n");
  return 2;
}

int run(int argc, char** argv) {
  size_t words = stress_check::kSnapshotWords;
  std::string write, check, folder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option that comes last, without its value, fails this test and the next and ends as an
    // unknown option.
    if (a == "--words" && i + 1 < argc) {
      const long n = std::atol(argv[++i]);
      // atol gives 0 for text that is no number, so this refuses such text too.
      if (n <= 0) return usage("--words takes a positive number");
      words = size_t(n);
    } else if ((a == "--write" || a == "--check") && i + 1 < argc) {
      (a == "--write" ? write : check) = argv[++i];
    } else if (!a.empty() && a[0] == '-') {
      return usage(a == "-h" || a == "--help" ? "" : "unknown option " + a);
    } else if (folder.empty()) {
      folder = a;
    } else {
      return usage("one start folder expected");
    }
  }
  // The two empty() are equal when both options or neither were given; exactly one is needed.
  if (folder.empty() || write.empty() == check.empty()) return usage("a start folder and --write or --check expected");
  if (!std::filesystem::is_directory(std::filesystem::path(folder) / "alt"))
    return usage("no start folder " + folder);
  load_tool_world(folder);
  const std::vector<std::string> lines = stress_check::snapshot_lines(words);
  if (!write.empty()) {
    // The text goes to FILE.new and takes its final name only by the rename, so the kept snapshot
    // stays in place while the new one is written.
    const std::string tmp = write + ".new";
    {
      std::ofstream out(tmp, std::ios::binary);
      out << stress_check::snapshot_text(lines);
      if (!out) {
        std::fprintf(stderr, "stress_snapshot: cannot write %s\n", tmp.c_str());
        return 1;
      }
    }
    // The block above has closed the stream by now. A rename that fails throws, and tool_main
    // turns that into a message and exit status 1.
    std::filesystem::rename(tmp, write);
    std::printf("stress_snapshot: %zu words written to %s\n", lines.size(), write.c_str());
    return 0;
  }
  std::ifstream in(check, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "stress_snapshot: cannot read %s\n", check.c_str());
    return 1;
  }
  const std::vector<std::string> kept =
      stress_check::read_snapshot(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  const std::vector<std::string> diff = stress_check::snapshot_diff(kept, lines);
  for (const std::string& d : diff) std::printf("%s\n", d.c_str());
  // Lines are counted, not words: a word whose stress changed has a "-" and a "+" line and counts
  // as two.
  std::printf("stress_snapshot: %zu lines differ from %s\n", diff.size(), check.c_str());
  return diff.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return wb::tools::tool_main("stress_snapshot", [&] { return run(argc, argv); });
}
