#!/usr/bin/env python3
"""Checks what a built program is, from its headers: the machine it is for,
the libraries (or WebAssembly modules) it loads, and its hardening.

usage: check_binary.py --dump TOOL --package DEBIAN_PACKAGE --machine NAME
                       [--loads LIB,...] [--hardening PROTECTION,...]
                       [--resources WINDRES --product NAME --version X.Y.Z] PROGRAM

TOOL is readelf for ELF programs, objdump for PE (Windows) programs and
wasm-objdump for WebAssembly modules, from DEBIAN_PACKAGE, as WINDRES is; NAME
is what it calls the machine (readelf's Machine, objdump's file format,
`wasm`). An empty --loads means a statically linked program, or an object.
The protections:
  pie         position-independent: type DYN, a static one `static-pie linked`
  relro       read-only relocations (a GNU_RELRO segment)
  fortify     glibc's checked __printf_chk, and no plain printf
  stack-protector  a call to its failure routine, __stack_chk_fail (through
              __stack_chk_fail_local in 32-bit x86 and PowerPC code), in an
              object with a local array to guard
  aslr, dep, high-entropy-aslr   the PE flags DYNAMIC_BASE, NX_COMPAT and
              HIGH_ENTROPY_VA
A PE program must also be a console program, and with --resources (the
target's windres) carry a version resource naming the product and version.
"""

import argparse
import os
import re
import sys

from run_tool import run_tool

PE_FLAGS = {"aslr": "DYNAMIC_BASE", "dep": "NX_COMPAT", "high-entropy-aslr": "HIGH_ENTROPY_VA"}


def dump(tool, package, program, hardening):
    name = os.path.basename(tool)
    if "readelf" in name:
        options = ["-W", "-h", "-l", "-d", "--syms" if "stack-protector" in hardening else "--dyn-syms"]
    elif "wasm-objdump" in name:
        options = ["-x", "-j", "Import"]
    else:
        options = ["-p"]
    # The dump tools speak the builder's language: read their words in English.
    environment = dict(os.environ, LC_ALL="C", LANGUAGE="")
    result = run_tool([tool, *options, program], package, env=environment)
    if result.returncode != 0:
        sys.exit(f"{tool} could not read {program}:\n{result.stderr}")
    return ("ELF" if "readelf" in name else "WASM" if "wasm" in name else "PE"), result.stdout


def check(format_, headers, machine, loads, hardening):
    failures = []
    if format_ == "ELF":
        actual_machine = re.search(r"Machine:\s+(.*)", headers).group(1).strip()
        libraries = re.findall(r"\(NEEDED\).*\[(.+)\]", headers)
    elif format_ == "PE":
        actual_machine = re.search(r"file format (\S+)", headers).group(1)
        libraries = [name.upper() for name in re.findall(r"DLL Name: (\S+)", headers)]
        loads = [name.upper() for name in loads]
        if not re.search(r"Subsystem\s+0+3\s+\(Windows CUI\)", headers):
            failures.append("is not a console (CUI) program")
    else:
        actual_machine = "wasm"
        libraries = re.findall(r"<- ([^.\s]+)\.", headers)
    if actual_machine != machine:
        failures.append(f"is a program for '{actual_machine}', not for {machine}")
    if sorted(set(libraries)) != sorted(loads):
        failures.append(f"loads [{', '.join(sorted(set(libraries)))}], expected [{', '.join(sorted(loads))}]")

    wanted = {
        "relro": (r"\n\s+GNU_RELRO\s", "read-only relocations (GNU_RELRO)"),
        "pie": (r"Type:\s+DYN ", "a position-independent executable (type DYN)"),
        "fortify": (r" __printf_chk", "fortified printf (__printf_chk)"),
        "stack-protector": (r" UND __stack_chk_fail(_local)?\b", "a stack protector (no call to __stack_chk_fail)"),
    }
    for protection in hardening:
        if protection in PE_FLAGS:
            characteristics = re.search(r"DllCharacteristics.*\n((?:\s+[A-Z_]+\n)*)", headers)
            if not characteristics or PE_FLAGS[protection] not in characteristics.group(1).split():
                failures.append(f"lacks the DLL characteristic {PE_FLAGS[protection]}")
        elif protection not in wanted:
            failures.append(f"cannot be checked for '{protection}'")
        elif not re.search(wanted[protection][0], headers):
            failures.append("lacks " + wanted[protection][1])
    if "fortify" in hardening and re.search(r" printf(@|\n)", headers):
        failures.append("calls the unchecked printf")
    return failures


def check_version_resource(windres, package, program, product, version):
    result = run_tool([windres, "--input-format=coff", "--output-format=rc", "-i", program], package)
    wanted = {"ProductName": product, "ProductVersion": version, "FileVersion": version,
              "OriginalFilename": os.path.basename(program)}
    missing = [f'{key} "{value}"' for key, value in wanted.items() if f'VALUE "{key}", "{value}"' not in result.stdout]
    if not re.search(r'VALUE "FileDescription", "[^"]+"', result.stdout):
        missing.append("a FileDescription")
    return [f"has a version resource without {', '.join(missing)}:\n{result.stdout}{result.stderr}"] if missing else []


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--machine", required=True)
    parser.add_argument("--loads", default="")
    parser.add_argument("--hardening", default="")
    parser.add_argument("--resources")
    parser.add_argument("--product")
    parser.add_argument("--version")
    parser.add_argument("program")
    arguments = parser.parse_args()
    split = lambda text: [item for item in re.split(r"[,;]", text) if item]  # noqa: E731
    hardening = split(arguments.hardening)
    format_, headers = dump(arguments.dump, arguments.package, arguments.program, hardening)
    failures = check(format_, headers, arguments.machine, split(arguments.loads), hardening)
    if arguments.resources:
        failures += check_version_resource(arguments.resources, arguments.package, arguments.program,
                                           arguments.product, arguments.version)
    if failures:
        sys.exit(f"{arguments.program}:\n  " + "\n  ".join(failures))


if __name__ == "__main__":
    main()
