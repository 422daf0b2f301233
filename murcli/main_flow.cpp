#include "murcli/main_flow.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "murcli/file_reading.h"
#include "murcli/input_checks.h"
#include "murcli/intext_tags.h"
#include "murcli/subtitle_input.h"
#include "murcli/subtitle_slots.h"
#include "murcli/text_input.h"
#include "murcli/unicode_text.h"
#include "platform/clipboard.h"
#include "platform/file_replace.h"

namespace wb::murcli {
namespace {

Encoding forced_encoding(int choice) {
  return choice == kUtf8 ? Encoding::utf8 : choice == kUtf16le ? Encoding::utf16le : Encoding::ansi;
}

std::string path_of(const std::u16string& name) { return utf16_to_utf8(name); }

// Blanks, line breaks and other controls, no-break spaces and byte-order
// marks only.
bool is_blank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c <= u' ' || c == u'\u00A0' || c == u'\uFEFF'; });
}

std::u16string with_extension(const std::u16string& name, const char* ext) {
  std::filesystem::path p(path_of(name));
  p.replace_extension(ext);
  return utf8_to_utf16(p.string());
}

void append_lines(std::vector<std::u16string>& lines, std::u16string_view text) {
  for (auto& l : split_lines(text)) lines.push_back(std::move(l));
}

class Run {
 public:
  explicit Run(RunContext& c) : c_(c), out_(*c.out), errors_(*c.out) {}

  int main() {
    steps();
    return errors_.exit_code();
  }

 private:
  void steps() {
    if (!read_options()) return;
    if (!settle_options()) return;
    bool nothing_to_read = false;
    if (o_.InputSource == Source::files)
      nothing_to_read = o_.InputFileList.empty() || o_.InputFileList.front().empty();
    else if (o_.InputSource == Source::command_line)
      nothing_to_read = is_blank(o_.Text);
    if (o_.Help) return ShowUsage(out_);
    if (nothing_to_read) return listings_only();

    for (const auto& slot : o_.ForeignSlots)
      if (auto code = FindUnsupportedLangId(slot))
        return errors_.PrintError("Language ID [" + utf16_to_utf8(*code) + "] not supported for foreign text");

    struct Release {
      SpeechEngines& e;
      ~Release() { e.FreeEngines(); }
    } release{*c_.engines};
    if (!c_.engines->SelectVoice(o_.VoiceNameOption, o_.LanguageId, o_.ListVoices || o_.ListDevices))
      return errors_.PrintError("Voice not selected");
    print_listings();
    if (!prepare_lines()) return;
    if (!pauses_in_range()) return;
    if (!prepare_voice_and_subtitles()) return;
    if (!prepare_outputs()) return;
    render();
  }

  // Reports the error; false, so that the step that found it ends the run.
  bool refuse(const std::string& message) {
    errors_.PrintError(message);
    return false;
  }

