#!/usr/bin/env python3
"""Writes what follows from the table of targets (cmake/targets.cmake) into the
files that cannot read it themselves: the presets of each target,
cmake/presets/targets.json, and the table of targets for people,
doc/targets.md.

usage: update_from_targets.py [--check]

With --check it writes nothing, and fails when either file is not what the
table gives, or when CMakePresets.json has a workflow of its own for a target.
"""

import json
import os
import subprocess
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PRESETS = os.path.join(TOP, "cmake", "presets", "targets.json")
DOCUMENT = os.path.join(TOP, "doc", "targets.md")
LISTS = {"loads", "hardening", "flags", "link_flags", "packages", "workflows", "debian_packages"}


def read_rows():
    """The table, row by row, as scripts/list.cmake prints it."""
    printed = subprocess.run(["cmake", "-DLIST=rows", "-P", "cmake/scripts/list.cmake"], cwd=TOP,
                             capture_output=True, text=True, check=True).stdout
    rows = {}
    for line in printed.splitlines():
        target, field, value = line.split("\t", 2)
        rows.setdefault(target, {})[field] = value.split() if field in LISTS else value
    return rows


def how_it_runs(row):
    under = f"under `{row['runner']}`"
    if row.get("runner_environment"):
        under += f" with `{row['runner_environment']}`"
    return {"native": "natively", "none": f"built and checked, not run: {row['why_not_run']}", "wine": "under Wine",
            "node": "under Node.js's WASI"}.get(row["runner"], under)


def presets(rows):
    """A configure, build, test and workflow preset for each target whose
    workflow carries its name."""
    kinds = {"configurePresets": [], "buildPresets": [], "testPresets": [], "workflowPresets": []}
    for target, row in rows.items():
        if row["workflows"] != [target]:
            continue
        what = ("cross-build, then check the programs without running them" if row["runner"] == "none"
                else "cross-build, then run the test suite " + how_it_runs(row).replace("`", ""))
        kinds["configurePresets"].append({
            "name": target, "displayName": row["name"], "inherits": "strict",
            "toolchainFile": f"${{sourceDir}}/cmake/toolchains/{row['toolchain']}.cmake",
            "cacheVariables": {"CMAKE_BUILD_TYPE": "Release", "MULSHOW_TARGET": target}})
        kinds["buildPresets"].append({"name": target, "configurePreset": target})
        kinds["testPresets"].append({"name": target, "inherits": "defaults", "configurePreset": target})
        kinds["workflowPresets"].append({
            "name": target, "displayName": f"{row['name']}: {what}",
            "steps": [{"type": step, "name": target} for step in ("configure", "build", "test")]})
    return json.dumps({"version": 6, "include": ["common.json"], **kinds}, indent=2) + "\n"


def downloads(row):
    if row["no_download"]:
        return f"none: {row['no_download']}"
    if row["family"] != "linux":
        return f"`{row['download']}` `.{row['packages'][0]}`"
    debian = {"release": "Debian 12 releases it", "ports": "a Debian Port", "none": "not in Debian 12"}
    debian = debian[row["debian_status"]] + (", Ubuntu ships it" if row["ubuntu"] == "TRUE" else "")
    if row["dynamic_archive"]:
        archive = f"dynamic `.tar.gz`: {row['dynamic_archive']}"
    elif row["no_static_pie"]:
        archive = f"static `.tar.gz`, not position-independent: {row['no_static_pie']}"
    elif row["no_relr"]:
        archive = f"static-pie `.tar.gz`, relocations not packed: {row['no_relr']}"
    else:
        archive = "static-pie `.tar.gz`, relocations packed (RELR)"
    return f"`.deb` (`{row['debian_architecture']}`; {debian}), {archive}"


def document(rows):
    lines = ["# Targets", "",
             "Written from the table of targets, cmake/targets.cmake, by",
             "`cmake/scripts/update_from_targets.py`: edit the table there.",
             "[building.md](building.md#targets) says how a target is added.", "",
             "| target | workflow | GNU triple | how the tests run | downloads | Debian packages |",
             "|---|---|---|---|---|---|"]
    for row in rows.values():
        workflows = ", ".join(f"`{workflow}`" for workflow in row["workflows"])
        packages = (f"`{' '.join(row['debian_packages'])}`" if row["debian_packages"]
                    else "see [Presets](building.md#presets)")
        lines.append(f"| {row['name']} | {workflows} | `{row['triple']}` | {how_it_runs(row)} | {downloads(row)} "
                     f"| {packages} |")
    return "\n".join(lines) + "\n"


def main():
    rows = read_rows()
    written = {PRESETS: presets(rows), DOCUMENT: document(rows)}
    if "--check" not in sys.argv[1:]:
        for path, text in written.items():
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
        return
    problems = []
    for path, text in written.items():
        with open(path, encoding="utf-8") as file:
            if file.read() != text:
                problems.append(f"{os.path.relpath(path, TOP)} is not what the table gives: a row has no "
                                "workflow, or a workflow no row")
    with open(os.path.join(TOP, "CMakePresets.json"), encoding="utf-8") as file:
        problems += [f"CMakePresets.json has a workflow of its own for the target {workflow['name']}"
                     for workflow in json.load(file)["workflowPresets"] if workflow["name"] in rows]
    if problems:
        sys.exit("cmake/targets.cmake and what is written from it disagree:\n  " + "\n  ".join(problems)
                 + "\nRun `cmake/scripts/update_from_targets.py`, and read the difference.")


if __name__ == "__main__":
    main()
