"""Tests of expect_output.cmake, which checks each program's output: output as
expected passes, and a failure names the file of expected output and shows
only the lines that differ, with their numbers, line ends spelled out.

usage: python3 test_expect_output.py CMAKE
"""

import os
import subprocess
import sys
import unittest

SCRIPTS = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(SCRIPTS, "expect_output.cmake")
EXPECTED = os.path.join(SCRIPTS, "..", "expected", "mulshow3.txt")
CMAKE = "cmake"

FIRST = "To ginomeno 41 * 12 einai 492 "
SECOND = "To ginomeno 21.2 * 412.123 einai 8737.008 "
FROM_FILE = "standard output differs from test/expected/mulshow3.txt"

# name, the script's settings, what the command prints (printf's format), its
# exit status, whether the check must pass, and the lines its report must hold.
# A command given to the script holds no semicolon, which would split it.
CASES = [
    ("as_expected", [], f"{FIRST}\\n{SECOND}\\n", 0, True, []),
    ("one_line_differs", [], f"{FIRST}\\nTo ginomeno 21.2 * 412.124 einai 8737.029 \\n", 0, False,
     [f"{FROM_FILE} at line 2:", f"expected: {SECOND}\\n",
      "actual:   To ginomeno 21.2 * 412.124 einai 8737.029 \\n"]),
    ("trailing_space_lost", [], f"{FIRST.rstrip()}\\n{SECOND}\\n", 0, False,
     [f"{FROM_FILE} at line 1:", f"expected: {FIRST}\\n", f"actual:   {FIRST.rstrip()}\\n"]),
    ("line_missing", [], f"{FIRST}\\n", 0, False, [f"{FROM_FILE} at line 2:", "actual:   (no such line)"]),
    ("line_added", [], f"{FIRST}\\n{SECOND}\\nmore\\n", 0, False,
     [f"{FROM_FILE} at line 3:", "expected: (no such line)", "actual:   more\\n"]),
    ("crlf_as_expected", ["-DLINE_ENDING=CRLF"], f"{FIRST}\\r\\n{SECOND}\\r\\n", 0, True, []),
    ("lf_where_crlf_expected", ["-DLINE_ENDING=CRLF"], f"{FIRST}\\r\\n{SECOND}\\n", 0, False,
     [f"{FROM_FILE} at line 2:", f"expected: {SECOND}\\r\\n", f"actual:   {SECOND}\\n"]),
    ("other_exit_status", [], f"{FIRST}\\n{SECOND}\\n", 3, False, ["exit status: expected 0, got 3"]),
]


def report_lines(result):
    """The lines of a failure's report, without the indent that CMake's message gives them."""
    return [line.strip() for line in result.stderr.splitlines()]


class ExpectOutputTest(unittest.TestCase):
    def check(self, settings, command):
        return subprocess.run([CMAKE, f"-DEXPECTED_STDOUT={EXPECTED}", *settings, "-P", SCRIPT, "--", *command],
                              capture_output=True, text=True, check=False)

    def test_cases(self):
        for name, settings, text, status, passes, report in CASES:
            with self.subTest(name):
                result = self.check(settings, ["sh", "-c", 'printf "$1" && exit "$2"', "sh", text, str(status)])
                self.assertEqual(result.returncode == 0, passes, result.stderr)
                for line in report:
                    self.assertIn(line, report_lines(result))

    def test_lines_that_match_are_left_out(self):
        result = self.check([], ["printf", f"{FIRST}\\nTo ginomeno 21.2 * 412.124 einai 8737.029 \\n"])
        self.assertNotEqual(result.returncode, 0)
        shown = [line for line in report_lines(result) if line.startswith(("expected:", "actual:"))]
        self.assertEqual(shown, [f"expected: {SECOND}\\n", "actual:   To ginomeno 21.2 * 412.124 einai 8737.029 \\n"])

    def test_standard_error_is_checked_line_by_line(self):
        result = self.check(["-DEXPECTED_STDERR=mulshow3: write error"],
                            ["sh", "-c", 'printf "$1" && echo "$2" >&2', "sh", f"{FIRST}\\n{SECOND}\\n",
                             "mulshow3: write err"])
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("standard error differs at line 1:", report_lines(result))
        self.assertIn("expected: mulshow3: write error\\n", report_lines(result))
        self.assertIn("actual:   mulshow3: write err\\n", report_lines(result))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
