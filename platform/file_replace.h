// The one way files of user data and output files are saved, so that a
// failure or a kill at any moment leaves either the old file or the new one,
// never a part of one.
//
// A regular file (or a path that does not exist yet) is written to a
// temporary file with a unique name in the same folder
// (".<name>.wbtmp.<pid>.XXXXXX"); commit() flushes it to disk, renames it
// over the file and flushes the folder. A save that is not committed removes
// its temporary and leaves the old file as it was. A symbolic link is
// followed: the file it points to is replaced and the link stays. The new
// file keeps the old one's permission bits (and owner, where the process may
// give it).
//
// Where the shell's ">" would differ, the save does as the shell does:
// - a file the user may not write is refused ("Permission denied"), as is
//   one on a read-only file system;
// - a file with more than one hard link keeps its links: the temporary is
//   written whole and flushed first, room for it is reserved in the file,
//   and only then is it copied into the file in place, so every link sees
//   the new contents (a failure before the copy leaves the old file; a kill
//   during the copy can leave a mix);
// - a writable file in a folder where no temporary can be made (the folder
//   is not the user's to write) is written in place from the start, as the
//   shell writes it: a failure then leaves what was written.
//
// A path that exists and is not a regular file (a device such as /dev/full
// or /dev/null, a FIFO, /dev/stdout) is written directly: it is never
// replaced or removed, whatever happens.
//
// Temporaries of saves that a crash or a kill left behind are stale (their
// process is gone). The first save of a process into a folder removes
// those of that folder, so every writer clears its own output folders;
// clear_stale_temporaries does the same on demand (wordbench calls it at
// start-up on its start folder and on everything below its data folder).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wb::platform {

// For tests: one step of the next saves fails, as a full disk, a missing
// permission or a kill would make it. `access` is the check that the user
// may write the existing file (failing as for another user's file);
// `create` makes the temporary (with EACCES or EPERM failing as in a folder
// the user may not write); `rename` puts the file in place (the copy into a
// file of several links).
enum class SaveStep : uint8_t { access, create, write, sync, rename, folder_sync };
struct SaveFault {
  SaveStep step = SaveStep::write;
  // write: bytes that still reach the file before the failure.
  uint64_t after_bytes = 0;
  // Saves to let through untouched before the one that fails.
  int skip_saves = 0;
  // The error number the step fails with.
  int error = 28;  // ENOSPC
  // The process is taken to die at that point: the step is not done (a
  // write stops after after_bytes), and nothing after it, not even the
  // removal of the temporary.
  bool kill = false;
};

class FileSave {
 public:
  FileSave() = default;
  ~FileSave();
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // Starts the save of target; false with the reason when the file cannot
  // be created (a missing folder, no permission, a folder of that name).
  bool open(const std::filesystem::path& target, std::string& error);
  // Appends bytes; false with the reason (a full disk, a closed pipe).
  bool write(std::span<const uint8_t> bytes, std::string& error);
  bool write(std::string_view bytes, std::string& error);
  // Writes over bytes already written, from offset (a header whose sizes
  // are known at the end); false on a target that cannot seek.
  bool write_at(uint64_t offset, std::span<const uint8_t> bytes, std::string& error);
  // False for a pipe or a terminal.
  bool seekable() const { return seekable_; }
  // True when a temporary replaces the file at commit, false when the
  // target is written directly.
  bool replacing() const { return !temporary_.empty(); }
  // True when commit() copies the temporary into the file (it has several
  // links) instead of renaming it.
  bool copies_in_place() const { return linked_; }
  bool is_open() const { return fd_ >= 0; }
  // The error number of the last failure.
  int error_number() const { return errno_; }
  // True when a test fault took the process to die in this save.
  bool killed() const { return dead_; }
  // Bytes appended so far.
  uint64_t size() const { return size_; }
  // The temporary being written (empty for a direct target).
  const std::filesystem::path& temporary() const { return temporary_; }
  // The file that is written (symbolic links followed).
  const std::filesystem::path& target() const { return target_; }

  // Flushes the file to disk and puts it in place; false with the reason,
  // and then the old file is still whole.
  bool commit(std::string& error);
  // Gives the save up: the temporary is removed, a direct target is closed
  // and left alone. The destructor does this for a save not committed.
  void abandon();

