#!/usr/bin/env python3
"""The document checks of scripts/check_docs.py on small fixtures: each
fault they exist for is reported, and what is right passes."""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
import check_docs  # noqa: E402


class LinksTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp())
        (self.root / "docs" / "user").mkdir(parents=True)
        (self.root / "docs" / "images").mkdir()
        (self.root / "docs" / "images" / "a.png").write_bytes(b"png")
        (self.root / "docs" / "user" / "page.md").write_text(
            "# Page\n\n## Two words\n\n[back](../../README.md)\n", encoding="utf-8")

    def tearDown(self):
        shutil.rmtree(self.root)

    def check(self, readme):
        (self.root / "README.md").write_text(readme, encoding="utf-8")
        return check_docs.check_links(self.root)

    def test_links_that_resolve_pass(self):
        self.assertEqual(self.check(
            "# R\n\n## Read further\n\n![pic](docs/images/a.png) [p](docs/user/page.md#two-words)\n"
            "[folder](docs/user/) [web](https://example.org) [mail](mailto:a@b.c)\n"
            "[ref]: docs/user/page.md\n"), [])

    def test_each_broken_link_is_named(self):
        problems = self.check(
            "# R\n\n![pic](docs/images/missing.png)\n[p](docs/user/page.md#no-such-heading)\n"
            "[up](../elsewhere.md)\n[ref]: docs/nothing.md\n")
        self.assertEqual(len(problems), 4, problems)
        for text in ("docs/images/missing.png: no such file", "#no-such-heading: no heading",
                     "../elsewhere.md", "docs/nothing.md: no such file"):
            self.assertTrue(any(text in p for p in problems), (text, problems))

    def test_links_in_code_are_not_links(self):
        self.assertEqual(self.check("# R\n\n```\n[x](nowhere.md)\n```\n`[y](nowhere.md)`\n"), [])

    def test_a_page_below_docs_is_checked_too(self):
        (self.root / "docs" / "user" / "page.md").write_text("# Page\n\n[gone](gone.md)\n", encoding="utf-8")
        problems = self.check("# R\n")
        self.assertEqual(problems, ["docs/user/page.md: gone.md: no such file"])


PAGE = r""".TH T 1
.SH OPTIONS
.TP
.BI \-f " file"
A file.
.TP
.BR \-df ", " \-\-delete\-file
Delete.
.TP
.BI \-\-voice\fIN\fB\-name " voice"
The slot's voice.
"""


class ManOptionsTest(unittest.TestCase):
    def check(self, page, accepted):
        with tempfile.NamedTemporaryFile("w", suffix=".1", delete=False) as f:
            f.write(page)
        try:
            return check_docs.check_man_options(f.name, set(accepted))
        finally:
            Path(f.name).unlink()

    def test_every_accepted_option_in_the_page_passes(self):
        self.assertEqual(self.check(PAGE, ["-f", "-df", "--delete-file", "--voice1-name", "--voice9-name"]), [])

    def test_an_accepted_option_missing_from_the_page_is_named(self):
        problems = self.check(PAGE, ["-f", "-df", "--delete-file", "--voice1-name", "-fl"])
        self.assertEqual([p.split(": ", 1)[1] for p in problems], ["accepted option -fl is not in the page"])

    def test_a_longer_option_does_not_stand_for_a_shorter_one(self):
        problems = self.check(PAGE.replace(r".BI \-f " + '" file"', ".B \\-fr"), ["-f", "-fr", "-df", "--delete-file",
                                                                                   "--voice1-name"])
        self.assertEqual([p.split(": ", 1)[1] for p in problems], ["accepted option -f is not in the page"])

    def test_an_option_the_parser_lacks_is_named(self):
        problems = self.check(PAGE, ["-f", "-df", "--voice1-name"])
        self.assertEqual([p.split(": ", 1)[1] for p in problems], ["--delete-file is in the page but not accepted"])

    def test_no_accepted_names_fails(self):
        self.assertTrue(self.check(PAGE, []))

    def test_names_from_sources_are_the_compared_literals(self):
        with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
            f.write('if (a == "--start" || a == "--large-only") {}\n'
                    'std::cerr << "usage: wbdev --pane FOLDER\\n";\n')
        try:
            self.assertEqual(check_docs.names_from_sources([f.name]), {"--start", "--large-only"})
        finally:
            Path(f.name).unlink()


class ManLintTest(unittest.TestCase):
    def test_a_warning_fails_and_a_clean_page_passes(self):
        with tempfile.TemporaryDirectory() as d:
            clean, faulty = Path(d) / "clean.1", Path(d) / "faulty.1"
            clean.write_text(PAGE)
            faulty.write_text(PAGE + ".XY undefined macro\n")
            self.assertEqual(check_docs.check_man_lint([str(clean)]), [])
            self.assertEqual(len(check_docs.check_man_lint([str(faulty)])), 1)


