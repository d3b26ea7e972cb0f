#!/usr/bin/env python3
"""Checks the numbers that LESSON.md states in its prose against what prints
or sets them: the levels, rows, Booth digits and adders of the multiplier
helper's trees, and the pairs that each proof draws, as the build's tests
run them (given as NAME=VALUE). Each sentence is written in SENTENCES with
its numbers as {fields}; the lesson must hold it, filled in, word for word.
A number changed in the lesson, in the helper or in the tests then fails.

usage: check_lesson_numbers.py LESSON.md MULTIPLIER NAME=VALUE...
"""

import re
import subprocess
import sys
import unittest

# Each sentence with the fields that it states, in the lesson's words.
SENTENCES = [
    "each level cuts every column down to the next height of Dadda's sequence, {dadda}, each 3/2 of the one "
    "before, rounded down",
    "The {rows_4[0]}-row array goes to {rows_4[1]}, then to {rows_4[2]}.",
    "base 3/2: {levels_4} levels for 4 bits, {levels_32} for 32, {levels_53} for 53, where adding 53 rows one "
    "after the other would take {adds_53} adds in a row.",
    "rows instead of n, {digits_53} instead of 53 for the significands",
    "(n − 1)(n − 3) full adders, {full_53_factors} for 53 bits, and n − 1 half adders.",
    "array, Booth's rows, each of the {levels_53} levels with its adders",
    "Each target's workflow runs it under the target's runner on {soft_multiply_emulated} pairs",
    "natively, on {soft_multiply_native}.",
    "exceptions, on {soft_multiply_emulated} drawn pairs.",
    "run it on every pair of 8-bit operands, {multiplier_16} drawn pairs of 16-bit ones, and {multiplier_full} "
    "pairs each of 53-bit significands and of 32-bit integers; each target's workflow runs the 53- and 32-bit "
    "proofs under the target's runner, on {multiplier_emulated} pairs",
]


def written(number):
    """A count as the lesson writes it: 3,000."""
    return f"{number:,}"


def tree(multiplier, width):
    """The multiplier helper's tree for the largest operands of a width: the
    rows of the array, then of each level, the levels, full adders and Booth
    digits."""
    largest = format(2 ** width - 1, "x")
    output = subprocess.run([multiplier, str(width), largest, largest], capture_output=True, text=True,
                            check=True).stdout
    levels = [int(rows) for rows in re.findall(r"^level \d+: (\d+) rows", output, re.M)]
    total = re.search(r"^(\d+) levels, (\d+) full adders and (\d+) half adders? in all$", output, re.M)
    digits = re.search(r"(\d+) digits for \d+ bits", output)
    return {"rows": [width] + levels, "levels": int(total[1]), "full": int(total[2]), "digits": int(digits[1])}


def fields(multiplier, counts):
    """Every field of SENTENCES, from the helper and the tests' counts."""
    trees = {width: tree(multiplier, width) for width in (4, 32, 53, 64)}
    if trees[53]["full"] != 52 * 50:
        raise ValueError(f"the 53-bit tree has {trees[53]['full']} full adders, not (n − 1)(n − 3)")
    return {
        "dadda": ", ".join(str(rows) for rows in reversed(trees[64]["rows"][1:])),
        "rows_4": trees[4]["rows"],
        "levels_4": trees[4]["levels"],
        "levels_32": trees[32]["levels"],
        "levels_53": trees[53]["levels"],
        "adds_53": 53 - 1,
        "digits_53": trees[53]["digits"],
        "full_53_factors": "52 × 50",
        **{name: written(int(value)) for name, value in counts.items()},
    }


def prose(markdown):
    return re.sub(r"\s+", " ", markdown)


def missing(markdown, values, sentences=SENTENCES):
    """The sentences, filled in, that the lesson does not hold."""
    text = prose(markdown)
    return [sentence.format(**values) for sentence in sentences if sentence.format(**values) not in text]


class TheChecker(unittest.TestCase):
    SENTENCE = "base 3/2: {levels_4} levels for 4 bits, {levels_32} for 32, {levels_53} for 53"
    VALUES = {"levels_4": 2, "levels_32": 8, "levels_53": 9}

    def test_a_sentence_held_across_lines_passes_and_a_number_changed_fails(self):
        self.assertEqual([], missing("grows with the logarithm, base\n3/2: 2 levels for 4 bits, 8 for 32, 9 for 53.",
                                     self.VALUES, [self.SENTENCE]))
        self.assertEqual(["base 3/2: 2 levels for 4 bits, 8 for 32, 9 for 53"],
                         missing("base 3/2: 2 levels for 4 bits, 7 for 32, 9 for 53.", self.VALUES, [self.SENTENCE]))

    def test_counts_are_written_as_the_lesson_writes_them(self):
        self.assertEqual(["52", "3,000", "1,000,000"], [written(n) for n in (52, 3000, 1000000)])


def main(arguments):
    if len(arguments) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    document, multiplier, *pairs = arguments
    counts = dict(pair.split("=", 1) for pair in pairs)
    with open(document, encoding="utf-8") as file:
        markdown = file.read()
    not_held = missing(markdown, fields(multiplier, counts))
    for sentence in not_held:
        print(f"{document} does not say: {sentence}", file=sys.stderr)
    checker = unittest.main(argv=[sys.argv[0]], exit=False)
    return 1 if not_held or not checker.result.wasSuccessful() else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
