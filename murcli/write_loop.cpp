#include "murcli/write_loop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "murcli/audio_clips.h"
#include "murcli/file_reading.h"
#include "murcli/intext_tags.h"
#include "murcli/sentence_end.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

bool is_white(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Passes engine audio on to the target, converted to the target's format
// chunk by chunk when the engine speaks another.
class TargetOutput : public SpeechOutput {
 public:
  TargetOutput(AudioTarget& target, RunFlags* flags, std::vector<uint64_t>* words, const WaveFormat& from,
               const WaveFormat& to, VisemeLog* visemes = nullptr, std::u16string_view chunk = {})
      : target_(target), flags_(flags), words_(words), visemes_(visemes), chunk_(chunk), base_(target.size()),
        from_(from), to_(to),
        converting_(from.SamplesPerSec != 0 && (from.SamplesPerSec != to.SamplesPerSec ||
                                                from.Channels != to.Channels || from.BitsPerSample != to.BitsPerSample)) {}
  void Word(uint64_t audio_byte, int32_t position, int32_t length) override {
    audio_byte = target_byte(audio_byte);
    if (words_) words_->push_back(base_ + audio_byte);
    if (visemes_ && position >= 0 && length > 0 && static_cast<size_t>(position) < chunk_.size())
      visemes_->Word(base_ + audio_byte, std::u16string(chunk_.substr(static_cast<size_t>(position),
                                                                       static_cast<size_t>(length))));
  }
  void Viseme(uint64_t audio_byte, int32_t viseme) override {
    if (visemes_) visemes_->Viseme(base_ + target_byte(audio_byte), viseme);
  }
  // The audio in hand is kept; a stop asked meanwhile ends the chunk.
  bool Audio(std::span<const uint8_t> bytes) override {
    if (failed_ || stopped_) return false;
    if (converting_)
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    else if (!target_.Write(bytes, error_))
      failed_ = true;
    if (!failed_ && flags_ && flags_->Stopping()) stopped_ = true;
    return !failed_ && !stopped_;
  }
  // The converted audio of the chunk goes out.
  bool finish() {
    if (failed_ || !converting_ || buffer_.empty()) return !failed_;
    const std::vector<uint8_t> converted = ConvertPcm(buffer_, from_, to_);
    if (converted.empty()) {
      error_ = ConversionFailure();
      failed_ = true;
    } else if (!target_.Write(converted, error_)) {
      failed_ = true;
    }
    return !failed_;
  }
  bool failed() const { return failed_; }
  bool stopped() const { return stopped_; }
  // A byte of the engine's audio as a byte of the target's.
  uint64_t target_byte(uint64_t audio_byte) const {
    return converting_ ? ConvertedPosition(audio_byte, from_, to_) : audio_byte;
  }
  const std::string& error() const { return error_; }

 private:
  AudioTarget& target_;
  RunFlags* flags_;
  std::vector<uint64_t>* words_;
  VisemeLog* visemes_;
  std::u16string_view chunk_;
  uint64_t base_;
  WaveFormat from_, to_;
  bool converting_;
  std::vector<uint8_t> buffer_;
  bool failed_ = false;
  bool stopped_ = false;
  std::string error_;
};

class WriteLoop {
 public:
  WriteLoop(const WriteLoopSetup& s, AudioTarget& target)
      : s_(s), o_(*s.options), target_(target), tags_(s.engine->markup()) {}

  bool run(std::string& error) {
    begin();
    if (!s_.flags) return false;
    long pos = 1;
    int64_t pending_silence = 0;
    do {
      if (s_.flags->Stopping()) break;
      if (voices_ && pending_silence > 0) {
        const int64_t ms = pending_silence;
        pending_silence = 0;
        if (!silence(ms, error)) return false;
        // The next chunk's lines start after the pause.
        if (timed_) timed_->EmitTimedText(false, u"", OutputTimeMs(), 0);
        continue;
      }
      const auto voice = FindVoiceTag(text_, pos);
      const auto pause = voice ? std::nullopt : FindPauseTag(text_, pos);
      const auto audio = voice || pause ? std::nullopt : FindAudioTag(text_, pos);
      const std::optional<TagHit> hit = voice ? voice : pause ? pause : audio;
      // A tag head at the position that no scanner claims cannot be read.
      bool malformed = !hit && IsTagStart(text_, pos);
      if (hit && !hit->text_before) {
        const TagStep step = take_tag(voice ? TagKind::voice : pause ? TagKind::pause : TagKind::audio,
                                      hit->tag_end + 1, pos, error);
        if (step == TagStep::failed) return false;
        if (step == TagStep::taken) continue;
        malformed = true;
        pos = hit->tag_end + 1;
      }
      const Chunk c = cut_chunk(pos, hit, malformed);
      pos = c.end + 1;
      if (c.text.empty()) break;
      if (s_.progress) s_.progress->ShowProgress(pos);
      if (!say_chunk(c, pos, pending_silence, error)) return false;
    } while (pos < length_);
    return true;
  }

 private:
  // The text joined and prepared, the tags' defaults and the sentence
  // window set.
  void begin() {
    std::u16string joined;
    for (const auto& line : *s_.lines) joined += line + u"\r\n";
    text_ = PrepareText(joined, o_.SilenceBegin, o_.SilenceEnd);
    length_ = static_cast<long>(text_.size());
    if (s_.progress) s_.progress->set_length(length_);
    tags_.DefaultPitchGiven = o_.Voice.PitchGiven;
    tags_.DefaultPitch = o_.Voice.Pitch;
    voices_ = s_.engine->family() == EngineFamily::voices;
    timed_ = s_.timed && s_.timed->wanted() ? s_.timed : nullptr;
    stop_at_first_ = !voices_ || o_.SentencePause > 0 || timed_;
    window_ = stop_at_first_ ? kFirstSentenceWindow : kSentenceWindow;
  }

  enum class TagKind { voice, pause, audio };
  enum class TagStep {
    taken,      // read and done: the loop goes on after it
    failed,     // the output failed (error set)
    malformed,  // it cannot be read: it is spoken as text
  };

  // The in-text tag whose first "{" is at `tag`: a voice tag changes the
  // tags of what follows, a pause is written as silence, an audio clip is
  // inserted. `pos` moves past a tag read.
  TagStep take_tag(TagKind kind, long tag, long& pos, std::string& error) {
    if (kind == TagKind::voice) {
      const size_t close = text_.find(u"}}", static_cast<size_t>(tag + 1));
      if (close == std::u16string::npos) return TagStep::malformed;
      tags_.ParseTag(std::u16string_view(text_).substr(static_cast<size_t>(tag + 1), close - static_cast<size_t>(tag + 1)),
                     *s_.voice_infos);
      pos = static_cast<long>(close) + 3;
      return TagStep::taken;
    }
    if (kind == TagKind::pause) {
      const auto p = ParsePauseTag(text_, tag, s_.engine->markup());
      if (!p) return TagStep::malformed;
      pos = p->end + 1;
      if (timed_) {
        timed_->blank_pending = timed_->blank_next = false;
        if (pos <= length_ && text_[static_cast<size_t>(pos - 1)] == u'\r' && o_.LrcBlankLines == 2)
          timed_->blank_pending = true;
      }
      if (s_.progress) s_.progress->ShowProgress(pos);
      if (!silence(p->milliseconds, error)) return TagStep::failed;
      if (timed_) timed_->EmitTimedText(false, u"", OutputTimeMs(), 0);
      return TagStep::taken;
    }
    const auto a = ParseAudioTag(text_, tag);
    if (!a) return TagStep::malformed;
    pos = a->end + 1;
    if (s_.progress) s_.progress->ShowProgress(pos);
    if (timed_) timed_->blank_pending = timed_->blank_next = false;
    bool inserted = false;
    if (!InsertClip(utf16_to_utf8(a->file_name), inserted, error)) return TagStep::failed;
    if (inserted && timed_) timed_->EmitTimedText(true, u"", OutputTimeMs(), 0);
    return TagStep::taken;
  }

  // The text to say next, from `pos` to `end`, and what its lines show.
  struct Chunk {
    std::u16string text, subtitle;
    long end = 0;
    bool paragraph_break = false;
  };

  // The chunk that starts at `pos`: up to the next sentence end, or the
  // tag that follows (`hit`); whole sentences gathered while dictionaries
  // are loaded and no lines are timed. A tag that cannot be read is spoken
  // as text: the chunk runs from its braces to the next sentence end.
  Chunk cut_chunk(long pos, const std::optional<TagHit>& hit, bool malformed) {
    Chunk c;
    if (malformed) {
      const SentenceEnd se = FindSentenceEnd(pos + 2, pos + window_, text_, sentence_options());
      c.end = std::clamp<long>(se.End, pos + 1, length_);
      c.paragraph_break = se.ParagraphBreak;
    } else if (hit) {
      const SentenceEnd se = FindSentenceEnd(pos, pos + window_, text_, sentence_options());
      c.end = std::min(hit->tag_end, std::min(se.End, length_));
      c.paragraph_break = hit->tag_end < se.End ? false : se.ParagraphBreak;
    } else if (loaded() && !timed_) {
      c.text = gather(pos, c.end, c.paragraph_break);
      return c;
    } else {
      const SentenceEnd se = FindSentenceEnd(pos, pos + window_, text_, sentence_options());
      c.end = std::min(se.End, length_);
      c.paragraph_break = se.ParagraphBreak;
    }
    c.text = c.subtitle = slice(pos, c.end);
    if (loaded()) c.text = ApplyDictionaries(*s_.dictionaries, c.text);
    return c;
  }

  // Says a chunk with the pause after it (`pos`: where the next one
  // starts): the voices write it as silence after the chunk's lines
  // (`pending_silence`), the other engines as markup in the chunk.
  bool say_chunk(const Chunk& c, long pos, int64_t& pending_silence, std::string& error) {
    std::u16string pause_markup;
    int64_t chunk_silence = 0;
    if (pos < length_) {
      const int64_t after = o_.ParagraphPause > 0 && c.paragraph_break ? o_.ParagraphPause
                            : o_.SentencePause > 0                    ? o_.SentencePause
                                                                      : 0;
      if (after > 0) {
        if (voices_) {
          pending_silence = after;  // written after this chunk's lines
        } else {
          pause_markup = PauseMarkup(static_cast<int32_t>(after), s_.engine->markup());
          chunk_silence += after;
        }
      }
      if (timed_) timed_->blank_next = o_.LrcBlankLines == 2 ? c.paragraph_break : o_.LrcBlankLines == 1;
    }
    if (!speak(prepare(c.text, pause_markup), error)) return false;
    if (timed_) timed_->EmitTimedText(false, c.subtitle, OutputTimeMs(), chunk_silence);
    return true;
  }

  // The playing time of everything written so far.
  int64_t OutputTimeMs() const {
    const double per_ms = static_cast<double>(s_.format.SamplesPerSec) * s_.format.BitsPerSample * s_.format.Channels;
    return per_ms > 0 ? static_cast<int64_t>(static_cast<double>(target_.size()) * 8000.0 / per_ms) : 0;
  }

  SentenceOptions sentence_options() const {
    SentenceOptions so;
    so.StopAtFirst = stop_at_first_;
    so.LineMode = timed_ != nullptr;
    so.SentencePause = o_.SentencePause;
    return so;
  }
  bool loaded() const { return s_.dictionaries && s_.dictionaries->DictionariesLoaded; }

  std::u16string slice(long from, long to) const {
    if (to < from || from < 1) return {};
    return text_.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  }

  // Whole sentences gathered into one chunk while dictionaries are loaded.
  std::u16string gather(long pos, long& chunk_end, bool& paragraph_break) {
    std::u16string chunk;
    long s = pos;
    bool paragraph_seen = false;
    auto at = [&](long i) { return i >= 1 && i <= length_ ? text_[static_cast<size_t>(i - 1)] : u'\0'; };
    SentenceOptions so = sentence_options();
    so.StopAtFirst = true;
    while (true) {
      const SentenceEnd se = FindSentenceEnd(s, s + kFirstSentenceWindow, text_, so);
      const long e = std::min(se.End, length_);
      paragraph_break = se.ParagraphBreak;
      if (!chunk.empty()) {
        if (o_.SentencePause > 0) chunk += PauseMarkup(o_.SentencePause, s_.engine->markup());
        chunk += u' ';
      }
      std::u16string sentence = slice(s, e);
      if (o_.SentencePause > 0) sentence = ApplyDictionaries(*s_.dictionaries, sentence);
      chunk += sentence;
      if (se.ParagraphBreak) paragraph_seen = true;
      chunk_end = e;
      if (e >= length_ || e < s) break;
      s = e + 1;
      if (TagStartsAt(text_, s)) break;
      if (se.ParagraphBreak && at(e + 3) == u'\r') break;
      if (se.ParagraphBreak && e + 1 > 2 && e + 1 <= length_ && at(e - 1) == u'\r' && at(e + 1) == u'\r') break;
      if (chunk.size() > 225 && se.ParagraphBreak && paragraph_seen) break;
      if (chunk.size() > 1200 && LongChunkBreakAllowed(s, text_, se.ParagraphBreak)) break;
      if (chunk.size() > 1500) break;
    }
    if (o_.SentencePause == 0) chunk = ApplyDictionaries(*s_.dictionaries, chunk);
    return chunk;
  }

  std::u16string prepare(std::u16string chunk, const std::u16string& pause_markup) {
    RepairUnclosedTag(chunk);
    // The voice modes take no voice markup: their tags are left out.
    if (tags_.markup() == Markup::sapi4) return chunk + pause_markup;
    tags_.BuildTags();
    std::u16string text = tags_.markup() == Markup::ssml ? EscapeMarkupText(chunk) : chunk;
    text = tags_.OpenTags + text + pause_markup + tags_.CloseTags;
    if (s_.engine->family() == EngineFamily::voices && s_.voice_flags.any())
      text = AdjustTextToVoice(text, s_.voice_flags);
    return text;
  }

  bool speak(const std::u16string& prepared, std::string& error) {
    if (s_.spoken) s_.spoken->push_back(prepared);
    TargetOutput out(target_, s_.flags, s_.word_bytes, s_.engine_format, s_.format, s_.visemes, prepared);
    std::string engine_error;
    // An engine that ends on a stop may call it a failure: it is none.
    if (!s_.engine->Speak(prepared, out, engine_error) && !out.stopped()) {
      // An engine stopped by the target's failure reports the target's.
      error = out.failed() ? out.error() : engine_error;
      return false;
    }
    if (!out.finish()) {
      error = out.error();
      return false;
    }
    return target_.EndOfChunk(error);
  }

  // A WAV or MP3 clip that exists and decodes is converted to the output's
  // format and written into the output; any other is left out, and named
  // once in the clip report. Every engine family's clips go this way: the
  // audio is in memory, so no WAV file is ever joined with a clip into
  // another file.
  bool InsertClip(const std::string& file, bool& inserted, std::string& error) {
    const std::string ext = std::filesystem::path(file).extension().string();
    std::string lower;
    for (char c : ext) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    auto left_out = [&](std::string_view why) {
      if (s_.clips) s_.clips->LeftOut(file, why);
      return true;
    };
    if (!s_.device_clips && lower != ".wav" && lower != ".mp3") return left_out("not a WAV or MP3 file name");
    // A FIFO is never waited on, a device never read without end: each is
    // named for what it is.
    if (const FileProblem problem = check_regular_file(file, kClipFileLimit); problem != FileProblem::none)
      return left_out(problem_text(problem, kClipFileLimit));
    std::vector<uint8_t> samples;
    if (!(s_.device_clips ? LoadDeviceClip(file, s_.format, samples) : LoadClip(file, s_.format, samples)))
      return left_out(AudioLibraryProblem().empty() ? "not a sound it can read" : AudioLibraryProblem());
    inserted = true;
    return target_.Write(samples, error) && target_.EndOfChunk(error);
  }

  bool silence(int64_t ms, std::string& error) {
    return WriteSilence(target_, s_.format, ms, error) && target_.EndOfChunk(error);
  }

  const WriteLoopSetup& s_;
  const Options& o_;
  AudioTarget& target_;
  TExtraSpeechTags tags_;
  std::u16string text_;
  long length_ = 0;
  bool stop_at_first_ = false;
  bool voices_ = false;  // the voice family: pauses are written as silence
  TimedText* timed_ = nullptr;
  long window_ = kSentenceWindow;
};

}  // namespace

