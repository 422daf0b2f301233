// murcli's list files (-fl): the names a list's bytes hold, the guard that
// refuses a pipe's endless line, and the checked read of a list file.
// The first byte picks the locale's code page (odd: UTF-8, else
// Windows-1251) and how the bytes are cut into blocks for the guard; the
// rest is the list. Promises: the names are the list's non-empty lines, in
// order and unchanged, unless a line is longer than a path can be, which
// refuses the whole list and adds nothing; the guard's verdict does not
// depend on the blocks, and it never refuses a list whose lines all fit;
// the list read from a file gives what its bytes give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "murcli/file_reading.h"
#include "murcli/unicode_text.h"

using namespace wb;
using namespace wb::murcli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const auto control = static_cast<unsigned char>(in[0]);
  const std::string_view list = in.substr(1);
  set_ansi_code_page(control & 1 ? "UTF-8" : kDefaultAnsiCodePage);

  const std::vector<std::u16string> before{u"before"};
  std::vector<std::u16string> names = before;
  const FileProblem problem = list_file_names(list, names);
  fuzz::check(problem == FileProblem::none || problem == FileProblem::long_line, "only a long line refuses", in);
  std::vector<std::u16string> lines;
  bool too_long = false;
  for (const std::u16string& line : decode_text_lines(list)) {
    if (line.empty()) continue;
    too_long = too_long || utf16_to_utf8(line).size() > kLongestPath;
    lines.push_back(line);
  }
  fuzz::check((problem == FileProblem::long_line) == too_long, "refused exactly for a line over a path", in);
  std::vector<std::u16string> expected = before;
  if (!too_long) expected.insert(expected.end(), lines.begin(), lines.end());
  fuzz::check(names == expected, "the non-empty lines in order, after what was there, or nothing", in);
  for (size_t k = 1; k < names.size(); ++k)
    fuzz::check(names[k].find_first_of(u"\r\n") == std::u16string::npos, "a name holds no line break", in);

  // The guard, fed in blocks of 1 to 32 bytes (by the control byte) and
  // whole.
  ListLineGuard whole, cut;
  const bool whole_ok = whole.take(list);
  bool cut_ok = true;
  const size_t step = 1 + (control >> 3);
  for (size_t at = 0; at < list.size(); at += step) cut_ok = cut.take(list.substr(at, step));
  fuzz::check(whole_ok == cut_ok, "the guard's verdict does not depend on the blocks", in);
  fuzz::check(whole_ok || too_long, "the guard refuses only a list with a line over a path", in);

  // The same bytes as a file.
  std::vector<std::u16string> read = before;
  const FileProblem file_problem = read_list_file(fuzz::put("list.txt", list).string(), read);
  // A file that names nothing is refused as such; otherwise it gives what
  // its bytes give.
  const FileProblem from_bytes = problem == FileProblem::none && lines.empty() ? FileProblem::no_names : problem;
  fuzz::check(file_problem == from_bytes && read == names, "a list file gives what its bytes give", in);
  set_ansi_code_page(kDefaultAnsiCodePage);
  return 0;
}
