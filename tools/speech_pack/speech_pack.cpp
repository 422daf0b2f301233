#include "tools/speech_pack/speech_pack.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <span>
#include <stdexcept>

#include "murcli/audio_clips.h"
#include "murcli/espeak_engine.h"
#include "speech/letters.h"
#include "speech/number_words.h"
#include "text/cp1251.h"
#include "tools/start_folder/start_folder.h"

namespace wb::speech_pack {
namespace {

constexpr size_t kRate = 48000;
constexpr size_t kFade = kRate * 2 / 1000;   // samples
constexpr size_t kTail = kRate * 60 / 1000;  // samples of silence behind a clip
constexpr int kQuiet = 300;                  // samples below this at the ends are cut

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

int16_t sample_at(const std::vector<uint8_t>& b, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8));
}

}  // namespace

std::string spoken_text(const std::string& key) {
  std::string text = key;
  if (!text.empty() && (text[0] == '1' || text[0] == '3' || text[0] == '4' || text[0] == '5') && text.size() > 1)
    text.erase(0, 1);
  std::erase(text, '`');
  std::erase(text, '\'');
  std::replace(text.begin(), text.end(), '_', ' ');
  return text;
}

std::vector<std::string> pack_keys(const std::unordered_map<std::string, long>& ranks, size_t top_words) {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  auto add = [&](std::string_view key) {
    std::string k(key);
    std::string folded = k;
    cp1251::lower_in_place(folded);
    if (!k.empty() && seen.insert(folded).second) keys.push_back(k);
  };
  for (int b = 0; b < 256; ++b)
    for (auto key : letter_name_keys(static_cast<unsigned char>(b)))
      if (!key.starts_with('!')) add(key);
  add("чук"_cp);
  const std::string_view consonants = "бвгджзклмнпрстфхцчшщ"_cp, vowels = "аеиоуъюя"_cp;
  for (char v : vowels) add("3" + std::string(1, v));
  for (char c : consonants)
    for (char v : vowels) add("3" + std::string(1, c) + v);
  // Number words: the cardinals and the first two ordinal forms.
  for (const char* number : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16",
                             "17", "18", "19", "20", "30", "40", "50", "60", "70", "80", "90", "100", "200", "300",
                             "400", "500", "600", "700", "800", "900", "1000", "2000", "1000000", "2000000",
                             "1000000000", "2000000000", "21", "1002", "2000001", "101000"})
    for (std::string_view ending : {""_cp, "-ви"_cp, "-та"_cp})
      for (auto w : spoken_number_words(std::string(number) + std::string(ending))) add(w);
  add("нула"_cp);
  std::vector<std::pair<long, std::string>> ranked;
  for (const auto& [word, rank] : ranks) ranked.push_back({rank, word});
  std::sort(ranked.begin(), ranked.end());
  for (size_t i = 0; i < ranked.size() && i < top_words; ++i) add(ranked[i].second);
  return keys;
}

std::vector<uint8_t> shape_clip(const std::vector<uint8_t>& samples) {
  const size_t n = samples.size() / 2;
  size_t first = 0, last = n;
  while (first < n && std::abs(sample_at(samples, first)) < kQuiet) ++first;
  while (last > first && std::abs(sample_at(samples, last - 1)) < kQuiet) --last;
  // A little of the quiet around the sound stays (soft onsets and ends).
  first = first > kFade * 5 ? first - kFade * 5 : 0;
  last = std::min(n, last + kFade * 5);
  std::vector<uint8_t> out;
  out.reserve((last - first + kTail) * 2);
  const size_t length = last - first;
  for (size_t i = 0; i < length; ++i) {
    double gain = 1.0;
    if (i < kFade) gain = static_cast<double>(i) / kFade;
    if (length - 1 - i < kFade) gain = std::min(gain, static_cast<double>(length - 1 - i) / kFade);
    const auto v = static_cast<int16_t>(std::lround(sample_at(samples, first + i) * gain));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  out.insert(out.end(), kTail * 2, 0);
  return out;
}

Voice espeak_bulgarian(std::string& error) {
  auto engine = std::make_shared<murcli::EspeakEngine>();
  if (!engine->Start()) {
    error = "espeak-ng does not start";
    return {};
  }
  const auto voices = engine->Voices();
  size_t chosen = voices.size();
  for (size_t i = 0; i < voices.size() && chosen == voices.size(); ++i)
    if (voices[i].Language == u"402" || voices[i].Name == u"Bulgarian" || voices[i].Name == u"bulgarian") chosen = i;
  if (chosen == voices.size() || !engine->UseVoice(chosen)) {
    error = "espeak-ng has no Bulgarian voice";
    return {};
  }
  return [engine](const std::string& text, std::vector<uint8_t>& samples, std::string& message) {
    struct Collect : murcli::SpeechOutput {
      std::vector<uint8_t> bytes;
      bool Audio(std::span<const uint8_t> b) override {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return true;
      }
    } collect;
    if (!engine->Speak(cp1251::to_utf16(text), collect, message)) return false;
    samples = audio::ConvertPcm(collect.bytes, engine->Format(), audio::PcmFormat(kRate, 16, 1),
                                audio::Resampling::medium);
    return true;
  };
}

PackReport write_speech_pack(const std::vector<std::string>& keys, const Voice& voice,
                             const std::filesystem::path& alt) {
  const auto t0 = std::chrono::steady_clock::now();
  PackReport report;
  PackWriter writer;
  size_t n = 0;
  for (const std::string& key : keys) {
    std::vector<uint8_t> samples;
    std::string error;
    if (!voice(spoken_text(key), samples, error) || samples.size() < 2) {
      ++report.failed;
      continue;
    }
    const std::string name = PackWriter::part_name(n++);
    if (!writer.add_part(name, shape_clip(samples)) || !writer.add_word(key, {name})) {
      ++report.failed;
      continue;
    }
    ++report.clips;
  }
  const auto& pack = writer.pack();
  write_file(alt / "audio8" / "audio", std::string(pack.begin(), pack.end()));
  const auto index = writer.part_index(), lists = writer.part_lists();
  write_file(alt / "_b_english_ao8.d", start_folder::packed_list(PackWriter::list_text(index)));
  write_file(alt / "_b_english_ao82.d", start_folder::packed_list(PackWriter::list_text(lists)));
  report.sound_bytes = pack.size();
  report.pairs = static_cast<long>(index.size() + lists.size());
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return report;
}

}  // namespace wb::speech_pack
