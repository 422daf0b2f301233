/*
 * Turns a render loop's position into a percentage for a text bar and a tray hint, and turns tray
 * menu clicks into run-control flags. TrayControl keeps captions, hint and icon name in its own
 * fields and passes changes of icon, hint and visibility on to a TrayIcon if it has one, so it
 * works without one. ProgressDisplay needs set_length before ShowProgress has any effect, and
 * takes the hint's title from the TrayControl, which SetCaptions may have changed. UserLocaleId
 * yields an id of the kind SetCaptions looks up.
 */
#include "murcli/progress.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "murcli/render_routines.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

// The locale lists may be held as initializer_list because kCaptions has static storage and their
// arrays live as long as it does.
struct Captions {
  std::initializer_list<int32_t> locales;
  const char16_t *stop, *pause, *resume, *next;
  const char16_t* title;  // null: unchanged
};

// The first row that lists a locale wins, so an id should stand in one row only.
const Captions kCaptions[] = {
    {{1033, 2057, 2052, 1028, 1041, 1042, 1066}, u"Stop", u"Pause", u"Resume", u"Next", nullptr},
    {{1026}, u"Спри", u"Пауза", u"Продължи", u"Следващ", nullptr},
    {{1049}, u"Стоп", u"Пауза", u"Продолжить", u"Вперёд", u"Мурмекс"},
    {{1059}, u"Стоп", u"Приостановить", u"Возобновить", u"Вперёд", u"Мурмекс"},
    {{1058}, u"Стоп", u"Призупинити", u"Продовжувати", u"Уперед", u"Мурмекс"},
    {{1071}, u"Стоп", u"Пауза", u"Продолжи", u"Наредна", nullptr},
    {{3098}, u"Стани", u"Предах", u"Resume", u"Next", nullptr},
    {{2074}, u"Stop", u"Pauza", u"Resume", u"Next", nullptr},
    {{1050}, u"Stani", u"Pauziraj", u"Nastavi", u"Sledeći", nullptr},
    {{1029}, u"Stop", u"Pauza", u"Pokračovat", u"Další", nullptr},
    {{1051}, u"Stop", u"Pauza", u"Pokračuj", u"Ďalší", nullptr},
    {{1045}, u"Stop", u"Pauza", u"Wznów", u"Następny", nullptr},
    {{1060}, u"Stop", u"Prekini", u"Nadaljuj", u"Predvajaj naslednjega", nullptr},
    {{1030}, u"Stop", u"Pause", u"Fortsæt", u"Næste", nullptr},
    {{1044}, u"Stopp", u"Pause", u"Fortsett", u"Neste", nullptr},
    {{2068}, u"Stopp", u"Pause", u"Hald fram", u"Neste", nullptr},
    {{1053}, u"Stopp", u"Paus", u"Fortsätt", u"Nästa", nullptr},
    {{1039}, u"Stoppa", u"Pása", u"Halda áfram", u"Næsta", nullptr},
    {{1061}, u"Stopp", u"Paus", u"Jätka", u"Järgmine", nullptr},
    {{1035, 2077}, u"Pysäytä", u"Tauko", u"Jatka", u"Seuraava", nullptr},
    {{1062}, u"Beigt", u"Pauze", u"Turpināt", u"Nākamā", nullptr},
    {{1063}, u"Stop", u"Pauzė", u"Tęsti", u"Kita", nullptr},
    {{1043, 2067}, u"Stop", u"Pauze", u"Doorgaan", u"Volgende", nullptr},
    {{1031, 3079, 5127, 4103, 2055}, u"Stopp", u"Pause", u"Fortsetzen", u"Weiter", nullptr},
    {{1036, 2060, 3084, 4108, 5132, 6156, 7180, 8204, 9228, 10252, 11276, 12300, 13324, 14348, 15372, 58380},
     u"Arrêt", u"Pause", u"Reprendre", u"Suivant", nullptr},
    {{1040, 2064}, u"Stop", u"Pausa", u"Continua", u"Avanti", nullptr},
    {{1034, 2058, 3082, 4106, 5130, 6154, 7178, 8202, 9226, 10250, 11274, 12298, 13322, 14346, 15370, 16394,
      17418, 18442, 19466, 20490, 21514, 58378},
     u"Parar", u"Pausa", u"Continuar", u"Siguiente", nullptr},
    {{1046, 2070}, u"Parar", u"Pausar", u"Tocar", u"Próximo", nullptr},
    {{1048, 2072}, u"Opreşte", u"Pauzează", u"Continuă", u"Următorul", nullptr},
    {{1032}, u"Διακοπη", u"Παυση", u"Συνέχεια", u"Επόμενο", nullptr},
    {{1038}, u"Állj", u"Szünet", u"Folytatás", u"Következö", nullptr},
    {{1055}, u"Kapat", u"Durdur", u"Devam et", u"Sonrakine geç", nullptr},
    {{1090}, u"Duruz", u"Sägindir", u"Gaýd et", u"Indiki", nullptr},
};

}  // namespace

