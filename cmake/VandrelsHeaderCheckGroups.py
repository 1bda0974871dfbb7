#!/usr/bin/env python3
"""Finds the test headers that the header check may compile with GoogleTest precompiled.

Most of a test header's check is spent parsing <gtest/gtest.h>, which it includes itself or through
another test header. Compiled with that header precompiled and included first, such a header is
checked as strictly as alone, so long as nothing in it comes before the include that brings in
GoogleTest: whatever follows that include sees GoogleTest (and every header GoogleTest includes)
either way. So a header is listed only when, before its first include that reaches GoogleTest,
there are nothing but comments, "#pragma once" and other includes (those headers are checked on
their own). An include reaches GoogleTest when it names <gtest/gtest.h> or <gmock/gmock.h>, or
another of the given headers that has an include reaching it outside any #if. Headers of the other
trees are not read: the product never includes GoogleTest.

Usage: VandrelsHeaderCheckGroups.py [--check STAMP] SOURCE_ROOT LIST HEADERS...
HEADERS are paths from the source root. Writes LIST (only when its text changes) and prints the
headers it holds, one a line. With --check (at build time) it reads the headers again and fails when
LIST no longer holds, writing the new LIST so that the next build configures again; else it writes
STAMP and STAMP.d, the files it read.
"""
import os
import re
import sys

from VandrelsTestBatches import check_again, write_if_changed

GOOGLETEST = {"gtest/gtest.h", "gmock/gmock.h"}
INCLUDE = re.compile(r'#\s*include\s*([<"])([^>"]*)[>"]\s*$')
PRAGMA_ONCE = re.compile(r"#\s*pragma\s+once\s*$")
CONDITIONAL_OPEN = re.compile(r"#\s*if")
CONDITIONAL_CLOSE = re.compile(r"#\s*endif")


def lines_without_comments(text):
    """The file's lines with comments removed (continuations joined). Literals are not looked into:
    only the lines up to the first code matter, and includes."""
    text = text.replace("\\\n", "")
    out = []
    in_block = False
    for raw in text.split("\n"):
        line = []
        i = 0
        while i < len(raw):
            if in_block:
                end = raw.find("*/", i)
                if end < 0:
                    i = len(raw)
                    continue
                in_block = False
                i = end + 2
                line.append(" ")
                continue
            if raw.startswith("//", i):
                break
            if raw.startswith("/*", i):
                in_block = True
                i += 2
                continue
            line.append(raw[i])
            i += 1
        out.append("".join(line).strip())
    return out


class Reader:
    def __init__(self, root, headers):
        self.root = root
        self.headers = set(headers)
        self.lines = {}
        self.reaching = {}

    def read(self, header):
        if header not in self.lines:
            with open(os.path.join(self.root, header), encoding="utf-8", errors="replace") as f:
                self.lines[header] = lines_without_comments(f.read())
        return self.lines[header]

    def include_reaches(self, kind, name, seen):
        if kind == "<":
            return name in GOOGLETEST
        return name in self.headers and self.reaches(name, seen)

    def reaches(self, header, seen=()):
        """Whether including the header always includes GoogleTest."""
        if header in self.reaching:
            return self.reaching[header]
        if header in seen:
            return False
        depth = 0
        found = False
        for line in self.read(header):
            if CONDITIONAL_OPEN.match(line):
                depth += 1
            elif CONDITIONAL_CLOSE.match(line):
                depth -= 1
            elif depth == 0:
                m = INCLUDE.match(line)
                if m and self.include_reaches(m.group(1), m.group(2), seen + (header,)):
                    found = True
                    break
        self.reaching[header] = found
        return found

    def precompiled_ok(self, header):
        """Whether GoogleTest may come first: only comments, "#pragma once" and includes precede
        the first include that brings it in."""
        for line in self.read(header):
            if not line or PRAGMA_ONCE.match(line):
                continue
            m = INCLUDE.match(line)
            if not m:
                return False
            if self.include_reaches(m.group(1), m.group(2), (header,)):
                return True
        return False


def listed(root, headers):
    reader = Reader(root, headers)
    return [h for h in headers if reader.precompiled_ok(h)], reader


def main(argv):
    check = None
    if len(argv) > 2 and argv[1] == "--check":
        check = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    root, list_path, headers = os.path.abspath(argv[1]), argv[2], argv[3:]
    found, reader = listed(root, headers)
    text = "".join(h + "\n" for h in found)
    if check is None:
        os.makedirs(os.path.dirname(os.path.abspath(list_path)), exist_ok=True)
        write_if_changed(list_path, text)
        sys.stdout.write(text)
        return 0
    # At build time: the headers may have changed since they were sorted.
    return check_again(check, [os.path.join(root, p) for p in reader.lines], list_path, text,
                       "Test headers moved between the header check's groups (GoogleTest precompiled "
                       "or not): they are sorted again at the next build (run it again).\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