void ClipReport::LeftOut(const std::string& file, std::string_view why) {
  if (!named_.insert(file).second) return;
  if (printer_) printer_->PrintError("Audio clip left out, " + std::string(why) + ": " + file);
}

uint64_t SilenceByteCount(const WaveFormat& f, int64_t ms) {
  if (ms <= 0 || f.BlockAlign == 0) return 0;
  // Far beyond what any target takes; keeps the conversion defined.
  constexpr double kMost = 4.0e18;
  const double exact = std::nearbyint(static_cast<double>(ms) / 1000.0 * f.SamplesPerSec * f.BlockAlign);
  auto n = static_cast<uint64_t>(std::min(exact, kMost));
  return n - n % f.BlockAlign;
}

bool WriteSilence(AudioTarget& target, const WaveFormat& f, int64_t ms, std::string& error) {
  uint64_t left = SilenceByteCount(f, ms);
  if (left == 0) return true;
  if (!target.Fits(left, error)) return false;
  std::array<uint8_t, kSilencePiece> piece;
  piece.fill(f.BitsPerSample == 8 ? 0x80 : 0x00);
  while (left > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
    if (!target.Write(std::span<const uint8_t>(piece.data(), n), error)) return false;
    left -= n;
  }
  return true;
}

std::u16string PrepareText(std::u16string_view text, const std::u16string& silence_begin,
                           const std::u16string& silence_end) {
  size_t b = 0;
  while (b + 1 < text.size() && is_white(text[b]) && is_white(text[b + 1])) ++b;
  size_t e = text.size();
  while (e > b && is_white(text[e - 1])) --e;
  return silence_begin + std::u16string(text.substr(b, e - b)) + silence_end;
}

bool RunWriteLoop(const WriteLoopSetup& setup, AudioTarget& target, std::string& error) {
  if (!setup.engine || !setup.lines || !setup.options || !setup.voice_infos) return false;
  return WriteLoop(setup, target).run(error);
}

}  // namespace wb::murcli
