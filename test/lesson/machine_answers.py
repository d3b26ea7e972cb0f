"""The section of doc/machines.md on what each machine answers where IEEE 754
leaves it a choice, made from the probe's recorded tables,
lesson/machines/<target>.txt: each case's answers and the targets that give
each one, then one line per rule saying which targets follow it, each rule
read from the recorded cells themselves. listings.py puts it where
doc/machines.md.in has the line `<!-- answers of every machine -->`.
"""

from pathlib import Path

import machine_tables

MACHINES = Path(__file__).resolve().parents[2] / "lesson" / "machines"
MARK = "<!-- answers of every machine -->\n"
POLSMOS2 = "polsmos2:"


def read_table(text):
    """{section: {case: (first, second, bits, flags)}} in the order recorded."""
    return {section: {case.name: (case.first, case.second, case.bits, case.flags) for case in cases}
            for section, cases in machine_tables.sections(text).items()}


X87 = "x87"


def recorded(targets):
    """Each target's recorded polsmos2 cases, for the targets that have a
    table, and after linux-amd64 its x87 unit's, which its probe measures in a
    second section."""
    tables = {}
    for target in targets:
        path = MACHINES / f"{target}.txt"
        if path.exists():
            sections = read_table(path.read_text(encoding="utf-8"))
            tables[target] = sections.pop(POLSMOS2)
            if target == "linux-amd64" and sections:
                tables[X87] = next(iter(sections.values()))
    return tables


def how_measured(runner, environment):
    if runner == X87:
        return "natively, on this x86-64 processor, with x87's instructions (linux-amd64's probe)"
    if runner == "native":
        return "natively, on this x86-64 processor"
    if runner == "wine":
        return "under Wine, on this x86-64 processor"
    if runner == "node":
        return "under Node.js's WASI, on this x86-64 processor"
    settings = f", with `{' '.join(environment)}`" if environment else ""
    return f"under `{runner}` (qemu-user){settings}"


def bits(cases, case):
    return cases[case][2]


def flags(cases, case):
    return cases[case][3]


def is_nan(value):
    return int(value, 16) & ~(1 << 63) > 0x7FF0000000000000


# Each rule, as read from one target's cells: a line of text, or None where
# the cells do not show it.
def tininess(cases):
    if "underflow" in flags(cases, "tiny-before-rounding-only").split():
        return ("Tininess detected before rounding: 2^-1022 x (1 - 2^-53) and more, rounded up to 2^-1022, "
                "raise underflow")
    if "underflow" in flags(cases, "tiny-both-ways-inexact").split():
        return "Tininess detected after rounding: a product rounded up to 2^-1022 raises no underflow"
    return None


def exceptions(cases):
    if flags(cases, "exact") == "-":
        return "No exception flag at all: `<cfenv>` names none"
    raised = {flag for case in cases.values() for flag in case[3].split()} - {"none"}
    if not raised:
        return "No exception raised by a product, though `<cfenv>` has the flags"
    lacking = [flag for flag in ("invalid", "overflow", "underflow", "inexact") if flag not in raised]
    if lacking:
        return f"Every exception but {' and '.join(lacking)}"
    return "All four exceptions: invalid, overflow, underflow and inexact"


def signals(cases, operand):
    """Whether an operand's bits are a signalling NaN on the target: bit 51
    clear, or set where the target reads it the older way."""
    older = "invalid" in flags(cases, "quiet-nan-first").split()
    return is_nan(operand) and bool(int(operand, 16) >> 51 & 1) == older


def signalling_mark(cases):
    if "invalid" in flags(cases, "signalling-nan-first").split():
        return "A signalling NaN has bit 51 clear, as IEEE 754 recommends: 7ff0000000000001 x 1 raises invalid"
    if "invalid" in flags(cases, "quiet-nan-first").split():
        return "A signalling NaN has bit 51 set, the older encoding: 7ff800000000beef x 1 raises invalid"
    return None


def the_default_nan(cases):
    nans = {bits(cases, case) for case in cases if is_nan(bits(cases, case))}
    return nans.pop() if len(nans) == 1 else None


def every_nan_default(cases):
    default = the_default_nan(cases)
    if default:
        return f"Every NaN that comes out is the one default NaN, `{default}`, whatever the operands' payloads"
    return "A NaN operand's payload comes through"


def default_nan(cases):
    follows_infinity = bits(cases, "negative-infinity-times-zero") != bits(cases, "infinity-times-zero")
    sign = "with the infinity's sign" if follows_infinity else "whatever the operands' signs"
    return f"Infinity x 0 gives `{bits(cases, 'infinity-times-zero')}`, {sign}"


def quieting(cases):
    if the_default_nan(cases):
        return None
    for case in ("signalling-nan-first", "quiet-nan-first"):
        first, product = cases[case][0], bits(cases, case)
        if signals(cases, first):
            operand, result = int(first, 16), int(product, 16)
            words = [f"clearing bit {bit}" for bit in range(52) if (operand & ~result) >> bit & 1]
            words += [f"setting bit {bit}" for bit in range(52) if (result & ~operand) >> bit & 1]
            return f"A signalling NaN is quieted by {' and '.join(words)}"
    return None


