#!/usr/bin/env python3
"""Checks that doc/building.md states the start-up budgets that
bench/startup.sh enforces: its prose, and the last lines of the run it
shows, name the script's own ratios, so that a budget changed in one place
fails until the other says the same.

usage: check_startup_budgets.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path


def budgets(script):
    """The script's budgets, as it writes them: (dynamic, static)."""
    found = re.search(r"^readonly dynamic_budget=([0-9.]+) static_budget=([0-9.]+)$", script, re.MULTILINE)
    if not found:
        raise SystemExit("bench/startup.sh sets no budgets in the form `readonly dynamic_budget=X static_budget=Y`")
    return found.group(1), found.group(2)


def problems(script, doc):
    dynamic, static = budgets(script)
    prose = " ".join(doc.split())
    stated = [
        f"The budgets, {dynamic} times `/bin/true`'s instructions for the optimized programs and {static} for "
        "the static ones",
        f"Instruction budgets hold: optimized build ≤ {dynamic} × /bin/true, static build ≤ {static} ×.",
    ]
    return [f"doc/building.md does not say: {sentence}" for sentence in stated if sentence not in prose]


def main(arguments):
    if len(arguments) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source = Path(arguments[0])
    found = problems((source / "bench" / "startup.sh").read_text(encoding="utf-8"),
                     (source / "doc" / "building.md").read_text(encoding="utf-8"))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
