#include "platform/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <vector>
#include <system_error>

namespace wb::platform {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMark = ".wbtmp.";
constexpr size_t kRandomLength = 6;  // the XXXXXX of mkostemp
constexpr size_t kNamePartMax = 180;  // room for the mark, the pid and the random part within NAME_MAX

struct SaveState {
  std::mutex lock;
  std::set<std::string> open_temporaries;  // of this process
  std::optional<SaveFault> fault;
  // Held while a temporary is made and noted, and while a folder is
  // cleared: a clear never meets a temporary of this process not yet noted.
  std::mutex creating;
  std::set<std::string> cleared_folders;  // by the first save into each (under `creating`)
};

SaveState& state() {
  static SaveState s;
  return s;
}

void keep_temporary(const fs::path& p) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().open_temporaries.insert(p.string());
}

void drop_temporary(const fs::path& p) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().open_temporaries.erase(p.string());
}

bool temporary_open_here(const fs::path& p) {
  std::lock_guard<std::mutex> guard(state().lock);
  return state().open_temporaries.count(p.string()) != 0;
}

// The fault this save takes, if it is the chosen one.
std::optional<SaveFault> take_fault() {
  std::lock_guard<std::mutex> guard(state().lock);
  auto& f = state().fault;
  if (!f) return std::nullopt;
  if (f->skip_saves > 0) {
    --f->skip_saves;
    return std::nullopt;
  }
  std::optional<SaveFault> taken = f;
  f.reset();
  return taken;
}

mode_t process_umask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  return 022;
}

// The file a path names once its symbolic links are followed (the last one
// may point to a file that does not exist yet).
bool follow_links(fs::path p, fs::path& out, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st{};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        err = errno;
        return false;
      }
      out = p;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      out = p;
      return true;
    }
    std::error_code ec;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) {
      err = ec.value();
      return false;
    }
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  err = ELOOP;
  return false;
}

int clear_folder(const fs::path& folder);

// The first save of this process into a folder clears the temporaries that
// saves killed there before left; the lock it returns is held until the
// new temporary is noted.
std::unique_lock<std::mutex> creating_in(const fs::path& folder) {
  std::unique_lock<std::mutex> creating(state().creating);
  if (state().cleared_folders.insert(folder.string()).second) clear_folder(folder);
  return creating;
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileSave::~FileSave() {
  if (fd_ >= 0 || !temporary_.empty()) abandon();
}

bool FileSave::fail(std::string& error, int err) {
  errno_ = err;
  error = std::strerror(err);
  return false;
}

bool FileSave::open_direct(const fs::path& target, int flags, std::string& error) {
  fd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags);
  if (fd_ < 0) return fail(error, errno);
  target_ = target;
  seekable_ = ::lseek(fd_, 0, SEEK_CUR) != static_cast<off_t>(-1);
  return true;
}

bool FileSave::open(const fs::path& target, std::string& error) {
  if (fd_ >= 0 || !temporary_.empty()) abandon();
  dead_ = false;
  linked_ = false;
  size_ = 0;
  temporary_.clear();
  fault_ = take_fault();

  struct stat st{};
  if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    // A device, a FIFO, a terminal: written where it is, never replaced.
    if (const SaveFault* f = fault(SaveStep::create)) return fail(error, f->error);
    return open_direct(target, 0, error);
  }
  int err = 0;
  // The rename at commit must reach the same file when the current folder
  // has changed since.
  std::error_code ec;
  const fs::path whole = target.is_absolute() ? target : fs::absolute(target, ec);
  if (ec) return fail(error, ec.value());
  if (!follow_links(whole, target_, err)) return fail(error, err);
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists) {
    // The shell's ">" refuses a file the user may not write.
    if (const SaveFault* f = fault(SaveStep::access)) return fail(error, f->error);
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return fail(error, errno);
    linked_ = st.st_nlink > 1;
  }

  std::string part = target_.filename().string();
  if (part.size() > kNamePartMax) part.resize(kNamePartMax);
  std::string name = (target_.parent_path() / ("." + part + std::string(kMark) + std::to_string(::getpid()) + "." +
                                               std::string(kRandomLength, 'X')))
                         .string();
  std::unique_lock<std::mutex> creating = creating_in(target_.parent_path());
  if (const SaveFault* f = fault(SaveStep::create)) {
    fd_ = -1;
    errno = f->error;
  } else {
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  }
  if (fd_ < 0) {
    err = errno;
    // No temporary can be made beside a file in a folder that is not the
    // user's: the file, which the user may write, is written in place.
    if (exists && (err == EACCES || err == EPERM)) {
      linked_ = false;
      return open_direct(target_, O_TRUNC, error);
    }
    return fail(error, err);
  }
  temporary_ = name;
  keep_temporary(temporary_);
  creating.unlock();
  seekable_ = true;
  // The new file keeps the old one's permissions and owner; a new one gets
  // what the process would give any file it creates.
  if (exists) {
    ::fchmod(fd_, st.st_mode & 07777);
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid())
      if (::fchown(fd_, st.st_uid, st.st_gid) != 0) ::fchmod(fd_, st.st_mode & 0777);
  } else {
    ::fchmod(fd_, 0666 & ~process_umask());
  }
  return true;
}

