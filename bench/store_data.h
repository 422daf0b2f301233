// The real-size start folder of the store benchmark: about 1,000 packed
// list files with 1.3 million entries (b_bulgarian takes the system's
// Bulgarian word list when installed, in the store's order), written once
// per program.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

namespace wb::benchdata {

using namespace wb::list_tables;
using testkit::DataBuilder;

// ------------------------------------------------------------ the store

// Per-file entry counts of the generated data folder (b_bulgarian takes
// the whole Bulgarian word list).
constexpr int kWordsPerList = 1000;
constexpr int kWordsPerSet = 400;
constexpr int kWordsPerEnglishList = 1500;
constexpr int kSentencesPerSet = 100;

inline std::string random_word(std::mt19937& rng, bool cyrillic) {
  std::string w;
  size_t len = 3 + rng() % 10;
  for (size_t i = 0; i < len; ++i)
    w += cyrillic ? char(0xE0 + rng() % 32) : char('a' + rng() % 26);
  return w;
}

// `n` sorted distinct lines "key value" (or the key alone) as 1251 text.
inline std::string word_list(std::mt19937& rng, int n, bool values, bool cyrillic_keys) {
  std::vector<std::string> keys;
  keys.reserve(size_t(n));
  for (int i = 0; i < n; ++i) keys.push_back(random_word(rng, cyrillic_keys));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::string text;
  for (const std::string& k : keys) {
    text += k;
    if (values) {
      text += ' ';
      text += random_word(rng, true);
    }
    text += "\r\n";
  }
  return text;
}

inline std::string sentence_list(std::mt19937& rng, int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) {
    std::string en, bg;
    for (int w = 0; w < 6; ++w) {
      en += (w ? "_" : "") + random_word(rng, false);
      bg += (w ? " " : "") + random_word(rng, true);
    }
    lines.push_back(en + ". " + bg + ".");
  }
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

// A word list in the order the start folder writes it (key without regard
// to case, then the bytes; repeats once), as users load it: the system's
// list comes in its own order, which the store would re-sort at each load.
inline std::string in_store_order(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t lf = text.find('\n', at);
    if (lf == std::string::npos) lf = text.size();
    std::string line = text.substr(at, lf - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    at = lf + 1;
  }
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    if (int c = cp1251::icmp(a, b)) return c < 0;
    return a < b;
  });
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::string out;
  out.reserve(text.size());
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

struct StoreData {
  DataBuilder data;
  size_t files = 0, entries = 0, sentences = 0;
  size_t text_bytes = 0, disk_bytes = 0;
  long word_capacity = 0, sentence_capacity = 0;

  // Writes one list as the store reads it: packed, or plain for the lists
  // the program keeps as plain text.
  void put(const std::string& rel_folder, const char* name, const std::string& text, bool plain) {
    std::filesystem::path rel = std::filesystem::path("alt") / rel_folder;
    std::string bytes = plain ? text : DataBuilder::packed_file(text);
    data.raw(rel / (plain ? std::string(name) + ".txt" : "_" + std::string(name) + ".d"), bytes);
    ++files;
    text_bytes += text.size();
    disk_bytes += bytes.size();
    for (char c : text) entries += c == '\n';
  }

  StoreData() {
    std::mt19937 rng(1102);
    long spare = 0;
    std::string source;
    const std::string bulgarian = in_store_order(testkit::bulgarian_word_list_1251(&source));
    for (int i = 0; i < kBCount; ++i) {
      const BRule& rule = kBRuleOf[size_t(i)];
      if (rule.needs == kNever) continue;
      std::string text = i == b_row::b_bulgarian ? bulgarian : word_list(rng, kWordsPerList, i % 2, i % 3 == 0);
      put("", kBRows[size_t(i)].name, text, rule.always_plain);
      spare += rule.spare == Spare::small ? kSpareSmall : rule.spare == Spare::big ? kSpareBig : 0;
    }
    entries += size_t(kWordsPerList);  // the sorted copy of list 76
    for (int i = 0; i < kCCount; ++i) {
      put("__c", kCRows[size_t(i)].name.c_str(), word_list(rng, kWordsPerSet, true, false), false);
      spare += kSpareSet;
    }
    size_t words_before_sentences = entries;
    auto sentences_into = [&](const char* name) {
      put("__c", name, sentence_list(rng, kSentencesPerSet), false);
    };
    for (const BulkRow& r : kBulkRows) sentences_into(r.name);
    for (const auto& family : kSentenceRows)
      for (const SentenceRow& r : family) sentences_into(r.name.c_str());
    sentences = entries - words_before_sentences;
    entries = words_before_sentences;
    for (int i = 0; i < kMCount; ++i) {
      put("", kMRows[size_t(i)].name, word_list(rng, kWordsPerEnglishList, i % 2, false), false);
      spare += kSpareM;
    }
    // Lists with the same name (rows 25 to 28 of the English lists) were
    // written once per name; the store reads the file once per row.
    word_capacity = long(entries) + spare + 1000;
    sentence_capacity = long(sentences) + long(kSpareSet) * (kBulkCount + 12 * 22) + 1000;
    data.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(word_capacity));
    data.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", std::to_string(sentence_capacity));
    for (const char* key : {"LOAD_B_CORPUS", "LOAD_B_BULGARIAN", "LOAD_B_BULGARIAN_ENGLISH",
                            "LOAD_ENGLISH_RTF", "LOAD_BULGARIAN_RTF", "LOAD_ENGLISH_AUDIO0",
                            "LOAD_ENGLISH_AUDIO1", "LOAD_ENGLISH_AUDIO2", "LOAD_AUDIO8"})
      data.setting(key, "1");
    data.write_settings();
    std::fprintf(stderr,
                 "store data: %zu files, %zu word entries, %zu sentences, %.1f MB text, %.1f MB "
                 "packed (b_bulgarian: %s)\n",
                 files, entries, sentences, double(text_bytes) / 1e6, double(disk_bytes) / 1e6,
                 source.c_str());
  }
};

inline StoreData& store_data() {
  static StoreData d;
  return d;
}

}  // namespace wb::benchdata
