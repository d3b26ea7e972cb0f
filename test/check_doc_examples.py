#!/usr/bin/env python3
"""Runs the shell examples of a document and checks that they still show what
they say, so that the README, the lesson and the manual page cannot drift
from the code.

usage: check_doc_examples.py [--path DIR]... [--in-copy-of DIR] DOCUMENT

An example is a shell session: in Markdown, a fenced block of the `console`
kind, also indented under a list item; in a manual page, an .EX/.EE block whose first line starts with "$ ".
Each line that starts with "$ " is a command, and the lines after it, up to
the next command, are what it prints: standard output and standard error
together, as a terminal shows them. Where a document shows less than the
whole output, "..." alone on a line stands for any number of lines, and
"..." inside a line for any text. An exit status is shown, and so checked,
with `echo $?`. A command that prints anything else is reported with a
unified diff of what the document shows and what it printed, where each
"..." that stands for printed text shows that text, so that only the lines
that differ are marked.

The commands of a document run in order, each in its own bash, in one
scratch folder that is also their home (~): with --in-copy-of, a copy of that source tree without its
build trees, so that they run as if from the top of the repository and may
build there. --path puts a folder in front of PATH, for the programs that a
manual page runs by name. A document with no example fails, so that a
broken parser cannot pass by finding nothing.
"""

import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass

PROMPT = "$ "
ANY_LINES = "..."


@dataclass
class Command:
    line_number: int
    text: str
    expected_output: list


def markdown_sessions(lines):
    """Yields the console blocks of a Markdown document as (first line number,
    lines). A block indented under a list item loses the indent of its fence."""
    block = None
    for number, line in enumerate(lines, start=1):
        if block is None:
            if line.strip() == "```console":
                indent = line[:len(line) - len(line.lstrip(" "))]
                block = (number + 1, [])
        elif line.strip() == "```":
            yield block
            block = None
        else:
            block[1].append(line[len(indent):] if line.startswith(indent) else line)


ROFF_ESCAPES = {"\\-": "-", "\\e": "\\", "\\&": "", "\\(aq": "'", "\\(dq": '"'}


def unescape_roff(line, line_number):
    def replace(match):
        escape = match.group(0)
        if escape not in ROFF_ESCAPES:
            raise ValueError(f"line {line_number}: the checker does not know the escape {escape}")
        return ROFF_ESCAPES[escape]

    return re.sub(r"\\(\(..|.)", replace, line)


def manual_page_sessions(lines):
    """Yields the .EX/.EE blocks of a manual page that start with a command."""
    block = None
    for number, line in enumerate(lines, start=1):
        if block is None:
            if line.startswith(".EX"):
                block = (number + 1, [])
        elif line.startswith(".EE"):
            if block[1] and block[1][0].startswith(PROMPT):
                yield block
            block = None
        else:
            block[1].append(unescape_roff(line, number))


def commands_of(sessions):
    commands = []
    for first_line_number, lines in sessions:
        if not lines or not lines[0].startswith(PROMPT):
            raise ValueError(f"line {first_line_number}: an example must start with a command ('{PROMPT}...')")
        for offset, line in enumerate(lines):
            if line.startswith(PROMPT):
                commands.append(Command(first_line_number + offset, line[len(PROMPT):], []))
            else:
                commands[-1].expected_output.append(line)
    return commands


def read_commands(document):
    with open(document, encoding="utf-8") as file:
        lines = file.read().split("\n")
    if document.endswith(".md"):
        return commands_of(markdown_sessions(lines))
    return commands_of(manual_page_sessions(lines))


def line_pattern(expected_line):
    """A regular expression that matches the one line an expected line stands for."""
    return re.compile(r"[^\n]*".join(re.escape(part) for part in expected_line.split(ANY_LINES)))


def output_pattern(expected_lines):
    """A regular expression that matches the output the lines stand for."""
    pattern = ""
    for line in expected_lines:
        if line == ANY_LINES:
            pattern += r"(?:[^\n]*\n)*?"
        else:
            pattern += line_pattern(line).pattern + r"\n"
    return re.compile(pattern)


def plus(cost, step):
    return (cost[0] + step[0], cost[1] + step[1])