bool FileSave::write(std::span<const uint8_t> bytes, std::string& error) {
  if (dead_) return fail(error, ECANCELED);
  if (fd_ < 0) return fail(error, EBADF);
  size_t allowed = bytes.size();
  const SaveFault* f = fault(SaveStep::write);
  if (f) allowed = f->after_bytes > size_ ? static_cast<size_t>(std::min<uint64_t>(f->after_bytes - size_, allowed)) : 0;
  size_t done = 0;
  while (done < allowed) {
    const ssize_t n = ::write(fd_, bytes.data() + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(error, n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
    size_ += static_cast<uint64_t>(n);
  }
  if (f && allowed < bytes.size()) {
    if (f->kill) dead_ = true;
    return fail(error, f->kill ? ECANCELED : f->error);
  }
  return true;
}

bool FileSave::write(std::string_view bytes, std::string& error) {
  return write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
}

bool FileSave::write_at(uint64_t offset, std::span<const uint8_t> bytes, std::string& error) {
  if (dead_) return fail(error, ECANCELED);
  if (fd_ < 0) return fail(error, EBADF);
  if (!seekable_) return fail(error, ESPIPE);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(error, n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  return true;
}

bool FileSave::commit(std::string& error) {
  if (dead_) return fail(error, ECANCELED);
  if (fd_ < 0) return fail(error, EBADF);
  auto step = [&](SaveStep s) {
    const SaveFault* f = fault(s);
    if (!f) return true;
    if (f->kill) dead_ = true;
    fail(error, f->kill ? ECANCELED : f->error);
    return false;
  };
  if (!replacing()) {
    // Devices and pipes need not be flushable.
    int err = 0;
    if (!step(SaveStep::sync)) {
      if (dead_) return false;
      err = fault_->error;
    } else if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
      err = errno;
    }
    if (::close(fd_) != 0 && err == 0 && errno != EINTR) err = errno;
    fd_ = -1;
    return err == 0 || fail(error, err);
  }
  int err = 0;
  if (!step(SaveStep::sync)) {
    if (dead_) return false;
    abandon();
    return false;
  }
  if (::fsync(fd_) != 0) err = errno;
  if (err == 0 && !step(SaveStep::rename)) {
    if (dead_) return false;
    err = fault_->error;
  }
  if (err == 0 && linked_) {
    // Every link of the file sees the new contents: the whole temporary is
    // copied into it.
    std::string why;
    if (!copy_into_target(why)) err = errno_;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    drop_temporary(temporary_);
    temporary_.clear();
    return err == 0 || fail(error, err);
  }
  if (::close(fd_) != 0 && err == 0 && errno != EINTR) err = errno;
  fd_ = -1;
  if (err == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary_.c_str());
    drop_temporary(temporary_);
    temporary_.clear();
    return fail(error, err);
  }
  drop_temporary(temporary_);
  temporary_.clear();
  // Once renamed the new file is in place: a folder that cannot be flushed
  // is not a failed save.
  if (!step(SaveStep::folder_sync)) return false;
  sync_folder(target_.parent_path());
  return true;
}

bool FileSave::copy_into_target(std::string& error) {
  const int out = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (out < 0) return fail(error, errno);
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{out};
  struct stat st{};
  if (::fstat(fd_, &st) != 0) return fail(error, errno);
  const off_t length = st.st_size;
  // Room first, so that a full disk is found before the file is touched
  // (file systems that cannot reserve go on without it).
  if (length > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, length) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS)
    return fail(error, errno);
  std::vector<char> buf(1 << 16);
  for (off_t at = 0; at < length;) {
    const ssize_t n = ::pread(fd_, buf.data(), std::min<size_t>(buf.size(), static_cast<size_t>(length - at)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(error, n < 0 ? errno : EIO);
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(out, buf.data() + done, static_cast<size_t>(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return fail(error, w < 0 ? errno : EIO);
      done += w;
    }
    at += n;
  }
  if (::ftruncate(out, length) != 0 || ::fsync(out) != 0) return fail(error, errno);
  closer.fd = -1;
  if (::close(out) != 0 && errno != EINTR) return fail(error, errno);
  return true;
}

void FileSave::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    // A killed process leaves its temporary behind.
    if (!dead_) ::unlink(temporary_.c_str());
    drop_temporary(temporary_);
    temporary_.clear();
  }
}

bool save_file_replacing(const fs::path& file, std::string_view bytes, std::string* why, int* error_number) {
  FileSave save;
  std::string error;
  if (save.open(file, error) && save.write(bytes, error) && save.commit(error)) return true;
  if (why) *why = error;
  if (error_number) *error_number = save.error_number();
  return false;
}

namespace {

// A second name of the file, hidden as a temporary is, so that the file
// outlives its replacement; empty when it cannot be made.
fs::path hidden_link(const fs::path& file) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string part = file.filename().string();
  if (part.size() > kNamePartMax) part.resize(kNamePartMax);
  const std::string stem = "." + part + std::string(kMark) + std::to_string(::getpid()) + ".";
  static uint64_t seed = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull;
  for (int attempt = 0; attempt < 100; ++attempt) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull + static_cast<uint64_t>(attempt);
    std::string random;
    for (size_t i = 0; i < kRandomLength; ++i) random += kChars[(seed >> (8 * i)) % (sizeof kChars - 1)];
    const fs::path name = file.parent_path() / (stem + random);
    keep_temporary(name);
    if (::link(file.c_str(), name.c_str()) == 0) return name;
    drop_temporary(name);
    if (errno != EEXIST) break;
  }
  return {};
}

}  // namespace

