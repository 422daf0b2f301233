/*
 * Builds, saves and reopens checked images of derived tables. The writer collects sources and
 * sections, and offset_of and bytes apply the same rounding, so an offset asked for early matches
 * the finished file as long as the sources, sizes, runs and order it was based on stay. Opening
 * goes from the cheap tests to the dear ones: header, extent of the tables, their contents and
 * source stamps, then the sections' sums unless a note spares them. Sections are handed out
 * through base_, which stays null until an image has been accepted or, for bytes in memory, is
 * dropped again on refusal.
 */
#include "foundation/data_image.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>
#if defined(__x86_64__)
// The same XXH3 in the widest vectors the processor has (AVX2 or AVX-512
// where there are, else SSE2): the sums of an image are taken at every start.
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/file_replace.h"

namespace wb {

namespace data_image_detail {

constexpr char kImageMagic[8] = {'W', 'B', 'I', 'M', 'A', 'G', 'E', '\0'};
constexpr size_t kImageHeaderBytes = 64;
constexpr size_t kImageAlign = 64;
constexpr size_t kImageSectionEntry = 24;
// These limits are tested before the counts drive a loop or an allocation, so a damaged header
// cannot ask for unbounded work.
constexpr uint32_t kImageMaxSources = 1u << 16;
constexpr uint32_t kImageMaxSections = 1u << 12;
constexpr uint32_t kImageMaxPath = 4096;

// Copied to and from the file as raw bytes. The fields add up to 8+4+4+8+8+4+4+4+20 = 64 with no
// padding between them; moving or resizing one changes the file format.
struct ImageHeader {
  char magic[8];
  uint32_t version;
  uint32_t kind;
  uint64_t key;
  uint64_t file_size;
  uint32_t sources;
  uint32_t sections;
  uint32_t sum;
  uint8_t zero[20];
};
static_assert(sizeof(ImageHeader) == kImageHeaderBytes);

uint64_t image_checksum(const uint8_t* p, size_t n) { return XXH3_64bits(p, n); }

// Rounds up to the next multiple of 64 and leaves exact multiples alone: 1 and 64 give 64, 65
// gives 128.
size_t image_aligned(size_t n) { return (n + kImageAlign - 1) / kImageAlign * kImageAlign; }

constexpr const char* kCheckedSuffix = ".checked";

// Version 2: a held note vouches for its caller's checks too (a note of
// version 1 vouched for the sums alone and is taken again).
std::string checked_note(const platform::MappedFile::Identity& id, uint32_t header_sum, uint64_t key) {
  char line[192];
  std::snprintf(line, sizeof line, "WBCHECKED 2 %llu %llu %lld %lld %lld %lu %llu\n",
                (unsigned long long)id.device, (unsigned long long)id.inode, (long long)id.size,
                (long long)id.mtime_ns, (long long)id.ctime_ns, (unsigned long)header_sum, (unsigned long long)key);
  return line;
}

// The note is outside input too: read only from a small regular file of
// the user's own, never through a link.
bool note_matches(const std::filesystem::path& path, const std::string& note) {
  platform::MappedFile f;
  std::string why;
  if (!f.map_cache(path, note.size(), note.size(), false, why)) return false;
  const std::span<const uint8_t> b = f.bytes();
  // With both ends given, the lengths must agree too, so a cut or extended note does not match.
  return std::equal(b.begin(), b.end(), note.begin(), note.end(),
                    [](uint8_t a, char c) { return a == static_cast<uint8_t>(c); });
}

// File times move in steps of the system's coarse clock: a file written
// again within the same step keeps its status time. Only a file left
// unchanged for a while is noted, so that any later write shows.
bool settled(const platform::MappedFile::Identity& id) {
  const int64_t now_ns = platform::active_clock().wall_time_ns();
  // A clock reading of 0 counts as no time at all. File times ahead of the clock give a negative
  // age below and are not settled either.
  if (now_ns == 0) return false;
  return now_ns - id.ctime_ns > int64_t(2) * 1000000000 && now_ns - id.mtime_ns > int64_t(2) * 1000000000;
}

// A note that cannot be written costs the next start the sums only.
void save_note(const std::filesystem::path& path, const std::string& note) {
  if (unlink_linked_image(path)) (void)platform::save_file_replacing(path, note);
}

}  // namespace data_image_detail
using namespace data_image_detail;

// A path that is missing, or neither file nor folder, keeps size -1 and time 0, so its later
// appearance changes the stamp. A folder's -2 cannot equal a file's size.
ImageSource stamp_image_source(const std::filesystem::path& path) {
  ImageSource s;
  s.path = path.string();
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
    // A folder counts by its own stamp: files coming or going change it.
    s.size = S_ISDIR(st.st_mode) ? -2 : int64_t(st.st_size);
    s.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  }
  return s;
}

