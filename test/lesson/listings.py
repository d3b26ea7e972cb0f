#!/usr/bin/env python3
"""Writes and checks doc/machines.md, the page that shows how each target of
cmake/targets.cmake multiplies: the instructions of polsmos and polsmos2 in
that target's own build of the multiply library, as its own dump tool shows
them, beside the prose of doc/machines.md.in.

  listings.py update [RECIPE...]
      dumps the library of each build that a recipe names, and writes the page
      again with those listings, keeping the others it holds. Without
      arguments, the recipes of every build under build/. Each build whose
      tests are on writes its recipe, <build>/lesson/listing.json, when it is
      configured: its target, its dump tool and the library's object files.
  listings.py check RECIPE
      fails, with a diff, when the page's listing of that build's target is not
      what its library dumps now. Each target's workflow runs it.
  listings.py prose CMAKE
      fails when the page is not made from doc/machines.md.in, when a target
      of the table (read with CMAKE from cmake/scripts/list.cmake) has no
      listing, or when the prose names an instruction, register or symbol
      that the listings lack: see prose_problems.

In doc/machines.md.in a line `<!-- listings: TARGET... -->` starts a
section: the listings of those targets go there, and each name in bold code
(**`mul`**) in the prose after it, up to the next heading, must be in each
one; a name in code after `polsmos` or `polsmos2` in a sentence must be in
that routine's listing. Targets
that no section names go under a heading of their own, where the line
`<!-- listings of the other targets -->` stands or else at the end, so that a
target new to the table needs no prose to be shown. After the line
`<!-- answers of every machine -->` goes what each target's probe recorded in
lesson/machines/, and the rules that it shows (machine_answers.py).
"""

import difflib
import json
import os
import re
import subprocess
import sys
from pathlib import Path

import machine_answers

SOURCE = Path(__file__).resolve().parents[2]
TEMPLATE = SOURCE / "doc" / "machines.md.in"
PAGE = SOURCE / "doc" / "machines.md"
RECIPE = Path("lesson") / "listing.json"
ROUTINES = ("polsmos", "polsmos2")

SECTION = re.compile(r"^<!-- listings: ([^>]*) -->$", re.MULTILINE)
LISTING = re.compile(r"^<!-- listing of (\S+) -->\n\*\*\1\*\*\n\n```text\n(.*?)```\n", re.MULTILINE | re.DOTALL)
OTHERS = "<!-- listings of the other targets -->\n"
GENERATED_NOTE = ("<!-- Made by test/lesson/listings.py from doc/machines.md.in and each target's build: "
                  "edit those, not this file. -->\n")


def fail(message):
    sys.exit(f"listings.py: {message}")


def run(command):
    environment = dict(os.environ, LC_ALL="C")  # the dump tools' messages in English
    result = subprocess.run(command, capture_output=True, text=True, env=environment, check=False)
    if result.returncode != 0:
        fail(f"{' '.join(command)} failed:\n{result.stderr}")
    return result.stdout


def routine_of(symbol):
    """polsmos or polsmos2 for a function's name as the dump shows it
    (demangled, mangled, or with the dot of 64-bit POWER's ELFv1), else None."""
    match = re.fullmatch(r"(?:_Z\d+)?\.?(polsmos2?)(?:\(.*\)|[a-z]*)", symbol)
    return match.group(1) if match else None


def instruction_line(text):
    """An instruction as the dump tool shows it, in columns of fixed width."""
    mnemonic, *operands = text.split(None, 1) or [""]
    return f"{mnemonic:<7} {' '.join(' '.join(operands).split())}".rstrip()


def objdump_sizes(dump, objects):
    """The size of each function that the symbol table gives (ELF gives it,
    PE does not), so that the padding after a function is left out."""
    sizes = {}
    for line in run([dump[0], "-t", "-C", *objects]).splitlines():
        # Address, flags, section, size, on Alpha st_other, name. A function of
        # another section, such as a descriptor of 64-bit POWER's .opd, has no
        # instructions to cut.
        match = re.match(r"^([0-9a-f]+) .* F \.text\S*\s+([0-9a-f]+)(?: 0x[0-9a-f]+)? (.*)$", line)
        if match and routine_of(match.group(3)):
            sizes[routine_of(match.group(3))] = (int(match.group(1), 16), int(match.group(2), 16))
    return sizes


# What a compiler puts between two functions to align the second one, where
# no size says where the first one ends.
PADDING = re.compile(r"\bnop\b|^xchg\s+ax,ax$|^int3$|^lea\s+(\w+),\[\1\+0x0\]$")


