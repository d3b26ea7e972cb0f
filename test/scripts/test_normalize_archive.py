"""Tests of packaging/normalize_archive.py: two archives of the same files, made
in another order, by another user, at another time, under another umask, come
out as the same bytes, and nothing that matters to whoever unpacks them is lost.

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

# How two builds may differ: the order of the entries, their owner, their time,
# the umask that set the modes of the entries and of a .deb's members, and the
# size of a folder on their file system, which CPack adds to a .deb's
# Installed-Size.
BUILDS = [
    {"order": FILES, "uid": 0, "user": "root", "mtime": EPOCH + 3600, "umask": 0o022, "ar_mode": b"100644",
     "folder_size": 4096},
    {"order": list(reversed(FILES)), "uid": 1000, "user": "alice", "mtime": 1234567890, "umask": 0o077,
     "ar_mode": b"100600", "folder_size": 40},
]

# What dpkg-gencontrol would count for FILES: each file and link rounded up to
# a whole KiB (1 each), and 1 KiB for the folder.
FILES_INSTALLED_SIZE = 5

CONTROL = b"Package: pkg\nVersion: 1.0-1\nArchitecture: amd64\nInstalled-Size: %d\nDescription: a test\n"


def normalize(path):
    return subprocess.run([sys.executable, NORMALIZER, path, str(EPOCH)], capture_output=True, check=False)


def write_tar_gz(path, build):
    with open(path, "wb") as file:
        file.write(tar_gz_bytes(build["order"], build))


def tar_gz_bytes(files, build):
    output = io.BytesIO()
    with gzip.GzipFile("named-in-header", "wb", fileobj=output, mtime=build["mtime"]) as zipped:
        with tarfile.open(fileobj=zipped, mode="w", format=tarfile.PAX_FORMAT) as archive:
            for name, kind, mode, contents in files:
                member = tarfile.TarInfo(name.rstrip("/"))
                member.mode, member.mtime = mode & ~build["umask"] if kind != "link" else mode, build["mtime"]
                member.uid = member.gid = build["uid"]
                member.uname = member.gname = build["user"]
                if kind == "dir":
                    member.type = tarfile.DIRTYPE
                elif kind == "link":
                    member.type, member.linkname = tarfile.SYMTYPE, contents.decode()
                else:
                    member.size = len(contents)
                archive.addfile(member, io.BytesIO(contents) if kind == "file" else None)
    return output.getvalue()


def write_deb(path, build):
    control_size = sum(build["folder_size"] if kind == "dir" else len(contents) for _, kind, _, contents in FILES)
    members = [
        (b"debian-binary", b"2.0\n"),
        (b"control.tar.gz", tar_gz_bytes([("./control", "file", 0o644, CONTROL % (control_size // 1024 + 1))], build)),
        (b"data.tar.gz", tar_gz_bytes(build["order"], build)),
    ]
    with open(path, "wb") as file:
        file.write(b"!<arch>\n")
        for name, contents in members:
            fields = (name, build["mtime"], build["uid"], build["uid"], build["ar_mode"], len(contents))
            file.write(b"%-16s%-12d%-6d%-6d%-8s%-10d`\n" % fields)
            file.write(contents + b"\n" * (len(contents) % 2))


def read_ar(path):
    with open(path, "rb") as file:
        data = file.read()
    members, offset = [], 8
    while offset < len(data):
        header = data[offset:offset + 60]
        size = int(header[48:58])
        members.append((header, data[offset + 60:offset + 60 + size]))
        offset += 60 + size + size % 2
    return members


def write_zip(path, build):
    date_time = time.localtime(build["mtime"])[:6]
    with zipfile.ZipFile(path, "w") as archive:
        for name, kind, mode, contents in build["order"]:
            if kind == "link":
                continue
            entry = zipfile.ZipInfo(name, date_time)
            entry.create_system = 3
            entry.external_attr = (mode & ~build["umask"] | (0o040000 if kind == "dir" else 0o100000)) << 16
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

    def test_deb_of_two_builds_is_the_same_with_fixed_members_and_installed_size(self):
        (path, first), (_, second) = (self.normalized(write_deb, ".deb", build) for build in BUILDS)
        self.assertEqual(first, second)
        members = read_ar(path)
        self.assertEqual([header[:16].rstrip() for header, _ in members],
                         [b"debian-binary", b"control.tar.gz", b"data.tar.gz"])
        for header, _ in members:
            self.assertEqual(header[16:58].split(), [str(EPOCH).encode(), b"0", b"0", b"100644", header[48:58].strip()])
        control_tar_gz, data_tar_gz = members[1][1], members[2][1]
        with tarfile.open(fileobj=io.BytesIO(control_tar_gz), mode="r:gz") as control:
            self.assertEqual(control.extractfile("./control").read(), CONTROL % FILES_INSTALLED_SIZE)
        with tarfile.open(fileobj=io.BytesIO(data_tar_gz), mode="r:gz") as data:
            self.assertEqual([member.name for member in data.getmembers()], [name.rstrip("/") for name, *_ in FILES])
            self.assertTrue(all(member.uid == 0 and member.mtime == EPOCH for member in data.getmembers()))

    def test_archive_it_cannot_read_is_left_as_it_was(self):
        for suffix, write in ((".tar.gz", write_tar_gz), (".zip", write_zip), (".deb", write_deb)):
            with self.subTest(suffix=suffix):
                path = os.path.join(self.folder.name, "truncated" + suffix)
                write(path, BUILDS[0])
                with open(path, "rb") as file:
                    truncated = file.read()[:100]
                with open(path, "wb") as file:
                    file.write(truncated)
                self.assertNotEqual(normalize(path).returncode, 0)
                with open(path, "rb") as file:
                    self.assertEqual(file.read(), truncated)
                self.assertEqual(os.listdir(self.folder.name), [os.path.basename(path)])
                os.remove(path)

    def test_refuses_other_files(self):
        result = normalize(os.path.join(self.folder.name, "package.rpm"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(b"not a .tar.gz, .zip or .deb", result.stderr)


if __name__ == "__main__":
    unittest.main()
