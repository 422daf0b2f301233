/*
 * Builds the message texts for files that cannot be loaded or saved; it shows nothing itself and
 * returns each text to the caller. The interface language is looked up anew for each text, and it
 * decides the wording, the quotation marks and the digit grouping. Bulgarian reasons come from two
 * errno tables, one for reading and one for saving, with the system's own text as the fallback.
 * English reasons come from the system or from the caller.
 */
#include "shell/files/file_refusals.h"

#include <cerrno>
#include <cstring>

#include "base/live_settings.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

bool english() { return gl_ENGLISH_VERSION != 0; }

// The text of the interface's language.
std::u16string in_language(std::u16string_view bulgarian, std::u16string_view english_text) {
  // Both wordings are passed in and the chosen one is copied, so the result does not depend on the
  // lifetime of the arguments.
  return std::u16string(english() ? english_text : bulgarian);
}

// A number with its thousands set apart (52 428 800, or 52,428,800 in English).
std::u16string grouped(std::int64_t n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::u16string out;
  // The Bulgarian gap is a no-break space, which keeps a number from being split across two lines
  // of a box.
  const char16_t gap = english() ? u',' : u'\u00A0';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A gap goes in wherever the count of digits still to come is a multiple of three. For
    // 52428800, with 8 digits, that is before index 2 (6 left) and index 5 (3 left), giving 52,
    // 428 and 800. The i > 0 test stops a number such as 428 from starting with a gap.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += gap;
    out += char16_t(digits[i]);
  }
  return n < 0 ? u"-" + out : out;
}

std::u16string quoted(std::u16string_view name) {
  return english() ? u"\"" + std::u16string(name) + u"\"" : u"\u201E" + std::u16string(name) + u"\u201C";
}

// What a path that is no regular file is.
std::u16string kind_of(p::SpecialFile kind) {
  switch (kind) {
    case p::SpecialFile::folder: return in_language(u"папка", u"a folder");
    case p::SpecialFile::fifo: return in_language(u"именуван канал (FIFO)", u"a named pipe (FIFO)");
    case p::SpecialFile::socket: return in_language(u"сокет", u"a socket");
    case p::SpecialFile::char_device: return in_language(u"символно устройство", u"a character device");
    case p::SpecialFile::block_device: return in_language(u"блоково устройство", u"a block device");
    // These two have no name of their own and leave the switch for the general wording below, as
    // would a value without a case.
    case p::SpecialFile::other:
    case p::SpecialFile::none: break;
  }
  return in_language(u"специален файл", u"a special file");
}

// Pairs an errno value with its Bulgarian wording. The tables are searched from the top by plain
// comparison, so their order matters only if an error is listed twice.
struct Reason {
  int error;
  const char16_t* bulgarian;
};
constexpr Reason kReasons[] = {
    {ENOENT, u"няма такъв файл"},
    {EACCES, u"нямате право да го четете"},
    {EPERM, u"нямате право да го четете"},
    {ENOTDIR, u"част от пътя не е папка"},
    {ENAMETOOLONG, u"името е твърде дълго"},
    {ELOOP, u"твърде много символни връзки по пътя"},
    {EIO, u"грешка при четене от диска"},
    {EISDIR, u"това е папка"},
    {ENXIO, u"няма устройство или адрес за него"},
    {EMFILE, u"програмата е отворила твърде много файлове"},
    {ENFILE, u"системата е отворила твърде много файлове"},
    {ENOMEM, u"няма достатъчно памет"},
};

// Why a save failed: the words differ from those of a read.
constexpr Reason kSaveReasons[] = {
    {ENOENT, u"няма такава папка"},
    {ENOTDIR, u"част от пътя не е папка"},
    {EACCES, u"нямате право да пишете там"},
    {EPERM, u"нямате право да пишете там"},
    {EROFS, u"дискът е само за четене"},
    {ENOSPC, u"няма място на диска"},
    {EDQUOT, u"квотата ви на диска е изчерпана"},
    {EFBIG, u"файлът е твърде голям за диска"},
    {EISDIR, u"това е папка"},
    {ENAMETOOLONG, u"името е твърде дълго"},
    {ELOOP, u"твърде много символни връзки по пътя"},
    {EIO, u"грешка при запис на диска"},
    {EMFILE, u"програмата е отворила твърде много файлове"},
    {ENFILE, u"системата е отворила твърде много файлове"},
    {ENOMEM, u"няма достатъчно памет"},
};

// The errno is written without digit grouping, unlike the byte counts from grouped().
std::u16string error_number(int error) { return cp1251::utf8_to_utf16(std::to_string(error)); }

// strerror may reuse its buffer on a later call, so the text is converted into a string of its own
// at once.
std::u16string system_text(int error) { return cp1251::utf8_to_utf16(std::strerror(error)); }

// A save's reason in Bulgarian; one without words of its own keeps the
// system's.
std::u16string save_reason(int error) {
  // The save table is needed because the same errno reads differently here: ENOENT means a missing
  // folder for a save, but a missing file in kReasons. Only the Bulgarian branches call this
  // function, so it does not check the language.
  for (const Reason& r : kSaveReasons)
    if (r.error == error) return r.bulgarian;
  return u"системна грешка \u201E" + system_text(error) + u"\u201C";
}

}  // namespace

std::u16string error_reason(int error) {
  // English skips the table and takes the system's wording directly. In Bulgarian an errno missing
  // from kReasons falls through to that same system text, so the result is not always Bulgarian.
  if (!english())
    for (const Reason& r : kReasons)
      if (r.error == error) return r.bulgarian;
  return cp1251::utf8_to_utf16(std::strerror(error));
}

