#!/usr/bin/env python3
"""Runs a program as a user would and checks what it does: its standard output
byte for byte, its standard error and its exit status.

usage: check_output.py [--expected FILE] [--crlf] [--case CASE] -- COMMAND...

CASE is how the program is run (the default is `plain`):
  plain            standard output to a file, compared with FILE
  stdin_closed     the same, with standard input closed
  stdout_full      standard output on /dev/full
  unbuffered_full  the same, unbuffered (stdbuf -o0): each printf fails at
                   once and the last flush succeeds, so only ferror() knows
  stdout_closed    standard output closed
  sigpipe_default  standard output a pipe with no reader, SIGPIPE at its default
  sigpipe_ignored  the same, with SIGPIPE ignored
  pipe_windows     the same, on Windows, which has no SIGPIPE

FILE holds the expected output with LF line ends; --crlf expects CR LF. A
failure shows each line that differs, as expected and as written. A command
that cannot be started fails, named, with the Debian package of a runner.
"""

import argparse
import os
import re
import signal
import subprocess
import sys

# case: (status, standard error as a regular expression over the reason).
# PROGRAM stands for the program's name.
WRITE_ERRORS = {
    "stdout_full": (1, "PROGRAM: write error: No space left on device\n"),
    "unbuffered_full": (1, "PROGRAM: write error\n"),
    "stdout_closed": (1, "PROGRAM: write error: Bad file descriptor\n"),
    "sigpipe_default": (-signal.SIGPIPE, ""),
    "sigpipe_ignored": (1, "PROGRAM: write error: Broken pipe\n"),
    "pipe_windows": (1, "PROGRAM: write error(: [^\r\n]+)?\r\n"),
}

# The Debian package of each tool that a program may be run through.
RUNNERS = {"env": "coreutils", "stdbuf": "coreutils", "node": "nodejs", "valgrind": "valgrind", "cmake": "cmake"}


def run(case, command):
    """Runs the command as `case` says; returns (status, stdout, stderr)."""
    stdin, stdout, disposition = subprocess.DEVNULL, subprocess.PIPE, signal.SIG_DFL
    keep = ()
    if case == "stdin_closed":
        stdin = None
        keep = (0,)
    elif case in ("stdout_full", "unbuffered_full"):
        stdout = open("/dev/full", "wb")
        if case == "unbuffered_full":
            command = ["stdbuf", "-o0"] + command
    elif case == "stdout_closed":
        stdout = None
        keep = (1,)
    elif case.startswith(("sigpipe", "pipe")):
        read_end, stdout = os.pipe()
        os.close(read_end)
        if case == "sigpipe_ignored":
            disposition = signal.SIG_IGN

    def prepare():
        signal.signal(signal.SIGPIPE, disposition)
        for descriptor in keep:
            os.close(descriptor)

    try:
        result = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE,
                                preexec_fn=prepare, check=False)
    except OSError as error:
        package = RUNNERS.get(os.path.basename(command[0]))
        sys.exit(f"{command[0]} cannot be run ({error.strerror})"
                 + (f": install Debian's {package}" if package else ""))
    if isinstance(stdout, int) and stdout >= 0:
        os.close(stdout)
    elif hasattr(stdout, "close"):
        stdout.close()
    return result.returncode, result.stdout or b"", result.stderr


def show(line):
    return line.decode(errors="replace").replace("\r", "\\r").replace("\n", "\\n") if line is not None \
        else "(no such line)"


def differences(what, expected, actual):
    """The lines of `actual` that differ from `expected`, as a report."""
    expected_lines = expected.splitlines(keepends=True)
    actual_lines = actual.splitlines(keepends=True)
    report = []
    for number in range(max(len(expected_lines), len(actual_lines))):
        wanted = expected_lines[number] if number < len(expected_lines) else None
        got = actual_lines[number] if number < len(actual_lines) else None
        if wanted != got:
            report.append(f"{what} at line {number + 1}:\n  expected: {show(wanted)}\n  actual:   {show(got)}")
    return report


def check(arguments):
    program = os.path.basename(arguments.command[-1]).removesuffix(".exe").removesuffix(".wasm")
    status, stdout, stderr = run(arguments.case, arguments.command)
    failures = []
    if arguments.case in WRITE_ERRORS:
        wanted_status, pattern = WRITE_ERRORS[arguments.case]
        pattern = re.escape(program + ": ").join(pattern.split("PROGRAM: "))
        if status != wanted_status:
            failures.append(f"exit status: expected {wanted_status}, got {status}")
        if not re.fullmatch(pattern.encode(), stderr):
            expected = pattern.replace("(: [^\r\n]+)?", "[: reason]").replace("\r", "\\r").replace("\n", "\\n")
            failures.append(f"standard error: expected {expected}, got {show(stderr)}")
    else:
        with open(arguments.expected, "rb") as file:
            expected = file.read()
        if arguments.crlf:
            expected = expected.replace(b"\n", b"\r\n")
        if status != 0:
            failures.append(f"exit status: expected 0, got {status}")
        failures += differences("standard error differs", b"", stderr)
        name = os.path.relpath(arguments.expected, os.path.join(os.path.dirname(__file__), ".."))
        failures += differences(f"standard output differs from {name}", expected, stdout)
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--expected")
    parser.add_argument("--crlf", action="store_true")
    parser.add_argument("--case", default="plain", choices=["plain", "stdin_closed"] + list(WRITE_ERRORS))
    parser.add_argument("command", nargs="+")
    arguments = parser.parse_args()
    if arguments.case in ("plain", "stdin_closed") and not arguments.expected:
        parser.error(f"--case {arguments.case} needs --expected")
    failures = check(arguments)
    if failures:
        sys.exit(" ".join(arguments.command) + "\n" + "\n".join(failures))


if __name__ == "__main__":
    main()
