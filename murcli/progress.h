// Progress of a render loop: a 32-cell text bar (-dp) and the hint of a tray
// icon (-tray), and the tray's small menu (Stop, Pause/Resume, Next) that
// sets the run-control flags the loops poll. The icon itself is a
// TrayIcon; this system has none, so the menu is driven by its handlers
// (and tests) only.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "murcli/copies.h"

namespace wb::murcli {

// position x 100 / length, towards zero, at most 100; 0 when length is 0.
int ProgressPercent(long position, long length);

// Where a tray icon's state goes; a system without a tray has none.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  virtual void set_icon(const char* resource) = 0;  // "ICON_1" speaking, "ICON_2" queued, "ICON_3" paused
  virtual void set_hint(const std::u16string& hint) = 0;
  virtual void set_visible(bool visible) = 0;
};

class TrayControl {
 public:
  TrayControl(RunFlags& flags, bool tray_given, TrayIcon* icon = nullptr)
      : flags_(flags), tray_given_(tray_given), icon_(icon) {}

  // Captions (and, for three locales, the title) for a Windows locale id.
  void SetCaptions(int32_t locale_id);

  void StopPopupItemClick();
  void PausePopupItemClick();
  void NextPopupItemClick();
  void RxTrayIconDblClick();
  void ResetPauseState();

  // The device loops show Pause and Next only while they speak.
  void ShowDeviceItems(bool visible) { PauseItemVisible = NextItemVisible = visible; }
  void SetHint(const std::u16string& hint);
  void Show();
  void Hide();

  std::u16string TrayTitle = u"Murmex";
  std::u16string StopCaption = u"Stop", PauseCaption = u"Pause", ResumeCaption = u"Resume",
                 NextCaption = u"Next";
  std::u16string PauseItemCaption = u"Pause";
  bool PauseItemVisible = false, NextItemVisible = false;
  std::u16string Hint;
  const char* Icon = "ICON_1";
  bool Active = false;

 private:
  void set_icon(const char* name);

  RunFlags& flags_;
  bool tray_given_;
  TrayIcon* icon_;
};

class ProgressDisplay {
 public:
  // bar: where the -dp bar goes (null: no bar, e.g. not a terminal);
  // tray: the -tray hint (null without -tray).
  ProgressDisplay(std::ostream* bar, TrayControl* tray) : bar_(bar), tray_(tray) {}

  // RenderTextLength of the loop under way (entries minus one for subtitles).
  void set_length(long length) { length_ = length; }
  long length() const { return length_; }
  // Nothing when the length is 0 or the percentage has not changed.
  void ShowProgress(long position);
  int LastPercent() const { return last_percent_; }

 private:
  std::ostream* bar_;
  TrayControl* tray_;
  long length_ = 0;
  int last_percent_ = 0;
};

// The Windows locale id of the user's locale (LC_ALL, LC_MESSAGES, LANG);
// 1033 when none is set or known.
int32_t UserLocaleId();

}  // namespace wb::murcli
