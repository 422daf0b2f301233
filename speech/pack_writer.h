// Writing a recorded pack and its index lists: parts (raw samples) are
// appended to the pack, each under a short part name, and words are given
// the list of parts that speak them. The lists come out sorted as the store
// keeps them, in the file form "key value" per line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace wb {

class PackWriter {
 public:
  // Appends a part's bytes under a name of 1 to 3 bytes (no blank, '/',
  // 0x01 or 0x03; names equal but for letter case are one name). False for
  // a bad or repeated name.
  bool add_part(const std::string& name, const std::vector<uint8_t>& bytes);
  // A part that names bytes the pack holds already (a stretch of another
  // part's): no bytes are added. False for a bad or repeated name or a
  // stretch outside the pack.
  bool add_range(const std::string& name, int64_t offset, int32_t length);
  // A word or phrase spoken by these parts (in order). False for an empty
  // key or a key with a blank.
  bool add_word(const std::string& key, const std::vector<std::string>& parts);

  // The pack's bytes (none once they go to a sink); its size in bytes,
  // those sent included, where the next part goes.
  const std::vector<uint8_t>& pack() const { return pack_; }
  int64_t size() const { return sent_ + static_cast<int64_t>(pack_.size()); }
  // From now on each part's bytes go to `sink` as the part is added (those
  // held first), and the writer keeps none: a large pack is written out as
  // it grows. The parts' places still count from the pack's start.
  using ByteSink = std::function<void(std::span<const uint8_t> bytes)>;
  void send_bytes_to(ByteSink sink);
  // {key, value} pairs of the part index (b_english_ao8) and of the part
  // lists (b_english_ao82), sorted without regard to case.
  std::vector<std::pair<std::string, std::string>> part_index() const;
  std::vector<std::pair<std::string, std::string>> part_lists() const;
  // The same as list file text (1251, CR LF line ends).
  static std::string list_text(const std::vector<std::pair<std::string, std::string>>& pairs);

  // A fresh part name for the n-th part (0, 1, ...): two bytes of digits,
  // small Latin and small Cyrillic letters, then three; empty once
  // kPartNames are given.
  static std::string part_name(size_t n);
  static const size_t kPartNames;

 private:
  bool name_part(const std::string& name, int64_t offset, int32_t length);
  std::vector<uint8_t> pack_;
  int64_t sent_ = 0;
  ByteSink sink_;
  std::map<std::string, std::pair<int64_t, int32_t>> parts_;  // by folded name
  std::map<std::string, std::string> stored_name_;
  std::map<std::string, std::string> words_;  // folded key -> "key\tcompressed"
};

}  // namespace wb
