#!/usr/bin/env python3
"""Runs machine_probe as a target runs its programs and compares what it
prints with what lesson/machines/<target>.txt records for that target: each
product's bits and the exceptions raised, case by case. A difference names
the target, the case, and the recorded and the measured answer.

usage: check_machine_probe.py check RECORDED -- COMMAND...
       check_machine_probe.py update RECORDED -- COMMAND...

`update` writes what the probe prints into RECORDED instead, for a new
target, or after a change that the tests have shown to be the machine's.
"""

import os
import subprocess
import sys

import machine_tables


def answers(text):
    """Each case's answer, by section and case: the product's bits and the
    exceptions, or the line as it stands for the lines that are no case."""
    cases, others = machine_tables.read(text)
    table = {(section, line): line for section, line in others if line.strip()}
    table.update({(case.section, case.name): case.answer for case in cases})
    return table


def differences(target, recorded, measured):
    problems = []
    for key in sorted(set(recorded) | set(measured)):
        section, case = key
        where = f"{target}: {section} {case}" if section else f"{target}: {case}"
        if key not in measured:
            problems.append(f"{where}: recorded {recorded[key]}, but the probe printed no such case")
        elif key not in recorded:
            problems.append(f"{where}: measured {measured[key]}, but nothing is recorded")
        elif recorded[key] != measured[key]:
            problems.append(f"{where}: recorded {recorded[key]}, measured {measured[key]}")
    return problems


def main(arguments):
    if len(arguments) < 4 or arguments[0] not in ("check", "update") or arguments[2] != "--":
        print(__doc__.strip(), file=sys.stderr)
        return 2
    action, recorded_path, command = arguments[0], arguments[1], arguments[3:]
    target = os.path.splitext(os.path.basename(recorded_path))[0]
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0 or result.stderr:
        print(f"{target}: the probe exited with status {result.returncode}:\n{result.stderr}", file=sys.stderr)
        return 1
    if action == "update":
        with open(recorded_path, "w", encoding="utf-8") as file:
            file.write(result.stdout)
        return 0
    try:
        with open(recorded_path, encoding="utf-8") as file:
            recorded = file.read()
    except FileNotFoundError:
        print(f"{target}: nothing is recorded in {recorded_path}: write it with `update`", file=sys.stderr)
        return 1
    if not answers(recorded):
        print(f"{target}: {recorded_path} records no case", file=sys.stderr)
        return 1
    problems = differences(target, answers(recorded), answers(result.stdout))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
