#include "tools/start_folder/plain_lists.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/packed.h"
#include "platform/file_replace.h"
#include "tools/start_folder/sort_on_cores.h"

namespace wb::start_folder {

namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "_<name>.d" gives "<name>.txt"; any other file name gives "".
std::string plain_name_of(const std::string& file) {
  if (file.size() <= 3 || file[0] != '_' || !file.ends_with(".d")) return {};
  return file.substr(1, file.size() - 3) + ".txt";
}

// The packed lists of `from`, in name order (the same folder gives the
// same run), each with the plain name it gets in `to`.
std::vector<std::pair<fs::path, fs::path>> twins(const fs::path& from, const fs::path& to) {
  std::vector<std::pair<fs::path, fs::path>> out;
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return out;
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    if (!e.is_regular_file()) continue;
    const std::string plain = plain_name_of(e.path().filename().string());
    if (!plain.empty()) out.emplace_back(e.path(), to / plain);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::string unpack_list_file(const std::string& packed, const std::string& what) {
  const size_t blank = packed.rfind(' ');
  if (blank == std::string::npos || blank + 1 == packed.size() ||
      packed.find_first_not_of("0123456789", blank + 1) != std::string::npos)
    throw std::runtime_error(what + ": no length at its end");
  const uint64_t announced = std::stoull(packed.substr(blank + 1));
  if (announced > unpacked_bound(blank))
    throw std::runtime_error(what + ": announces more than it can hold");
  std::string text(size_t(announced), '\0');
  uint64_t total = 0;
  const uint64_t written =
      malloc_de2(packed.data(), uint32_t(blank), uint32_t(uint64_t(blank) >> 32), text.data(), announced, &total);
  if (written != announced || total != announced)
    throw std::runtime_error(what + ": unpacks to " + std::to_string(total) + " bytes, announces " +
                             std::to_string(announced));
  return text;
}

PlainListsReport write_plain_lists(const fs::path& alt) {
  const auto t0 = std::chrono::steady_clock::now();
  PlainListsReport report;
  std::vector<std::pair<fs::path, fs::path>> files = twins(alt, alt);
  for (auto& sets : twins(alt / "__c", alt / "c")) files.push_back(std::move(sets));
  // Maintainer mode reads every set from "c" (missing sets are empty ones
  // with room for edits): the folder is there whenever "__c" is.
  std::error_code ec;
  if (fs::is_directory(alt / "__c", ec)) fs::create_directories(alt / "c");
  // Each file on the next free thread; the first failure in name order is
  // thrown once all have ended.
  std::vector<uint64_t> bytes(files.size());
  std::vector<std::exception_ptr> failures(files.size());
  for_each_on_cores(files.size(), build_threads(), [&](size_t i) {
    try {
      const auto& [packed, plain] = files[i];
      const std::string text = unpack_list_file(read_bytes(packed), packed.string());
      std::string why;
      if (!platform::save_file_replacing(plain, text, &why))
        throw std::runtime_error("cannot write " + plain.string() + ": " + why);
      bytes[i] = text.size();
    } catch (...) {
      failures[i] = std::current_exception();
    }
  });
  for (size_t i = 0; i < files.size(); ++i) {
    if (failures[i]) std::rethrow_exception(failures[i]);
    ++report.files;
    report.bytes += bytes[i];
  }
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

}  // namespace wb::start_folder