bool save_file_with_backup(const fs::path& file, std::string_view bytes, const fs::path& backup,
                           std::string_view backup_bytes, std::string* why, fs::path* failed,
                           int* error_number) {
  FileSave edit, copy;
  std::string error;
  bool had_backup = false;
  fs::path kept;
  auto fail = [&](const FileSave& save, const fs::path& name, bool put_back) {
    // A save that a test fault killed does nothing more: what it leaves is
    // what a kill leaves.
    if (!save.killed()) {
      bool restored = false;
      if (put_back && !kept.empty())
        restored = ::rename(kept.c_str(), copy.target().c_str()) == 0;
      else if (put_back && !had_backup)
        ::unlink(copy.target().c_str());  // there was none
      if (!kept.empty() && !restored) ::unlink(kept.c_str());
    }
    if (!kept.empty()) drop_temporary(kept);
    if (why) *why = error;
    if (failed) *failed = name;
    if (error_number) *error_number = save.error_number();
    return false;
  };
  // Both written whole before either is put in place.
  if (!edit.open(file, error) || !edit.write(bytes, error)) return fail(edit, file, false);
  if (!copy.open(backup, error) || !copy.write(backup_bytes, error)) return fail(copy, backup, false);
  // The previous backup is kept until the file is in place (not one that is
  // written in place, nor one that cannot be linked).
  struct stat st{};
  had_backup = ::lstat(copy.target().c_str(), &st) == 0;
  if (had_backup && copy.replacing() && !copy.copies_in_place()) kept = hidden_link(copy.target());
  if (!copy.commit(error)) return fail(copy, backup, false);
  if (!edit.commit(error)) return fail(edit, file, true);
  if (!kept.empty()) {
    ::unlink(kept.c_str());
    drop_temporary(kept);
  }
  return true;
}

// ------------------------------------------------------------ stdio stream

// The cookie of a stream made by open_save_stream.
struct SaveStream {
  FileSave save;
  int failed = 0;  // the error number of the first failed write
  std::FILE* file = nullptr;

  // The streams not closed yet, for abandon_open_save_streams.
  static std::map<std::FILE*, SaveStream*>& open() {
    static std::map<std::FILE*, SaveStream*> streams;
    return streams;
  }