def objdump_listing(dump, objects):
    sizes = objdump_sizes(dump, objects)
    functions = {}
    current = None
    for line in run([*dump, *objects]).splitlines():
        label = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if label:
            current = routine_of(label.group(1))
            if current:
                functions[current] = [f"{label.group(1)}:"]
            continue
        instruction = re.match(r"^\s*([0-9a-f]+):\s+(.*?)\s*$", line)
        if not current or not instruction:
            continue
        start, size = sizes.get(current, (0, None))
        if size is not None and int(instruction.group(1), 16) >= start + size:
            continue
        text = instruction_line(instruction.group(2))
        indent = " " * 8 if text.startswith("R_") else " " * 4  # a relocation: the symbol a call goes to
        functions[current].append(indent + text)
    for routine, lines in functions.items():
        while routine not in sizes and PADDING.search(lines[-1].strip()):
            lines.pop()
    return functions


def wasm_objdump_listing(dump, objects):
    functions = {}
    current = None
    for line in run([*dump, *objects]).splitlines():
        label = re.match(r"^[0-9a-f]+ func\[\d+\] <(.*)>:$", line)
        if label:
            current = routine_of(label.group(1))
            if current:
                functions[current] = [f"{label.group(1)}:"]
        elif current and "|" in line:
            functions[current].append("    " + instruction_line(line.split("|", 1)[1]))
    return functions


