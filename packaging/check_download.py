#!/usr/bin/env python3
"""Checks one download of build/dist/ (packaging/checks/CMakeLists.txt
registers each check as a test package.<download>.<check>).

usage: check_download.py unpack DOWNLOAD FOLDER
       check_download.py files FOLDER [--links-allowed] FILE...
       check_download.py control DEB --version V --architecture A --c-library PACKAGE
                                 --programs FOLDER [--objdump TOOL]
       check_download.py manual FOLDER PROGRAM...
       check_download.py source FOLDER GIT_CHECKOUT
       check_download.py lintian DEB...

unpack    unpacks a .deb with dpkg-deb, a .tar.gz with tar, a .zip with Python, into an
          empty FOLDER; fails when the download is missing
files     FOLDER holds these files and no other, none of them a symbolic link
          (an archive unpacked on Windows turns one into a broken file)
control   the .deb's Package, Version, Architecture and Depends; Depends is
          worked out apart from how the build made it: by dpkg-shlibdeps from
          the C library's symbols file for a native .deb, and for another
          architecture from the highest GLIBC_ version the programs' dynamic
          symbols ask for, as the target's objdump reads them
manual    `man` opens each program's page from the unpacked manual folder
source    the unpacked source archive holds the last commit's files, no other,
          and carries that commit's time in cmake/commit_time.txt
lintian   Debian's lintian finds no error and no warning in the .debs

A tool that cannot be run stops the check, naming its Debian package.
"""

import os
import re
import shutil
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "test"))
from run_tool import run_tool  # noqa: E402 (test/run_tool.py, shared with the build's checkers)

# The Debian package of each tool that the checks run; a cross objdump is
# binutils-<triple>'s.
PACKAGES = {"dpkg-deb": "dpkg", "dpkg-shlibdeps": "dpkg-dev", "tar": "tar", "git": "git", "man": "man-db",
            "lintian": "lintian"}


def run(*command, **options):
    name = os.path.basename(command[0])
    package = PACKAGES.get(name) or "binutils-" + name.removesuffix("-objdump")
    result = run_tool(command, package, env=dict(os.environ, LC_ALL="C"), **options)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def unpack(download, folder):
    if not os.path.exists(download):
        sys.exit(f"{download} is missing")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    if download.endswith(".deb"):
        run("dpkg-deb", "--extract", download, folder)
    elif download.endswith(".zip"):
        with zipfile.ZipFile(download) as archive:
            archive.extractall(folder)
    else:
        run("tar", "-xzf", download, "-C", folder)


def files(folder, expected, links_allowed):
    actual, links = set(), []
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(top, name), folder)
            actual.add(path)
            if os.path.islink(os.path.join(top, name)) and not links_allowed:
                links.append(path)
    problems = []
    if actual != set(expected):
        problems.append(f"lacks {sorted(set(expected) - actual)} and holds unexpected {sorted(actual - set(expected))}")
    if links:
        problems.append(f"holds symbolic links {links}")
    return problems


def lowest_glibc_by_objdump(objdump, programs):
    versions = set()
    for program in programs:
        versions.update(re.findall(r"\bGLIBC_([0-9.]+)\b", run(objdump, "-T", program)))
    return max(versions, key=lambda version: [int(part) for part in version.split(".")])


def depends_by_shlibdeps(programs):
    with tempfile.TemporaryDirectory() as package:
        os.makedirs(os.path.join(package, "debian"))
        with open(os.path.join(package, "debian", "control"), "w", encoding="utf-8") as control:
            control.write("Source: mulshow\n\nPackage: mulshow\nArchitecture: any\n")
        output = run("dpkg-shlibdeps", "-O", *programs, cwd=package)
    return re.search(r"shlibs:Depends=(.*)", output).group(1)


def control(deb, version, architecture, c_library, programs_folder, objdump):
    fields = {field: run("dpkg-deb", "--field", deb, field).strip()
              for field in ("Package", "Version", "Architecture", "Depends")}
    programs = [os.path.abspath(os.path.join(programs_folder, name)) for name in sorted(os.listdir(programs_folder))]
    if objdump:
        depends = f"{c_library} (>= {lowest_glibc_by_objdump(objdump, programs)})"
    else:
        depends = depends_by_shlibdeps(programs)
    expected = {"Package": "mulshow", "Version": version, "Architecture": architecture, "Depends": depends}
    return [f"{field}: '{fields[field]}', expected '{value}'" for field, value in expected.items()
            if fields[field] != value]


def manual(folder, programs):
    problems = []
    for program in programs:
        result = run_tool(["man", "-M", folder, program], PACKAGES["man"],
                          env=dict(os.environ, MANPAGER="cat", PAGER="cat"))
        if not re.search(r"(^|\n)MULSHOW\(1\) ", result.stdout):
            problems.append(f"man {program} does not open the manual page:\n{result.stdout}{result.stderr}")
    return problems


def source(folder, checkout):
    committed = run("git", "-C", checkout, "ls-tree", "-r", "--name-only", "HEAD").split()
    problems = files(folder, committed, links_allowed=False)
    commit_time = run("git", "-C", checkout, "log", "-1", "--format=%ct").strip()
    with open(os.path.join(folder, "cmake", "commit_time.txt"), encoding="utf-8") as file:
        carried = file.read().strip()
    if carried != commit_time:
        problems.append(f"cmake/commit_time.txt says '{carried}', not the commit's time {commit_time}: "
                        "is it export-subst in .gitattributes?")
    return problems


def option(arguments, name):
    return arguments[arguments.index(name) + 1] if name in arguments else None


def main(arguments):
    check, subject = arguments[0], arguments[1]
    if check == "unpack":
        unpack(subject, arguments[2])
        return
    if check == "files":
        links = "--links-allowed" in arguments
        problems = files(subject, [name for name in arguments[2:] if name != "--links-allowed"], links)
    elif check == "control":
        problems = control(subject, option(arguments, "--version"), option(arguments, "--architecture"),
                           option(arguments, "--c-library"), option(arguments, "--programs"),
                           option(arguments, "--objdump"))
    elif check == "manual":
        problems = manual(subject, arguments[2:])
    elif check == "source":
        problems = source(subject, arguments[2])
    elif check == "lintian":
        run("lintian", "--fail-on", "error,warning", *arguments[1:])
        return
    else:
        sys.exit(__doc__)
    if problems:
        sys.exit(f"{subject}:\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    main(sys.argv[1:])