ImageKey& ImageKey::add(std::string_view bytes) {
  // The length goes in first, so that the borders between texts count: "ab" then "c" feeds other
  // bytes than "a" then "bc".
  add(uint64_t(bytes.size()));
  for (char c : bytes) h_ = (h_ ^ uint8_t(c)) * 0x100000001B3ULL;
  return *this;
}

ImageKey& ImageKey::add(uint64_t v) {
  // Bytes are taken from the lowest up by shifting, so the key does not depend on the machine's
  // byte order.
  for (int i = 0; i < 8; ++i) h_ = (h_ ^ uint8_t(v >> (8 * i))) * 0x100000001B3ULL;
  return *this;
}

uint64_t ImageKey::value() const {
  uint64_t z = h_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

size_t DataImageWriter::add_section(std::vector<uint8_t> bytes, uint64_t run) {
  sections_.push_back(std::move(bytes));
  runs_.push_back(run);
  return sections_.size() - 1;
}

bool DataImageWriter::set_section(size_t i, std::vector<uint8_t> bytes) {
  if (i >= sections_.size() || bytes.size() != sections_[i].size()) return false;
  sections_[i] = std::move(bytes);
  return true;
}

// Without a run the aligned place is kept. With run 4096, 192 moves up to 4096 and 4096 stays. A
// run that is a multiple of 64 keeps the alignment check() demands.
uint64_t DataImageWriter::start_of(size_t i, uint64_t at) const {
  const uint64_t run = runs_[i];
  return run == 0 || at % run == 0 ? at : (at / run + 1) * run;
}

size_t DataImageWriter::source_table_bytes() const {
  size_t n = 0;
  // Each entry is 4 + 8 + 8 = 20 bytes plus the path. This must agree with what bytes() writes and
  // with the 20 used in open() and check().
  for (const ImageSource& s : sources_) n += sizeof(uint32_t) + 2 * sizeof(int64_t) + s.path.size();
  return n;
}

// Numbers out of range and repeats in the wanted order are dropped, and the unnamed follow: for
// count 4, the order {2, 0, 2, 9} gives 2, 0, 1, 3.
std::vector<size_t> DataImageWriter::file_order(size_t count) const {
  std::vector<size_t> out;
  std::vector<bool> named(count, false);
  for (size_t i : order_)
    if (i < count && !named[i]) {
      named[i] = true;
      out.push_back(i);
    }
  for (size_t i = 0; i < count; ++i)
    if (!named[i]) out.push_back(i);
  return out;
}

// The section table is sized for the final `count`, so an offset can be stored in a section before
// the later ones exist. With no sources and count 3 the tables end at 64 + 72 = 136, so the first
// section starts at 192; if it holds 100 bytes, the next starts at 320 (292 rounded up), runs
// aside. A section not yet added has no run to apply.
uint64_t DataImageWriter::offset_of(size_t i, size_t count) const {
  uint64_t at = image_aligned(kImageHeaderBytes + source_table_bytes() + count * kImageSectionEntry);
  for (size_t j : file_order(std::max({count, i + 1, sections_.size()}))) {
    if (j == i) return i < sections_.size() ? start_of(i, at) : at;
    if (j < sections_.size()) at = image_aligned(start_of(j, at) + sections_[j].size());
  }
  return at;
}

std::vector<uint8_t> DataImageWriter::bytes() const {
  ImageOut tables;
  for (const ImageSource& s : sources_) {
    tables.put(uint32_t(s.path.size()));
    tables.put(s.size);
    tables.put(s.mtime_ns);
    tables.put_bytes({reinterpret_cast<const uint8_t*>(s.path.data()), s.path.size()});
  }
  // Taken while `tables` holds the source entries alone; the section entries are appended later,
  // once their offsets are known.
  const size_t section_table = kImageHeaderBytes + tables.bytes.size();
  size_t at = image_aligned(section_table + sections_.size() * kImageSectionEntry);
  std::vector<uint64_t> offsets(sections_.size(), 0);
  for (size_t i : file_order(sections_.size())) {
    at = start_of(i, at);
    // Places are given out in file order but stored by section number, since the table lists the
    // sections by number.
    offsets[i] = at;
    at = image_aligned(at + sections_[i].size());
  }
  for (size_t i = 0; i < sections_.size(); ++i) {
    tables.put(offsets[i]);
    tables.put(uint64_t(sections_[i].size()));
    tables.put(image_checksum(sections_[i].data(), sections_[i].size()));
  }
  // Starting from zeros fills the gaps left by alignment and runs.
  std::vector<uint8_t> out(at, 0);
  ImageHeader h{};
  std::memcpy(h.magic, kImageMagic, sizeof kImageMagic);
  h.version = kDataImageVersion;
  h.kind = kind_;
  h.key = key_;
  h.file_size = at;
  h.sources = uint32_t(sources_.size());
  h.sections = uint32_t(sections_.size());
  std::memcpy(out.data(), &h, sizeof h);
  std::memcpy(out.data() + kImageHeaderBytes, tables.bytes.data(), tables.bytes.size());
  // The sum is taken while its own field in `out` is still 0, then the header is copied again with
  // the sum in it. check() clears the field in the same way before comparing.
  h.sum = uint32_t(image_checksum(out.data(), kImageHeaderBytes + tables.bytes.size()));
  std::memcpy(out.data(), &h, sizeof h);
  for (size_t i = 0; i < sections_.size(); ++i)
    if (!sections_[i].empty()) std::memcpy(out.data() + offsets[i], sections_[i].data(), sections_[i].size());
  return out;
}

// Uses lstat, so a link is judged as a link and refused, not followed to its target. When lstat
// finds nothing there is nothing to unlink, and the answer is true.
bool unlink_linked_image(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) return false;
  // The save path copies into a file of several links in place, under every
  // process that maps it; a new file is renamed in instead.
  if (st.st_nlink > 1) ::unlink(path.c_str());
  return true;
}

