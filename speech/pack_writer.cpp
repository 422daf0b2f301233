/*
 * Builds a recorded pack in memory or through a sink, along with the index of its parts and the
 * part lists of its words. A part's place is the pack size when it is added, sent bytes included,
 * so switching to a sink does not disturb the offsets. Names and words are held in maps under
 * their lower-case form with the given spelling beside it, and the lists are sorted when asked
 * for.
 */
#include "speech/pack_writer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "speech/packs.h"
#include "text/cp1251.h"

namespace wb {
namespace {

std::string folded(const std::string& s) {
  std::string f = s;
  cp1251::lower_in_place(f);
  return f;
}

void sort_pairs(std::vector<std::pair<std::string, std::string>>& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return cp1251::icmp(a.first.c_str(), b.first.c_str()) < 0; });
}

}  // namespace

// The name is registered first, while size() is still the part's start; a refusal leaves the pack
// untouched.
bool PackWriter::add_part(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (bytes.size() > INT32_MAX || !name_part(name, size(), static_cast<int32_t>(bytes.size()))) return false;
  if (sink_) {
    sink_(bytes);
    sent_ += static_cast<int64_t>(bytes.size());
  } else {
    pack_.insert(pack_.end(), bytes.begin(), bytes.end());
  }
  return true;
}

// Held bytes are counted as sent before they are dropped, so size() stays the same.
void PackWriter::send_bytes_to(ByteSink sink) {
  if (!pack_.empty()) sink(pack_);
  sent_ += static_cast<int64_t>(pack_.size());
  pack_ = {};
  sink_ = std::move(sink);
}

bool PackWriter::add_range(const std::string& name, int64_t offset, int32_t length) {
  // Bytes already sent still count, so a range may name them.
  if (offset < 0 || length < 0 || offset + length > size()) return false;
  return name_part(name, offset, length);
}

// Fills both maps under one key, so part_index finds a spelling for every part.
bool PackWriter::name_part(const std::string& name, int64_t offset, int32_t length) {
  if (name.empty() || name.size() > 3) return false;
  // Unsigned, so that Cyrillic bytes do not turn negative and fail the blank test.
  for (unsigned char c : name)
    if (c <= 0x20 || c == '/' || c == 0x7F) return false;
  const std::string key = folded(name);
  if (parts_.count(key)) return false;
  parts_[key] = {offset, length};
  stored_name_[key] = name;
  return true;
}

// A repeated key replaces the earlier entry, and part names are not checked against the pack.
bool PackWriter::add_word(const std::string& key, const std::vector<std::string>& parts) {
  if (key.empty() || key.find_first_of(" \t\r\n") != std::string::npos || key[0] == '/') return false;
  words_[folded(key)] = key + '\t' + compress_audio_parts(parts);
  return true;
}

std::vector<std::pair<std::string, std::string>> PackWriter::part_index() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, place] : parts_) {
    const std::string& name = stored_name_.at(key);
    out.push_back({name, index_value(name, place.first, place.second)});
  }
  sort_pairs(out);
  return out;
}

std::vector<std::pair<std::string, std::string>> PackWriter::part_lists() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [folded_key, entry] : words_) {
    // Keys hold no tab, so the first one ends the key.
    const size_t tab = entry.find('\t');
    out.push_back({entry.substr(0, tab), entry.substr(tab + 1)});
  }
  sort_pairs(out);
  return out;
}

std::string PackWriter::list_text(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string text;
  for (const auto& [key, value] : pairs) text += key + " " + value + "\r\n";
  return text;
}

namespace {

// Letters of part names: none equals another but for letter case.
constexpr std::string_view kLatin = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCyrillic = "абвгдежзийклмнопрстуфхцчшщъыьэюя"_cp;
constexpr size_t kLetters = kLatin.size() + kCyrillic.size();
char name_letter(size_t i) { return i < kLatin.size() ? kLatin[i] : kCyrillic[i - kLatin.size()]; }

}  // namespace

const size_t PackWriter::kPartNames = kLetters * kLetters + kLetters * kLetters * kLetters;

// With 68 letters, the first 4624 names have two bytes: 70 gives "12", and 4624 gives "000". Past
// the last name the result is empty, which name_part refuses.
std::string PackWriter::part_name(size_t n) {
  std::string name;
  if (n < kLetters * kLetters) {
    name += name_letter(n / kLetters);
    name += name_letter(n % kLetters);
    return name;
  }
  n -= kLetters * kLetters;
  if (n >= kLetters * kLetters * kLetters) return name;
  name += name_letter(n / (kLetters * kLetters));
  name += name_letter((n / kLetters) % kLetters);
  name += name_letter(n % kLetters);
  return name;
}

}  // namespace wb