  static ssize_t write(void* cookie, const char* buf, size_t size) {
    auto* s = static_cast<SaveStream*>(cookie);
    std::string error;
    if (s->failed == 0 &&
        s->save.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(buf), size), error))
      return static_cast<ssize_t>(size);
    if (s->failed == 0) s->failed = s->save.error_number() ? s->save.error_number() : EIO;
    errno = s->failed;
    return 0;  // the stream's error flag is set
  }
  static ssize_t read(void* cookie, char* buf, size_t size) {
    auto* s = static_cast<SaveStream*>(cookie);
    for (;;) {
      const ssize_t n = ::read(s->save.fd_, buf, size);
      if (n < 0 && errno == EINTR) continue;
      return n;
    }
  }
  static int seek(void* cookie, off64_t* offset, int whence) {
    auto* s = static_cast<SaveStream*>(cookie);
    const off_t at = ::lseek(s->save.fd_, static_cast<off_t>(*offset), whence);
    if (at == static_cast<off_t>(-1)) return -1;
    *offset = at;
    return 0;
  }
  static int close(void* cookie) {
    auto* s = static_cast<SaveStream*>(cookie);
    {
      std::lock_guard<std::mutex> guard(state().lock);
      open().erase(s->file);
    }
    int err = s->failed;
    if (err == 0) {
      std::string error;
      if (!s->save.commit(error)) err = s->save.error_number() ? s->save.error_number() : EIO;
    } else {
      s->save.abandon();
    }
    delete s;
    if (err == 0) return 0;
    errno = err;
    return -1;
  }
};

std::FILE* open_save_stream(const fs::path& file) {
  auto* s = new SaveStream;
  std::string error;
  if (!s->save.open(file, error)) {
    const int err = s->save.error_number();
    delete s;
    errno = err;
    return nullptr;
  }
  cookie_io_functions_t io{&SaveStream::read, &SaveStream::write, &SaveStream::seek, &SaveStream::close};
  std::FILE* f = ::fopencookie(s, "w+", io);
  if (!f) {
    const int err = errno;
    delete s;
    errno = err;
    return nullptr;
  }
  s->file = f;
  std::lock_guard<std::mutex> guard(state().lock);
  SaveStream::open()[f] = s;
  return f;
}

int abandon_open_save_streams() {
  std::map<std::FILE*, SaveStream*> left;
  {
    std::lock_guard<std::mutex> guard(state().lock);
    left = SaveStream::open();
  }
  for (const auto& [f, s] : left) {
    s->failed = ECANCELED;  // the close gives the save up
    std::fclose(f);
  }
  return static_cast<int>(left.size());
}

// ------------------------------------------------------------ appends

namespace {

// The whole of a file that exists; false with the error number when it
// cannot be read (a missing file reads as empty).
bool read_existing(const fs::path& file, std::string& bytes, int& err) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    err = errno;
    return err == ENOENT;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = S_ISREG(st.st_mode) ? errno : EINVAL;
    ::close(fd);
    return false;
  }
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

bool say(std::string* why, int* error_number, int err) {
  if (why) *why = std::strerror(err);
  if (error_number) *error_number = err;
  return false;
}

}  // namespace

namespace {

// The bytes written at the end of a large file in one write; a write cut
// short is taken back, so the file keeps its old bytes.
bool append_in_place(const fs::path& file, std::string_view bytes, std::string* why, int* error_number) {
  const std::optional<SaveFault> fault = take_fault();
  if (fault && fault->step == SaveStep::create) return say(why, error_number, fault->error);
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return say(why, error_number, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return say(why, error_number, errno);
  if (!S_ISREG(st.st_mode)) return say(why, error_number, EINVAL);
  size_t wanted = bytes.size();
  int err = 0;
  if (fault && fault->step == SaveStep::write) {
    wanted = std::min<size_t>(wanted, fault->after_bytes);
    err = fault->error;
  }
  const ssize_t put = ::write(fd, bytes.data(), wanted);
  if (put == static_cast<ssize_t>(bytes.size()) && err == 0 && ::fsync(fd) == 0) return true;
  if (err == 0) err = put < 0 ? errno : EIO;
  // Taken back; the error said is the write's.
  const int taken_back = ::ftruncate(fd, st.st_size);
  static_cast<void>(taken_back);
  return say(why, error_number, err);
}

}  // namespace

bool append_file_replacing(const fs::path& file, std::string_view bytes, std::string* why, int* error_number) {
  struct stat st{};
  if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kAppendCopyLimit)
    return append_in_place(file, bytes, why, error_number);
  std::string old;
  int err = 0;
  if (!read_existing(file, old, err)) return say(why, error_number, err);
  FileSave save;
  std::string error;
  if (save.open(file, error) && save.write(old, error) && save.write(bytes, error) && save.commit(error))
    return true;
  return say(why, error_number, save.error_number() ? save.error_number() : EIO);
}

