#!/usr/bin/env python3
"""Sorts the headers of the header check into the groups that it compiles with a header precompiled.

GoogleTest: most of a test header's check is spent parsing <gtest/gtest.h>, which it includes itself
or through another test header. Compiled with that header precompiled and included first, such a
header is checked as strictly as alone, so long as nothing in it comes before the include that brings
in GoogleTest: whatever follows that include sees GoogleTest (and every header GoogleTest includes)
either way. So a header is listed only when, before its first include that reaches GoogleTest,
there are nothing but comments, "#pragma once" and other includes (those headers are checked on
their own). An include reaches GoogleTest when it names <gtest/gtest.h> or <gmock/gmock.h>, or
another of the given headers that has an include reaching it outside any #if. The product never
includes GoogleTest, so its headers are not listed there.

The standard library: most of the rest of the check is parsing the few large standard headers
(<memory>, <vector>, <string>) in every header that reaches them. A header is listed for a set of
them (a tier, below) when the includes it opens with, before any code of its own, reach every header
of the tier: so it parses them first when checked alone too, and with the tier precompiled what
follows sees the same names. An include reaches a standard header when it names it, or names
another of the given headers that includes it (or includes a header that does) outside any #if and
before any #define or #undef of its own, since a macro defined before a standard header could change
what it declares. A header fits the first tier of the list whose headers it all reaches; GoogleTest
comes before any tier.

A header's check inside another's: when header A opens with an include of header B (nothing before
it but comments and "#pragma once"), both of the same group, and including B never includes A, then
A's check begins with B's (B twice), and A twice after it. That is still B's check exactly, and
still A's: A alone parses B first, then what follows its include, which is what follows B's check
too; so B is not checked again on its own, and A's check costs no more. Of several headers that open
with B one takes its check, the first by name in B's folder, else the first by name; chains form (B's
check may itself hold the check of the header B opens with) but no loops, since A's includes reach
everything B's do.

The checks' sources go beside LIST, one a header (HEADER.cpp): "#include" of the header twice,
after an "#include" of the source of the check it begins with, if any. A fault of that other
header's is so reported from its own check's source, which is compiled only inside its opener's.

Usage: VandrelsHeaderCheckGroups.py [--check STAMP] SOURCE_ROOT LIST HEADERS...
HEADERS are paths from the source root. Writes LIST (only when its text changes) and prints it: a
line "tier NAME HEADER..." for each tier (the standard headers it precompiles), then a line
"GROUP HEADER" for each header that a group takes (GROUP is "gtest" or a tier's name); the headers
not named are checked alone. Then a line "inside OPENER HEADER" for each header whose check begins
OPENER's. With --check (at build time) it reads the headers again and fails when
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
MACRO = re.compile(r"#\s*(define|undef)\b")

# The standard headers precompiled together, each tier a group of the check, first fit first: the
# large ones that many headers reach (about 200 of 1,300 reach one of them, and parsing them was
# most of their check).
STANDARD_TIERS = [
    ("std_memory_vector", ["memory", "vector"]),
    ("std_string_vector", ["string", "vector"]),
    ("std_memory", ["memory"]),
    ("std_vector", ["vector"]),
    ("std_string", ["string"]),
]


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
        self.standard = {}
        self.included = {}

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


    def standard_reached(self, header, seen=()):
        """The standard headers that including the header includes before any macro is defined
        (by it or a header it includes), and whether one is: after that nothing more counts."""
        if header in self.standard:
            return self.standard[header]
        if header in seen:
            return set(), False
        found = set()
        stopped = False
        depth = 0
        for line in self.read(header):
            if MACRO.match(line):
                stopped = True
                break
            if CONDITIONAL_OPEN.match(line):
                depth += 1
            elif CONDITIONAL_CLOSE.match(line):
                depth -= 1
            elif depth == 0:
                m = INCLUDE.match(line)
                if m:
                    reached, stopped = self.include_standard(m.group(1), m.group(2), seen + (header,))
                    found |= reached
                    if stopped:
                        break
        self.standard[header] = (found, stopped)
        return found, stopped

    def include_standard(self, kind, name, seen):
        if kind == "<":
            return {name}, False
        if name not in self.headers:
            return set(), False
        return self.standard_reached(name, seen)

    def standard_first(self, header):
        """The standard headers that the includes before the header's first code reach."""
        found = set()
        for line in self.read(header):
            if not line or PRAGMA_ONCE.match(line):
                continue
            m = INCLUDE.match(line)
            if not m:
                break
            reached, stopped = self.include_standard(m.group(1), m.group(2), (header,))
            found |= reached
            if stopped:
                break
        return found

    def opening(self, header):
        """The header of the tree that the header opens with (only comments and "#pragma once"
        before its include), or None."""
        for line in self.read(header):
            if not line or PRAGMA_ONCE.match(line):
                continue
            m = INCLUDE.match(line)
            if m and m.group(1) == '"' and m.group(2) in self.headers:
                return m.group(2)
            return None
        return None

    def closure(self, header):
        """Every header of the tree that including the header may include, under any #if too, named
        from the source root or from the including header's folder."""
        if header not in self.included:
            found = set()
            todo = [header]
            while todo:
                including = todo.pop()
                for line in self.read(including):
                    m = INCLUDE.match(line)
                    if not m or m.group(1) != '"':
                        continue
                    beside = os.path.normpath(os.path.join(os.path.dirname(including), m.group(2)))
                    for name in ({m.group(2), beside} & self.headers) - found:
                        found.add(name)
                        todo.append(name)
            self.included[header] = found
        return self.included[header]

    def tier(self, header):
        reached = self.standard_first(header)
        for name, tier in STANDARD_TIERS:
            if reached.issuperset(tier):
                return name
        return None