 private:
  friend struct SaveStream;
  bool fail(std::string& error, int err);
  bool open_direct(const std::filesystem::path& target, int flags, std::string& error);
  bool copy_into_target(std::string& error);
  const SaveFault* fault(SaveStep step) const { return fault_ && fault_->step == step ? &*fault_ : nullptr; }

  int fd_ = -1;
  int errno_ = 0;
  bool seekable_ = false;
  bool dead_ = false;  // killed by a test fault: nothing more is done
  bool linked_ = false;  // the target has several links: copied at commit
  std::optional<SaveFault> fault_;  // the test fault this save takes
  uint64_t size_ = 0;
  std::filesystem::path target_;     // the file that is replaced (links followed)
  std::filesystem::path temporary_;  // empty: direct
};

// Writes a whole file through FileSave; on failure the old file stays and
// the reason (and its error number) is given.
bool save_file_replacing(const std::filesystem::path& file, std::string_view bytes, std::string* why = nullptr,
                         int* error_number = nullptr);

// Saves a file and its backup copy (the bytes the file held) so that a
// failure keeps the backup of the previous save: both are written whole
// first; the backup is put in place, and the previous backup stays under a
// hidden name until the file is in place too, and is put back when that
// fails. On failure both files are as they were (short of a kill), the
// reason (and its error number) is given and `failed` names the file that
// could not be saved.
bool save_file_with_backup(const std::filesystem::path& file, std::string_view bytes,
                           const std::filesystem::path& backup, std::string_view backup_bytes,
                           std::string* why = nullptr, std::filesystem::path* failed = nullptr,
                           int* error_number = nullptr);

// A stdio stream over a FileSave, for writers that print as they go: the
// bytes go to the temporary and fclose commits it, so fclose's result (and
// errno) tells whether the file was put in place. After a failed write the
// close gives the save up and fails: the old file stays. Reading and seeking
// work on what was written so far (as "wb+"). Null with errno set when the
// save cannot start.
std::FILE* open_save_stream(const std::filesystem::path& file);

// Adds bytes at the end of a file (a missing one is created) by saving a
// whole new copy through FileSave: a failure or a kill leaves the file as it
// was. A file that exists and cannot be read is left alone: false with the
// reason. A file past kAppendCopyLimit (a log grown large with use) is
// never read whole: the bytes go to its end in one write, and one cut
// short is taken back (a kill during it can leave a part).
inline constexpr std::int64_t kAppendCopyLimit = std::int64_t{64} << 20;
bool append_file_replacing(const std::filesystem::path& file, std::string_view bytes, std::string* why = nullptr,
                           int* error_number = nullptr);

// For logs of many small records, where a copy per record would cost too
// much: the record goes to the end of the file (created when missing) in one
// write. A write cut short (a full disk) is taken back, so the file keeps
// whole records only. A kill can still cut the one write; that torn tail has
// no line end, and the next append cuts the file back to its last line end
// before it writes. Records must therefore end in "\n". False with the
// reason (and the file as it was).
bool append_log_record(const std::filesystem::path& file, std::string_view record, std::string* why = nullptr);

// Closes every stream of open_save_stream still open (one whose writer
// never closed it, as an error that ended the work leaves it) without
// putting it in place: its temporary goes, the old file stays. For a
// program about to end, whose open saves can no longer be finished; a
// stream so closed must not be used again. Returns how many were closed.
int abandon_open_save_streams();

// Removes the temporaries of FileSave in folder whose process no longer
// runs (or, of this process, that no save here has open). Returns how many
// were removed; a folder that cannot be read removes none.
int clear_stale_temporaries(const std::filesystem::path& folder);
// The same in folder and every folder below it (symbolic links to folders
// are not followed; folders that cannot be read are passed over).
int clear_stale_temporaries_below(const std::filesystem::path& folder);

// The folders whose stale temporaries this process's saves have cleared
// are forgotten: the next save into each clears it again.
void forget_cleared_folders();

// True when name has the form of a FileSave temporary.
bool is_save_temporary_name(std::string_view name);

// Sets (or with nothing clears) the fault of the next saves.
void set_save_fault(std::optional<SaveFault> fault);

}  // namespace wb::platform
