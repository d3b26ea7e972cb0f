"""Tests of check_doc_examples.py: an example that shows what its command
prints passes, and one that shows anything else fails and is reported.

usage: python3 test_check_doc_examples.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_doc_examples.py")


def markdown(*lines):
    return "\n".join(["# A document", "", "```console", *lines, "```", ""])


def manual_page(*lines):
    return "\n".join([".TH T 1", ".SH EXAMPLES", ".EX", *lines, ".EE", ""])


# name, document kind, contents, whether the checker must accept it
CASES = [
    ("output_as_shown", ".md", markdown("$ printf 'one\\ntwo\\n'", "one", "two"), True),
    ("other_output", ".md", markdown("$ printf 'one\\ntwo\\n'", "one", "three"), False),
    ("missing_line", ".md", markdown("$ printf 'one\\ntwo\\n'", "one"), False),
    ("trailing_space_counts", ".md", markdown("$ echo 'a '", "a"), False),
    ("trailing_space_shown", ".md", markdown("$ echo 'a '", "a "), True),
    ("standard_error_is_shown_in_order", ".md", markdown("$ echo out; echo err >&2", "out", "err"), True),
    ("exit_status_as_shown", ".md", markdown("$ false; echo $?", "1"), True),
    ("other_exit_status", ".md", markdown("$ true; echo $?", "1"), False),
    ("commands_share_a_folder", ".md", markdown("$ echo kept > file", "$ cat file", "kept"), True),
    ("home_is_that_folder", ".md", markdown("$ touch here", "$ ls ~", "here"), True),
    ("dots_stand_for_lines", ".md", markdown("$ seq 5", "1", "...", "5"), True),
    ("dots_stand_for_no_line", ".md", markdown("$ seq 2", "1", "...", "2"), True),
    ("dots_keep_the_lines_around_them", ".md", markdown("$ seq 5", "2", "...", "5"), False),
    ("dots_stand_for_text_in_a_line", ".md", markdown("$ echo 'a long line'", "a ... line"), True),
    ("dots_in_a_line_stop_at_its_end", ".md", markdown("$ printf 'a\\nb line\\n'", "a... line"), False),
    ("indented_under_a_list_item", ".md",
     "1. An exercise:\n\n   ```console\n   $ echo ' two'\n    two\n   ```\n", True),
    ("indented_output_as_printed", ".md", "1. An exercise:\n\n   ```console\n   $ echo two\n    two\n   ```\n",
     False),
    ("no_example", ".md", "# Nothing to run\n\n```sh\nfalse\n```\n", False),
    ("page_example_unescaped", ".1", manual_page("$ echo '\\-1 '", "\\-1 \\&"), True),
    ("page_example_wrong", ".1", manual_page("$ echo \\-1", "1"), False),
    ("page_block_without_command_ignored", ".1",
     "\n".join([".TH T 1", ".EX", "text", ".EE", ".EX", "$ echo 2", "2", ".EE", ""]), True),
    ("page_escape_unknown", ".1", manual_page("$ echo \\fBbold\\fR", "bold"), False),
]


class CheckDocExamplesTest(unittest.TestCase):
    def check(self, suffix, contents):
        with tempfile.TemporaryDirectory() as folder:
            document = os.path.join(folder, f"document{suffix}")
            with open(document, "w", encoding="utf-8") as file:
                file.write(contents)
            return subprocess.run([sys.executable, CHECKER, document], capture_output=True, text=True, check=False)

    def test_cases(self):
        for name, suffix, contents, accepted in CASES:
            with self.subTest(name):
                result = self.check(suffix, contents)
                self.assertEqual(result.returncode == 0, accepted, result.stdout + result.stderr)

    def test_report_names_the_command_and_diffs_the_outputs(self):
        result = self.check(".md", markdown("$ echo actual", "shown"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("document.md:4: $ echo actual\n", result.stderr)
        self.assertIn("document.md:4 (shown)\n+++ printed\n@@ -1 +1 @@\n-shown\n+actual\n", result.stderr)

    def test_report_marks_only_the_lines_that_differ(self):
        # name, the example, the lines of the diff after its header
        cases = [
            ("a line among many", markdown("$ seq 6", "1", "2", "3", "four", "5", "6"),
             ["@@ -1,6 +1,6 @@", " 1", " 2", " 3", "-four", "+4", " 5", " 6"]),
            ("dots for lines show them", markdown("$ seq 5", "1", "...", "4", "six"),
             ["@@ -2,4 +2,4 @@", " 2", " 3", " 4", "-six", "+5"]),
            ("dots in a line show its text", markdown("$ printf 'a long line\\nend\\n'", "a ... line", "and"),
             ["@@ -1,2 +1,2 @@", " a long line", "-and", "+end"]),
            ("a line missing", markdown("$ seq 2", "1", "2", "3"), ["@@ -1,3 +1,2 @@", " 1", " 2", "-3"]),
            ("a line added", markdown("$ seq 3", "1", "3"), ["@@ -1,2 +1,3 @@", " 1", "+2", " 3"]),
            ("no line feed at the end", markdown("$ printf 1", "1"),
             ["@@ -1 +1 @@", "-1", "+1  (no line feed at the end)"]),
        ]
        for name, document, diff in cases:
            with self.subTest(name):
                result = self.check(".md", document)
                self.assertNotEqual(result.returncode, 0)
                lines = result.stderr.rstrip("\n").split("\n")
                self.assertEqual(lines[lines.index("+++ printed") + 1:], diff, result.stderr)

    def test_runs_in_a_copy_of_the_source_tree_without_its_builds(self):
        with tempfile.TemporaryDirectory() as source:
            for name in ("kept.txt", os.path.join("build", "left-out.txt")):
                os.makedirs(os.path.dirname(os.path.join(source, name)), exist_ok=True)
                with open(os.path.join(source, name), "w", encoding="utf-8") as file:
                    file.write("x")
            document = os.path.join(source, "document.md")
            with open(document, "w", encoding="utf-8") as file:
                file.write(markdown("$ ls build kept.txt; echo changed > kept.txt", "...No such file or directory",
                                    "kept.txt"))
            result = subprocess.run([sys.executable, CHECKER, "--in-copy-of", source, document],
                                    capture_output=True, text=True, check=False)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(source, "kept.txt"), encoding="utf-8") as file:
                self.assertEqual(file.read(), "x")


if __name__ == "__main__":
    unittest.main()