bool append_log_record(const fs::path& file, std::string_view record, std::string* why) {
  const std::optional<SaveFault> fault = take_fault();
  if (fault && fault->step == SaveStep::create) return say(why, nullptr, fault->error);
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return say(why, nullptr, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return say(why, nullptr, errno);
  if (!S_ISREG(st.st_mode)) return say(why, nullptr, EINVAL);
  off_t size = st.st_size;
  // A tail without its line end is what a killed append left: cut it off.
  if (size > 0) {
    char last = 0;
    const ssize_t got = ::pread(fd, &last, 1, size - 1);
    if (got != 1) return say(why, nullptr, got < 0 ? errno : EIO);
    if (last != '\n') {
      off_t keep = size;
      char buf[4096];
      while (keep > 0) {
        const off_t from = keep > off_t(sizeof buf) ? keep - off_t(sizeof buf) : 0;
        const ssize_t n = ::pread(fd, buf, static_cast<size_t>(keep - from), from);
        if (n != keep - from) return say(why, nullptr, n < 0 ? errno : EIO);
        ssize_t i = n;
        while (i > 0 && buf[i - 1] != '\n') --i;
        if (i > 0) {
          keep = from + i;
          break;
        }
        keep = from;
      }
      if (::ftruncate(fd, keep) != 0) return say(why, nullptr, errno);
      size = keep;
    }
  }
  size_t allowed = record.size();
  if (fault && fault->step == SaveStep::write)
    allowed = static_cast<size_t>(std::min<uint64_t>(fault->after_bytes, allowed));
  size_t done = 0;
  int err = 0;
  while (done < allowed) {
    const ssize_t n = ::write(fd, record.data() + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (err == 0 && done < record.size()) {
    if (fault->kill) return say(why, nullptr, ECANCELED);  // dead: the tail stays
    err = fault->error;
  }
  if (err == 0) return true;
  // Taken back: the file ends where it ended.
  const bool taken_back = ::ftruncate(fd, size) == 0;
  say(why, nullptr, err);
  if (why && !taken_back) *why += "; the cut record stays until the next append";
  return false;
}

bool is_save_temporary_name(std::string_view name) {
  if (name.size() < 1 + kMark.size() + 3 + kRandomLength || name.front() != '.') return false;
  const size_t random = name.size() - kRandomLength;
  for (size_t i = random; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  if (name[random - 1] != '.') return false;
  size_t digits = random - 1;
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == random - 1 || digits < kMark.size() + 1) return false;
  return name.substr(digits - kMark.size(), kMark.size()) == kMark;
}

namespace {

// Removes the file when its name is a temporary's and its process is gone.
bool remove_if_stale(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!is_save_temporary_name(name)) return false;
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const size_t end = name.size() - kRandomLength - 1;
  size_t begin = end;
  while (begin > 0 && name[begin - 1] >= '0' && name[begin - 1] <= '9') --begin;
  // A number no process can have: not a name a save made.
  if (end - begin > 10) return false;
  const long long pid = std::stoll(name.substr(begin, end - begin));
  if (pid <= 0 || pid > 0x3FFFFFFF) return false;
  const bool stale = pid == ::getpid() ? !temporary_open_here(path)
                                       : ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
  return stale && ::unlink(path.c_str()) == 0;
}

int clear_folder(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  int removed = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    if (remove_if_stale(it->path())) ++removed;
  return removed;
}

}  // namespace

int clear_stale_temporaries(const fs::path& folder) {
  std::lock_guard<std::mutex> creating(state().creating);
  return clear_folder(folder);
}

int clear_stale_temporaries_below(const fs::path& folder) {
  std::lock_guard<std::mutex> creating(state().creating);
  std::error_code ec;
  fs::recursive_directory_iterator it(folder.empty() ? fs::path(".") : folder,
                                      fs::directory_options::skip_permission_denied, ec);
  int removed = 0;
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (remove_if_stale(it->path())) ++removed;
  return removed;
}

void forget_cleared_folders() {
  std::lock_guard<std::mutex> creating(state().creating);
  state().cleared_folders.clear();
}

void set_save_fault(std::optional<SaveFault> fault) {
  std::lock_guard<std::mutex> guard(state().lock);
  state().fault = fault;
}

}  // namespace wb::platform