  // Options: the configuration file first, then the command line. The
  // arguments are in the locale's encoding; a -t text given there with
  // -enc utf8 is taken as UTF-8 instead (each argument is decoded once).
  // False when a refusal of the options was reported.
  bool read_options() {
    const std::string config = GetConfigFileName(c_.program_path, c_.args);
    std::optional<std::vector<std::u16string>> config_lines;
    // A configuration file that is not there is no error; one that is
    // there but no regular file of a sane size is.
    std::string config_bytes;
    const FileProblem config_problem = read_regular_file(config, kConfigFileLimit, config_bytes);
    if (config_problem == FileProblem::none) {
      config_lines = decode_text_lines(config_bytes);
      config_read_ = config;
    }
    auto parse = [&](bool utf8) {
      o_ = Options();
      o_.ReadListFiles = !utf8;
      std::vector<std::u16string> args;
      for (const auto& a : c_.args) args.push_back(utf8 ? utf8_to_utf16(a) : ansi_to_utf16(a));
      if (config_lines) ParseConfigFile(o_, *config_lines);
      ParseCommandLine(o_, args);
    };
    parse(false);
    // Again for the text only: the lists are not read twice (a pipe can be
    // read once), and the refusals of the first reading stand.
    if (o_.InputSource == Source::command_line && o_.TextFromCommandLine && o_.EncodingGiven &&
        o_.Encoding == kUtf8 && ansi_code_page() != "UTF-8") {
      std::vector<std::string> list_errors = std::move(o_.ListErrors);
      parse(true);
      o_.ListErrors = std::move(list_errors);
    }
    if (config_problem != FileProblem::none && config_problem != FileProblem::not_found)
      return refuse(problem_message("Configuration file", config_problem, kConfigFileLimit, config));
    if (!o_.MissingValue.empty()) {
      std::string message = "Option " + utf16_to_utf8(o_.MissingValue) + " needs a value";
      if (!o_.OptionAsValue.empty()) message += ", not the option " + utf16_to_utf8(o_.OptionAsValue);
      return refuse(message);
    }
    if (!o_.EmptyFileName.empty())
      return refuse("Option " + utf16_to_utf8(o_.EmptyFileName) + " needs a file name, not an empty one");
    if (!o_.ListErrors.empty()) {
      for (const std::string& error : o_.ListErrors) errors_.PrintError(error);
      return false;
    }
    if (o_.KillAll) o_.KillOne = false;
    return true;
  }

  // The clipboard read, the pauses and the volume in their ranges, and the
  // other copies paused, ended or waited for. False when the run ends here.
  bool settle_options() {
    if (o_.InputSource == Source::clipboard && !read_clipboard()) return false;
    if (o_.SentencePause < 0) o_.SentencePause = 0;
    if (o_.ParagraphPause < 0) o_.ParagraphPause = 0;
    if (o_.Voice.VolumeGiven && (o_.Voice.Volume < 0 || o_.Voice.Volume > 100)) o_.Voice.VolumeGiven = false;

    if (o_.PauseResume && c_.copies) c_.copies->PostPause();
    if (c_.copies) {
      if (o_.KillAll) {
        c_.copies->KillOtherCopies(false);
      } else {
        if (o_.KillOne) c_.copies->KillOtherCopies(true);
        if (o_.Queue) {
          c_.copies->WaitInQueue(flags_);
          if (flags_.StopRequested) return false;
        }
      }
    }
    return true;
  }

  // The input read into lines, its lines selected and filtered, the
  // foreign runs wrapped. False when there is nothing to say.
  bool prepare_lines() {
    if (!read_input()) return false;
    if (!input_has_text()) return false;
    if (!o_.LineSelection.empty()) SelectLines(lines_, o_.LineSelection);
    FilterTextLines(lines_, o_.Filters);
    for (const auto& slot : o_.ForeignSlots)
      if (!slot.VoiceName.empty() && slot.Scripts != 0) WrapForeignRuns(slot, lines_);
    return !lines_.empty();
  }

  // A pause whose number is too large to be read would be spoken as text
  // (a minute of "four billion..."): refused by name before anything is
  // said or written.
  bool pauses_in_range() {
    if (o_.SubtitleMode) return true;
    std::u16string text;
    for (const auto& line : lines_) text += line + u"\r\n";
    const std::vector<std::u16string> tags = PauseTagsOutOfRange(text);
    for (const auto& tag : tags) errors_.PrintError("Pause out of range (at most 2147483647 ms): " + utf16_to_utf8(tag));
    return tags.empty();
  }

  // The dictionaries, the device and the voice; in subtitle mode the
  // subtitles read and timed. False when the run ends here.
  bool prepare_voice_and_subtitles() {
    load_dictionaries();
    if (o_.DeviceNameGiven) o_.DeviceIndex = find_device(o_.DeviceName);
    if (!c_.engines->InitVoice(o_)) return refuse("Voice not initialized");
    if (o_.VoiceParams) c_.engines->PrintVoiceParams(out_);
    if (o_.ToStdout && c_.engines->SpeechEngine() == 0) return refuse("Output to stdout not supported for SAPI 4");
    if (o_.ToStdout && o_.ListVoices) return false;
    if (o_.SubtitleMode) {
      if (o_.SubtitleFormat == 0) return refuse("Unknown format of subtitles");
      ResetSubtitles();
      ReadSubtitles(o_.SubtitleFormat, lines_, SubtitleList(), c_.engines->SubtitleVoiceTags());
      if (SubtitleList().empty()) return refuse("No text in subtitles");
      if (o_.OutputFileName.empty() && !o_.ToStdout) return refuse("Output file name not defined");
      MergeContinuedEntries();
      AddTimingMargins();
    }
    return true;
  }

