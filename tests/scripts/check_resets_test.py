#!/usr/bin/env python3
"""The reset check on a library of its own making: a process-wide variable
that the library's reset does not put back is reported, a thread-local one
too, until kept_state.txt names it; what the reset puts back passes.

  check_resets_test.py CHECK_RESETS_PY
"""
import pathlib
import subprocess
import sys
import tempfile

SOURCE = """
namespace demo {
namespace {
int g_put_back = 0;
int g_left = 0;
thread_local int* t_left = nullptr;
}  // namespace
void reset_demo_state() { g_put_back = 0; }
int bump() { return ++g_put_back + ++g_left; }
int* swap_in(int* p) {
  int* was = t_left;
  t_left = p;
  return was;
}
}  // namespace demo
"""


def run(check, root, build):
    return subprocess.run([sys.executable, check, str(root), str(build)], capture_output=True, text=True)


def main(check):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        root, build = pathlib.Path(tmp) / "root", pathlib.Path(tmp) / "build"
        (root / "tests" / "demo").mkdir(parents=True)
        (root / "scripts").mkdir()
        (root / "tests" / "demo" / "test_environment.cpp").write_text("void after() { reset_demo_state(); }\n")
        (root / "demo").mkdir()
        (root / "demo" / "demo.cpp").write_text(SOURCE)
        (build / "demo").mkdir(parents=True)
        (build / "libraries.txt").write_text("wb_demo demo\n")
        obj = build / "demo" / "demo.o"
        subprocess.run(["c++", "-O2", "-fdata-sections", "-c", str(root / "demo" / "demo.cpp"), "-o", str(obj)],
                       check=True)
        subprocess.run(["ar", "rcs", str(build / "demo" / "libwb_demo.a"), str(obj)], check=True)
        kept = root / "scripts" / "kept_state.txt"

        kept.write_text("")
        out = run(check, root, build)
        if out.returncode == 0:
            failures.append("nothing kept: the check passed")
        for name, want in (("g_left", True), ("t_left", True), ("g_put_back", False)):
            reported = f"::{name} is not reset" in out.stdout + out.stderr
            if reported != want:
                failures.append(f"nothing kept: {name} {'not ' if want else ''}reported:\n{out.stdout}{out.stderr}")

        kept.write_text("wb_demo demo::(anonymous namespace)::g_left  # kept on purpose\n"
                        "wb_demo demo::(anonymous namespace)::t_left  # set by each worker before it is read\n")
        out = run(check, root, build)
        if out.returncode != 0 or "stale" in out.stdout + out.stderr:
            failures.append(f"both kept: the check did not pass cleanly:\n{out.stdout}{out.stderr}")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
