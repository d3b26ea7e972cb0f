"""Tests of cmake/scripts/source_date_epoch.cmake, which the build runs every
time to date the manual page and the packages: SOURCE_DATE_EPOCH wins, else
the commit time that `git archive` wrote into a source archive, else the last
commit's time, else the date of this version's release in the changelog; a
new commit changes the date without configuring again, and an unchanged date
leaves the file untouched.

usage: python3 test_source_date_epoch.py CMAKE
"""

import calendar
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "scripts",
                      "source_date_epoch.cmake")
CMAKE = "cmake"
VERSION = "9.9.9"
# A leap day, so that the script's own calendar arithmetic is put to the test.
RELEASE_EPOCH = calendar.timegm((2020, 2, 29, 0, 0, 0))
CHANGELOG = f"# Changelog\n\n## [{VERSION}] - 2020-02-29\n\n## [9.9.8] - 2019-01-01\n"


class SourceDateEpochTest(unittest.TestCase):
    def setUp(self):
        self.make_folder()

    def make_folder(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.source = os.path.join(folder.name, "source")
        self.output = os.path.join(folder.name, "source_date_epoch.txt")
        os.mkdir(self.source)
        self.write("CHANGELOG.md", CHANGELOG)
        self.write("cmake/commit_time.txt", "$Format:%ct$\n")
        self.environment = {key: value for key, value in os.environ.items()
                            if key != "SOURCE_DATE_EPOCH" and not key.startswith("GIT_")}

    def write(self, name, text):
        path = os.path.join(self.source, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)

    def run_script(self, **environment):
        return subprocess.run([CMAKE, f"-DSOURCE_DIR={self.source}", f"-DVERSION={VERSION}",
                               f"-DOUTPUT={self.output}", "-P", SCRIPT],
                              env={**self.environment, **environment}, capture_output=True, check=False)

    def date(self, **environment):
        result = self.run_script(**environment)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(self.output, encoding="ascii") as file:
            return int(file.read())

    def commit(self, epoch):
        def git(*arguments):
            subprocess.run(["git", "-C", self.source, *arguments], check=True, capture_output=True,
                           env={**self.environment, "GIT_AUTHOR_DATE": f"@{epoch} +0000",
                                "GIT_COMMITTER_DATE": f"@{epoch} +0000"})
        if not os.path.isdir(os.path.join(self.source, ".git")):
            git("init", "-q")
        git("-c", "user.name=Test", "-c", "user.email=test@example.invalid", "commit", "-q", "--allow-empty",
            "-m", f"commit at {epoch}")

    def test_where_the_date_comes_from(self):
        exported = "1650000000\n"
        cases = [
            ("outside git, the release date in the changelog", [], None, {}, RELEASE_EPOCH),
            ("the last commit's time", [1600000000, 1700000000], None, {}, 1700000000),
            ("a source archive's commit time", [], exported, {}, 1650000000),
            ("a source archive's commit time before a git around it", [1700000000], exported, {}, 1650000000),
            ("SOURCE_DATE_EPOCH before the commit's time", [1700000000], exported,
             {"SOURCE_DATE_EPOCH": "1234567890"}, 1234567890),
        ]
        for name, commits, commit_time, environment, expected in cases:
            with self.subTest(name):
                self.make_folder()
                for epoch in commits:
                    self.commit(epoch)
                if commit_time:
                    self.write("cmake/commit_time.txt", commit_time)
                self.assertEqual(self.date(**environment), expected)

    def test_a_new_commit_changes_the_date_and_an_unchanged_one_leaves_the_file(self):
        self.commit(1600000000)
        self.assertEqual(self.date(), 1600000000)
        os.utime(self.output, (1, 1))
        self.assertEqual(self.date(), 1600000000)
        self.assertEqual(os.stat(self.output).st_mtime, 1, "the file was written again")
        self.commit(1700000000)
        self.assertEqual(self.date(), 1700000000)

    def test_outside_git_a_version_the_changelog_does_not_date_fails(self):
        self.write("CHANGELOG.md", "# Changelog\n\n## [Unreleased]\n\n## [9.9.8] - 2019-01-01\n")
        result = self.run_script()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"No source date: outside git, CHANGELOG.md needs a line", result.stderr)
        self.assertFalse(os.path.exists(self.output))

    def test_refuses_a_date_that_is_not_a_number(self):
        result = self.run_script(SOURCE_DATE_EPOCH="yesterday")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"SOURCE_DATE_EPOCH must be a whole number of seconds", result.stderr)
        self.assertFalse(os.path.exists(self.output))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