  // The output's folder checked, no output over an input, the temporaries
  // of killed runs cleared, and the output options settled. False when the
  // run ends here.
  bool prepare_outputs() {
    if (!o_.OutputFileName.empty() && !o_.ToStdout) {
      std::error_code ec;
      std::filesystem::path folder = std::filesystem::path(path_of(o_.OutputFileName)).parent_path();
      if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) return refuse("Output folder not found");
    }
    timed_text_settings();
    const std::vector<std::string> written = written_files();
    if (output_over_input(written)) return false;
    clear_stale_temporaries(written);
    if (o_.RawOutput) o_.IgnoreLength = false;
    if (o_.TimeStretch) o_.SubtitleFitMode = 2;
    if (o_.SubtitleMode) {
      if (o_.SubtitleFitMode == 1) o_.SubtitleMaxRate = std::clamp(o_.SubtitleMaxRate, -10, 10);
      if (o_.SubtitleFitMode == 2) {
        if (o_.SubtitleMaxRate == 10) o_.SubtitleMaxRate = 200;
        o_.SubtitleMaxRate = std::clamp(o_.SubtitleMaxRate, 110, 200);
      }
    }
    return true;
  }

  // The lines said to the output (a file, standard output or the device);
  // the inputs of -df deleted once everything was said or written whole.
  void render() {
    RenderRequest request;
    request.lines = &lines_;
    request.options = &o_;
    request.dictionaries = &dictionaries_;
    request.flags = &flags_;
    request.out = &out_;
    request.warnings = c_.warnings;
    request.progress = o_.ToStdout ? c_.progress_with_audio : c_.progress;
    bool timed_text_lost = false;
    request.timed_text_lost = &timed_text_lost;
    bool rendered = false;
    {
      const StopSignalScope stop_signals;
      if (!o_.OutputFileName.empty() || o_.ToStdout) {
        request.road = o_.ToStdout ? OutputRoad::standard_output : OutputRoad::file;
        rendered = c_.engines->Render(request);
      } else {
        o_.SilenceBegin.clear();
        o_.SilenceEnd.clear();
        PauseReceiver receiver;
        request.road = OutputRoad::device;
        request.pause = &receiver;
        rendered = c_.engines->Render(request);
      }
    }
    if (!rendered) errors_.set_failed();
    const bool done = rendered && !flags_.Stopping() && !timed_text_lost && errors_.exit_code() == 0;
    if (done && o_.DeleteFiles && o_.InputSource == Source::files) {
      std::error_code ec;
      for (const auto& name : o_.InputFileList)
        if (!name.empty()) std::filesystem::remove(path_of(name), ec);
    }
  }

  // The clipboard's text; an empty clipboard leaves nothing to say. False
  // (with the error reported) when there is no clipboard to read.
  bool read_clipboard() {
    std::string reason = "no clipboard";
    platform::Clipboard* cb = c_.clipboard ? c_.clipboard(reason) : nullptr;
    if (!cb) {
      errors_.PrintError("Clipboard not available: " + reason);
      return false;
    }
    if (!cb->open(0)) return true;
    if (cb->is_format_available(platform::CF_TEXT))
      if (auto block = cb->get_data(platform::CF_UNICODETEXT)) append_lines(lines_, platform::block_text_w(*block));
    cb->close();
    return true;
  }

  void listings_only() {
    if (o_.ListVoices || o_.ListDevices || o_.VoiceParams) {
      struct Release {
        SpeechEngines& e;
        ~Release() { e.FreeEngines(); }
      } release{*c_.engines};
      if (o_.VoiceParams) {
        if (!c_.engines->SelectVoice(o_.VoiceNameOption, o_.LanguageId, true))
          return errors_.PrintError("Voice not selected");
      } else {
        c_.engines->SelectVoice(u"", 0, true);
      }
      print_listings();
      if (o_.VoiceParams) {
        if (!c_.engines->InitVoice(o_)) return errors_.PrintError("Voice not initialized");
        c_.engines->PrintVoiceParams(out_);
      }
      return;
    }
    if (o_.KillAll || o_.KillOne || o_.PauseResume) return;
    // A text that was given but holds nothing to say is no call for help:
    // the run was asked to speak and cannot.
    if (o_.InputSource == Source::command_line && o_.TextGiven) return errors_.PrintError("Text is empty");
    ShowUsage(out_);
  }

  void print_listings() {
    if (o_.ListVoices) PrintVoiceList(out_, c_.engines->voices());
    if (o_.ListDevices) PrintDeviceList(out_, c_.engines->ListAudioOutputs());
  }

  // The 1-based number of the output whose name equals the name (case
  // aside), else of the first that holds it; 0 (the default) for none.
  int find_device(const std::u16string& name) {
    if (name.empty()) return 0;
    const std::u16string wanted = lower_span(name);
    std::vector<std::u16string> devices = c_.engines->ListAudioOutputs();
    for (auto& d : devices) d = lower_span(d);
    for (size_t i = 0; i < devices.size(); ++i)
      if (devices[i] == wanted) return static_cast<int>(i) + 1;
    for (size_t i = 0; i < devices.size(); ++i)
      if (devices[i].find(wanted) != std::u16string::npos) return static_cast<int>(i) + 1;
    return 0;
  }

  InputEncoding input_encoding() const {
    InputEncoding e;
    e.given = o_.EncodingGiven;
    e.forced = forced_encoding(o_.Encoding);
    e.webvtt = o_.SubtitleMode && o_.SubtitleFormat == 5;
    return e;
  }

  bool read_input() {
    switch (o_.InputSource) {
      case Source::files: {
        if (CheckInputFiles(o_.InputFileList, errors_)) return false;
        const std::string first = path_of(o_.InputFileList.front());
        if (!o_.SubtitleMode && IsSubtitleFileName(first)) o_.SubtitleMode = true;
        if (o_.SubtitleMode && o_.SubtitleFormat == 0)
          o_.SubtitleFormat = static_cast<uint8_t>(SubtitleFormatOfFileName(first));
        bool first_file = true;
        for (const auto& name : o_.InputFileList) {
          if (name.empty()) continue;
          if (o_.SubtitleMode && !first_file) break;
          first_file = false;
          if (!lines_.empty()) lines_.insert(lines_.end(), 2, std::u16string());
          std::u16string text;
          FileProblem problem = FileProblem::none;
          switch (ReadInputFile(path_of(name), input_encoding(), text, &problem)) {
            case ReadStatus::ok: break;
            case ReadStatus::unreadable:
              // Changed since the check (a FIFO now, or grown past the size).
              if (problem != FileProblem::unreadable) {
                errors_.PrintError(problem_message("Input file", problem, kTextFileLimit, path_of(name)));
                return false;
              }
              errors_.PrintError("File reading error");
              return false;
            case ReadStatus::not_text:
              errors_.PrintError("Input file is not text: " +
                                 std::filesystem::path(path_of(name)).filename().string());
              return false;
          }
          append_lines(lines_, text);
          read_files_.push_back(path_of(name));
        }
        return true;
      }
      case Source::standard_input: {
        std::string bytes;
        if (c_.in) {
          // In blocks: a character at a time through the stdio-synced
          // std::cin reads a few MB a second.
          std::vector<char> block(1 << 16);
          while (c_.in->read(block.data(), static_cast<std::streamsize>(block.size())) || c_.in->gcount() > 0) {
            bytes.append(block.data(), static_cast<std::size_t>(c_.in->gcount()));
            // A device such as /dev/zero never ends.
            if (static_cast<std::int64_t>(bytes.size()) > kTextFileLimit) {
              errors_.PrintError(problem_message("Standard input", FileProblem::too_large, kTextFileLimit, ""));
              return false;
            }
          }
        }
        if (!c_.in || c_.in->bad()) {
          errors_.PrintError("STDIN reading error");
          return false;
        }
        std::u16string text;
        if (decode_stdin_bytes(bytes, input_encoding(), text) != ReadStatus::ok) {
          errors_.PrintError("Standard input is not text");
          return false;
        }
        lines_ = split_lines(text);
        return true;
      }
      case Source::command_line:
        lines_ = split_lines(o_.Text);
        return true;
      case Source::clipboard:
        return true;
    }
    return true;
  }

  // An input that holds nothing to say (no bytes, or blanks and line breaks
  // only) is refused by name: a run that writes nothing does not end as if
  // it had. A text that the line selection or the filters empty still ends
  // quietly.
  bool input_has_text() {
    for (const auto& line : lines_)
      if (!is_blank(line)) return true;
    // A blank clipboard is an empty one: the run ends quietly below.
    if (o_.InputSource == Source::clipboard) {
      lines_.clear();
      return true;
    }
    if (o_.InputSource == Source::standard_input) {
      errors_.PrintError("Standard input is empty");
      return false;
    }
    if (o_.InputSource != Source::files) return true;
    for (const std::string& name : read_files_)
      errors_.PrintError("Input file is empty: " + std::filesystem::path(name).filename().string());
    return false;
  }

  void load_dictionaries() {
    for (const auto& name : o_.DictionaryFiles) dictionaries_.DictionaryFiles.push_back(path_of(name));
    DictionaryIssues issues;
    LoadDictionaries(dictionaries_, &issues);
    std::ostream& to = o_.ToStdout && c_.warnings ? *c_.warnings : out_;
    if (o_.ToStdout && !c_.warnings) return;
    for (const auto& issue : issues) to << "[Warning] " << issue.text() << "\n";
  }

  // The files this run writes, by the road it takes: the WAV file and the
  // viseme file with -w; the LRC and SRT files with -w or -o, outside
  // subtitle mode. Nothing for the sound device.
  std::vector<std::string> written_files() const {
    const bool file = !o_.OutputFileName.empty() && !o_.ToStdout;
    const bool timed = (file || o_.ToStdout) && !o_.SubtitleMode;
    std::vector<std::string> files;
    auto add = [&](bool wanted, const std::u16string& name) {
      if (wanted && !name.empty()) files.push_back(path_of(name));
    };
    add(file, o_.OutputFileName);
    add(file && o_.VisemesWanted, o_.VisemeFileName);
    add(timed && o_.LrcWanted, o_.LrcSettings.FileName);
    add(timed && o_.SrtWanted, o_.SrtSettings.FileName);
    return files;
  }

  // Temporaries that a killed run left in the folders it writes to.
  void clear_stale_temporaries(const std::vector<std::string>& written) {
    std::vector<std::filesystem::path> folders;
    for (const std::string& name : written) {
      std::filesystem::path folder = std::filesystem::path(name).parent_path();
      if (folder.empty()) folder = ".";
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const auto& folder : folders) platform::clear_stale_temporaries(folder);
  }

  // Every file the run reads, by its identity: the configuration file, the
  // input files or standard input, the list files, the dictionaries and
  // the clips of the text's audio tags.
  std::vector<FileIdentity> read_identities() const {
    std::vector<std::string> names;
    if (!config_read_.empty()) names.push_back(config_read_);
    if (o_.InputSource == Source::files)
      for (const auto& f : o_.InputFileList) names.push_back(path_of(f));
    for (const auto& f : o_.ListFiles) names.push_back(path_of(f));
    for (const auto& f : o_.DictionaryFiles) names.push_back(path_of(f));
    // The clips as the rendering finds them, in the lines joined as it
    // joins them (a text without braces has none).
    auto has_braces = [](const std::u16string& line) { return line.find(u"{{") != std::u16string::npos; };
    if (!o_.SubtitleMode && std::any_of(lines_.begin(), lines_.end(), has_braces)) {
      std::u16string text;
      for (const auto& line : lines_) text += line + u"\r\n";
      for (const auto& clip : AudioTagFileNames(text)) names.push_back(path_of(clip));
    }
    std::vector<FileIdentity> read;
    for (const std::string& name : names)
      if (auto id = name.empty() ? std::nullopt : identity_of(name)) read.push_back(*id);
    if (o_.InputSource == Source::standard_input && c_.stdin_file) read.push_back(*c_.stdin_file);
    return read;
  }

  // An output file that is a file the run reads (a text, standard input, a
  // list file, a dictionary, the configuration file, a clip) would replace
  // what it is made from, and -df would then delete the output as well; two
  // outputs in one file spoil both. Standard output's file, with -o, is an
  // output like the others. Refused (by whatever name a file goes by)
  // before anything is written; a refusal that names standard output's
  // file goes to standard error, which is no input.
  bool output_over_input(const std::vector<std::string>& written) {
    const bool audio_out = o_.ToStdout && c_.stdout_file;
    if (written.empty() && !audio_out) return false;
    const std::vector<FileIdentity> read = read_identities();
    auto name = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    // Two spellings of one name are told apart by their whole paths.
    auto two_names = [&](const std::string& a, const std::string& b) {
      return name(a) != name(b) ? name(a) + " and " + name(b) : a + " and " + b;
    };
    auto is_read = [&](const FileIdentity& id) { return std::find(read.begin(), read.end(), id) != read.end(); };
    auto refuse_output = [&](const std::string& message, bool names_stdout) {
      if (names_stdout && c_.warnings) {
        errors_.set_failed();
        *c_.warnings << "\n[Error] " << message << "\n";
      } else {
        errors_.PrintError(message);
      }
      return true;
    };
    if (audio_out && is_read(*c_.stdout_file))
      return refuse_output("Standard output is an input file", true);
    for (size_t i = 0; i < written.size(); ++i) {
      const std::string& path = written[i];
      const auto id = identity_of(path);
      if (id && is_read(*id)) return refuse_output("Output file is an input file: " + name(path), false);
      if (audio_out && id == c_.stdout_file)
        return refuse_output("Output file is standard output: " + name(path), true);
      for (size_t j = 0; j < i; ++j)
        if (platform::same_file(path, written[j]))
          return refuse_output("Two outputs are one file: " + two_names(written[j], path), false);
    }
    return false;
  }

  void timed_text_settings() {
    auto settle = [&](bool& wanted, int32_t& length, std::u16string& file, const char* ext) {
      if (wanted && o_.OutputFileName.empty() && file.empty()) wanted = false;
      if (!wanted) return;
      if (length < 15) length = 15;
      if (file.empty()) file = with_extension(o_.OutputFileName, ext);
    };
    settle(o_.LrcWanted, o_.LrcSettings.MaxLength, o_.LrcSettings.FileName, ".lrc");
    settle(o_.SrtWanted, o_.SrtSettings.MaxLength, o_.SrtSettings.FileName, ".srt");
  }

  RunContext& c_;
  std::ostream& out_;
  ErrorPrinter errors_;
  Options o_;
  RunFlags flags_;
  std::vector<std::u16string> lines_;  // TextLines
  std::vector<std::string> read_files_;  // the input files read, in order
  std::string config_read_;  // the configuration file, when one was read
  Dictionaries dictionaries_;
};

}  // namespace

int SubtitleFormatOfFileName(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  for (auto& ch : ext)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
  if (ext == ".srt") return 1;
  if (ext == ".ssa") return 2;
  if (ext == ".ass") return 3;
  if (ext == ".smi" || ext == ".sami") return 4;
  if (ext == ".vtt") return 5;
  if (ext == ".lrc") return 6;
  return 0;
}

int Main(RunContext& context) {
  NoEngines none;
  if (!context.engines) context.engines = &none;
  return Run(context).main();
}

}  // namespace wb::murcli
