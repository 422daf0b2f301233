// The lowest services: aligned memory, file open/close with error boxes,
// stream size and copy, microsecond time stamps, processor time, CRC-32,
// byte order, null-tolerant stream printing, a random number and the shared
// scratch buffers that message texts are formatted into.
//
// File names given as `const char*` are Windows-1251 and are converted to
// UTF-8 for the file system; UTF-16 names are converted the same way.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#define WB_PRINTF(fmt_index, first_arg) __attribute__((format(printf, fmt_index, first_arg)))

namespace wb {

// ---------------------------------------------------------------- memory

// Header kept immediately before every block of wordbench_malloc: the
// requested size, then the address of the raw heap block (the word right
// before the user area). 16 bytes, so the user area stays 16-byte aligned.
struct WordbenchBlockHeader {
  int64_t size;
  void* raw;
};
static_assert(sizeof(WordbenchBlockHeader) == 16);

// A 16-byte aligned block of at least `size` bytes; null when the heap
// refuses or the size is negative. Release only with wordbench_free.
void* wordbench_malloc(int size);
// Releases a block of wordbench_malloc; null is ignored.
void wordbench_free(void* p);
// The header of a block of wordbench_malloc (for checks and tests).
inline const WordbenchBlockHeader* wordbench_header(const void* p) {
  return static_cast<const WordbenchBlockHeader*>(p) - 1;
}
// Raises the "Insufficient memory" fatal error with exit code 1 (what "ends
// the program" means throughout the libraries: platform/fatal_error.h).
[[noreturn]] void mallocexit();
// Sets `count` words to 0; returns count.
int zero(int32_t* words, int count);

// --------------------------------------------------------- scratch buffers
// Shared space without owner: format into one right before passing it on;
// any later service call may overwrite it.

inline constexpr size_t kGlMsgSize = 32768;
inline constexpr size_t kGlMsgWSize = 32768;  // UTF-16 units
inline constexpr size_t kGlZeroSize = 4800;
inline constexpr size_t kGlZeroWSize = 4800;  // UTF-16 units (9,600 bytes)

extern char glMsg[kGlMsgSize];
extern char16_t glMsgW[kGlMsgWSize];
extern char glZero[kGlZeroSize];      // the shared empty text
extern char16_t glZeroW[kGlZeroWSize];  // the shared empty UTF-16 text
extern char bF1024[1024];
extern char bF256[256];
extern char clock_save[128];       // the last elapsed-time stamp
extern char clock_buffer128[128];  // progress and timing lines

// Formatting that never writes past the buffer: the text is cut at cap - 1
// and always terminated. Each returns the number of characters stored.
int format_into(char* out, size_t cap, const char* fmt, ...) WB_PRINTF(3, 4);
int vformat_into(char* out, size_t cap, const char* fmt, va_list ap);
int format_glMsg(const char* fmt, ...) WB_PRINTF(1, 2);

// UTF-16 printf with the wide conventions of the Windows C library:
// %s and %ls take a UTF-16 text (const char16_t*), %hs and %S a 1251 text
// (const char*); %c takes a UTF-16 unit, %hc a 1251 byte. Numbers as in
// printf (d i u x X o f F e E g G p, flags, width, precision, * and the
// lengths hh h l ll j z t L and I64). Null texts print "(null)".
int format_u16(char16_t* out, size_t cap, const char16_t* fmt, ...);
int vformat_u16(char16_t* out, size_t cap, const char16_t* fmt, va_list ap);
int format_glMsgW(const char16_t* fmt, ...);

// ----------------------------------------------------------------- files

// Files opened by make_fl and not yet closed by closefile_NULL or
// closefile2_NULL. For inspection only.
extern int32_t gl_ct_open_files;

// fopen with a 1251 or UTF-16 name.
FILE* fopen_a(const char* name, const char* mode);
FILE* fopen_w(const char16_t* name, const char* mode);

// Creates name+suffix for binary writing; ends the process (box, exit code
// -1) when it cannot. Counts the file in gl_ct_open_files. The file is
// saved whole at the close (foundation/file_replace.h): until then, or when
// a write or the close fails (the close's box says so), an old file of that
// name stays as it was.
FILE* make_fl(const char* name, const char* suffix);
// The UTF-16 twin; the file is not counted.
FILE* make_flw(const char16_t* name, const char16_t* suffix);
// Nothing when the stream is open; else the open-failure box (with errno as
// the failed open left it) and exit code -1.
void open_check(FILE* f, const char* name);
void open_checkw(FILE* f, const char16_t* name);

// The box of a save that failed (1251 name, errno): "ERROR: Can't close the
// <name> file, reason: ..., (errno = ...)", whether it failed at its close
// or could not start.
void save_failure_box(const char* name, int err);
// How many such boxes were shown since the start: a tool that saves many
// files reads the difference over its run.
long save_failures_said();

// Closes the stream: 0 on success, -1 when the stream is null or the close
// failed (each shows its box). The counter is not changed.
int closefile(FILE* f, const char* name);
// A null stream shows a box owned by hMain; a failed close shows one too.
void closefilew(FILE* f, const char16_t* name);
// A null stream is accepted silently (result 0). Otherwise closes it and
// returns the new gl_ct_open_files; -1 when the close failed (box shown).
int closefile_NULL(FILE* f, const char* name);
// closefile_NULL on *f, then *f = null (the stream is gone either way).
void closefile2_NULL(FILE** f, const char* name);

// Size of the stream in bytes; the position is left where it was. -1 when
// the stream cannot seek.
int64_t flsz(FILE* f);
// Copies the whole source (from its start) to the destination's current
// position; the source position is restored. 0, or -1 on a read/write error.
int copyfile(FILE* src, FILE* dst);

// 1 when the path holds a folder separator once one trailing separator is
// dropped; else a box "... is not a valid <kind>..." and 0. Both '\' and
// '/' count as separators.
int IsValidPathW(const char16_t* path, const char16_t* kind);

// ------------------------------------------------------------------ time

// Monotonic microseconds; only differences have a meaning.
uint64_t wordbench_mdate();
// User-mode processor time of the process in seconds (millisecond
// resolution); -1 when it cannot be read.
long double getCPUTime();

extern uint64_t i_start;    // wordbench_mdate at program start
extern int64_t phase_start; // microseconds after i_start when the phase began
// The statistics stream of the progress lines; null when none is open.
extern FILE* fl_stat;

// The elapsed-time stamp "h:mm:ss:mmm" of a microsecond count (negative
// counts as 0). Returns the characters stored.
int format_clock(char* out, size_t cap, int64_t microseconds);
// Microseconds since i_start.
int64_t elapsed_since_start();

// Progress lines on standard error (see common_time.cpp).
void print_if_CLOCK_TO_SAVE(const char* text);
void PRINT_END_CLOCK_after_counting(const char* text);

// --------------------------------------------- checksums and byte order

// Reflected CRC-32 table, polynomial 0xEDB88320.
extern uint32_t gl_table_crc[256];
void fill_crc_table();
// CRC-32 (ISO-HDLC, as zlib): table-driven. Fills the table when empty.
uint32_t crc32c(const void* bytes, size_t length);
// The same CRC computed bit by bit.
uint32_t crc32b(const void* bytes, size_t length);

void int_to_4bytes_little_endian(uint32_t value, unsigned char* out);
// Swaps the bytes of every unit up to the terminator; returns the units.
int change_endianness(char16_t* text);
// 1 when all `count` bytes are 0.
int is_zero(const void* bytes, int count);

// ------------------------------------------------ streams and numbers

// printf into the stream when it is open; 0 for a null stream.
int fprintf_NULL(FILE* f, const char* fmt, ...) WB_PRINTF(2, 3);
// printf into the stream only when `flag` begins with '1' and it is open.
void fprintf_NULL_text(const char* flag, FILE* f, const char* fmt, ...) WB_PRINTF(3, 4);
void fflush_NULL(FILE* f);

// A number of the inclusive range between the bounds (in either order);
// reseeds the C generator with the calendar time at every call.
int random_number(int low, int high);

}  // namespace wb
