#include "murcli/options.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "murcli/input_checks.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

enum class Opt {
  f, fl, c, t, i, enc, n, id, s, p, v, d, ln,
  w, o, b, r, fr, bt, ch, raw, ignore_length, e, a, sb, se, vs, dp, tray, lrc, srt,
  lrc_length, lrc_fname, lrc_enc, lrc_offset, lrc_artist, lrc_album, lrc_title, lrc_author, lrc_creator,
  lrc_sent, lrc_para, srt_length, srt_fname, srt_enc,
  sub, sub_format, sub_fit, sub_fit_lib, sub_max,
  isb, icb, iab, irb, iu, ic,
  l, g, m, k, ka, pr, q, df, h, cfg,
};

struct Name {
  std::u16string_view name;
  Opt opt;
  bool value;
};

// Command-line names (compared with the lower-cased argument).
constexpr Name kNames[] = {
    {u"-f", Opt::f, true}, {u"-fl", Opt::fl, true}, {u"-c", Opt::c, false}, {u"-t", Opt::t, true},
    {u"-i", Opt::i, false}, {u"-enc", Opt::enc, true}, {u"--encoding", Opt::enc, true},
    {u"-n", Opt::n, true}, {u"-id", Opt::id, true}, {u"-s", Opt::s, true}, {u"-p", Opt::p, true},
    {u"-v", Opt::v, true}, {u"-d", Opt::d, true}, {u"-ln", Opt::ln, true}, {u"-w", Opt::w, true},
    {u"-o", Opt::o, false}, {u"-b", Opt::b, true}, {u"-r", Opt::r, true}, {u"-fr", Opt::fr, true},
    {u"-bt", Opt::bt, true}, {u"-ch", Opt::ch, true}, {u"--raw", Opt::raw, false},
    {u"--ignore-length", Opt::ignore_length, false}, {u"-il", Opt::ignore_length, false},
    {u"-e", Opt::e, true}, {u"-a", Opt::a, true}, {u"-sb", Opt::sb, true}, {u"--silence-begin", Opt::sb, true},
    {u"-se", Opt::se, true}, {u"--silence-end", Opt::se, true}, {u"-vs", Opt::vs, true},
    {u"-dp", Opt::dp, false}, {u"-tray", Opt::tray, false}, {u"-lrc", Opt::lrc, false},
    {u"-srt", Opt::srt, false}, {u"--lrc-length", Opt::lrc_length, true}, {u"--lrc-fname", Opt::lrc_fname, true},
    {u"--lrc-enc", Opt::lrc_enc, true}, {u"--lrc-offset", Opt::lrc_offset, true},
    {u"--lrc-artist", Opt::lrc_artist, true}, {u"--lrc-album", Opt::lrc_album, true},
    {u"--lrc-title", Opt::lrc_title, true}, {u"--lrc-author", Opt::lrc_author, true},
    {u"--lrc-creator", Opt::lrc_creator, true}, {u"--lrc-sent", Opt::lrc_sent, false},
    {u"--lrc-para", Opt::lrc_para, false}, {u"--srt-length", Opt::srt_length, true},
    {u"--srt-fname", Opt::srt_fname, true}, {u"--srt-enc", Opt::srt_enc, true}, {u"-sub", Opt::sub, false},
    {u"--sub-format", Opt::sub_format, true}, {u"--sub-fit", Opt::sub_fit, false}, {u"-sf", Opt::sub_fit, false},
    {u"--sub-fit-lib", Opt::sub_fit_lib, false}, {u"-sfl", Opt::sub_fit_lib, false},
    {u"--sub-max", Opt::sub_max, true}, {u"-sm", Opt::sub_max, true},
    {u"-isb", Opt::isb, false}, {u"--ignore-square-brackets", Opt::isb, false},
    {u"-icb", Opt::icb, false}, {u"--ignore-curly-brackets", Opt::icb, false},
    {u"-iab", Opt::iab, false}, {u"--ignore-angle-brackets", Opt::iab, false},
    {u"-irb", Opt::irb, false}, {u"--ignore-round-brackets", Opt::irb, false},
    {u"-iu", Opt::iu, false}, {u"--ignore-url", Opt::iu, false},
    {u"-ic", Opt::ic, false}, {u"--ignore-comments", Opt::ic, false},
    {u"-l", Opt::l, false}, {u"-g", Opt::g, false}, {u"-m", Opt::m, false}, {u"-k", Opt::k, false},
    {u"-ka", Opt::ka, false}, {u"-pr", Opt::pr, false}, {u"-q", Opt::q, false}, {u"-df", Opt::df, false},
    {u"--delete-file", Opt::df, false},
};