def dump_listing(recipe_path):
    """(target, listing text) from one build's recipe."""
    try:
        recipe = json.loads(Path(recipe_path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        fail(f"cannot read the recipe {recipe_path}: {error}")
    reader = wasm_objdump_listing if recipe["kind"] == "wasm-objdump" else objdump_listing
    functions = reader(recipe["dump"], recipe["objects"])
    missing = [routine for routine in ROUTINES if routine not in functions]
    if missing:
        fail(f"{recipe['target']}: {' and '.join(missing)} not found in {' '.join(recipe['objects'])}")
    return recipe["target"], "".join(line + "\n" for routine in ROUTINES for line in functions[routine])


def page_listings(text):
    return {target: listing for target, listing in LISTING.findall(text)}


def read_page():
    return PAGE.read_text(encoding="utf-8") if PAGE.exists() else ""


def render(template, listings, targets, answers=""):
    """The page: the template with each section's listings, and those of the
    targets that no section names at the end, and the machines' answers.
    Only targets of the table are shown."""
    def block(target):
        if target not in listings:
            return f"<!-- listing of {target} -->\n**{target}**\n\n*No listing yet.*\n"
        return f"<!-- listing of {target} -->\n**{target}**\n\n```text\n{listings[target]}```\n"

    placed = set()

    def section(match):
        names = match.group(1).split()
        placed.update(names)
        return match.group(0) + "\n\n" + "\n".join(block(name) for name in names if name in targets)

    page = GENERATED_NOTE + SECTION.sub(section, template)
    others = [target for target in targets if target not in placed]
    if others:
        shown = "## Other targets\n\nNo paragraph speaks of these yet.\n\n" + "\n".join(map(block, others)) + "\n"
        page = page.replace(OTHERS, shown) if OTHERS in page else page + "\n" + shown
    return page.replace(OTHERS, "").replace(machine_answers.MARK, machine_answers.MARK + "\n" + answers)


def table_targets(cmake):
    output = run([cmake, "-DLIST=targets", "-P", str(SOURCE / "cmake" / "scripts" / "list.cmake")])
    targets = output.split()
    if not targets:
        fail("cmake/scripts/list.cmake gave no targets")
    return targets


def answers_section(cmake, targets):
    """The section of the machines' answers, with each target's runner from
    the table of targets."""
    runners = {target: ["", []] for target in targets}
    for line in run([cmake, "-DLIST=rows", "-P", str(SOURCE / "cmake" / "scripts" / "list.cmake")]).splitlines():
        target, field, value = (line.split("\t") + ["", ""])[:3]
        if target in runners and field == "runner":
            runners[target][0] = value
        elif target in runners and field == "runner_environment" and value:
            runners[target][1] = value.split(";")
    return machine_answers.section(targets, runners)


def update(recipes, cmake="cmake"):
    if not recipes:
        recipes = sorted(str(path) for path in (SOURCE / "build").glob(f"*/{RECIPE}"))
        if not recipes:
            fail(f"no build under build/ has a {RECIPE}: run the targets' workflows first")
    listings = page_listings(read_page())
    made_by = {}
    for recipe in recipes:
        target, listing = dump_listing(recipe)
        if target in made_by:
            fail(f"{made_by[target]} and {recipe} are both builds of {target}: name one")
        made_by[target] = recipe
        listings[target] = listing
    targets = table_targets(cmake)
    PAGE.write_text(render(TEMPLATE.read_text(encoding="utf-8"), listings, targets, answers_section(cmake, targets)),
                    encoding="utf-8")
    print(f"doc/machines.md: the listings of {', '.join(sorted(made_by))}")


def check(recipe):
    target, listing = dump_listing(recipe)
    shown = page_listings(read_page()).get(target)
    if shown is None:
        fail(f"doc/machines.md has no listing of {target}: run test/lesson/listings.py update {recipe}")
    if shown != listing:
        diff = difflib.unified_diff(shown.splitlines(), listing.splitlines(), "doc/machines.md", "the build",
                                    lineterm="")
        fail(f"doc/machines.md: the listing of {target} is stale: run test/lesson/listings.py update {recipe}\n"
             + "\n".join(diff))


def names(listing, name):
    """Whether a listing holds a name (an instruction, a register, a symbol or
    a whole operand list) as a word of its own: `mul` is not in `mul.d` or
    `mulw`, but `mult` is in Alpha's `mult/su`, and so is `/su`."""
    before = r"(?<![\w.$%])" if re.match(r"[\w.$%]", name) else ""
    pattern = before + re.escape(" ".join(name.split())) + r"(?![\w.$])"
    return re.search(pattern, " ".join(listing.split())) is not None


def named_for_routines(text):
    """The names in code in a piece of prose that a sentence names for one
    routine, as (routine, name): those after `polsmos` or `polsmos2` in it,
    up to the other one or the sentence's end."""
    found = []
    for sentence in re.split(r"(?<=[.!?])\s+", " ".join(text.split())):
        routine = None
        for code in re.findall(r"`([^`]+)`", sentence):
            if code in ROUTINES:
                routine = code
            elif routine:
                found.append((routine, code))
    return list(dict.fromkeys(found))


def routine_listing(listing, routine):
    """The lines of one routine in a target's listing."""
    lines, current = [], None
    for line in listing.splitlines():
        if not line.startswith(" "):
            current = routine_of(line.rstrip(":"))
        elif current == routine:
            lines.append(line)
    return "\n".join(lines)


def prose_problems(template, listings):
    """What the prose of doc/machines.md.in names that the listings lack:
    each name in bold code in a section, in one of the section's listings; each
    name in code that a sentence names for a routine, in that routine's
    listing of each of the section's targets; and in the introduction, before
    the first heading, in that of each x86-64 target."""
    problems = []
    sections = list(SECTION.finditer(template))
    x86_64 = [name for match in sections
              if re.search(r"^## x86-64.*\n+\Z", template[:match.start()], re.MULTILINE)
              for name in match.group(1).split()]
    introduction = template[:re.search(r"^## ", template, re.MULTILINE).start()]
    pieces = [("the introduction", x86_64, introduction, False)]
    for match in sections:
        text = template[match.end():]
        text = text[:re.search(r"^#", text + "\n#", re.MULTILINE).start()]
        pieces.append((f"the section of {match.group(1)}", match.group(1).split(), text, True))
    for where, shown, text, bold_anywhere in pieces:
        shown = [target for target in shown if target in listings]
        if bold_anywhere:
            for named in dict.fromkeys(re.findall(r"\*\*`([^`]+)`\*\*", text)):
                lacking = [target for target in shown if not names(listings[target], named)]
                if lacking:
                    problems.append(f"doc/machines.md.in names `{named}` in {where}, which the listing of "
                                    f"{' and '.join(lacking)} lacks")
        for routine, named in named_for_routines(text):
            lacking = [target for target in shown if not names(routine_listing(listings[target], routine), named)]
            if lacking:
                problems.append(f"doc/machines.md.in names `{named}` for {routine} in {where}, which "
                                f"{routine}'s listing of {' and '.join(lacking)} lacks")
    return problems


def prose(cmake):
    template = TEMPLATE.read_text(encoding="utf-8")
    page = read_page()
    targets = table_targets(cmake)
    listings = page_listings(page)
    problems = []
    if page != render(template, listings, targets, answers_section(cmake, targets)):
        problems.append("doc/machines.md is not made from doc/machines.md.in and its listings: "
                        "run test/lesson/listings.py update")
    problems += [f"doc/machines.md has no listing of {target}: run test/lesson/listings.py update after its workflow"
                 for target in targets if target not in listings]
    for match in SECTION.finditer(template):
        problems += [f"doc/machines.md.in: a section shows {target}, which cmake/targets.cmake lacks"
                     for target in match.group(1).split() if target not in targets]
    problems += prose_problems(template, listings)
    if problems:
        fail("\n".join(problems))


def main(arguments):
    if arguments[:1] == ["update"]:
        update(arguments[1:])
    elif arguments[:1] == ["check"] and len(arguments) == 2:
        check(arguments[1])
    elif arguments[:1] == ["prose"] and len(arguments) == 2:
        prose(arguments[1])
    else:
        fail("usage: listings.py update [RECIPE...] | check RECIPE | prose CMAKE")


if __name__ == "__main__":
    main(sys.argv[1:])