bool DataImageWriter::save(const std::filesystem::path& path, std::string& why) const {
  if (!unlink_linked_image(path)) {
    why = "not a regular file";
    return false;
  }
  const std::vector<uint8_t> b = bytes();
  if (b.size() > kDataImageMaxBytes) {
    why = "too large";
    return false;
  }
  return platform::save_file_replacing(path, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                                       &why);
}

bool ImageIn::get_string(std::string& s) {
  uint32_t n = 0;
  // at_ never passes the end, so the subtraction cannot wrap, whereas at_ + n could on a narrow
  // size_t. The length itself stays consumed when the text is too short.
  if (!get(n) || b_.size() - at_ < n) return fail();
  s.assign(reinterpret_cast<const char*>(b_.data() + at_), n);
  at_ += n;
  return true;
}

// hold_note_ is kept on purpose: it is set before open(), and open() begins with a reset.
void DataImage::reset() {
  file_.reset();
  copy_.clear();
  base_ = nullptr;
  sections_.clear();
  sources_.clear();
  sums_taken_ = false;
  note_path_.clear();
  note_.clear();
}

// Does nothing when no note is waiting, as after an open that matched its note. The note is
// dropped once written, so a second call writes nothing.
void DataImage::keep_note() {
  if (!note_.empty()) save_note(note_path_, note_);
  note_path_.clear();
  note_.clear();
}

