#!/usr/bin/env python3
"""Runs the shell examples of a document and checks that they still show what
they say, so that the README, the lesson and the manual page cannot drift
from the code.

usage: check_doc_examples.py [--path DIR]... [--in-copy-of DIR] DOCUMENT

An example is a shell session: in Markdown, a fenced block of the `console`
kind; in a manual page, an .EX/.EE block whose first line starts with "$ ".
Each line that starts with "$ " is a command, and the lines after it, up to
the next command, are what it prints: standard output and standard error
together, as a terminal shows them. Where a document shows less than the
whole output, "..." alone on a line stands for any number of lines, and
"..." inside a line for any text. An exit status is shown, and so checked,
with `echo $?`.

The commands of a document run in order, each in its own bash, in one
scratch folder that is also their home (~): with --in-copy-of, a copy of that source tree without its
build trees, so that they run as if from the top of the repository and may
build there. --path puts a folder in front of PATH, for the programs that a
manual page runs by name. A document with no example fails, so that a
broken parser cannot pass by finding nothing.
"""

import argparse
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
    """Yields the console blocks of a Markdown document as (first line number, lines)."""
    block = None
    for number, line in enumerate(lines, start=1):
        if block is None:
            if line.strip() == "```console":
                block = (number + 1, [])
        elif line.strip() == "```":
            yield block
            block = None
        else:
            block[1].append(line)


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


def output_pattern(expected_lines):
    """A regular expression that matches the output the lines stand for."""
    pattern = ""
    for line in expected_lines:
        if line == ANY_LINES:
            pattern += r"(?:[^\n]*\n)*?"
        else:
            pattern += r"[^\n]*".join(re.escape(part) for part in line.split(ANY_LINES)) + r"\n"
    return re.compile(pattern)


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
            expected = "".join(line + "\n" for line in command.expected_output)
            failures.append(
                f"{document}:{command.line_number}: $ {command.text}\n"
                f"--- the document shows:\n{expected}--- the command printed:\n{actual}"
            )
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
