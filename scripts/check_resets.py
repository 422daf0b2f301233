#!/usr/bin/env python3
"""Checks that each library's reset puts back every process-wide variable.

Reads what the compiler made of each library (objdump of its archive):
  - the process-wide variables: objects in writable data sections (.data,
    .bss and their thread-local forms), namespace-scope or function-local;
  - the code the resets run: every reset function that a test program's
    test_environment.cpp calls, followed through direct calls and jumps
    and through the pointers that tables and variables hold (a table of
    the variables a loop resets, a table that points to its text pools);
    a pointer to a function is followed from constant tables only.
A variable counts as reset when that code refers to it, through a reset
of its own library or of a library whose folder holds its folder (the
pipeline's reset serves pipeline/tokens, pipeline/run, ...).

A variable that deliberately survives a reset (a table built once from
constants, a scratch buffer, a time taken once per process) is named in
scripts/kept_state.txt with its reason:
    <library> <demangled name, * and ? as wildcards>  # reason

Fails when a variable is neither reset nor kept. A kept line that names
nothing, or only variables that are reset, is reported as stale without
failing: compilers differ in which constants they place in writable data.

Usage: check_resets.py SOURCE_ROOT BUILD_DIR [--list]
  --list  prints every variable of every library with what covers it.
"""
import fnmatch
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

DATA_SECTION = re.compile(r"^\.(bss|data|tbss|tdata)(\.|$)")
SYMBOL = re.compile(r"^([0-9a-f]{16}) (.{7}) (\S+)\t([0-9a-f]{16}) (?:\.hidden )?(\S+)$")
FUNCTION_START = re.compile(r"^([0-9a-f]+) <(.+)>:$")
INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\t(.*)$")
RELOCATION = re.compile(r"^\t+([0-9a-f]+): (R_X86_64_\w+)\t(.+)$")
TARGET = re.compile(r"^(.+?)(?:([+-])0x([0-9a-f]+))?$")
BRANCH = re.compile(r"^(call|jmp|j[a-z]+)\s+[0-9a-f]+ <([^>+]+)(\+0x[0-9a-f]+)?>")
RECORDS = re.compile(r"^RELOCATION RECORDS FOR \[(.+)\]:$")
DATA_RELOCATION = re.compile(r"^([0-9a-f]{16}) (R_X86_64_\w+)\s+(\S+)$")
CONSTANT_SECTION = re.compile(r"^\.(data\.rel\.ro|rodata)(\.|$)")
RESET_CALL = re.compile(r"\b(reset_\w+)\s*\(")
PC_RELATIVE = {"R_X86_64_PC32", "R_X86_64_PLT32", "R_X86_64_PC64",
               "R_X86_64_GOTPCREL", "R_X86_64_GOTPCRELX", "R_X86_64_REX_GOTPCRELX"}
# Objects of the tool chain, not of our code.
NOT_STATE = re.compile(r"^(_ZGV|_ZTV|_ZTI|_ZTS|_ZTH|_ZTW|DW\.ref\.|\.L|__odr_asan|___asan|__asan|"
                       r"__sancov|__unnamed_|_ZStL8__ioinit|__dso_handle)")
# ABI tags: gcc and clang put them on different parts of a name.
ABI_TAG = "[abi:cxx11]"


class Member:
    """One object file of an archive: its symbols by section."""

    def __init__(self, library, name):
        self.library, self.name = library, name
        self.by_section = defaultdict(list)  # section -> [(start, size, key, is_data)]
        self.local = {}  # local symbol name -> key

    def key(self, name):
        return self.local.get(name, name)

    def at(self, section, offset):
        for start, size, key, _ in self.by_section.get(section, ()):
            if start <= offset < start + max(size, 1):
                return key
        return None


def function_key(key):
    # gcc splits cold paths into NAME.cold: part of the same function.
    return key[:-5] if key.endswith(".cold") else key