def shown_as_printed(expected_lines, actual_lines):
    """The expected lines with each line that matches a printed one, and each
    "..." line, replaced by the printed lines it stands for: the closest
    alignment of the two, found by dynamic programming, so that a diff of the
    result with the printed lines marks only what really differs."""
    patterns = [None if line == ANY_LINES else line_pattern(line) for line in expected_lines]
    rows, columns = len(expected_lines), len(actual_lines)

    def matches(i, j):
        return j < columns and patterns[i] is not None and patterns[i].fullmatch(actual_lines[j])

    # cost[i][j]: aligning expected[i:] with actual[j:], the fewest lines left
    # unmatched, then the fewest printed lines that a "..." stands for.
    cost = [[(0, 0)] * (columns + 1) for _ in range(rows + 1)]
    for i in range(rows, -1, -1):
        for j in range(columns, -1, -1):
            options = []
            if i < rows:
                options.append(plus(cost[i + 1][j], (int(patterns[i] is not None), 0)))
            if j < columns:
                options.append(plus(cost[i][j + 1], (0, 1) if i < rows and patterns[i] is None else (1, 0)))
            if i < rows and matches(i, j):
                options.append(cost[i + 1][j + 1])
            cost[i][j] = min(options, default=(0, 0))
    shown, i, j = [], 0, 0
    while i < rows:
        if matches(i, j) and cost[i][j] == cost[i + 1][j + 1]:
            shown.append(actual_lines[j])
            i, j = i + 1, j + 1
        elif j < columns and patterns[i] is None and cost[i][j] == plus(cost[i][j + 1], (0, 1)):
            shown.append(actual_lines[j])
            j += 1
        elif j < columns and cost[i][j] == plus(cost[i][j + 1], (1, 0)):
            j += 1
        else:
            if patterns[i] is not None:
                shown.append(expected_lines[i])
            i += 1
    return shown


def difference(document, command, actual):
    """A unified diff of the output the document shows and the one the command printed."""
    actual_lines = actual.split("\n")
    if actual_lines[-1] == "":
        actual_lines.pop()
    else:
        actual_lines[-1] += "  (no line feed at the end)"
    shown = shown_as_printed(command.expected_output, actual_lines)
    return "\n".join(difflib.unified_diff(shown, actual_lines, f"{document}:{command.line_number} (shown)",
                                          "printed", lineterm=""))


def run(command, folder, environment):
    result = subprocess.run(
        ["bash", "-c", command.text],
        cwd=folder,
        env=environment,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        check=False,
    )
    return result.stdout.decode("utf-8", errors="replace")


def check(document, commands, folder, environment):
    """Runs the commands in order; returns a report of each that did not print what the document shows."""
    failures = []
    for command in commands:
        actual = run(command, folder, environment)
        if not output_pattern(command.expected_output).fullmatch(actual):
            failures.append(f"{document}:{command.line_number}: $ {command.text}\n"
                            f"{difference(document, command, actual)}\n")
    return failures


def copy_source_tree(source, target):
    ignored = shutil.ignore_patterns(".git", "build", "CMakeUserPresets.json")
    shutil.copytree(source, target, ignore=ignored, symlinks=True, dirs_exist_ok=True)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--path", action="append", default=[], help="a folder to put in front of PATH")
    parser.add_argument("--in-copy-of", metavar="DIR", help="run the commands in a copy of this source tree")
    parser.add_argument("document")
    options = parser.parse_args(arguments)

    commands = read_commands(options.document)
    if not commands:
        sys.exit(f"{options.document}: no examples found")

    environment = dict(os.environ)
    # Messages in English, whatever the machine's locale.
    environment["LC_ALL"] = "C"
    environment["PATH"] = os.pathsep.join([*map(os.path.abspath, options.path), environment.get("PATH", "")])
    with tempfile.TemporaryDirectory(prefix="doc-examples-") as folder:
        if options.in_copy_of:
            copy_source_tree(options.in_copy_of, folder)
        environment["HOME"] = folder
        failures = check(options.document, commands, folder, environment)
    if failures:
        sys.exit("\n".join(failures))
    print(f"{options.document}: {len(commands)} commands show what they print")


if __name__ == "__main__":
    main(sys.argv[1:])
