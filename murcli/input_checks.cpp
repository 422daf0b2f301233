/*
 * Reports problems with a run's input files and converts between bytes, UTF-16 text and Windows
 * code pages. File problems are either printed through ErrorPrinter, which also holds the exit
 * code, or returned as a message. For code pages, code_page_converter names the ICU converter;
 * RedecodeAnsiText goes back to bytes through text_to_code_page and then decodes them with
 * AnsiBytesToText.
 */
#include "murcli/input_checks.h"

#include <unicode/ucnv.h>

#include <memory>

#include "murcli/file_reading.h"
#include "murcli/icu_library.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {

void ErrorPrinter::PrintError(std::string_view message) {
  if (first_) {
    out_ << "\n";
    first_ = false;
  }
  out_ << "[Error] " << message << "\n";
  out_.flush();
  exit_code_ = 1;
}

bool CheckInputFiles(const std::vector<std::u16string>& names, ErrorPrinter& errors) {
  bool refused = false;
  for (const auto& name : names) {
    const std::string path = utf16_to_utf8(name);
    const FileProblem problem = check_regular_file(path, kTextFileLimit);
    if (problem == FileProblem::none) continue;
    // The loop goes on after a bad file, so one run reports them all.
    errors.PrintError(problem_message("Input file", problem, kTextFileLimit, path));
    refused = true;
  }
  return refused;
}

std::string LoadListFile(std::vector<std::u16string>& names, const std::string& file_name) {
  const FileProblem problem = read_list_file(file_name, names);
  if (problem == FileProblem::none) return {};
  return file_name == "-" ? problem_message("List from standard input", problem, kSideFileLimit, "")
                          : problem_message("List file", problem, kSideFileLimit, file_name);
}

bool NeedsCodePageDecoding(uint16_t cp) {
  switch (cp) {
    case 852: case 857: case 866: case 869: case 20866: case 21866: case 28603: case 38598:
      return true;
    default:
      return cp >= 28591 && cp <= 28599;
  }
}

std::string code_page_converter(int cp) {
  // 28595 gives 5, hence ISO-8859-5; 28603 lies outside this range and has its own case below.
  if (cp >= 28591 && cp <= 28599) return "ISO-8859-" + std::to_string(cp - 28590);
  if (cp >= 1250 && cp <= 1258) return "windows-" + std::to_string(cp);
  switch (cp) {
    case 437: return "ibm-437";
    case 850: return "ibm-850";
    case 852: return "ibm-852";
    case 855: return "ibm-855";
    case 857: return "ibm-857";
    case 866: return "ibm-866";
    case 869: return "ibm-869";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10007: return "x-mac-cyrillic";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28603: return "ISO-8859-13";
    case 38598: return "ISO-8859-8-I";
    case 51949: return "EUC-KR";
    case 54936: return "GB18030";
    case 65001: return "UTF-8";
    default: return {};
  }
}

std::u16string AnsiBytesToText(std::string_view bytes, int code_page) {
  // Without a zero byte find gives npos, and substr then keeps the whole view.
  bytes = bytes.substr(0, bytes.find('\0'));
  const std::string name = code_page_converter(code_page);
  return name.empty() ? ansi_to_utf16(bytes) : decode_with(name, bytes);
}

std::string text_to_code_page(std::u16string_view text, const std::string& converter) {
  if (text.empty()) return {};
  UErrorCode err = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> cnv(icu().ucnv_open(converter.c_str(), &err), icu().ucnv_close);
  if (U_FAILURE(err)) return {};
  icu().ucnv_setSubstChars(cnv.get(), "?", 1, &err);
  // A failure to set the substitute is not fatal. It has to be cleared, because ICU functions
  // return at once when err already holds a failure.
  err = U_ZERO_ERROR;
  // Four bytes per unit plus some spare; output that still does not fit is a failure and gives an
  // empty result.
  std::string out(text.size() * 4 + 4, '\0');
  int32_t n = icu().ucnv_fromUChars(cnv.get(), out.data(), static_cast<int32_t>(out.size()),
                              reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &err);
  if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

// Gets the original bytes back by encoding to the ANSI page, which works only for characters that
// page can hold; the others have become "?" by the time code_page is applied.
std::u16string RedecodeAnsiText(std::u16string_view text, int code_page) {
  return AnsiBytesToText(text_to_code_page(text, ansi_code_page()), code_page);
}

}  // namespace wb::murcli
