// murcli's espeak-ng voice cache and the voice-file lines it is checked
// against. Promises: a cache text that parses under its key writes back to
// a text that parses to the same voices, and under any other key it does
// not parse; every identifier it gives stays below the voice folders; and
// a voice file always declares the voice read from its own header.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "murcli/voice_cache.h"

using namespace wb;
using namespace wb::murcli;

namespace {

// The key the seed corpus was made under.
VoiceCacheKey seed_key() {
  return {"1.51", "/usr/lib/x86_64-linux-gnu/espeak-ng-data", {{"voices", 100}, {"lang", 200}, {"lang/zls", 300}}};
}

bool below_voice_folders(std::string_view identifier) {
  if (identifier.empty() || identifier.front() == '/') return false;
  size_t start = 0;
  for (;;) {
    const size_t end = identifier.find('/', start);
    const std::string_view part = identifier.substr(start, end == std::string_view::npos ? end : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const VoiceCacheKey key = seed_key();

  if (const auto voices = ParseVoiceCache(in, key)) {
    for (const EspeakVoice& v : *voices)
      fuzz::check(below_voice_folders(v.identifier) && !v.name.empty(), "voice files stay below the voice folders",
                  in);
    const std::string written = FormatVoiceCache(key, *voices);
    fuzz::check(!written.empty(), "a parsed list can be written", in);
    fuzz::check(ParseVoiceCache(written, key) == voices, "the written list reads back the same", in);
    VoiceCacheKey other = key;
    other.folders.back().second += 1;
    fuzz::check(!ParseVoiceCache(in, other), "a list of another key is not taken", in);
  }

  const EspeakVoice header = ReadVoiceFileHeader(in);
  fuzz::check(VoiceFileDeclares(in, header), "a voice file declares its own header", in);
  return 0;
}
