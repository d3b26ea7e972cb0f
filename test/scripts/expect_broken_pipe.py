#!/usr/bin/env python3
"""Runs a program whose standard output is a pipe that no one reads any more,
and checks what becomes of it.

usage: expect_broken_pipe.py default|ignored PROGRAM_NAME -- COMMAND [ARGS...]

With SIGPIPE at its default, as a shell leaves it, the program must be killed
by SIGPIPE and print nothing, like every filter whose reader has gone. With
SIGPIPE ignored its write fails with EPIPE instead, and it must print
"PROGRAM_NAME: write error: Broken pipe" on standard error and exit with 1.

The pipe's reading end is closed before the program starts, so the outcome
does not depend on which process runs first, as it would with `program | true`.
"""

import os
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
    if len(arguments) < 4 or arguments[0] not in ("default", "ignored") or arguments[2] != "--":
        sys.exit(__doc__.split("\n\n")[1])
    sigpipe, program, command = arguments[0], arguments[1], arguments[3:]

    if sigpipe == "default":
        result = run_into_broken_pipe(command, signal.SIG_DFL)
        expected = (-signal.SIGPIPE, b"")
    else:
        result = run_into_broken_pipe(command, signal.SIG_IGN)
        expected = (1, f"{program}: write error: Broken pipe\n".encode())

    actual = (result.returncode, result.stderr)
    if actual != expected:
        sys.exit(f"SIGPIPE {sigpipe}: expected status {expected[0]} and standard error {expected[1]!r}, "
                 f"got status {actual[0]} and standard error {actual[1]!r}")


if __name__ == "__main__":
    main(sys.argv[1:])