enum class Slot { name, langid, rate, pitch, volume, roman, digit, length };
constexpr std::array<std::pair<std::u16string_view, Slot>, 8> kSlotNames{{{u"name", Slot::name},
                                                                          {u"langid", Slot::langid},
                                                                          {u"rate", Slot::rate},
                                                                          {u"pitch", Slot::pitch},
                                                                          {u"volume", Slot::volume},
                                                                          {u"roman", Slot::roman},
                                                                          {u"digit", Slot::digit},
                                                                          {u"length", Slot::length}}};
bool slot_has_value(Slot s) { return s != Slot::roman && s != Slot::digit; }

std::u16string slot_option(int n, Slot s) {
  std::u16string name = u"--voice";
  name.push_back(static_cast<char16_t>(u'0' + n));
  name += u"-";
  for (const auto& [text, kind] : kSlotNames)
    if (kind == s) name += text;
  return name;
}

std::u16string decimal(long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

void set_number(int32_t& target, std::u16string_view v) {
  if (auto n = read_integer(v)) target = *n;
}

void set_given(int32_t& target, bool& given, std::u16string_view v) {
  auto n = read_integer(v);
  given = n.has_value();
  if (n) target = *n;
}

std::u16string silence(std::u16string_view v) {
  auto n = read_integer(v);
  return n && *n > 0 ? u"{{pause=" + decimal(*n) + u"}}" : std::u16string();
}

void apply(Options& o, Opt opt, std::u16string_view v, bool command_line) {
  switch (opt) {
    case Opt::f: o.InputFileList.emplace_back(v); o.InputSource = Source::files; break;
    case Opt::fl: LoadListFile(o.InputFileList, utf16_to_utf8(v)); o.InputSource = Source::files; break;
    case Opt::c: o.InputSource = Source::clipboard; break;
    case Opt::t:
      if (o.TextGiven) o.Text += u"\r\n";
      o.Text += v;
      o.TextGiven = true;
      o.InputSource = Source::command_line;
      if (command_line) o.TextFromCommandLine = true;
      break;
    case Opt::i: o.InputSource = Source::standard_input; break;
    case Opt::enc: {
      int e = read_encoding_name(v);
      o.EncodingGiven = e >= 0;
      if (e >= 0) o.Encoding = e;
      break;
    }
    case Opt::n: o.VoiceNameOption = v; break;
    case Opt::id: {
      std::u16string lower = lower_units(v);
      std::optional<int32_t> n;
      if (lower.size() >= 3 && lower.compare(0, 2, u"0x") == 0)
        n = read_integer(u"$" + lower.substr(2));
      else
        n = read_integer(lower);
      if (n) o.LanguageId = *n;
      break;
    }
    case Opt::s: set_given(o.Voice.Rate, o.Voice.RateGiven, v); break;
    case Opt::p: set_given(o.Voice.Pitch, o.Voice.PitchGiven, v); break;
    case Opt::v: set_given(o.Voice.Volume, o.Voice.VolumeGiven, v); break;
    case Opt::d: o.DictionaryFiles.emplace_back(v); break;
    case Opt::ln: AddLineSelection(o, v); break;
    case Opt::w: o.OutputFileName = v; break;
    case Opt::o: o.ToStdout = true; break;
    case Opt::b: set_number(o.DeviceIndex, v); break;
    case Opt::r: o.DeviceName = v; o.DeviceNameGiven = true; break;
    case Opt::fr: set_number(o.SampleRateKHz, v); break;
    case Opt::bt: set_number(o.BitDepth, v); break;
    case Opt::ch: set_number(o.ChannelMode, v); break;
    case Opt::raw: o.RawOutput = true; break;
    case Opt::ignore_length: o.IgnoreLength = true; break;
    case Opt::e: set_number(o.SentencePause, v); break;
    case Opt::a: set_number(o.ParagraphPause, v); break;
    case Opt::sb: o.SilenceBegin = silence(v); break;
    case Opt::se: o.SilenceEnd = silence(v); break;
    case Opt::vs: o.VisemesWanted = true; o.VisemeFileName = v; break;
    case Opt::dp: o.DisplayProgress = true; break;
    case Opt::tray: o.ShowTray = true; break;
    case Opt::lrc: o.LrcWanted = true; break;
    case Opt::srt: o.SrtWanted = true; break;
    case Opt::lrc_length: set_given(o.LrcSettings.MaxLength, o.LrcSettings.LengthGiven, v); break;
    case Opt::lrc_fname: o.LrcSettings.FileName = v; break;
    case Opt::lrc_enc:
      if (int e = read_encoding_name(v); e >= 0) o.LrcSettings.Encoding = e;
      break;
    case Opt::lrc_offset: set_number(o.LrcSettings.Offset, v); break;
    case Opt::lrc_artist: o.LrcSettings.Artist = v; break;
    case Opt::lrc_album: o.LrcSettings.Album = v; break;
    case Opt::lrc_title: o.LrcSettings.Title = v; break;
    case Opt::lrc_author: o.LrcSettings.Author = v; break;
    case Opt::lrc_creator: o.LrcSettings.Creator = v; break;
    case Opt::lrc_sent: o.LrcBlankLines = 1; break;
    case Opt::lrc_para: o.LrcBlankLines = 2; break;
    case Opt::srt_length: set_given(o.SrtSettings.MaxLength, o.SrtSettings.LengthGiven, v); break;
    case Opt::srt_fname: o.SrtSettings.FileName = v; break;
    case Opt::srt_enc:
      if (int e = read_encoding_name(v); e >= 0) o.SrtSettings.Encoding = e;
      break;
    case Opt::sub: o.SubtitleMode = true; break;
    case Opt::sub_format: {
      static constexpr std::array<std::u16string_view, 6> kFormats{u"srt", u"ssa", u"ass", u"smi", u"vtt", u"lrc"};
      std::u16string lower = lower_units(v);
      for (size_t i = 0; i < kFormats.size(); ++i)
        if (lower == kFormats[i]) o.SubtitleFormat = static_cast<uint8_t>(i + 1);
      break;
    }
    case Opt::sub_fit: o.SubtitleFitMode = 1; break;
    case Opt::sub_fit_lib: o.TimeStretch = true; break;
    case Opt::sub_max: {
      std::u16string_view number = v;
      if (!number.empty() && number.back() == u'%') number.remove_suffix(1);
      set_number(o.SubtitleMaxRate, number);
      break;
    }
    case Opt::isb: o.Filters.IgnoreSquareBrackets = true; break;
    case Opt::icb: o.Filters.IgnoreCurlyBrackets = true; break;
    case Opt::iab: o.Filters.IgnoreAngleBrackets = true; break;
    case Opt::irb: o.Filters.IgnoreRoundBrackets = true; break;
    case Opt::iu: o.Filters.IgnoreUrls = true; break;
    case Opt::ic: o.Filters.IgnoreComments = true; break;
    case Opt::l: o.ListVoices = true; break;
    case Opt::g: o.ListDevices = true; break;
    case Opt::m: o.VoiceParams = true; break;
    case Opt::k: o.KillAll = true; break;
    case Opt::ka: o.KillOne = true; break;
    case Opt::pr: o.PauseResume = true; break;
    case Opt::q: o.Queue = true; break;
    case Opt::df: o.DeleteFiles = true; break;
    case Opt::h: o.Help = true; break;
    case Opt::cfg: break;
  }
}

void apply_slot(Options& o, int n, Slot s, std::u16string_view v) {
  TForeignWordsOptions& slot = o.ForeignSlots[static_cast<size_t>(n - 1)];
  auto small = [&](int8_t& value) {
    if (auto x = read_integer(v)) value = static_cast<int8_t>(*x);
  };
  switch (s) {
    case Slot::name: slot.VoiceName = lower_units(v); break;
    case Slot::langid: add_language_codes(slot, v); break;
    case Slot::rate: slot.RateSet = true; small(slot.RateValue); break;
    case Slot::pitch: slot.PitchSet = true; small(slot.PitchValue); break;
    case Slot::volume: slot.VolumeSet = true; small(slot.VolumeValue); break;
    case Slot::roman: slot.RomanByDefaultVoice = true; break;
    case Slot::digit: slot.DigitsByDefaultVoice = true; break;
    case Slot::length:
      slot.LengthSet = true;
      if (auto x = read_integer(v)) slot.MinLength = *x;
      break;
  }
}

// Blanks and control characters off both ends; a value in double quotes
// loses them unless keep_quotes.
std::u16string clean_value(std::u16string_view v, bool keep_quotes) {
  size_t b = 0, e = v.size();
  while (b < e && v[b] <= u' ') ++b;
  while (e > b && v[e - 1] <= u' ') --e;
  v = v.substr(b, e - b);
  if (!keep_quotes && v.size() >= 2 && v.front() == u'"' && v.back() == u'"') v = v.substr(1, v.size() - 2);
  return std::u16string(v);
}

std::u16string from_third(std::u16string_view line, bool keep_quotes = false) {
  return clean_value(line.size() > 2 ? line.substr(2) : std::u16string_view(), keep_quotes);
}

std::u16string after_blank(std::u16string_view line) {
  size_t blank = line.find(u' ');
  return blank == std::u16string_view::npos ? std::u16string() : clean_value(line.substr(blank + 1), false);
}

enum class Match { exact, name_blank, two_chars, prefix };
enum class Value { none, third, blank, blank_lower };

struct Row {
  Match match;
  Value value;
  std::u16string_view name;
  Opt opt;
};

// The configuration file's tests, in order.
constexpr Row kRows[] = {
    {Match::exact, Value::none, u"--ignore-square-brackets", Opt::isb},
    {Match::exact, Value::none, u"-isb", Opt::isb},
    {Match::exact, Value::none, u"--ignore-curly-brackets", Opt::icb},
    {Match::exact, Value::none, u"-icb", Opt::icb},
    {Match::exact, Value::none, u"--ignore-angle-brackets", Opt::iab},
    {Match::exact, Value::none, u"-iab", Opt::iab},
    {Match::exact, Value::none, u"--ignore-round-brackets", Opt::irb},
    {Match::exact, Value::none, u"-irb", Opt::irb},
    {Match::exact, Value::none, u"--ignore-url", Opt::iu},
    {Match::exact, Value::none, u"-iu", Opt::iu},
    {Match::exact, Value::none, u"--ignore-comments", Opt::ic},
    {Match::exact, Value::none, u"-ic", Opt::ic},
    {Match::prefix, Value::none, u"-cfg", Opt::cfg},
    {Match::exact, Value::none, u"-pr", Opt::pr},
    {Match::exact, Value::none, u"-l", Opt::l},
    {Match::exact, Value::none, u"-g", Opt::g},
    {Match::name_blank, Value::blank, u"-fl", Opt::fl},
    {Match::name_blank, Value::third, u"-f", Opt::f},
    {Match::two_chars, Value::third, u"-w", Opt::w},
    {Match::two_chars, Value::third, u"-n", Opt::n},
    {Match::name_blank, Value::blank_lower, u"-id", Opt::id},
    {Match::exact, Value::none, u"-m", Opt::m},
    {Match::name_blank, Value::third, u"-b", Opt::b},
    {Match::name_blank, Value::third, u"-r", Opt::r},
    {Match::exact, Value::none, u"-c", Opt::c},
    {Match::name_blank, Value::third, u"-t", Opt::t},
    {Match::exact, Value::none, u"-i", Opt::i},
    {Match::exact, Value::none, u"-o", Opt::o},
    {Match::name_blank, Value::third, u"-s", Opt::s},
    {Match::two_chars, Value::third, u"-p", Opt::p},
    {Match::name_blank, Value::third, u"-v", Opt::v},
    {Match::name_blank, Value::third, u"-e", Opt::e},
    {Match::two_chars, Value::third, u"-a", Opt::a},
    {Match::exact, Value::none, u"--delete-file", Opt::df},
    {Match::exact, Value::none, u"-df", Opt::df},
    {Match::exact, Value::none, u"-dp", Opt::dp},
    {Match::name_blank, Value::third, u"-d", Opt::d},
    {Match::exact, Value::none, u"-k", Opt::k},
    {Match::exact, Value::none, u"-ka", Opt::ka},
    {Match::exact, Value::none, u"-q", Opt::q},
    {Match::exact, Value::none, u"-lrc", Opt::lrc},
    {Match::exact, Value::none, u"-srt", Opt::srt},
    {Match::exact, Value::none, u"-sub", Opt::sub},
    {Match::exact, Value::none, u"-tray", Opt::tray},
    {Match::exact, Value::none, u"-?", Opt::h},
    {Match::exact, Value::none, u"-h", Opt::h},
    {Match::prefix, Value::blank, u"--lrc-length", Opt::lrc_length},
    {Match::prefix, Value::blank, u"--lrc-fname", Opt::lrc_fname},
    {Match::prefix, Value::blank, u"--lrc-enc", Opt::lrc_enc},
    {Match::prefix, Value::blank, u"--lrc-offset", Opt::lrc_offset},
    {Match::prefix, Value::blank, u"--lrc-artist", Opt::lrc_artist},
    {Match::prefix, Value::blank, u"--lrc-album", Opt::lrc_album},
    {Match::prefix, Value::blank, u"--lrc-title", Opt::lrc_title},
    {Match::prefix, Value::blank, u"--lrc-author", Opt::lrc_author},
    {Match::prefix, Value::blank, u"--lrc-creator", Opt::lrc_creator},
    {Match::prefix, Value::none, u"--lrc-sent", Opt::lrc_sent},
    {Match::prefix, Value::none, u"--lrc-para", Opt::lrc_para},
    {Match::prefix, Value::blank, u"--srt-length", Opt::srt_length},
    {Match::prefix, Value::blank, u"--srt-fname", Opt::srt_fname},
    {Match::prefix, Value::blank, u"--srt-enc", Opt::srt_enc},
    {Match::exact, Value::none, u"--raw", Opt::raw},
    {Match::exact, Value::none, u"--ignore-length", Opt::ignore_length},
    {Match::exact, Value::none, u"-il", Opt::ignore_length},
    {Match::prefix, Value::blank_lower, u"--sub-format", Opt::sub_format},
    {Match::exact, Value::none, u"--sub-fit", Opt::sub_fit},
    {Match::exact, Value::none, u"-sf", Opt::sub_fit},
    {Match::exact, Value::none, u"--sub-fit-lib", Opt::sub_fit_lib},
    {Match::exact, Value::none, u"-sfl", Opt::sub_fit_lib},
    {Match::prefix, Value::blank, u"--sub-max", Opt::sub_max},
    {Match::prefix, Value::blank, u"-sm", Opt::sub_max},
    {Match::prefix, Value::blank, u"--encoding", Opt::enc},
    {Match::prefix, Value::blank, u"-enc", Opt::enc},
    {Match::prefix, Value::blank, u"--silence-begin", Opt::sb},
    {Match::prefix, Value::blank, u"-sb", Opt::sb},
    {Match::prefix, Value::blank, u"--silence-end", Opt::se},
    {Match::prefix, Value::blank, u"-se", Opt::se},
    {Match::prefix, Value::blank, u"-ln", Opt::ln},
    {Match::prefix, Value::blank, u"-fr", Opt::fr},
    {Match::prefix, Value::blank, u"-bt", Opt::bt},
    {Match::prefix, Value::blank, u"-ch", Opt::ch},
    {Match::prefix, Value::blank, u"-vs", Opt::vs},
};

bool matches(const Row& row, std::u16string_view lower) {
  switch (row.match) {
    case Match::exact: return lower == row.name;
    case Match::name_blank:
      return lower.size() > row.name.size() && lower.substr(0, row.name.size()) == row.name &&
             lower[row.name.size()] == u' ';
    case Match::two_chars: return lower.substr(0, 2) == row.name;
    case Match::prefix: return lower.substr(0, row.name.size()) == row.name;
  }
  return false;
}

}  // namespace

