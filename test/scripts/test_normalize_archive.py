"""Tests of packaging/normalize_archive.py: two archives of the same files, made
in another order, by another user, at another time, come out as the same bytes,
and nothing that matters to whoever unpacks them is lost.

usage: python3 test_normalize_archive.py
"""

import gzip
import io
import os
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile

NORMALIZER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "normalize_archive.py")

# The time the archives are stamped with: any whole second after 1980, when
# .zip time stamps begin. 2023-11-14 22:13:20 UTC.
EPOCH = 1700000000

# name, kind, mode, contents (for a symbolic link: its target)
FILES = [
    ("pkg/bin/", "dir", 0o755, b""),
    ("pkg/bin/tool", "file", 0o755, b"\x7fELF program"),
    ("pkg/share/doc/README.md", "file", 0o644, b"# read me\n"),
    ("pkg/share/man/man1/a.1.gz", "file", 0o644, b"page"),
    ("pkg/share/man/man1/b.1.gz", "link", 0o777, b"a.1.gz"),
]

# How two builds may differ: the order of the entries, their owner, their time.
BUILDS = [
    {"order": FILES, "uid": 0, "user": "root", "mtime": EPOCH + 3600},
    {"order": list(reversed(FILES)), "uid": 1000, "user": "alice", "mtime": 1234567890},
]


def normalize(path):
    return subprocess.run([sys.executable, NORMALIZER, path, str(EPOCH)], capture_output=True, check=False)


def write_tar_gz(path, build):
    with open(path, "wb") as file, gzip.GzipFile("named-in-header", "wb", fileobj=file, mtime=build["mtime"]) as zipped:
        with tarfile.open(fileobj=zipped, mode="w", format=tarfile.PAX_FORMAT) as archive:
            for name, kind, mode, contents in build["order"]:
                member = tarfile.TarInfo(name.rstrip("/"))
                member.mode, member.mtime = mode, build["mtime"]
                member.uid = member.gid = build["uid"]
                member.uname = member.gname = build["user"]
                if kind == "dir":
                    member.type = tarfile.DIRTYPE
                elif kind == "link":
                    member.type, member.linkname = tarfile.SYMTYPE, contents.decode()
                else:
                    member.size = len(contents)
                archive.addfile(member, io.BytesIO(contents) if kind == "file" else None)


def write_zip(path, build):
    date_time = time.localtime(build["mtime"])[:6]
    with zipfile.ZipFile(path, "w") as archive:
        for name, kind, mode, contents in build["order"]:
            if kind == "link":
                continue
            entry = zipfile.ZipInfo(name, date_time)
            entry.create_system = 3
            entry.external_attr = (mode | (0o040000 if kind == "dir" else 0o100000)) << 16
            entry.extra = b"ux\x0b\x00\x01\x04" + build["uid"].to_bytes(4, "little") + b"\x04\x00\x00\x00\x00"
            archive.writestr(entry, contents)


class NormalizeArchiveTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def normalized(self, write, suffix, build):
        path = os.path.join(self.folder.name, f"{build['user']}{suffix}")
        write(path, build)
        self.assertEqual(normalize(path).returncode, 0)
        with open(path, "rb") as file:
            return path, file.read()

    def test_tar_gz_of_two_builds_is_the_same_and_keeps_every_entry(self):
        (path, first), (_, second) = (self.normalized(write_tar_gz, ".tar.gz", build) for build in BUILDS)
        self.assertEqual(first, second)
        self.assertEqual(first[4:8], b"\0\0\0\0", "gzip header time")
        self.assertFalse(first[3] & 0x08, "gzip header names a file")
        with tarfile.open(path, "r:gz") as archive:
            members = archive.getmembers()
            self.assertEqual([member.name for member in members], [name.rstrip("/") for name, *_ in FILES])
            for member, (_, kind, mode, contents) in zip(members, FILES):
                self.assertEqual((member.uid, member.gid, member.uname, member.gname), (0, 0, "root", "root"))
                self.assertEqual((member.mtime, member.mode), (EPOCH, mode))
                if kind == "file":
                    self.assertEqual(archive.extractfile(member).read(), contents)
                elif kind == "link":
                    self.assertEqual((member.issym(), member.linkname), (True, contents.decode()))
                else:
                    self.assertTrue(member.isdir())

    def test_zip_of_two_builds_is_the_same_and_keeps_every_entry(self):
        (path, first), (_, second) = (self.normalized(write_zip, ".zip", build) for build in BUILDS)
        self.assertEqual(first, second)
        expected = [(name, mode, contents) for name, kind, mode, contents in FILES if kind != "link"]
        with zipfile.ZipFile(path) as archive:
            entries = archive.infolist()
            self.assertEqual([entry.filename for entry in entries], [name for name, *_ in expected])
            for entry, (_, mode, contents) in zip(entries, expected):
                self.assertEqual(entry.date_time, time.gmtime(EPOCH)[:6])
                self.assertEqual(entry.extra, b"")
                self.assertEqual(entry.external_attr >> 16 & 0o7777, mode)
                self.assertEqual(archive.read(entry), contents)

    def test_refuses_other_files(self):
        result = normalize(os.path.join(self.folder.name, "package.deb"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"not a .tar.gz or .zip", result.stderr)


if __name__ == "__main__":
    unittest.main()
