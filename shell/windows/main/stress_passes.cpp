// The automatic stress's passes over the main window's text: the e-book
// markup taken off (cancel mode), the stress passes until one changes
// nothing, and the maintainer's prepared reading text loaded after them.
#include "shell/windows/main/stress_passes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "foundation/common.h"
#include "foundation/settings.h"
#include "pipeline/run/text_run.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "platform/window_host.h"
#include "shell/files/pane_streams.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/stress_cancel.h"
#include "speech/ebook_markup.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

// The maintainer's prepared reading text: the writer makes the "NEW" file,
// which replaces the pane's text (black, not bold), and a fast run reads
// the pane into r. A file that cannot be read is reported and the pane
// keeps its text.
void load_prepared_text(Window w, Pane pane, std::string& r) {
  const PreparedTextWriter& writer = prepared_text_writer();
  if (!writer) return;
  writer(2, gl_SHOW_ONCE);
  const std::filesystem::path path = prepared_text_path();
  p::RegularFile prepared;
  const p::OwnFile found = p::open_own_file(path, prepared);
  if (found == p::OwnFile::not_regular) return;  // named by the open
  std::FILE* f = found == p::OwnFile::regular ? prepared.release_stream() : nullptr;
  if (!f) {
    const int e = found == p::OwnFile::missing ? ENOENT : prepared.error() ? prepared.error() : errno;
    format_glMsgW(u"\r\nCannot open %s, reason: %s, (errno = %d)\r\n",
                  cp1251::utf8_to_utf16(path.string()).c_str(), cp1251::utf8_to_utf16(std::strerror(e)).c_str(), e);
    p::oops_box_w(w, glMsgW);
    return;
  }
  ColorRangeOn(pane, 0, 0, 0x40000001, 0, 0);
  StreamFileIntoRichEdit(f, pane);
  std::fclose(f);
  translate_text({.text = r,
                  .src = pane,
                  .report = hBigReLeft,
                  .label = hBigLabel,
                  .fast = true,
                  .tag = kTagMainFast});
}

// A pass whose output is cut leaves the text as the user had it: a cut
// output is never taken for the text. The run has already shown its box
// for a refused text; a cut for want of room is said here.
StressEnd stress_cut(const StressOutput& out) {
  if (out.refused()) return StressEnd::refused;
  format_glMsg("The stressed text is longer than its buffer (%zu bytes). The text stays as it is, "
               "without stress marks.",
               out.capacity());
  p::message_box_a(hBig, glMsg, "Oops!", p::MB_OK | p::MB_ICONERROR);
  return StressEnd::cut;
}

}  // namespace

// Cancel mode of the automatic stress: the e-book markup goes, the pane
// shows the text without it (a copy beside the loaded file once, with the
// one-shot option), and a fast run analyses it.
void remove_markup(Window w, Pane pane, std::string& r) {
  remove_sfb_tags(r);
  remove_sfb_img_suX(r, 0);
  if (gl_SHOW_ONCE == 1) write_loaded_result("_БЕЗ_SFB"_cp, r);
  ACPtoREdef(pane, r);
  gl_fg_stress_crc = crc32c(r.data(), r.size());
  translate_text({.text = r,
                  .src = pane,
                  .report = hBigReLeft,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagMainFast});
  if (is_maintainer_mode()) load_prepared_text(w, pane, r);
  if (gl_SHOW_ONCE == 1) {
    gl_SHOW_ONCE = 0;
    p::window_host().check_menu_item(w, kItemShowOnce, false);
  }
}

// Stress passes of the automatic stress: pass 1 and 2 write
// the stressed text into the other buffer; the passes end when one changes
// nothing. The buffers hold q bytes. With `files` (cancel mode over a
// loaded file) pass 1 keeps its concordance logs and the text after pass 1
// and 2 is written beside the loaded file.
StressEnd stress_passes(Pane pane, std::string& r, size_t q, bool files) {
  std::string p_text;
  StressOutput out(q);
  p::window_host().set_item_text(hBig, kBigLabel, u"Stress pass 1");
  {
    PassOneLogs logs;
    if (files) logs.open();
    translate_text({.text = r,
                    .src = pane,
                    .report = hBigReLeft,
                    .label = hBigLabel,
                    .text_given = true,
                    .stress_out = &out,
                    .tag = kTagStress1});
  }
  if (out.cut()) return stress_cut(out);
  p_text = out.text();
  if (p_text == r) return StressEnd::whole;
  if (files) write_loaded_result("_УДАРЕНИЯ1"_cp, p_text);
  p::window_host().set_item_text(hBig, kBigLabel, u"Stress pass 2");
  out.clear();
  translate_text({.text = p_text,
                  .src = pane,
                  .report = hBigReLeft,
                  .label = hBigLabel,
                  .text_given = true,
                  .stress_out = &out,
                  .tag = kTagStress2});
  if (out.cut()) return stress_cut(out);
  if (out.text() == p_text) {
    r = std::move(p_text);
    return StressEnd::whole;
  }
  r = out.text();
  if (files) write_loaded_result("_УДАРЕНИЯ2"_cp, r);
  p::window_host().set_item_text(hBig, kBigLabel, u"Stress pass 3");
  translate_text({.text = r,
                  .src = pane,
                  .report = hBigReLeft,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagStressFinal});
  return StressEnd::whole;
}

}  // namespace wb
