"""Runs a tool that a checker reads a program or a download with. A tool that
cannot be run (missing, not executable, or failing to start: the statuses 126
and 127, as a shell or the dynamic loader gives them) stops the check with its
name and its Debian package, as configure names it, rather than a traceback."""

import subprocess
import sys


def run_tool(command, package, **options):
    """subprocess.run's result, text and output captured."""
    try:
        result = subprocess.run(command, capture_output=True, text=True, check=False, **options)
    except OSError as error:
        reason = error.strerror
    else:
        if result.returncode not in (126, 127):
            return result
        reason = result.stderr.strip() or f"status {result.returncode}"
    sys.exit(f"{command[0]} cannot be run ({reason}): install Debian's {package}")
