#!/usr/bin/env python3
"""Rewrites a .tar.gz or .zip in place so that its bytes depend on its contents alone.

CPack writes entries in the order the file system lists them, names the user
who built the package as their owner, and (in a .zip) adds that user's ids.
This keeps every entry's name, kind, permissions and contents, and sets the
rest to fixed values: entries sorted by name, owned by root (0:0), stamped with
the given time, the gzip header without a name or time, no extra zip fields.

usage: normalize_archive.py ARCHIVE SOURCE_DATE_EPOCH
"""

import gzip
import io
import sys
import tarfile
import time
import zipfile

# 1980-01-01 00:00 UTC: a .zip stores no earlier time.
ZIP_EARLIEST_EPOCH = 315532800


def normalize_tar_gz(path, epoch):
    output = io.BytesIO()
    with tarfile.open(path, "r:gz") as source, \
            tarfile.open(fileobj=output, mode="w", format=tarfile.GNU_FORMAT) as target:
        for member in sorted(source.getmembers(), key=lambda member: member.name):
            contents = source.extractfile(member) if member.isfile() else None
            member.uid = member.gid = 0
            member.uname = member.gname = "root"
            member.mtime = epoch
            target.addfile(member, contents)
    with open(path, "wb") as file, \
            gzip.GzipFile(filename="", mode="wb", fileobj=file, compresslevel=9, mtime=0) as zipped:
        zipped.write(output.getvalue())


def normalize_zip(path, epoch):
    # A .zip stores local times from 1980 on, to the even second; these are UTC.
    date_time = time.gmtime(max(epoch, ZIP_EARLIEST_EPOCH))[:6]
    output = io.BytesIO()
    with zipfile.ZipFile(path) as source, zipfile.ZipFile(output, "w") as target:
        for entry in sorted(source.infolist(), key=lambda entry: entry.filename):
            normalized = zipfile.ZipInfo(entry.filename, date_time)
            normalized.create_system = 3  # Unix, so that the permissions count
            normalized.external_attr = entry.external_attr
            normalized.compress_type = zipfile.ZIP_STORED if entry.is_dir() else zipfile.ZIP_DEFLATED
            target.writestr(normalized, source.read(entry), compresslevel=9)
    with open(path, "wb") as file:
        file.write(output.getvalue())


def main(arguments):
    if len(arguments) != 2 or not arguments[1].isdigit():
        sys.exit(__doc__.strip().splitlines()[-1])
    path, epoch = arguments[0], int(arguments[1])
    if path.endswith(".tar.gz"):
        normalize_tar_gz(path, epoch)
    elif path.endswith(".zip"):
        normalize_zip(path, epoch)
    else:
        sys.exit(f"{path}: not a .tar.gz or .zip")


if __name__ == "__main__":
    main(sys.argv[1:])