class Program:
    def __init__(self):
        self.variables = {}  # key -> (library, mangled name)
        self.edges = defaultdict(set)  # function key -> referenced keys
        self.defined_in = defaultdict(set)  # global function name -> libraries
        self.members = {}  # library -> [Member]

    def read_archive(self, library, archive):
        out = subprocess.run(["objdump", "-t", "-dr", "--no-show-raw-insn", str(archive)],
                             capture_output=True, text=True, check=True).stdout
        member, members = None, []
        function, pending, branch = None, [], None
        for line in out.splitlines():
            if line.endswith("file format elf64-x86-64") or line.startswith("Disassembly of section"):
                self._flush(member, function, pending, None)
                self._branch(function, branch, pending)
                function, pending, branch = None, [], None
                if line.startswith("Disassembly of section"):
                    continue
                member = Member(library, line.split(":")[0])
                members.append(member)
                continue
            if member is None:
                continue
            m = SYMBOL.match(line)
            if m:
                self._symbol(member, *m.groups())
                continue
            m = FUNCTION_START.match(line)
            if m:
                self._flush(member, function, pending, None)
                self._branch(function, branch, pending)
                function, pending, branch = function_key(member.key(m.group(2))), [], None
                if function == m.group(2):
                    self.defined_in[function].add(library)
                continue
            if function is None:
                continue
            m = INSTRUCTION.match(line)
            if m:
                address = int(m.group(1), 16)
                self._flush(member, function, pending, address)
                self._branch(function, branch, pending)
                pending, branch = [], None
                b = BRANCH.match(m.group(2))
                if b:
                    branch = function_key(member.key(b.group(2)))
                continue
            m = RELOCATION.match(line)
            if m:
                pending.append((int(m.group(1), 16), m.group(2), m.group(3)))
        self._flush(member, function, pending, None)
        self._branch(function, branch, pending)
        self.members[library] = members

    def read_tables(self, library, archive):
        """What the constant tables of the library point to."""
        out = subprocess.run(["objdump", "-r", str(archive)], capture_output=True, text=True, check=True).stdout
        members = iter(self.members[library])
        member, section = None, None
        for line in out.splitlines():
            if line.endswith("file format elf64-x86-64"):
                member, section = next(members), None
                continue
            m = RECORDS.match(line)
            if m:
                named = m.group(1)
                section = named if CONSTANT_SECTION.match(named) or DATA_SECTION.match(named) else None
                continue
            m = DATA_RELOCATION.match(line) if section else None
            if not m:
                continue
            table = member.at(section, int(m.group(1), 16))
            target = TARGET.match(m.group(3))
            name, sign, number = target.groups()
            if table is None or not name.startswith((".bss", ".data", ".tbss", ".tdata")) and name.startswith("."):
                continue
            if name.startswith("."):
                addend = int(number, 16) * (-1 if sign == "-" else 1) if number else 0
                key = member.at(name, addend)
            else:
                key = member.key(name)
            if key is not None and (CONSTANT_SECTION.match(section) or key in self.variables):
                self.edges[table].add(key)

    def _symbol(self, member, value, flags, section, size, name):
        is_local = flags[0] == "l"
        # objdump marks a thread-local object with no type letter: its
        # section names it.
        is_tls = flags[5:7] == "  " and section.startswith((".tbss", ".tdata")) and int(size, 16) > 0
        is_data = (flags[6] == "O" or is_tls) and DATA_SECTION.match(section) and not section.startswith(".data.rel.ro")
        is_code = flags[6] == "F"
        is_table = flags[6] == "O" and CONSTANT_SECTION.match(section) and not NOT_STATE.match(name)
        if not (is_data or is_code or is_table):
            return
        key = f"{member.library}:{member.name}:{name}" if is_local else name
        if is_local:
            member.local[name] = key
        member.by_section[section].append((int(value, 16), int(size, 16), key, is_data))
        if is_data and not NOT_STATE.match(name) and key not in self.variables:
            self.variables[key] = (member.library, name)

    def _branch(self, function, target, pending):
        # A call or jump resolved inside its section. One that carries a
        # relocation shows only where the next instruction is (another
        # function, after a call that does not return): its relocation names
        # the target instead.
        if target is not None and target != function and not pending:
            self.edges[function].add(target)

    def _flush(self, member, function, pending, next_address):
        # A reference to a local symbol is written against its section:
        # the variable is found from the offset the instruction reaches.
        for offset, kind, target in pending:
            m = TARGET.match(target)
            name, sign, number = m.groups()
            addend = int(number, 16) * (-1 if sign == "-" else 1) if number else 0
            if name.startswith("."):
                reach = addend
                if kind in PC_RELATIVE and next_address is not None:
                    reach += next_address - offset
                key = member.at(name, reach)
                if key is None:
                    continue
            else:
                key = member.key(name)
            self.edges[function].add(function_key(key))