std::u16string open_or_drop_a_text_file() {
  return in_language(u"отворете или пуснете текстов файл", u"open or drop a text file");
}

std::u16string refused_file_text(std::u16string_view name, const p::RegularFile& file,
                                  std::u16string_view what_to_do) {
  // Here the open found something other than a regular file, so the text names its kind and ends
  // with the caller's advice. The other states are explained by file.error() and leave what_to_do
  // unused, so call this only for a file that was refused.
  if (file.state() == p::FileOpen::folder || file.state() == p::FileOpen::not_regular) {
    const std::u16string kind = kind_of(file.special());
    return english() ? quoted(name) + u" is " + kind + u", not a text file; " + std::u16string(what_to_do) + u"."
                     : quoted(name) + u" е " + kind + u", а не текстов файл; " + std::u16string(what_to_do) + u".";
  }
  // The number follows the words so that the exact error can be identified in either language, for
  // example "No such file or directory (errno 2)" on Linux.
  const std::u16string why = error_reason(file.error()) + u" (errno " + error_number(file.error()) + u")";
  return english() ? u"Cannot open " + quoted(name) + u": " + why + u"."
                   : u"Файлът " + quoted(name) + u" не може да бъде отворен: " + why + u".";
}

std::u16string unreadable_file_text(std::u16string_view name, int error) {
  // The errno comes as an argument because the open itself succeeded; the caller must keep the
  // value from the failed read.
  const std::u16string why = error_reason(error) + u" (errno " + error_number(error) + u")";
  return english() ? u"Cannot read " + quoted(name) + u": " + why + u"."
                   : u"Файлът " + quoted(name) + u" не може да бъде прочетен: " + why + u".";
}

std::u16string too_large_file_text(std::u16string_view name, std::int64_t size, std::int64_t limit) {
  // A file that grew past the limit while it was read has no size to name.
  const bool known = size > limit;
  // With a limit of 52428800, a size of 60000000 is printed as it is, while a size at or below the
  // limit gives "more than 52,428,800 bytes". The limit is named in both cases.
  if (english())
    return u"The file is too large: " + quoted(name) + u" holds " + (known ? u"" : u"more than ") +
           grouped(known ? size : limit) + u" bytes, and a text may hold at most " + grouped(limit) + u" bytes.";
  return u"Файлът е твърде голям: " + quoted(name) + u" е " + (known ? u"" : u"над ") + grouped(known ? size : limit) +
         u" байта, а текстът може да бъде най-много " + grouped(limit) + u" байта.";
}

std::u16string very_large_file_question(std::u16string_view name, std::int64_t size, std::int64_t limit) {
  // The size is printed as given, without the fallback of too_large_file_text, so the caller must
  // know the real size and ask only when it exceeds the limit.
  return english() ? u"The file is very large! Continue?\n\n" + quoted(name) + u" holds " + grouped(size) +
                         u" bytes (more than " + grouped(limit) + u")."
                   : u"Файлът е много голям! Да продължа ли?\n\n" + quoted(name) + u" е " + grouped(size) +
                         u" байта (повече от " + grouped(limit) + u").";
}

std::u16string missing_folder_text(std::u16string_view folder, int error) {
  // English gives the bare folder name and the system's words, and ends with a line break. The
  // Bulgarian text quotes the folder, takes its reason from the save table and adds that the text
  // was not saved.
  if (english())
    return u"Cannot change to folder " + std::u16string(folder) + u", reason: " + system_text(error) + u", (errno = " +
           error_number(error) + u")\n";
  return u"Папката " + quoted(folder) + u" не може да бъде отворена: " + save_reason(error) + u" (errno " +
         error_number(error) + u"). Текстът не е записан.";
}

std::u16string unsaved_file_text(std::u16string_view name, int error, std::u16string_view why) {
  // Each language uses a different argument: English prints why and ignores error, Bulgarian looks
  // up error and ignores why. Callers must therefore fill in both, and both must describe the same
  // failure.
  if (english()) return u"Cannot save " + std::u16string(name) + u", reason: " + std::u16string(why) + u". The old file is kept.";
  return u"Файлът " + quoted(name) + u" не може да бъде записан: " + save_reason(error) + u" (errno " +
         error_number(error) + u"). Старият файл е запазен.";
}

std::u16string not_a_file_to_save_text(std::u16string_view name, p::SpecialFile kind) {
  // The English sentence lists the possible kinds and does not use the kind argument; the
  // Bulgarian one names the actual kind through kind_of.
  if (english())
    return std::u16string(name) +
           u" is not a regular file (a folder, a FIFO, a device or a socket): the program neither reads nor writes "
           u"it, and goes on without it.";
  return quoted(name) + u" е " + kind_of(kind) + u", а не файл; програмата не пише в него. Текстът не е записан.";
}

std::u16string characters_1251_lacks_text(long count) {
  const std::u16string n = cp1251::utf8_to_utf16(std::to_string(count));
  if (english())
    return n + u" characters that Windows-1251 cannot hold were written as \"?\". Save as UTF-8 to keep them.";
  // Bulgarian needs a separate sentence for one character, since the noun, the verb and the
  // pronoun all change with the number. The English wording is the same for every count.
  return count == 1 ? u"1 знак, който Windows-1251 не съдържа, е записан като \u201E?\u201C. Запишете текста като "
                      u"UTF-8 файл, за да го запазите."
                    : n + u" знака, които Windows-1251 не съдържа, са записани като \u201E?\u201C. Запишете текста "
                          u"като UTF-8 файл, за да ги запазите.";
}

}  // namespace wb
