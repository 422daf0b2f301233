/*
 * Prints the tool's help and its voice and device listings to a stream the caller supplies. The
 * help is built from one list of option lines, which table filters by section number and aligns to
 * the width given for that section. The listings convert their UTF-16 names to UTF-8 on the way
 * out.
 */
#include "murcli/usage.h"

#include <string_view>

#include "murcli/options.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

void table(std::ostream& out, int section, size_t width) {
  for (const UsageLine& l : UsageLines()) {
    if (l.section != section) continue;
    std::string first = l.option;
    // Only shorter options are padded; resize would cut a longer one.
    if (first.size() < width) first.resize(width, ' ');
    out << "  " << first << ": " << l.help << "\n";
  }
}

void section(std::ostream& out, std::string_view heading, const std::vector<std::u16string>& names) {
  if (names.empty()) return;
  out << heading << "\n";
  for (const auto& n : names) out << "  " << utf16_to_utf8(n) << "\n";
}

}  // namespace

void ShowUsage(std::ostream& out) {
  out << "murcli: console text-to-speech tool\n\n";
  out << "Usage: murcli [options ...]\n\n";
  table(out, 0, 17);
  out << "\n";
  table(out, 1, 24);
  out << "\n";
  table(out, 2, 30);
  out << "\n";
  table(out, 3, 30);
}

void PrintVoiceList(std::ostream& out, const VoiceLists& v) {
  out << "\n";
  section(out, "SAPI 4:", v.Sapi4Voices);
  section(out, "SAPI 5:", v.Sapi5Voices);
  section(out, "Microsoft Speech Platform:", v.PlatformVoices);
}

void PrintDeviceList(std::ostream& out, const std::vector<std::u16string>& devices) {
  out << "\n";
  for (size_t i = 0; i < devices.size(); ++i) out << i + 1 << ": " << utf16_to_utf8(devices[i]) << "\n";
}

}  // namespace wb::murcli
