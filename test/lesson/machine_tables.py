"""The one reader of the probe's recorded tables, lesson/machines/<target>.txt,
for the lesson's checks: a table is a line on the exceptions, then sections,
each a heading ending in a colon and its cases, one a line: the case's name,
the two operands' bits, and the answer, the product's bits and the
exceptions raised (none, or - where the machine reports none).
"""

from typing import NamedTuple


class Case(NamedTuple):
    section: str
    name: str
    first: str
    second: str
    answer: str

    @property
    def bits(self):
        return self.answer.split()[0]

    @property
    def flags(self):
        return " ".join(self.answer.split()[1:])


def is_case(words):
    return len(words) >= 5 and all(len(word) == 16 for word in words[1:4])


def read(text):
    """(cases, other lines): every case in the order recorded, and each line
    that is neither a case nor a section's heading, such as the line on the
    exceptions, with the section it stands in ("" before the first)."""
    cases, others, section = [], [], ""
    for line in text.splitlines():
        words = line.split()
        if is_case(words):
            cases.append(Case(section, words[0], words[1], words[2], " ".join(words[3:])))
        elif line.endswith(":") and not line.startswith("exceptions:"):
            section = line
        else:
            others.append((section, line))
    return cases, others


def sections(text):
    """The recorded cases by section, in the order recorded: {section: [Case]}."""
    table = {}
    for case in read(text)[0]:
        table.setdefault(case.section, []).append(case)
    return table