int read_encoding_name(std::u16string_view value) {
  std::u16string v = lower_units(value);
  if (v == u"ansi") return kAnsi;
  if (v == u"utf8" || v == u"utf-8") return kUtf8;
  if (v == u"unicode") return kUtf16le;
  return -1;
}

void AddLineSelection(Options& o, std::u16string_view value) {
  auto positive = [](std::u16string_view s) -> std::optional<int32_t> {
    auto n = read_integer(s);
    if (!n || *n <= 0) return std::nullopt;
    return n;
  };
  size_t dash = value.find(u'-');
  if (dash == std::u16string_view::npos) {
    if (auto n = positive(value)) o.LineSelection.push_back(decimal(*n));
    return;
  }
  auto a = positive(value.substr(0, dash));
  auto b = positive(value.substr(dash + 1));
  if (a && b) o.LineSelection.push_back(decimal(*a) + u"-" + decimal(*b));
}

std::vector<std::u16string> AcceptedOptionNames() {
  std::vector<std::u16string> names = {u"-cfg", u"-h", u"-?", u"--help"};
  for (const auto& n : kNames) names.emplace_back(n.name);
  for (const auto& row : kRows) names.emplace_back(row.name);
  for (int slot = 1; slot <= kForeignSlotCount; ++slot)
    for (const auto& [text, kind] : kSlotNames) names.push_back(slot_option(slot, kind));
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string GetConfigFileName(const std::string& program_path, const std::vector<std::string>& args) {
  std::filesystem::path p(program_path);
  p.replace_extension(".cfg");
  std::string name = p.string();
  for (size_t i = 0; i < args.size(); ++i) {
    if (lower_units(utf8_to_utf16(args[i])) != u"-cfg") continue;
    if (i + 1 < args.size()) name = args[i + 1];
    break;
  }
  return name;
}

void ParseCommandLine(Options& o, const std::vector<std::u16string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::u16string lower = lower_units(args[i]);
    auto take = [&](auto&& fn, bool has_value) {
      if (!has_value) return fn(std::u16string_view());
      if (i + 1 >= args.size()) return;  // no value: ignored
      fn(std::u16string_view(args[++i]));
    };
    bool done = false;
    for (const auto& n : kNames)
      if (lower == n.name) {
        take([&](std::u16string_view v) { apply(o, n.opt, v, true); }, n.value);
        done = true;
        break;
      }
    if (done) continue;
    for (int slot = 1; slot <= kForeignSlotCount && !done; ++slot)
      for (const auto& [text, kind] : kSlotNames)
        if (lower == slot_option(slot, kind)) {
          take([&, slot, kind = kind](std::u16string_view v) { apply_slot(o, slot, kind, v); }, slot_has_value(kind));
          done = true;
          break;
        }
    if (done) continue;
    if (lower == u"-cfg") {
      if (i + 1 < args.size()) ++i;
    } else if (lower == u"-h" || lower == u"-?" || lower == u"--help") {
      o.Help = true;
    }
  }
}

void ParseConfigFile(Options& o, const std::vector<std::u16string>& lines) {
  for (const auto& line : lines) {
    if (line.empty()) continue;
    const std::u16string lower = lower_units(line);
    bool done = false;
    for (const auto& row : kRows) {
      if (!matches(row, lower)) continue;
      done = true;
      if (row.opt == Opt::cfg) break;
      std::u16string value;
      switch (row.value) {
        case Value::none: break;
        case Value::third: value = from_third(line, row.opt == Opt::n); break;
        case Value::blank: value = after_blank(line); break;
        case Value::blank_lower: value = lower_units(after_blank(line)); break;
      }
      apply(o, row.opt, value, false);
      break;
    }
    if (done) continue;
    for (int slot = 1; slot <= kForeignSlotCount && !done; ++slot)
      for (const auto& [text, kind] : kSlotNames) {
        const std::u16string name = slot_option(slot, kind);
        if (lower.compare(0, name.size(), name) != 0) continue;
        apply_slot(o, slot, kind, slot_has_value(kind) ? after_blank(line) : std::u16string());
        done = true;
        break;
      }
  }
}

}  // namespace wb::murcli
