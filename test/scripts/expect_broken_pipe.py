#!/usr/bin/env python3
"""Runs a program whose standard output is a pipe that no one reads any more,
and checks what becomes of it.

usage: expect_broken_pipe.py default|ignored|windows PROGRAM_NAME -- COMMAND [ARGS...]

With SIGPIPE at its default, as a shell leaves it, the program must be killed
by SIGPIPE and print nothing, like every filter whose reader has gone. With
SIGPIPE ignored its write fails with EPIPE instead, and it must print
"PROGRAM_NAME: write error: Broken pipe" on standard error and exit with 1.
Windows has no SIGPIPE: there the write fails, and the program must print
"PROGRAM_NAME: write error", with the C runtime's reason if it gave one, as a
CR LF line on standard error and exit with 1.

The pipe's reading end is closed before the program starts, so the outcome
does not depend on which process runs first, as it would with `program | true`.
"""

import os
import re
import signal
import subprocess
import sys


def run_into_broken_pipe(command, disposition):
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        return subprocess.run(
            command,
            stdin=subprocess.DEVNULL,
            stdout=write_end,
            stderr=subprocess.PIPE,
            preexec_fn=lambda: signal.signal(signal.SIGPIPE, disposition),
            check=False,
        )
    finally:
        os.close(write_end)


def main(arguments):
    if len(arguments) < 4 or arguments[0] not in ("default", "ignored", "windows") or arguments[2] != "--":
        sys.exit(__doc__.split("\n\n")[1])
    mode, program, command = arguments[0], arguments[1], arguments[3:]

    if mode == "default":
        result = run_into_broken_pipe(command, signal.SIG_DFL)
        expected = (-signal.SIGPIPE, re.escape(b""))
    elif mode == "ignored":
        result = run_into_broken_pipe(command, signal.SIG_IGN)
        expected = (1, re.escape(f"{program}: write error: Broken pipe\n".encode()))
    else:
        result = run_into_broken_pipe(command, signal.SIG_DFL)
        expected = (1, re.escape(f"{program}: write error".encode()) + rb"(: [^\r\n]+)?\r\n")

    if result.returncode != expected[0] or not re.fullmatch(expected[1], result.stderr):
        sys.exit(f"{mode}: expected status {expected[0]} and standard error matching {expected[1]!r}, "
                 f"got status {result.returncode} and standard error {result.stderr!r}")


if __name__ == "__main__":
    main(sys.argv[1:])