bool DataImage::open(const std::filesystem::path& path, uint32_t kind, uint64_t key, bool copy_on_write,
                     std::string& why) {
  reset();
  if (!file_.map_cache(path, kImageHeaderBytes, kDataImageMaxBytes, copy_on_write, why)) return false;
  // The header and tables through the file: a damaged one is refused
  // before a page of the mapping is read.
  ImageHeader h{};
  if (!file_.read_at(0, {reinterpret_cast<uint8_t*>(&h), sizeof h})) {
    why = "unreadable";
    reset();
    return false;
  }
  const uint64_t size = file_.bytes().size();
  if (std::memcmp(h.magic, kImageMagic, sizeof kImageMagic) != 0 || h.file_size != size) {
    why = "not an image";
    reset();
    return false;
  }
  // The header and both tables, read as far as they reach (their counts
  // bound them), never the sections behind them.
  if (h.sources > kImageMaxSources || h.sections > kImageMaxSections) {
    why = "damaged tables";
    reset();
    return false;
  }
  uint64_t tables_end = kImageHeaderBytes;
  for (uint32_t i = 0; i < h.sources; ++i) {
    uint32_t n = 0;
    // The 20 fixed bytes must fit in the file before the length is read. With the limits on both
    // counts the end stays far within 64 bits: 65536 sources of 20 + 4096 bytes come to about 270
    // MB.
    if (tables_end + 20 > size || !file_.read_at(tables_end, {reinterpret_cast<uint8_t*>(&n), sizeof n}) ||
        n > kImageMaxPath) {
      why = "damaged tables";
      reset();
      return false;
    }
    tables_end += 20 + n;
  }
  tables_end += uint64_t(h.sections) * kImageSectionEntry;
  // Tables said to reach past the end of the file give a shorter `head`; check() then runs out of
  // bytes and refuses it.
  std::vector<uint8_t> head(size_t(std::min<uint64_t>(size, tables_end)));
  if (!file_.read_at(0, head)) {
    why = "unreadable";
    reset();
    return false;
  }
  if (!check(head, kind, key, why)) {
    reset();
    return false;
  }
  // The sections' sums once per file: a file whose sums were found right
  // is named by its identity in a note beside it, and while that identity
  // holds (any write gives the file a new status time) the sums are not
  // taken again.
  platform::MappedFile::Identity id;
  // Without an identity the note is empty, which means the sums are taken and no note is written.
  const std::string note = file_.identity(id) ? checked_note(id, h.sum, key) : std::string();
  const std::filesystem::path note_path = path.string() + kCheckedSuffix;
  if (note.empty() || !note_matches(note_path, note)) {
    if (!check_sums(why)) {
      reset();
      return false;
    }
    sums_taken_ = true;
    if (!note.empty() && settled(id)) {
      note_path_ = note_path;
      note_ = note;
      // Unless the caller holds the note, it is written at once; otherwise it waits for
      // keep_note(), and a reset before that discards it.
      if (!hold_note_) keep_note();
    }
  }
  base_ = file_.bytes().data();
  // Tables looked up at random: a page is mapped when it is used.
  file_.read_at_random();
  return true;
}

bool DataImage::open_bytes(std::span<const uint8_t> bytes, uint32_t kind, uint64_t key, std::string& why) {
  reset();
  // Works on its own copy, so the caller's bytes need not outlive the call and writable_section()
  // can hand out the copy.
  copy_.assign(bytes.begin(), bytes.end());
  if (copy_.size() < kImageHeaderBytes) {
    why = "too small";
    return false;
  }
  ImageHeader h{};
  std::memcpy(&h, copy_.data(), sizeof h);
  if (h.file_size != copy_.size()) {
    why = "not an image";
    reset();
    return false;
  }
  base_ = copy_.data();
  if (!check(copy_, kind, key, why) || !check_sums(why)) {
    reset();
    return false;
  }
  sums_taken_ = true;
  return true;
}

// The tables are parsed before the checksum is verified, because the length it covers follows from
// their entries; until then each read and range is bounded by itself. Key and sources come last,
// so those reasons are given only for a header whose sum is right.
bool DataImage::check(std::span<const uint8_t> head, uint32_t kind, uint64_t key, std::string& why) {
  ImageHeader h{};
  if (head.size() < kImageHeaderBytes) return why = "too small", false;
  std::memcpy(&h, head.data(), sizeof h);
  if (std::memcmp(h.magic, kImageMagic, sizeof kImageMagic) != 0) return why = "not an image", false;
  if (h.version != kDataImageVersion) return why = "another format version", false;
  if (h.kind != kind) return why = "another kind of image", false;
  if (h.sources > kImageMaxSources || h.sections > kImageMaxSections) return why = "damaged tables", false;
  ImageIn in(head.subspan(kImageHeaderBytes));
  sources_.clear();
  for (uint32_t i = 0; i < h.sources; ++i) {
    ImageSource s;
    uint32_t n = 0;
    if (!in.get(n) || n > kImageMaxPath || !in.get(s.size) || !in.get(s.mtime_ns)) return why = "damaged tables", false;
    std::vector<uint8_t> name(n);
    for (uint8_t& c : name)
      if (!in.get(c)) return why = "damaged tables", false;
    s.path.assign(name.begin(), name.end());
    sources_.push_back(std::move(s));
  }
  sections_.clear();
  for (uint32_t i = 0; i < h.sections; ++i) {
    Section s{};
    if (!in.get(s.offset) || !in.get(s.size) || !in.get(s.sum)) return why = "damaged tables", false;
    // The offset is tested first, so the subtraction cannot go below zero. Testing offset + size
    // instead could wrap: 64 plus 2^64 - 64 is 0.
    if (s.offset > h.file_size || s.size > h.file_size - s.offset || s.offset % kImageAlign != 0)
      return why = "damaged tables", false;
    sections_.push_back(s);
  }
  // The header's checksum covers the header (its field 0) and both tables.
  size_t table_bytes = 0;
  for (const ImageSource& s : sources_) table_bytes += 20 + s.path.size();
  table_bytes += sections_.size() * kImageSectionEntry;
  // The reads above all succeeded, so `head` holds at least this many bytes.
  std::vector<uint8_t> summed(head.begin(), head.begin() + ptrdiff_t(kImageHeaderBytes + table_bytes));
  std::memset(summed.data() + offsetof(ImageHeader, sum), 0, sizeof h.sum);
  if (uint32_t(image_checksum(summed.data(), summed.size())) != h.sum) return why = "damaged header", false;
  if (h.key != key) return why = "made with other settings or another build", false;
  // With no source to compare, nothing could ever show such an image to be stale.
  if (sources_.empty()) return why = "names no list it was made from", false;
  for (const ImageSource& s : sources_)
    if (stamp_image_source(s.path) != s) return why = "a list changed since: " + s.path, false;
  return true;
}

