// Turns an English-Bulgarian dictionary in dictd form (a .index file and a
// .dict or .dict.dz file) into a b_en_bg list file: one Windows-1251 line
// per headword, "key value", sorted as the list store sorts.
//
//   dictd_to_b_en_bg INDEX DICT OUT_FILE
//
// An entry reads "[transcription] pos # translation (gloss) # ..."; several
// dictd entries of one headword become groups ("@ pos # ..."). IPA signs
// become the dictionary's substitute letters; a transcription with a sign
// they cannot show is left out. Stress accents on и у ъ ю я become the
// stressed-vowel substitutes, other accents are dropped. Headwords that
// Windows-1251 cannot hold are skipped.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/cp1251.h"

namespace {

using wb::cp1251::from_utf16;
using wb::cp1251::utf8_to_utf16;

// ------------------------------------------------------------ reading

std::string read_dict(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (f == nullptr) return {};
  std::string out;
  char buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  gzclose(f);
  return out;
}

long base64_number(std::string_view s) {
  static const std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  long v = 0;
  for (char c : s) {
    size_t d = kDigits.find(c);
    if (d == std::string_view::npos) return -1;
    v = v * 64 + long(d);
  }
  return v;
}

// ------------------------------------------------------------ conversion

// One IPA code point as stored transcription bytes; false when it has no
// form there.
bool ipa_byte(char16_t c, std::string& out) {
  if (c < 0x80) {
    if (c == '/' || c == '.' || c == '-' || c == '(' || c == ')') return true;
    out += char(c);
    return true;
  }
  switch (c) {
    case 0x0259: out += '\xFD'; return true;  // ə
    case 0x0254: out += '\xA9'; return true;  // ɔ
    case 0x00E6: out += '\xBA'; return true;  // æ
    case 0x0283: out += '\xA7'; return true;  // ʃ
    case 0x028C: out += '\x9D'; return true;  // ʌ
    case 0x014B: out += '\x90'; return true;  // ŋ
    case 0x0292: out += '\xAA'; return true;  // ʒ
    case 0x03B8: out += '\x8E'; return true;  // θ
    case 0x025B: out += '\xA8'; return true;  // ɛ
    case 0x00F0: out += '\xA3'; return true;  // ð
    case 0x02C8: out += '\''; return true;    // primary stress
    case 0x02CC: out += ','; return true;     // secondary stress
    case 0x02D0: out += ':'; return true;     // long
    case 0x026A: out += 'i'; return true;     // ɪ
    case 0x028A: out += 'u'; return true;     // ʊ
    case 0x0251: out += 'a'; return true;     // ɑ
    case 0x0252: out += '\xA9'; return true;  // ɒ
    case 0x025C: out += '\xFD'; return true;  // ɜ
    case 0x0250: out += '\xFD'; return true;  // ɐ
    case 0x025A:
    case 0x025D: out += "\xFDr"; return true;  // ɚ ɝ
    case 0x0279: out += 'r'; return true;      // ɹ
    case 0x027E: out += 't'; return true;      // ɾ
    case 0x0261: out += 'g'; return true;      // ɡ
    case 0x0361:                               // tie bar
    case 0x0329:                               // syllabic
    case 0x0306:
    case 0x02B0:
    case 0x0294: return true;
    default: return false;
  }
}

std::string transcription(std::u16string_view ipa) {
  std::string out;
  for (char16_t c : ipa)
    if (!ipa_byte(c, out)) return {};
  return out.empty() ? out : "[" + out + "]";
}

// Bulgarian or English text to 1251: stressed и у ъ ю я to their
// substitutes, other accents dropped, what 1251 lacks to '?'.
std::string text_1251(std::string_view utf8) {
  std::u16string w = utf8_to_utf16(utf8);
  std::string out;
  for (size_t i = 0; i < w.size(); ++i) {
    char16_t c = w[i];
    if (c == 0x0301 || c == 0x0300) continue;
    if (i + 1 < w.size() && (w[i + 1] == 0x0301 || w[i + 1] == 0x0300)) {
      switch (c) {
        case u'и': out += '\x9F'; continue;
        case u'у': out += '\xA2'; continue;
        case u'ъ': out += '\x9A'; continue;
        case u'ю': out += '\x9C'; continue;
        case u'я': out += '\xAE'; continue;
        default: break;
      }
    }
    out += from_utf16(std::u16string_view(&c, 1));
  }
  return out;
}

struct Parsed {
  std::string transcription;
  std::string pos;
  std::string senses;  // "# t (g) # t (g)" or "t (g)"
};

std::string trim(std::string s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

bool numbered(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  return i > 0 && i + 1 < line.size() && line[i] == '.' && line[i + 1] == ' ';
}

Parsed parse(std::string_view headword, const std::string& body) {
  Parsed p;
  std::istringstream in(body);
  std::string first;
  std::getline(in, first);
  std::string rest = first.size() > headword.size() ? first.substr(headword.size()) : "";
  size_t lt = rest.find('<'), gt = rest.find('>');
  if (lt != std::string::npos && gt != std::string::npos && gt > lt)
    p.pos = text_1251(rest.substr(lt + 1, gt - lt - 1));
  size_t s1 = rest.find('/');
  if (s1 != std::string::npos) {
    size_t a = rest.find_first_not_of('/', s1);
    size_t b = a == std::string::npos ? a : rest.find('/', a);
    if (b != std::string::npos) p.transcription = transcription(utf8_to_utf16(rest.substr(a, b - a)));
  }
  std::vector<std::pair<std::string, std::string>> senses;  // translation, gloss
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty()) continue;
    if (numbered(line)) {
      senses.push_back({trim(line.substr(line.find(". ") + 2)), ""});
    } else if (senses.empty()) {
      senses.push_back({line, ""});
    } else if (senses.back().second.empty()) {
      senses.back().second = line;
    } else {
      senses.back().second += "; " + line;
    }
  }
  std::string out;
  for (auto& [t, g] : senses) {
    std::string one = text_1251(t);
    if (!g.empty()) one += " (" + text_1251(g) + ")";
    if (senses.size() > 1) out += out.empty() ? "# " : " # ";
    out += one;
  }
  p.senses = out;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: dictd_to_b_en_bg INDEX DICT OUT_FILE\n";
    return 2;
  }
  std::ifstream index(argv[1]);
  if (!index) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string dict = read_dict(argv[2]);
  if (dict.empty()) {
    std::cerr << "cannot read " << argv[2] << "\n";
    return 1;
  }
  // Headword (1251 key) -> the parsed dictd entries, in index order.
  std::map<std::string, std::vector<Parsed>> entries;
  std::string line;
  long skipped = 0;
  while (std::getline(index, line)) {
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string part; std::getline(ss, part, '\t');) f.push_back(part);
    if (f.size() < 3 || f[0].rfind("00database", 0) == 0) continue;
    long off = base64_number(f[1]), len = base64_number(f[2]);
    if (off < 0 || len <= 0 || size_t(off + len) > dict.size()) {
      ++skipped;
      continue;
    }
    std::u16string head16 = utf8_to_utf16(f[0]);
    std::string key = from_utf16(head16);
    if (key.empty() || (key.find('?') != std::string::npos && f[0].find('?') == std::string::npos)) {
      ++skipped;
      continue;
    }
    std::replace(key.begin(), key.end(), ' ', '_');
    entries[key].push_back(parse(f[0], dict.substr(size_t(off), size_t(len))));
  }
  std::vector<std::pair<std::string, std::string>> rows;
  for (auto& [key, list] : entries) {
    std::string value;
    for (const Parsed& p : list)
      if (!p.transcription.empty()) {
        value = p.transcription;
        break;
      }
    for (const Parsed& p : list) {
      std::string part = list.size() > 1 ? "@ " : "";
      if (!p.pos.empty()) part += p.pos + " ";
      part += p.senses;
      if (!value.empty()) value += ' ';
      value += trim(part);
    }
    rows.push_back({key, value});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    int c = wb::cp1251::icmp(a.first, b.first);
    if (c != 0) return c < 0;
    return wb::cp1251::icmp(a.second, b.second) < 0;
  });
  std::ofstream out(argv[3], std::ios::binary);
  if (!out) {
    std::cerr << "cannot write " << argv[3] << "\n";
    return 1;
  }
  for (auto& [k, v] : rows) out << k << (v.empty() ? "" : " ") << v << "\r\n";
  std::cerr << rows.size() << " entries written to " << argv[3] << ", " << skipped
            << " index lines skipped\n";
  return out ? 0 : 1;
}
