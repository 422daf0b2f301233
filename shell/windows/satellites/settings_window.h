// The settings window (dialog 119, hSettings): six switches and two
// numbers of the dictionary and spelling behaviour, and a free notebook
// text that lives until the program ends. OK puts the values into their
// live copies at once, for this run, and keeps those the user changed in
// the window in settings.txt of the start folder (foundation/settings.h,
// one save path), so they hold at the next start; a value the window only
// showed is never written (the live copies also hold what commands set for
// this run alone: an opened file stops the clipboard capture). A save that
// fails says so and leaves the old file whole, and the values still hold
// for this run.
//
// A number field that does not hold an unsigned decimal number (at most
// 2,147,483,647) is refused with a box naming the field; the field gets the
// value in force back and the window stays open. The four switches of the
// translation and spelling groups are taken over before the numbers are
// read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/handle_types.h"
#include "platform/window_host.h"

namespace wb {

inline constexpr int kSettingsDialog = 119;
inline constexpr int kSettingsOk = 1189, kSettingsCancel = 1190, kSettingsBoxSpelling = 1191,
                     kSettingsSpellUppercase = 1192, kSettingsNotebook = 1194, kSettingsTranslateClipboard = 1195,
                     kSettingsTrayBalloon = 1196, kSettingsMaxDefLength = 1197, kSettingsLabelDefLen = 1198,
                     kSettingsBoxTrans = 1199, kSettingsPrintRankInOneline = 1200, kSettingsPrintFiltered = 1201,
                     kSettingsBoxRank = 1202, kSettingsRankFilter = 1204, kSettingsLabelRank = 1205,
                     kSettingsTextColoring = 1207;

// The notebook text (CR LF line ends); none until OK keeps one.
extern std::optional<std::u16string> gl_belezhnik;
// Tokens after which long runs let the windows breathe.
extern int respond_token;

platform::DialogTemplate settings_window_template();

// Opens the window when it is not open and shows it (owner: the
// dictionary window); returns it.
Window open_settings_window();

// The text of a number field as an unsigned decimal number (none when it is
// not one).
std::optional<std::int32_t> settings_number(std::u16string_view text);

void reset_settings_window_state();

}  // namespace wb
