#!/usr/bin/env python3
"""Checks soft_polsmos2's rules of each machine against what the machine
measured: every case of every lesson/machines/<target>.txt, multiplied by
`soft_product --hex --flags --machine <target>` (and the x87 section by
`--machine x87`), must give the recorded bits and exceptions. A difference
names the target, the case, and the recorded and the modelled answer. Runs
natively: the tables are the machines' measurements, and
test/lesson/check_machine_probe.py keeps each one true on its target.

usage: check_machine_rules.py SOFT_PRODUCT
"""

import glob
import os
import subprocess
import sys
import unittest

import machine_tables

MACHINES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lesson", "machines")
SOFT_PRODUCT = None


def rules_name(target, section):
    """Whose rules a section of a target's table follows."""
    return "x87" if section.startswith("x87") else target


def modelled(name, pairs):
    """soft_product's answers under `name`'s rules, one for each pair."""
    result = subprocess.run([SOFT_PRODUCT, "--hex", "--flags", "--machine", name], capture_output=True, text=True,
                            input="".join(f"{first} {second}\n" for first, second in pairs), check=False)
    if result.returncode != 0:
        raise AssertionError(f"soft_product --machine {name} failed: {result.stderr}")
    return result.stdout.splitlines()


def differences(target, text):
    """Each recorded cell that the target's rules do not give."""
    problems = []
    for section, cases in machine_tables.sections(text).items():
        answers = modelled(rules_name(target, section), [(case.first, case.second) for case in cases])
        for case, answer in zip(cases, answers, strict=True):
            if answer != case.answer:
                problems.append(f"{target}: {section} {case.name} ({case.first} x {case.second}): recorded "
                                f"{case.answer}, the rules give {answer}")
    return problems


class MachineRulesTest(unittest.TestCase):
    def test_every_recorded_cell_is_the_rules(self):
        tables = sorted(glob.glob(os.path.join(MACHINES, "*.txt")))
        self.assertTrue(tables, f"no table in {MACHINES}")
        problems = []
        for path in tables:
            target = os.path.splitext(os.path.basename(path))[0]
            with open(path, encoding="utf-8") as file:
                text = file.read()
            self.assertTrue(machine_tables.sections(text), f"{path} records no case")
            problems += differences(target, text)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_a_changed_cell_names_the_target_and_both_answers(self):
        with open(os.path.join(MACHINES, "linux-riscv64.txt"), encoding="utf-8") as file:
            text = file.read()
        line = next(line for line in text.splitlines() if line.startswith("signalling-nan-first "))
        changed = text.replace(line, line.replace("7ff8000000000000 invalid", "7ff8000000000001 invalid"))
        self.assertEqual(differences("linux-riscv64", changed), [
            "linux-riscv64: polsmos2: signalling-nan-first (7ff0000000000001 x 3ff0000000000000): "
            "recorded 7ff8000000000001 invalid, the rules give 7ff8000000000000 invalid"])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check_machine_rules.py SOFT_PRODUCT")
    SOFT_PRODUCT = sys.argv[1]
    unittest.main(argv=sys.argv[:1])
