// The one error printer of a run, the check that the input files exist, the
// list-file reader (-fl), and re-decoding in code pages that the ordinary
// text decoding does not serve.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace wb::murcli {

// Writes one empty line before the first error of the run, then
// "[Error] " and the message; every error sets the exit code to 1. All of it
// goes to the run's standard output.
class ErrorPrinter {
 public:
  explicit ErrorPrinter(std::ostream& out) : out_(out) {}
  void PrintError(std::string_view message);
  int exit_code() const { return exit_code_; }
  void set_failed() { exit_code_ = 1; }

 private:
  std::ostream& out_;
  bool first_ = true;
  int exit_code_ = 0;
};

// Reports every name that is not an existing regular file (symbolic links
// followed) of at most kTextFileLimit bytes: "Input file not found",
// "Input file is a folder", "Input file is a device", "Input file is not a
// regular file" (a pipe, a socket), "Input file is too large (over 256
// MiB)" or "Input file cannot be read", each followed by ": " and the name
// without its folder (the bare message when that is empty); true when any
// was reported. An empty list gives false.
bool CheckInputFiles(const std::vector<std::u16string>& names, ErrorPrinter& errors);

// Appends the non-empty lines of a list file (a regular file or a pipe, see
// file_reading.h), unchanged. A list that cannot be read whole adds
// nothing and gives the message that refuses it ("List file is a device:
// zero"); empty when it was read.
std::string LoadListFile(std::vector<std::u16string>& names, const std::string& file_name);

// 852, 857, 866, 869, 20866, 21866, 28591-28599, 28603, 38598.
bool NeedsCodePageDecoding(uint16_t code_page);
// The ICU converter name of a Windows code page; empty when unknown.
std::string code_page_converter(int code_page);
// Bytes up to the first zero byte, decoded with the code page.
std::u16string AnsiBytesToText(std::string_view bytes, int code_page);
// Text decoded with the ANSI code page, decoded again with code_page.
std::u16string RedecodeAnsiText(std::u16string_view text, int code_page);
// Text to bytes of a code page (characters it lacks become "?").
std::string text_to_code_page(std::u16string_view text, const std::string& converter);

}  // namespace wb::murcli