// The product is formed in long long because position times 100 can exceed a 32-bit long. 2 of 3
// gives 66; 250 of 200 gives 125, cut to 100. Only the upper end is cut.
int ProgressPercent(long position, long length) {
  if (length <= 0) return 0;
  const long long p = static_cast<long long>(position) * 100 / length;
  return static_cast<int>(std::min<long long>(p, 100));
}

// Without a tray even the Icon field stays as it was. The pointer itself is stored, so name must
// outlive this object; the callers here pass literals.
void TrayControl::set_icon(const char* name) {
  if (!tray_given_) return;
  Icon = name;
  if (icon_) icon_->set_icon(name);
}

// A locale in no row keeps the present captions, which are English at the start, and a row without
// a title keeps TrayTitle.
void TrayControl::SetCaptions(int32_t locale_id) {
  set_icon("ICON_1");
  for (const auto& row : kCaptions) {
    if (std::find(row.locales.begin(), row.locales.end(), locale_id) == row.locales.end()) continue;
    StopCaption = row.stop;
    PauseCaption = row.pause;
    ResumeCaption = row.resume;
    NextCaption = row.next;
    if (row.title) TrayTitle = row.title;
    break;
  }
  // The menu item goes back to the Pause wording whether or not a row was found, so this belongs
  // before a run, when nothing is paused.
  PauseItemCaption = PauseCaption;
}

void TrayControl::StopPopupItemClick() { flags_.StopRequested = true; }

// Each click flips Paused, and the item names what the next click will do: after the first click
// it reads Resume under ICON_3, after the second Pause under ICON_1.
void TrayControl::PausePopupItemClick() {
  flags_.PauseChanged = true;
  flags_.Paused = !flags_.Paused;
  PauseItemCaption = flags_.Paused ? ResumeCaption : PauseCaption;
  set_icon(flags_.Paused ? "ICON_3" : "ICON_1");
}

// Paused itself keeps its value; only the change flag is raised along with the skip request.
void TrayControl::NextPopupItemClick() {
  flags_.PauseChanged = true;
  flags_.SkipRequested = true;
}

// A double click acts as the Pause item, and only while that item is shown.
void TrayControl::RxTrayIconDblClick() {
  if (PauseItemVisible) PausePopupItemClick();
}

// Unlike a click on the item, this leaves PauseChanged alone.
void TrayControl::ResetPauseState() {
  flags_.Paused = false;
  PauseItemCaption = PauseCaption;
  set_icon("ICON_1");
}

void TrayControl::SetHint(const std::u16string& hint) {
  Hint = hint;
  if (icon_) icon_->set_hint(hint);
}

void TrayControl::Show() {
  Active = true;
  if (icon_) icon_->set_visible(true);
}

void TrayControl::Hide() {
  Active = false;
  if (icon_) icon_->set_visible(false);
}

void ProgressDisplay::ShowProgress(long position) {
  if (length_ == 0) return;
  const int p = ProgressPercent(position, length_);
  // last_percent_ starts at 0 and set_length does not reset it, so an opening 0% draws nothing.
  if (p == last_percent_) return;
  last_percent_ = p;
  const std::string percent = std::to_string(p);
  if (tray_) tray_->SetHint(tray_->TrayTitle + u" [" + utf8_to_utf16(percent) + u"%]");
  if (bar_) {
    // Rounds to the nearest of 32 cells: 1% gives 0, 2% gives 1, 50% gives 16, and 99% already
    // fills all 32. The carriage return below makes each bar overwrite the one before.
    const int k = (p * 32 + 50) / 100;
    *bar_ << '\r' << '[' << std::string(static_cast<size_t>(k), '#') << std::string(static_cast<size_t>(32 - k), '.')
          << "] " << percent << '%' << std::flush;
  }
}

// The first variable that is set and not empty decides alone; if its tag is unknown, the later
// ones are not tried.
int32_t UserLocaleId() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string tag(value);
    // Cuts off the encoding and modifier: "bg_BG.UTF-8" becomes "bg_BG", and then "bg-BG" for the
    // lookup, where 0 stands for an unknown tag.
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag == "C" || tag == "POSIX") return 1033;
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (int32_t id = LanguageIdOfTag(tag)) return id;
    return 1033;
  }
  return 1033;
}

}  // namespace wb::murcli
