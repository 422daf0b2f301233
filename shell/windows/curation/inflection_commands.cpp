#include "shell/windows/curation/inflection_commands.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "dictionary/add_files.h"
#include "dictionary/dictionary_state.h"
#include "dictionary/inflection_entries.h"
#include "dictionary/text/entry_text.h"
#include "foundation/common.h"
#include "foundation/pane_output.h"
#include "platform/box_title.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;
using inflection::Button;
using inflection::Outcome;
using inflection::OutFile;

namespace {

struct FlagOn {
  FlagOn() { fg_from_add = 1; }
  ~FlagOn() { fg_from_add = 0; }
};

std::optional<Button> button_of(int id) {
  switch (id) {
    case kAddAuto: return Button::automatic;
    case kAddOne: return Button::one;
    case kAddSPlural: return Button::s_plural;
    case kAddSThird: return Button::s_third;
    case kAddSBoth: return Button::s_both;
    default: return std::nullopt;
  }
}

void oops(Window w, std::string_view text_1251) {
  p::message_box(w, cp1251::to_utf16(text_1251), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
}

void log_line(std::string_view text_1251) { WordbenchShowMessage(hAddReLong, std::string(text_1251).c_str(), 0); }

// One press of a button.
class Run {
 public:
  Run(Window w, Button b) : w_(w), b_(b), add_(add_files::file_path(dir_alt, add_files::AddFile::two)) {}

  void go() {
    if (!start()) return;
    list_before_ = hAddReShort2 ? hAddReShort2->get_text(p::GT_USECRLF) : std::u16string();
    while (step()) {
    }
    finish();
  }

 private:
  fs::path out_path(OutFile f) const { return dir_alt / std::string(inflection::file_name(f)); }

  // The review files made anew (empty); false after a box when one cannot be.
  bool start() {
    add_files::Failure why;
    const std::optional<std::string> old = add_files::read_bytes(add_, &why);
    if (!old) {
      format_glMsg("Cannot open file2.txt, reason: %s, (errno = %d)\n", why.reason.c_str(), why.error);
      oops(w_, glMsg);
      return false;
    }
    add_size_ = old->size();
    add_text_ = *old;
    for (size_t i = 0; i < inflection::kOutFileCount; ++i)
      if (!p::save_file_replacing(out_path(OutFile(i)), "", &why.reason, &why.error)) {
        format_glMsg("Cannot create %s, reason: %s, (errno = %d)\n", inflection::kOutFileNames[i].data(),
                     why.reason.c_str(), why.error);
        oops(w_, glMsg);
        return false;
      }
    return true;
  }

  // One word; false when the press ends.
  bool step() {
    std::u16string list = hAddReShort2 ? hAddReShort2->get_text(p::GT_USECRLF) : std::u16string();
    squeeze(list);
    if (list.empty()) {
      oops(w_, b_ == Button::one ? "Enter a new word in the Add box, then click Add" : "DONE");
      return false;
    }
    if (list.back() != u'\n') {
      list += u"\r\n";
      WideToREdef(hAddReShort2, list);
    }
    const std::u16string word16 = inflection::first_word(list);
    if (word16.size() > inflection::kWordMax) {
      const std::string message = "A word of more than 1,023 characters is no inflection. Removing it.";
      if (b_ == Button::one) oops(w_, message);
      outputs_[size_t(OutFile::output)] += message + "\r\n";
      RemoveTokenFromTheList(list, 0, hAddReShort2);
      return b_ != Button::one;
    }
    const inflection::Result r = inflection::inflect(cp1251::from_utf16(word16), b_);
    for (const std::string& line : r.log) log_line(line);
    for (const inflection::Write& wr : r.writes) outputs_[size_t(wr.file)] += wr.text;
    if (r.dispatch) unfreeze2();
    const bool one = b_ == Button::one;
    switch (r.outcome) {
      case Outcome::not_inflection:
        log_line(r.message);
        RemoveTokenFromTheList(list, 0, hAddReShort2);
        return !one;
      case Outcome::rejected:
        if (one) oops(w_, r.message);
        RemoveTokenFromTheList(list, 0, hAddReShort2);
        if (one) log_line(r.message);
        return !one;
      case Outcome::stem_missing:
        RemoveTokenFromTheList(list, 0, hAddReShort2);
        return true;
      case Outcome::manual_fix:
        log_line(r.message);
        if (one) {
          oops(w_, r.message);
          return false;  // the word stays in the list
        }
        RemoveTokenFromTheList(list, 0, hAddReShort2);
        return true;
      case Outcome::see_line:
        RemoveTokenFromTheList(list, 0, hAddReShort2);
        save(r.line_file);
        show(out_path(r.line_file));
        return !one;
      case Outcome::entry:
        if (add_size_ + added_.size() > 0) added_ += "\r\n";
        added_ += r.entry;
        RemoveTokenFromTheList(list, 0, hAddReShort2);
        shown_add_ = true;
        if (b_ != Button::automatic) show_add();
        return b_ == Button::automatic;
    }
    return false;
  }

  static void squeeze(std::u16string& text) {
    std::u16string out;
    for (char16_t c : text) {
      if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
      out += c;
    }
    if (!out.empty() && out.back() == u' ') out.pop_back();
    text = std::move(out);
  }

  // The ADD pane shows the ADD file with the entries of this press.
  void show_add() {
    std::u16string text = cp1251::to_utf16(add_text_ + added_);
    ReplaceAChars(text);
    WideToREdef(hAddReSaved, text);
    p::v_scroll(hAddReSaved, p::SB_BOTTOM);
  }

  void show(const fs::path& file) {
    shown_add_ = false;
    const std::optional<std::string> bytes = add_files::read_bytes(file);
    std::u16string text = cp1251::to_utf16(bytes ? *bytes : std::string());
    ReplaceAChars(text);
    WideToREdef(hAddReSaved, text);
    p::v_scroll(hAddReSaved, p::SB_BOTTOM);
  }

  bool save(OutFile f) {
    add_files::Failure why;
    if (p::save_file_replacing(out_path(f), outputs_[size_t(f)], &why.reason, &why.error)) return true;
    format_glMsg("Cannot write to %s, reason: %s, (errno = %d)\n", inflection::file_name(f).data(),
                 why.reason.c_str(), why.error);
    oops(w_, glMsg);
    return false;
  }

  void finish() {
    if (!added_.empty()) {
      add_files::Failure why;
      if (!p::append_file_replacing(add_, added_, &why.reason, &why.error)) {
        // Nothing of this press reached the ADD file: the words go back.
        format_glMsg("Cannot write to file2.txt, reason: %s, (errno = %d)\nThe work list is as it was.",
                     why.reason.c_str(), why.error);
        oops(w_, glMsg);
        WideToREdef(hAddReShort2, list_before_);
        added_.clear();
      }
    }
    for (size_t i = 0; i < inflection::kOutFileCount; ++i)
      if (!outputs_[i].empty()) save(OutFile(i));
    if (shown_add_) show_add();
  }

  Window w_;
  Button b_;
  fs::path add_;
  size_t add_size_ = 0;
  std::string add_text_;  // the ADD file at the press
  std::string added_;     // this press's entries, line breaks included
  std::u16string list_before_;
  bool shown_add_ = false;
  std::array<std::string, inflection::kOutFileCount> outputs_;
};

}  // namespace

bool inflection_command_built(int id) { return button_of(id).has_value(); }

bool inflection_command(Window w, int id) {
  const std::optional<Button> b = button_of(id);
  if (!b) return false;
  // A press while a press runs (its one message dispatch) is ignored.
  static bool running = false;
  if (running) return true;
  running = true;
  FlagOn busy;
  Run(w, *b).go();
  running = false;
  return true;
}

}  // namespace wb