def chosen(cases, case):
    """0 or 1: which operand's sign and payload a product of two NaNs has."""
    first, product = cases[case][0], bits(cases, case)
    keep = (1 << 63) | ((1 << 48) - 1)
    return 0 if int(product, 16) & keep == int(first, 16) & keep else 1


def nan_choice(cases):
    if the_default_nan(cases):
        return None
    same = [chosen(cases, case) for case in ("quiet-nan-quiet-nan", "quiet-nan-quiet-nan-swapped")]
    # The operand that signals, in pairs of a quiet and a signalling NaN:
    # whose fraction is the smaller, then the larger.
    mixed = [(chosen(cases, case), 0 if signals(cases, cases[case][0]) else 1)
             for case in ("signalling-nan-quiet-nan", "quiet-nan-signalling-nan", "quiet-nan-larger-signalling-nan",
                          "larger-signalling-nan-quiet-nan")]
    # Equal fractions: the negative NaN first, then the positive one.
    positive = [chosen(cases, case) for case in ("quiet-nans-equal-fractions", "quiet-nans-equal-fractions-swapped",
                                                 "signalling-nans-equal-fractions",
                                                 "signalling-nans-equal-fractions-swapped")] == [1, 0, 1, 0]
    if same == [0, 0] and all(choice == 0 for choice, _ in mixed):
        return "Of two NaN operands, the first comes out"
    if same == [0, 0] and all(choice == signalling for choice, signalling in mixed):
        return "Of two NaN operands, a signalling one comes out, else the first"
    if same == [0, 1] and positive and all(choice != signalling for choice, signalling in mixed):
        return ("Of two NaN operands, a quiet one comes out, and of two of a kind the one with the larger fraction, "
                "and of equal fractions the positive one")
    if same == [0, 1] and positive and [choice for choice, _ in mixed] == [1, 0, 1, 0]:
        return ("Of two NaN operands, both quieted, the one with the larger fraction comes out, and of equal "
                "fractions the positive one, as x87 chooses")
    return None


RULES = [tininess, exceptions, signalling_mark, every_nan_default, default_nan, quieting, nan_choice]


def emulators_choice(tables):
    """The cells that an emulator decides, not the machine, as
    {(target, case): evidence}: linux-i386's instruction is SSE2's mulsd, the
    one that linux-amd64's and windows's polsmos2 use, so where qemu-i386 gives
    another answer than this processor gives natively and under Wine, the
    answer is the emulator's."""
    marked = {}
    if not {"linux-i386", "linux-amd64", "windows"} <= tables.keys():
        return marked
    for case, answer in tables["linux-i386"].items():
        processor = tables["linux-amd64"][case]
        if answer != processor and tables["windows"][case] == processor:
            marked[("linux-i386", case)] = (
                f"qemu-i386's: the same instruction, `mulsd`, gives {processor[2]} {processor[3]} natively "
                "and under Wine")
    return marked


def section(targets, runners):
    """The generated markdown: targets in the table's order, runners as
    {target: (runner, [environment])}."""
    tables = recorded(targets)
    shown = [name for target in targets for name in (target, X87 if target == "linux-amd64" else None)
             if name in tables]
    runners = dict(runners, **{X87: (X87, [])})
    marked = emulators_choice(tables)
    lines = ["### Where each result was measured", "",
             "| target | measured |", "|---|---|"]
    lines += [f"| {target} | {how_measured(*runners[target])} |" for target in shown]
    lines += ["", "### What each machine gives", "",
              "Each case's answers, bits then the exceptions raised (`-` where `<cfenv>` names none), "
              "and the targets that give each one. A target marked † gives an answer that its emulator decides, "
              "not the machine: the note after the table gives the evidence.", "",
              "| case | operands | answer | targets |", "|---|---|---|---|"]
    for case, (first, second, _, _) in tables[shown[0]].items():
        answers = {}
        for target in shown:
            answers.setdefault(tables[target][case][2:], []).append(
                target + (" †" if (target, case) in marked else ""))
        for index, (answer, by) in enumerate(answers.items()):
            name, operands = (f"{case}", f"`{first}` x `{second}`") if index == 0 else ("", "")
            lines.append(f"| {name} | {operands} | `{answer[0]}` {answer[1]} | {', '.join(by)} |")
    lines += ["", "The cells that an emulator decides:", ""]
    lines += [f"- {target}, {case}: {evidence}." for (target, case), evidence in marked.items()] or ["- none."]
    lines += ["", "### Each rule, and the targets that follow it", ""]
    for reader in RULES:
        followed = {}
        for target in shown:
            rule = reader(tables[target])
            if rule is not None:
                followed.setdefault(rule, []).append(target)
        lines += [f"- {rule}: {', '.join(by)}." for rule, by in followed.items()]
    return "\n".join(lines) + "\n"