def write_run(root, name, date, commit, sections):
    """A recorded run as scripts/record_run writes it: the header, then each
    command with its output."""
    folder = root / "docs" / "dev" / "runs"
    folder.mkdir(parents=True, exist_ok=True)
    text = f"date: {date}\ncommit: {commit}\nmachine: 8 cores, 24 GiB\n\n"
    for command, output in sections:
        text += f"$ {command}\n# started 10:00:00 UTC, load 0.5\n{output}\n# ended 10:01:00 UTC, load 0.6\n\n"
    (folder / name).write_text(text, encoding="utf-8")


class FiguresTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(tempfile.mkdtemp())
        (self.root / "docs").mkdir()
        write_run(self.root, "suggest.txt", "2026-12-15", "1a2b3c4d",
                  [("build/bench/suggest_bench", "BM_First first_pct=92.04 words=1000"),
                   ("scripts/bench", "start  0.41 s  <= 1 s  yes")])

    def tearDown(self):
        shutil.rmtree(self.root)

    def check(self, readme):
        (self.root / "README.md").write_text(readme, encoding="utf-8")
        return check_docs.check_figures(self.root)

    def test_stamped_figures_pass(self):
        self.assertEqual(self.check(
            "# R\n\n- 92 % first (2026-12-15, `1a2b3c4d`, `bench/suggest_bench`).\n\n"
            "## Rows\n\nFigures: 2026-12-15, commit `1a2b3c4d`, `scripts/bench`.\n\n"
            "| row | figure |\n|---|---|\n| start | 0.41 s |\n\n"
            "A cache of at most 1 MiB. <!-- limits -->\n\n"
            "Text without figures, `-w 22050` in code, 12,000 words.\n"), [])

    def test_each_unstamped_figure_is_named(self):
        problems = self.check(
            "# R\n\n- 92 % first on 2026-12-15.\n- 3.5× the peer (`1a2b3c4d`, `x`).\n\nRows:\n\n"
            "| row | figure | date |\n|---|---|---|\n| start | 0.41 s | 2026-12-15 |\n")
        self.assertEqual(len(problems), 3, problems)
        self.assertTrue(all("carry no date, commit and command" in p for p in problems))

    def test_a_stamped_caption_covers_its_table_only(self):
        problems = self.check(
            "# R\n\nTaken 2026-12-15 at `1a2b3c4d` by `scripts/bench`:\n\n| row | figure |\n|---|---|\n"
            "| start | 0.41 s |\n\nLater it took 0.52 s.\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("0.52 s", problems[0])

    def test_a_limits_mark_covers_its_own_sentence_only(self):
        problems = self.check(
            "# R\n\nA cache holds at most 1 MiB. <!-- limits --> A look-up takes 12 ms.\n\n"
            "Lines of up to 64 MiB <!-- limits --> are read whole; each takes 3 ms.\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("figures 12 ms carry no", problems[0])

    def test_a_stamp_covers_only_its_own_section(self):
        problems = self.check(
            "# R\n\nFigures: 2026-12-15, commit `1a2b3c4d`, `scripts/bench`.\n\nIt takes 0.41 s.\n\n"
            "## Other\n\nIt takes 14 ms.\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("14 ms", problems[0])

    def test_a_figure_after_the_last_stamp_carries_another_figures(self):
        problems = self.check(
            "# R\n\n- 92 % first (2026-12-15, commit `1a2b3c4d`, `build/bench/suggest_bench`).\n"
            "  The guess agrees on 85 % of held-out words.\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("85 % stand after the last stamp", problems[0])


class RecordedOutputTest(unittest.TestCase):
    """Each figure against the recorded output of the command its stamp
    names."""

    def setUp(self):
        self.root = Path(tempfile.mkdtemp())
        (self.root / "docs").mkdir()
        write_run(self.root, "pack.txt", "2026-12-18", "1ee970ec", [
            ("build/tools/build_start_folder --converter x --pack-words 3000 data/sample /tmp/f",
             "plain twins: 28.2 MB (53.7 MB with them)\nrecorded pack: 9,164 clips, 391.43 MB\n"),
            ("WB_READING_FOLDER=/tmp/f taskset -c 0-2 build/bench/reading_run_bench --benchmark_filter=held_out|fortunes",
             "BM_ReadAloud/fortunes syllable_pct=6.4612\nBM_ReadAloud/held_out syllable_pct=19.5833\n"),
        ])

    def tearDown(self):
        shutil.rmtree(self.root)

    def check(self, readme):
        (self.root / "README.md").write_text(readme, encoding="utf-8")
        return check_docs.check_figures(self.root)

    def test_figures_as_their_commands_printed_them_pass(self):
        self.assertEqual(self.check(
            "# R\n\nThe twins take 28.2 MB, the folder 53.7 MB with them (2026-12-18, commit `1ee970ec`, "
            "`build_start_folder`). The pack reads 6.5 % and 19.6 % by syllables (2026-12-18, commit "
            "`1ee970ec`, `build/bench/reading_run_bench --benchmark_filter=held_out|fortunes`).\n"), [])

    def test_a_drifted_figure_is_named(self):
        problems = self.check(
            "# R\n\nThe twins take 24.6 MB, the folder 53.7 MB with them (2026-12-18, commit `1ee970ec`, "
            "`build_start_folder`).\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("24.6 MB are not in the recorded output of `build_start_folder`", problems[0])

    def test_a_figure_under_another_commands_stamp_is_named(self):
        # The build printed 391.43 MB, but the stamp names the benchmark.
        problems = self.check(
            "# R\n\nThe pack takes 391.4 MB and reads 6.5 % by syllables (2026-12-18, commit `1ee970ec`, "
            "`build/bench/reading_run_bench --benchmark_filter=held_out|fortunes`).\n")
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("391.4 MB are not in the recorded output of `build/bench/reading_run_bench", problems[0])

    def test_a_stamp_without_its_run_is_named(self):
        cases = [
            ("2026-12-17, commit `1ee970ec`, `build_start_folder`", "no recorded run"),  # another day
            ("2026-12-18, commit `cfacf249`, `build_start_folder`", "no recorded run"),  # another commit
            ("2026-12-18, commit `1ee970ec`, `build/tools/check_forms build/data_real`", "no recorded run"),
            ("2026-12-18, commit `1ee970ec`, `build_start_folder --no-pack`", "no recorded run"),  # other options
        ]
        for stamp, expected in cases:
            with self.subTest(stamp=stamp):
                problems = self.check(f"# R\n\nThe twins take 28.2 MB ({stamp}).\n")
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_a_size_may_be_the_bytes_a_recorded_command_printed(self):
        write_run(self.root, "du.txt", "2026-12-18", "1ee970ec",
                  [("du -sb /tmp/f", "43655118\t/tmp/f"), ("env X=1 build/tools/check_forms /tmp/f", "98.3%")])
        self.assertEqual(self.check(
            "# R\n\nThe folder holds 43.7 MB (2026-12-18, commit `1ee970ec`, `du -sb`); forms 98.3 % right "
            "(2026-12-18, commit `1ee970ec`, `check_forms`).\n"), [])
        self.assertEqual(len(self.check(
            "# R\n\nThe folder holds 45.7 MB (2026-12-18, commit `1ee970ec`, `du -sb`).\n")), 1)

    def test_a_rows_options_take_their_program_from_the_caption(self):
        table = ("# R\n\nBy `build_start_folder --pack-words N`, then "
                 "`build/bench/reading_run_bench --benchmark_filter=held_out|fortunes`:\n\n"
                 "| pack | held out | size | taken |\n|---|---|---|---|\n"
                 "| 3,000 words | {pct} | 391.4 MB | 2026-12-18, `1ee970ec`, `{option}` |\n")
        self.assertEqual(self.check(table.format(pct="19.6 %", option="--pack-words 3000")), [])
        for pct, option in [("18.0 %", "--pack-words 3000"), ("19.6 %", "--pack-words 16000")]:
            with self.subTest(pct=pct, option=option):
                self.assertEqual(len(self.check(table.format(pct=pct, option=option))), 1)


class StampHistoryTest(unittest.TestCase):
    """Stamps against a git history of the fixture's own making."""

    def setUp(self):
        self.root = Path(tempfile.mkdtemp())
        (self.root / "docs").mkdir()
        (self.root / "bench").mkdir()
        (self.root / "bench" / "reading_run_bench.cpp").write_text("BENCHMARK(fortunes); BENCHMARK(held_out);\n")

        def git(*args):
            return subprocess.run(["git", "-C", str(self.root), *args], capture_output=True, text=True,
                                  check=True).stdout.strip()
        git("init", "-q")
        git("add", "bench")
        git("-c", "user.name=t", "-c", "user.email=t@t", "commit", "-q", "-m", "bench")
        self.commit = git("rev-parse", "--short=8", "HEAD")

    def tearDown(self):
        shutil.rmtree(self.root)

    def check(self, stamp):
        (self.root / "README.md").write_text(f"# R\n\n- 16 % by syllables ({stamp}).\n", encoding="utf-8")
        write_run(self.root, "r.txt", "2026-12-15", self.commit,
                  [("build/bench/reading_run_bench --benchmark_filter=held_out|fortunes", "syllable_pct=16.2")])
        return check_docs.check_figures(self.root)

    def test_a_stamp_of_a_command_the_commit_held_passes(self):
        self.assertEqual(self.check(f"2026-12-15, commit `{self.commit}`, "
                                    "`build/bench/reading_run_bench --benchmark_filter=held_out|fortunes`"), [])

    def test_a_stamp_that_is_not_the_figures_own_is_named(self):
        cases = [
            ("`0badc0de`, `build/bench/reading_run_bench`", "commit 0badc0de is not in the history"),
            (f"`{self.commit}`, `build/bench/aligner_bench`", "bench/aligner_bench.cpp is not in commit"),
            (f"`{self.commit}`, `build/bench/reading_run_bench --benchmark_filter=typing`",
             "no benchmark typing in bench/reading_run_bench.cpp"),
            (f"`{self.commit}`, `-w 22050`", "names no command of the tree"),
        ]
        for stamp, expected in cases:
            with self.subTest(stamp=stamp):
                problems = self.check("2026-12-15, commit " + stamp)
                self.assertTrue(any(expected in p for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
