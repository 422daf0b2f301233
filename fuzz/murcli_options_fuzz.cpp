// murcli's configuration file and command line. The input's lines up to the
// first empty one are the file, the rest the arguments. Promises: the
// command line read after the file adds to the file's repeatable options
// (dictionaries, line selections, texts) in order, every line selection is
// a whole number above 0 or a range of two, written plainly, and reading
// is the same every time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/murcli_lines.h"
#include "murcli/options.h"
#include "murcli/unicode_text.h"

using namespace wb;
using namespace wb::murcli;

namespace {

// A list file would be read from the disk: no such option here.
bool names_list_file(const std::u16string& line) {
  std::u16string lower = lower_units(line);
  return lower.find(u"-fl") != std::u16string::npos;
}

bool plain_positive(std::u16string_view s) {
  if (s.empty() || s.size() > 10 || s[0] < u'1' || s[0] > u'9') return false;
  long long v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
  }
  return v <= INT32_MAX;
}

template <class T>
std::vector<T> joined(const std::vector<T>& a, const std::vector<T>& b) {
  std::vector<T> out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t split = in.find("\n\n");
  std::vector<std::u16string> file = fuzz::utf16_lines(in.substr(0, split));
  std::vector<std::u16string> args =
      split == std::string_view::npos ? std::vector<std::u16string>() : fuzz::utf16_lines(in.substr(split + 2));
  for (const auto& l : file)
    if (names_list_file(l)) return 0;
  for (const auto& a : args)
    if (names_list_file(a)) return 0;

  Options from_file, from_args, both, again;
  ParseConfigFile(from_file, file);
  ParseCommandLine(from_args, args);
  ParseConfigFile(both, file);
  ParseCommandLine(both, args);
  ParseConfigFile(again, file);
  ParseCommandLine(again, args);

  fuzz::check(both.DictionaryFiles == joined(from_file.DictionaryFiles, from_args.DictionaryFiles),
              "dictionaries of the file, then of the command line", in);
  fuzz::check(both.LineSelection == joined(from_file.LineSelection, from_args.LineSelection),
              "line selections of the file, then of the command line", in);
  fuzz::check(both.InputFileList == joined(from_file.InputFileList, from_args.InputFileList),
              "input files of the file, then of the command line", in);
  if (from_file.TextGiven && from_args.TextGiven)
    fuzz::check(both.Text == from_file.Text + u"\r\n" + from_args.Text, "texts joined by CR LF", in);
  else
    fuzz::check(both.Text == from_file.Text + from_args.Text, "one source's text as it is", in);
  fuzz::check(both.TextFromCommandLine == from_args.TextFromCommandLine, "text from the command line", in);

  for (const Options* o : {&from_file, &from_args, &both}) {
    for (const std::u16string& sel : o->LineSelection) {
      const size_t dash = sel.find(u'-');
      const bool ok = dash == std::u16string::npos
                          ? plain_positive(sel)
                          : plain_positive(std::u16string_view(sel).substr(0, dash)) &&
                                plain_positive(std::u16string_view(sel).substr(dash + 1));
      fuzz::check(ok, "a line selection is n or a-b, plainly written", utf16_to_utf8(sel));
    }
  }
  fuzz::check(again.DictionaryFiles == both.DictionaryFiles && again.LineSelection == both.LineSelection &&
                  again.Text == both.Text && again.OutputFileName == both.OutputFileName &&
                  again.Voice.Rate == both.Voice.Rate && again.Encoding == both.Encoding &&
                  again.LanguageId == both.LanguageId && again.SubtitleFormat == both.SubtitleFormat,
              "the same reading every time", in);
  return 0;
}