// Bytes in memory are summed in one go; a file is read in chunks of at most 1 MiB, so memory use
// does not grow with the section. Feeding chunks to the XXH3 state gives the same sum as the
// one-shot call in the writer: 3 MiB and 5 bytes take four reads. An empty section reads nothing
// and gets the sum of no bytes. The state is freed on failure too, which is why the loop breaks
// instead of returning.
bool DataImage::check_sums(std::string& why) const {
  std::vector<uint8_t> buf;
  XXH3_state_t* state = XXH3_createState();
  if (!state) return why = "no memory", false;
  bool ok = true;
  for (const Section& s : sections_) {
    uint64_t sum = 0;
    if (!copy_.empty()) {
      sum = image_checksum(copy_.data() + s.offset, size_t(s.size));
    } else {
      constexpr size_t kChunk = size_t(1) << 20;
      buf.resize(size_t(std::min<uint64_t>(kChunk, std::max<uint64_t>(s.size, 1))));
      XXH3_64bits_reset(state);
      for (uint64_t done = 0; ok && done < s.size;) {
        const size_t n = size_t(std::min<uint64_t>(buf.size(), s.size - done));
        ok = file_.read_at(s.offset + done, {buf.data(), n});
        if (ok) XXH3_64bits_update(state, buf.data(), n);
        done += n;
      }
      if (!ok) {
        why = "unreadable";
        break;
      }
      sum = XXH3_64bits_digest(state);
    }
    if (sum != s.sum) {
      why = "damaged section";
      ok = false;
      break;
    }
  }
  XXH3_freeState(state);
  return ok;
}

uint64_t data_image_checksum(std::span<const uint8_t> bytes) { return image_checksum(bytes.data(), bytes.size()); }

// Gives an empty span for a number past the sections or when no image is open, so callers must
// check the size before reading.
std::span<const uint8_t> DataImage::section(size_t i) const {
  if (i >= sections_.size() || !base_) return {};
  return {base_ + sections_[i].offset, size_t(sections_[i].size)};
}

uint8_t* DataImage::writable_section(size_t i) const {
  uint8_t* w = copy_.empty() ? file_.writable() : copy_.data();
  if (i >= sections_.size() || !w) return nullptr;
  return w + sections_[i].offset;
}

std::filesystem::path data_image_in_folder(const std::filesystem::path& folder, std::string_view name) {
  return folder / std::string(name);
}

// A variable that is unset or not an absolute path is passed over. The folder is made absolute and
// normalized before hashing, so "data" and "./data" share one image; if that fails, the path is
// hashed as given. The 16 hex digits in front keep images of the same name from different folders
// apart.
std::filesystem::path data_image_in_cache(const std::filesystem::path& folder, std::string_view name) {
  std::filesystem::path cache;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/') cache = x;
  else if (const char* home = std::getenv("HOME"); home && *home == '/') cache = std::filesystem::path(home) / ".cache";
  else return {};
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                (unsigned long long)ImageKey().add((ec ? folder : absolute).lexically_normal().string()).value());
  return cache / "wordbench" / (std::string(hex) + "-" + std::string(name));
}

}  // namespace wb