def listed(root, headers):
    """The test headers checked with GoogleTest precompiled, and the reader that read them."""
    reader = Reader(root, headers)
    return [h for h in headers if h.startswith("Tests/") and reader.precompiled_ok(h)], reader


def sorted_into_groups(root, headers):
    """Each header's group ("gtest", a tier's name or None), and the reader that read them."""
    gtest, reader = listed(root, headers)
    gtest = set(gtest)
    return {h: "gtest" if h in gtest else reader.tier(h) for h in headers}, reader


def checked_inside(groups, reader):
    """For each header whose check begins another's, that other header (its opener)."""
    openers = {}
    for header in sorted(groups):
        opened = reader.opening(header)
        if opened and groups[opened] == groups[header] and header not in reader.closure(opened):
            openers.setdefault(opened, []).append(header)
    inside = {}
    for opened, candidates in openers.items():
        folder = os.path.dirname(opened)
        inside[opened] = min(candidates, key=lambda h: (os.path.dirname(h) != folder, h))
    return inside


def listing(groups, inside):
    text = "".join("tier %s %s\n" % (name, " ".join(tier)) for name, tier in STANDARD_TIERS)
    text += "".join("%s %s\n" % (groups[h], h) for h in sorted(groups) if groups[h])
    return text + "".join("inside %s %s\n" % (inside[h], h) for h in sorted(inside))


def check_source(folder, header, opened):
    """The text of the header's check, in the checks' folder; opened is the header whose check
    begins it, or None."""
    text = '#include "%s"\n#include "%s"\n' % (header, header)
    if opened:
        text = ("// The check of %s, which %s opens with, then this one's.\n#include \"%s.cpp\"\n"
                % (opened, header, os.path.join(folder, opened))) + text
    return text


def write_check_sources(folder, headers, inside):
    opens = {opener: opened for opened, opener in inside.items()}
    for header in headers:
        path = os.path.join(folder, header + ".cpp")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_if_changed(path, check_source(folder, header, opens.get(header)))


def main(argv):
    check = None
    if len(argv) > 2 and argv[1] == "--check":
        check = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    root, list_path, headers = os.path.abspath(argv[1]), argv[2], argv[3:]
    groups, reader = sorted_into_groups(root, headers)
    inside = checked_inside(groups, reader)
    text = listing(groups, inside)
    if check is None:
        folder = os.path.dirname(os.path.abspath(list_path))
        os.makedirs(folder, exist_ok=True)
        write_check_sources(folder, headers, inside)
        write_if_changed(list_path, text)
        sys.stdout.write(text)
        return 0
    # At build time: the headers may have changed since they were sorted.
    return check_again(check, [os.path.join(root, p) for p in reader.lines], list_path, text,
                       "Headers moved between the header check's groups (a header precompiled or "
                       "not): they are sorted again at the next build (run it again).\n")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