def read_libraries(build):
    libraries = []
    for line in (build / "libraries.txt").read_text(encoding="utf-8").splitlines():
        parts = line.split()
        if len(parts) >= 2:
            libraries.append((parts[0], "" if parts[1] == "." else parts[1].rstrip("/")))
    return libraries


def reset_entries(root):
    names = set()
    for env in sorted((root / "tests").rglob("test_environment.cpp")):
        names.update(RESET_CALL.findall(env.read_text(encoding="utf-8")))
    return names


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True,
                         text=True, check=True).stdout.splitlines()
    return {name: shown.replace(ABI_TAG, "") for name, shown in zip(names, out)}


def read_kept(path):
    kept = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        body, _, reason = line.partition("#")
        if not body.strip():
            continue
        library, pattern = body.strip().split(None, 1)
        # Names are matched without ABI tags; "[" stands for itself, * and ?
        # stay wildcards.
        pattern = pattern.strip().replace(ABI_TAG, "").replace("[", "[[]")
        kept.append((number, library, pattern, reason.strip()))
    return kept


def shown_pattern(pattern):
    return pattern.replace("[[]", "[")


def reached_from(program, starts):
    seen, todo = set(), list(starts)
    while todo:
        key = todo.pop()
        if key not in seen:
            seen.add(key)
            todo.extend(program.edges.get(key, ()))
    return seen


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    root, build, listing = Path(argv[0]), Path(argv[1]), "--list" in argv[2:]
    libraries = read_libraries(build)
    folder = dict(libraries)
    program, archive_of = Program(), {}
    for library, _ in libraries:
        archives = list(build.rglob(f"lib{library}.a"))
        if not archives:
            print(f"check_resets: no archive of {library} under {build}", file=sys.stderr)
            return 2
        program.read_archive(library, archives[0])
        archive_of[library] = archives[0]
    for library, archive in archive_of.items():
        program.read_tables(library, archive)

    entry_names = reset_entries(root)
    functions = [f for f in program.defined_in if not f.startswith(".")]
    plain = demangle(functions)
    entries = defaultdict(set)  # library -> entry functions defined there
    for mangled, shown in plain.items():
        base = shown.split("(")[0].split("::")[-1]
        if base in entry_names:
            for library in program.defined_in[mangled]:
                entries[library].add(mangled)
    reached = {library: reached_from(program, starts) for library, starts in entries.items()}

    def resetters(library):
        own = folder[library]
        return [l for l in reached
                if l == library or (folder[l] and own.startswith(folder[l] + "/"))]

    shown_names = demangle(sorted({name for _, name in program.variables.values()}))
    kept = read_kept(root / "scripts" / "kept_state.txt")
    kept_hits = defaultdict(list)
    errors, stale, rows = [], [], []
    for key, (library, name) in sorted(program.variables.items(), key=lambda kv: (kv[1][0], shown_names[kv[1][1]])):
        shown = shown_names[name]
        by = [l for l in resetters(library) if key in reached[l]]
        matches = [k for k in kept if k[1] == library and fnmatch.fnmatchcase(shown, k[2])]
        for k in matches:
            kept_hits[k[0]].append(bool(by))
        if by:
            rows.append((library, shown, "reset by " + ", ".join(sorted(by))))
        elif matches:
            rows.append((library, shown, "kept: " + matches[0][3]))
        else:
            rows.append((library, shown, "NOT RESET"))
            errors.append(f"{library}: {shown} is not reset by its library's reset, nor kept")
    for number, library, pattern, _ in kept:
        hits = kept_hits.get(number)
        if library not in folder:
            errors.append(f"kept_state.txt:{number}: no library {library}")
        elif not hits:
            stale.append(f"kept_state.txt:{number}: {library} {shown_pattern(pattern)} names no variable")
        elif all(hits):
            stale.append(f"kept_state.txt:{number}: {library} {shown_pattern(pattern)} is reset: drop the line")

    if listing:
        for library, shown, status in rows:
            print(f"{library}\t{shown}\t{status}")
    for line in stale:
        print("stale: " + line)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"check_resets: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    if not listing:
        print(f"check_resets: {len(rows)} process-wide variables in {len(libraries)} libraries, "
              f"each reset or kept with its reason")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
