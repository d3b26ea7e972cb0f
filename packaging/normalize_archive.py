#!/usr/bin/env python3
"""Rewrites a .tar.gz, .zip or .deb so that its bytes depend on its contents alone.

CPack writes entries in the order the file system lists them, names the user
who built the package as their owner, gives folders and files the permissions
that the builder's umask leaves, and (in a .zip) adds that user's ids. This
keeps every entry's name, kind, contents and whether a file is a program, and
sets the rest to fixed values: entries sorted by name, owned by root (0:0),
folders and programs rwxr-xr-x and other files rw-r--r--, stamped with the
given time, the gzip header without a name or time, no extra zip fields.

A .deb is an ar archive of two such .tar.gz, control and data. CPack gives
its ar members the permissions that the builder's umask leaves, and an
Installed-Size that adds up the sizes the file system reports for folders.
Here each member is rw-r--r--, owned by root and stamped with the given time,
both tar.gz are rewritten as above, and Installed-Size is counted from the
data as dpkg-gencontrol counts it: the size of each file and symbolic link in
KiB, rounded up, and 1 KiB for each other entry, such as a folder.

The new archive is written beside the old one and then renamed over it, so an
interrupted run leaves the old archive whole, never a part of the new one.

usage: normalize_archive.py ARCHIVE SOURCE_DATE_EPOCH
"""

import gzip
import io
import math
import os
import re
import sys
import tarfile
import time
import zipfile

# 1980-01-01 00:00 UTC: a .zip stores no earlier time.
ZIP_EARLIEST_EPOCH = 315532800


AR_MAGIC = b"!<arch>\n"
AR_HEADER_SIZE = 60


def normalized_mode(mode, is_folder, is_link):
    """The permissions an entry gets whatever the umask: only whether its owner may run it counts."""
    if is_link:
        return 0o777
    return 0o755 if is_folder or mode & 0o100 else 0o644


def normalized_tar_gz(data, epoch, edit=None):
    """Returns the bytes of a .tar.gz normalized; edit(name, contents) may change a file's contents."""
    output = io.BytesIO()
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:gz") as source, \
            tarfile.open(fileobj=output, mode="w", format=tarfile.GNU_FORMAT) as target:
        for member in sorted(source.getmembers(), key=lambda member: member.name):
            contents = source.extractfile(member).read() if member.isfile() else None
            if contents is not None and edit is not None:
                contents = edit(member.name, contents)
                member.size = len(contents)
            member.mode = normalized_mode(member.mode, member.isdir(), member.issym())
            member.uid = member.gid = 0
            member.uname = member.gname = "root"
            member.mtime = epoch
            target.addfile(member, io.BytesIO(contents) if contents is not None else None)
    zipped = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=zipped, compresslevel=9, mtime=0) as file:
        file.write(output.getvalue())
    return zipped.getvalue()


def normalize_tar_gz(path, epoch):
    with open(path, "rb") as file:
        return normalized_tar_gz(file.read(), epoch)


def read_ar(data):
    """Returns an ar archive's members as (header, contents) pairs."""
    if not data.startswith(AR_MAGIC):
        raise ValueError("not an ar archive")
    members, offset = [], len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + AR_HEADER_SIZE]
        size = int(header[48:58])
        start = offset + AR_HEADER_SIZE
        members.append((header, data[start:start + size]))
        offset = start + size + size % 2
    return members


def ar_header(header, size, epoch):
    """The header of an ar member with its name kept, and a fixed time, owner and mode."""
    fields = b"%-12d%-6d%-6d%-8s%-10d`\n" % (epoch, 0, 0, b"100644", size)
    return header[:16] + fields


def installed_size_kib(data_tar_gz):
    with tarfile.open(fileobj=io.BytesIO(data_tar_gz), mode="r:gz") as data:
        return sum(math.ceil(member.size / 1024) if member.isfile() else
                   math.ceil(len(member.linkname.encode()) / 1024) if member.issym() else 1
                   for member in data.getmembers())


def normalize_deb(path, epoch):
    with open(path, "rb") as file:
        members = read_ar(file.read())
    data = next(contents for header, contents in members if header.startswith(b"data.tar.gz"))
    installed_size = b"Installed-Size: %d\n" % installed_size_kib(data)

    def edit_control(name, contents):
        if name not in ("control", "./control"):
            return contents
        return re.sub(rb"(?m)^Installed-Size: \d+\n", installed_size, contents)

    output = io.BytesIO(AR_MAGIC)
    output.seek(0, io.SEEK_END)
    for header, contents in members:
        if header.startswith(b"control.tar.gz"):
            contents = normalized_tar_gz(contents, epoch, edit_control)
        elif header.startswith(b"data.tar.gz"):
            contents = normalized_tar_gz(contents, epoch)
        output.write(ar_header(header, len(contents), epoch) + contents + b"\n" * (len(contents) % 2))
    return output.getvalue()


def normalize_zip(path, epoch):
    # A .zip stores local times from 1980 on, to the even second; these are UTC.
    date_time = time.gmtime(max(epoch, ZIP_EARLIEST_EPOCH))[:6]
    output = io.BytesIO()
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(output, "w") as target:
        for entry in sorted(source.infolist(), key=lambda entry: entry.filename):
            normalized = zipfile.ZipInfo(entry.filename, date_time)
            normalized.create_system = 3  # Unix, so that the permissions count
            kind = entry.external_attr >> 16 & 0o170000
            mode = normalized_mode(entry.external_attr >> 16, entry.is_dir(), kind == 0o120000)
            normalized.external_attr = (kind | mode) << 16 | entry.external_attr & 0xFFFF
            normalized.compress_type = zipfile.ZIP_STORED if entry.is_dir() else zipfile.ZIP_DEFLATED
            target.writestr(normalized, source.read(entry), compresslevel=9)
    return output.getvalue()


def replace_file(path, data):
    partial = path + ".partial"
    try:
        with open(partial, "wb") as file:
            file.write(data)
        os.replace(partial, path)
    finally:
        if os.path.exists(partial):
            os.remove(partial)


def main(arguments):
    if len(arguments) != 2 or not arguments[1].isdigit():
        sys.exit(__doc__.strip().splitlines()[-1])
    path, epoch = arguments[0], int(arguments[1])
    if path.endswith(".tar.gz"):
        normalized = normalize_tar_gz(path, epoch)
    elif path.endswith(".zip"):
        normalized = normalize_zip(path, epoch)
    elif path.endswith(".deb"):
        normalized = normalize_deb(path, epoch)
    else:
        sys.exit(f"{path}: not a .tar.gz, .zip or .deb")
    replace_file(path, normalized)


if __name__ == "__main__":
    main(sys.argv[1:])
