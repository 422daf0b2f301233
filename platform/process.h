// Finding and closing another program by its module base name (the file
// name of its executable, e.g. "vlc").
//
// Linux counterparts: the process list is /proc; a process's base name is
// the file name its /proc/<pid>/exe link names (the link is read, never
// followed); "closing" a program is SIGTERM, the counterpart of asking its
// windows to close. Our own process is never signalled.
//
// Results: 1 found (and closed), 0 not found, 605 the process list cannot be
// read. 606 (version unreadable) and 607 (unknown platform) have no Linux
// cause and never occur.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wb::platform {

// Runs a program with an argument list (no shell: nothing in an argument
// is interpreted) in the given folder (empty: the current one), waits for
// it and returns its exit code; standard output and standard error go to
// output_file when one is named (else they are inherited). -1 when it
// cannot be started or ends by a signal; error then says why.
int run_program(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                const std::string& output_file, std::string* error = nullptr);

enum : int { kProcListUnreadable = 605, kProcVersionUnreadable = 606, kProcUnknownPlatform = 607 };

// The process lowered to the idle priority class for the rest of its life;
// the Linux counterpart is the lowest nice value, 19, for each of its
// threads (those it makes later inherit it). Only a program that
// asked for the real form (use_real_process_priority, wordbench's main)
// is lowered: tests and benchmarks that run the start-up in their own
// process keep their priority, and the calls are counted.
void lower_to_idle_priority();
void use_real_process_priority(bool real);
int idle_priority_requests();  // the calls since the last reset
void reset_process_priority_requests();  // (reset_platform_state)

// Closes the first other process whose base name equals name without regard
// to case (1251 folding) and waits up to a second for it to end.
int kill_proc_by_name(const char* name);
// Whether a process's base name, in capitals, equals name exactly.
int find_proc_by_name(const char* name_in_capitals);

// The base name of a process in Windows-1251 (at most 259 bytes); nothing
// when it cannot be read (kernel threads, processes gone, no permission).
std::optional<std::string> process_base_name(int pid);

// The search over any process table (tests give their own).
struct ProcessTable {
  std::function<std::optional<std::vector<int>>()> list;  // nothing: unreadable
  std::function<std::optional<std::string>(int pid)> base_name;
  std::function<void(int pid)> close;
  int self = 0;
};
ProcessTable system_process_table();
int search_processes(const ProcessTable& table, const char* name, bool close);

}  // namespace wb::platform

namespace wb {
using platform::find_proc_by_name;
using platform::kill_proc_by_name;
}  // namespace wb
