#!/usr/bin/env python3
"""Checks which headers the header check compiles with GoogleTest or a tier of standard headers
precompiled, on small trees written to a temporary folder."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import VandrelsHeaderCheckGroups as groups  # noqa: E402

SCRIPT = os.path.join(HERE, "VandrelsHeaderCheckGroups.py")


class Tree:
    def __init__(self, files):
        self.root = tempfile.mkdtemp(prefix="vandrels_header_groups_")
        self.headers = sorted(files)
        for name, text in files.items():
            self.write(name, text)

    def write(self, name, text):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run(self, *args):
        return subprocess.run([sys.executable, SCRIPT] + list(args), capture_output=True, text=True)

    def remove(self):
        shutil.rmtree(self.root)


class Listing(unittest.TestCase):
    def test_only_headers_with_nothing_before_googletest_but_includes_are_listed(self):
        gtest_first = "#pragma once\n// Helpers.\n#include <gtest/gtest.h>\n\nint Helper();\n"
        # (case, the header's text, listed)
        cases = [
            ("GoogleTest first, after comments and #pragma once", gtest_first, True),
            ("other includes before it", "#pragma once\n#include <vector>\n#include \"Kelvo/K.h\"\n"
             "/* the\n   tests' own */\n#include <gtest/gtest.h>\nint Helper();\n", True),
            ("GoogleTest Mock", "#pragma once\n#include <gmock/gmock.h>\n", True),
            ("through another test header", "#pragma once\n#include \"Tests/Base.h\"\n", True),
            ("a declaration before it: it could lean on GoogleTest",
             "#pragma once\nstd::vector<int> Values();\n#include <gtest/gtest.h>\n", False),
            ("a macro before it", "#pragma once\n#define GTEST_HAS_X 1\n#include <gtest/gtest.h>\n", False),
            ("only under #if", "#pragma once\n#ifdef HAVE_X\n#include <gtest/gtest.h>\n#endif\n", False),
            ("through a header that has it only under #if",
             "#pragma once\n#include \"Tests/Maybe.h\"\n", False),
            ("no GoogleTest", "#pragma once\n#include <vector>\nint Helper();\n", False),
            ("GoogleTest in a comment", "#pragma once\n// #include <gtest/gtest.h>\nint Helper();\n", False),
            ("another GoogleTest header", "#pragma once\n#include <gtest/gtest-spi.h>\n", False),
        ]
        for case, text, expected in cases:
            with self.subTest(case):
                tree = Tree({"Tests/H.h": text, "Tests/Base.h": gtest_first,
                             "Tests/Maybe.h": "#pragma once\n#if X\n#include <gtest/gtest.h>\n#endif\n"})
                try:
                    found, _ = groups.listed(tree.root, tree.headers)
                    self.assertEqual("Tests/H.h" in found, expected)
                finally:
                    tree.remove()

    def test_headers_including_each_other_end(self):
        tree = Tree({"Tests/A.h": "#pragma once\n#include \"Tests/B.h\"\n",
                     "Tests/B.h": "#pragma once\n#include \"Tests/A.h\"\n#include <gtest/gtest.h>\n"})
        try:
            found, _ = groups.listed(tree.root, tree.headers)
            self.assertEqual(found, ["Tests/A.h", "Tests/B.h"])
        finally:
            tree.remove()


class StandardTiers(unittest.TestCase):
    def test_a_header_takes_the_first_tier_its_opening_includes_reach_before_any_macro(self):
        vector_first = "#pragma once\n#include <vector>\nint Count();\n"
        # (case, the header's text, its group)
        cases = [
            ("both, named", "#pragma once\n// Lists.\n#include <memory>\n#include <vector>\nint F();\n",
             "std_memory_vector"),
            ("one named, one through a header of the tree", "#pragma once\n#include \"K/Vec.h\"\n"
             "#include <string>\nint F();\n", "std_string_vector"),
            ("through two headers", "#pragma once\n#include \"K/Outer.h\"\nint F();\n", "std_vector"),
            ("a header of the tree that includes it after its own code", "#pragma once\n"
             "#include \"K/Late.h\"\nint F();\n", "std_vector"),
            ("code before the include: it could lean on the tier",
             "#pragma once\nstd::vector<int> F();\n#include <vector>\n", None),
            ("a macro before the include", "#pragma once\n#define _GLIBCXX_DEBUG 1\n#include <vector>\n", None),
            ("a header of the tree that defines a macro first", "#pragma once\n#include \"K/Macro.h\"\n"
             "#include <vector>\n", None),
            ("only under #if", "#pragma once\n#if X\n#include <vector>\n#endif\n", None),
            ("through a header that has it only under #if", "#pragma once\n#include \"K/Maybe.h\"\n", None),
            ("in a comment", "#pragma once\n// #include <vector>\nint F();\n", None),
            ("a standard header of no tier", "#pragma once\n#include <map>\nint F();\n", None),
            ("GoogleTest comes first", "#pragma once\n#include <vector>\n#include <gtest/gtest.h>\n", "gtest"),
        ]
        for case, text, expected in cases:
            with self.subTest(case):
                tree = Tree({"Tests/H.h": text, "K/Vec.h": vector_first,
                             "K/Outer.h": "#pragma once\n#include \"K/Vec.h\"\n",
                             "K/Late.h": "#pragma once\nint G();\n#include <vector>\n",
                             "K/Macro.h": "#pragma once\n#define LIMIT 4\n#include <cstdint>\n",
                             "K/Maybe.h": "#pragma once\n#if X\n#include <vector>\n#endif\n"})
                try:
                    found, _ = groups.sorted_into_groups(tree.root, tree.headers)
                    self.assertEqual(found["Tests/H.h"], expected)
                finally:
                    tree.remove()

    def test_a_header_of_a_tier_compiles_with_it_precompiled_as_alone_and_one_leaning_on_it_still_fails(self):
        """The tier's precompiled header, included first, hides nothing that the header's own
        includes do not give it: a header that leans on a header it does not include fails either way."""
        tree = Tree({"Vec.h": "#pragma once\n#include <vector>\ninline std::vector<int> V() { return {}; }\n",
                     "Leaning.h": "#pragma once\n#include <vector>\ninline std::string L() { return {}; }\n"})
        try:
            found, _ = groups.sorted_into_groups(tree.root, tree.headers)
            self.assertEqual((found["Vec.h"], found["Leaning.h"]), ("std_vector", "std_vector"))
            pch = os.path.join(tree.root, "tier.h")
            tree.write("tier.h", "".join("#include <%s>\n" % h for h in dict(groups.STANDARD_TIERS)["std_vector"]))
            built = subprocess.run(["c++", "-std=c++20", "-x", "c++-header", pch, "-o", pch + ".gch"],
                                   capture_output=True, text=True)
            self.assertEqual(built.returncode, 0, built.stderr)
            for header, compiles in (("Vec.h", True), ("Leaning.h", False)):
                for first in ([], ["-Winvalid-pch", "-include", pch]):
                    check = subprocess.run(["c++", "-std=c++20", "-I" + tree.root] + first +
                                           ["-fsyntax-only", "-x", "c++", os.path.join(tree.root, header)],
                                           capture_output=True, text=True)
                    self.assertEqual(check.returncode == 0, compiles, (header, first, check.stderr))
        finally:
            tree.remove()


class ChecksInsideOthers(unittest.TestCase):
    def test_a_header_s_check_begins_the_check_of_one_that_opens_with_it(self):
        opens_b = "#pragma once\n// A.\n#include \"K/B.h\"\n#include <map>\nint A();\n"
        # (case, the tree's files beside K/B.h, which opener K/B.h's check goes inside or None)
        cases = [
            ("opens with it after comments and #pragma once", {"K/A.h": opens_b}, "K/A.h"),
            ("another include before it", {"K/A.h": "#pragma once\n#include <vector>\n#include \"K/B.h\"\n"},
             None),
            ("code before it", {"K/A.h": "#pragma once\nint A();\n#include \"K/B.h\"\n"}, None),
            ("a macro before it", {"K/A.h": "#pragma once\n#define A 1\n#include \"K/B.h\"\n"}, None),
            ("it includes the opener back, under #if too: the opener would be included before its check",
             {"K/A.h": opens_b, "K/B.h": "#pragma once\n#if X\n#include \"K/C.h\"\n#endif\n",
              "K/C.h": "#pragma once\n#include \"K/A.h\"\n"}, None),
            ("it includes the opener back by a name from its own folder",
             {"K/A.h": opens_b, "K/B.h": "#pragma once\n#include \"A.h\"\n"}, None),
            ("another group: GoogleTest would come before it",
             {"Tests/A.h": "#pragma once\n#include \"K/B.h\"\n#include <gtest/gtest.h>\n"}, None),
            ("another tier: <vector> would come before it",
             {"K/A.h": "#pragma once\n#include \"K/B.h\"\n#include <vector>\n",
              "K/B.h": "#pragma once\n#include <memory>\nint B();\n"}, None),
            ("the same tier", {"K/A.h": "#pragma once\n#include \"K/B.h\"\n#include <vector>\n",
                               "K/B.h": "#pragma once\n#include <vector>\nint B();\n"}, "K/A.h"),
            ("of several openers the first of its folder",
             {"A/A.h": opens_b, "K/Z.h": opens_b, "K/Y.h": opens_b}, "K/Y.h"),
            ("else the first by name", {"Z/A.h": opens_b, "A/Z.h": opens_b}, "A/Z.h"),
        ]
        for case, files, expected in cases:
            with self.subTest(case):
                tree = Tree(dict({"K/B.h": "#pragma once\nint B();\n"}, **files))
                try:
                    found, reader = groups.sorted_into_groups(tree.root, tree.headers)
                    inside = groups.checked_inside(found, reader)
                    self.assertEqual(inside.get("K/B.h"), expected)
                finally:
                    tree.remove()

    def test_chains_form_and_the_listing_names_each_header_inside_its_opener(self):
        tree = Tree({"K/A.h": "#pragma once\n#include \"K/B.h\"\n", "K/B.h": "#pragma once\n#include \"K/C.h\"\n",
                     "K/C.h": "#pragma once\nint C();\n"})
        try:
            list_path = os.path.join(tree.root, "build", "precompiled.list")
            result = tree.run(tree.root, list_path, *tree.headers)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertTrue(result.stdout.endswith("inside K/A.h K/B.h\ninside K/B.h K/C.h\n"), result.stdout)
            with open(os.path.join(tree.root, "build", "K", "A.h.cpp"), encoding="utf-8") as f:
                text = f.read()
            self.assertTrue(text.endswith('#include "%s/build/K/B.h.cpp"\n#include "K/A.h"\n#include "K/A.h"\n'
                                          % tree.root), text)
        finally:
            tree.remove()


class BuildTimeCheck(unittest.TestCase):
    def setUp(self):
        self.tree = Tree({"Tests/A.h": "#pragma once\n#include <gtest/gtest.h>\n",
                          "Tests/B.h": "#pragma once\nint Helper();\n"})
        self.list = os.path.join(self.tree.root, "build", "precompiled.list")
        self.stamp = os.path.join(self.tree.root, "build", "precompiled.checked")
        self.tiers = "".join("tier %s %s\n" % (name, " ".join(tier)) for name, tier in groups.STANDARD_TIERS)
        self.args = [self.tree.root, self.list] + self.tree.headers

    def tearDown(self):
        self.tree.remove()

    def test_an_edit_that_moves_a_header_fails_the_check_once_and_rewrites_the_list(self):
        result = self.tree.run(*self.args)
        self.assertEqual((result.returncode, result.stdout), (0, self.tiers + "gtest Tests/A.h\n"), result.stderr)
        result = self.tree.run("--check", self.stamp, *self.args)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.exists(self.stamp))
        with open(self.stamp + ".d", encoding="utf-8") as f:
            self.assertIn(os.path.join(self.tree.root, "Tests/B.h"), f.read())

        # Code put before the include, where the precompiled header would hide what it leans on.
        self.tree.write("Tests/A.h", "#pragma once\nstd::string Name();\n#include <gtest/gtest.h>\n")
        os.remove(self.stamp)
        result = self.tree.run("--check", self.stamp, *self.args)
        self.assertEqual(result.returncode, 1)
        self.assertIn("sorted again at the next build", result.stderr)
        self.assertFalse(os.path.exists(self.stamp))
        with open(self.list, encoding="utf-8") as f:
            self.assertEqual(f.read(), self.tiers)
        self.assertEqual(self.tree.run("--check", self.stamp, *self.args).returncode, 0)


class GroupedChecks(unittest.TestCase):
    """The launcher that checks a group of headers in one compiler run, each alone."""

    def setUp(self):
        self.tree = Tree({
            "A.h": "#pragma once\n#include <vector>\ninline std::vector<int> A() { return {}; }\n",
            "B.h": "#pragma once\n#include \"A.h\"\ninline int B() { return int(A().size()); }\n",
            # Leans on <vector> coming first, as a file including A.h would give it.
            "Leaning.h": "#pragma once\ninline std::vector<int> L() { return {}; }\n"})
        for header in self.tree.headers:
            self.tree.write("check/%s.cpp" % header, '#include "%s"\n#include "%s"\n' % (header, header))

    def tearDown(self):
        self.tree.remove()

    def check(self, headers, launcher=(), first=()):
        root = self.tree.root
        group = os.path.join(root, "g.headers.cpp")
        with open(group, "w", encoding="utf-8") as f:
            f.write("// A group.\n" + "".join("// check: %s/check/%s.cpp\n" % (root, h) for h in headers))
        out, depfile = os.path.join(root, "g.o"), os.path.join(root, "g.o.d")
        result = subprocess.run([os.path.join(HERE, "VandrelsSyntaxOnly.sh"), *launcher, "c++", "-std=c++20",
                                 "-I" + root, *first, "-MD", "-MT", out, "-MF", depfile, "-o", out, "-c", group],
                                capture_output=True, text=True)
        return result, out, depfile

    def launchers(self):
        """The build's compiler, and clang where there is one (the GoogleTest group's)."""
        yield ()
        clang = shutil.which("clang++")
        if clang:
            yield ("--clang", clang)

    def test_each_header_of_a_group_is_checked_alone_and_the_group_depends_on_what_each_read(self):
        for launcher in self.launchers():
            with self.subTest(launcher=launcher):
                result, out, depfile = self.check(["A.h", "B.h"], launcher)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(os.path.exists(out))
                with open(depfile, encoding="utf-8") as f:
                    deps = f.read()
                self.assertTrue(deps.startswith(out + ":"), deps)
                for path in ("check/A.h.cpp", "check/B.h.cpp", "A.h", "B.h"):
                    self.assertIn(os.path.join(self.tree.root, path), deps.split())
                self.assertIn("/vector", deps)

                # After A.h in the same run, a header that leans on what A.h included still fails.
                result, out, _ = self.check(["A.h", "Leaning.h"], launcher)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("Leaning.h", result.stderr)

    def test_a_check_inside_another_still_catches_each_header_s_faults_and_reports_them_from_its_own(self):
        opener = "#pragma once\n#include \"Opened.h\"\ninline int O() { return int(V().size()); }\n"
        opened = "#pragma once\n#include <vector>\ninline std::vector<int> V() { return {}; }\n"
        # (case, Opener.h, Opened.h, the check source that the fault is reported from, or None)
        cases = [
            ("both whole", opener, opened, None),
            ("the opened header lacks #pragma once", opener, opened.replace("#pragma once\n", ""), "Opened.h"),
            ("the opened header leans on an include", opener, opened.replace("#include <vector>\n", ""),
             "Opened.h"),
            ("the opener leans on an include", opener + "inline std::string S() { return {}; }\n", opened,
             "Opener.h"),
            ("the opener lacks #pragma once", opener.replace("#pragma once\n", ""), opened, "Opener.h"),
        ]
        folder = os.path.join(self.tree.root, "check")
        for launcher in self.launchers():
            for case, opener_text, opened_text, fault in cases:
                with self.subTest(case, launcher=launcher):
                    self.tree.write("Opener.h", opener_text)
                    self.tree.write("Opened.h", opened_text)
                    for header, inside in (("Opener.h", "Opened.h"), ("Opened.h", None)):
                        self.tree.write("check/%s.cpp" % header, groups.check_source(folder, header, inside))
                    result, out, depfile = self.check(["A.h", "Opener.h"], launcher)
                    if fault is None:
                        self.assertEqual(result.returncode, 0, result.stderr)
                        with open(depfile, encoding="utf-8") as f:
                            deps = f.read().split()
                        for path in ("check/Opener.h.cpp", "check/Opened.h.cpp", "Opener.h", "Opened.h"):
                            self.assertIn(os.path.join(self.tree.root, path), deps)
                        continue
                    self.assertNotEqual(result.returncode, 0)
                    # The error's chain of includes names the faulty header's own check's source.
                    chain = [line for line in result.stderr.splitlines() if "included from" in line
                             or line.strip().startswith("from ")]
                    self.assertIn("Opener.h.cpp", " ".join(chain), result.stderr)
                    self.assertEqual("Opened.h.cpp" in " ".join(chain), fault == "Opened.h", result.stderr)

    def test_clang_writes_its_precompiled_header_where_gcc_would_and_the_group_reads_it(self):
        clang = shutil.which("clang++")
        if not clang:
            self.skipTest("no clang++")
        root = self.tree.root
        # As the build writes a precompiled header: a stale one of GCC's is in its place.
        pch = os.path.join(root, "pch.hxx")
        self.tree.write("pch.hxx", "#pragma GCC system_header\n#include <vector>\n")
        self.tree.write("pch.hxx.cxx", "/* generated */\n")
        self.tree.write("pch.hxx.gch", "not clang's")
        built = subprocess.run([os.path.join(HERE, "VandrelsSyntaxOnly.sh"), "--clang", clang, "c++", "-std=c++20",
                                "-x", "c++-header", "-include", pch, "-o", pch + ".gch", "-c", pch + ".cxx"],
                               capture_output=True, text=True)
        self.assertEqual(built.returncode, 0, built.stderr)
        self.assertNotIn("warning", built.stderr)
        # Clang refuses a file that is not its precompiled header, so the group passing shows it read
        # clang's; with it first, the header leaning on <vector> passes as it would after A.h.
        result, _, _ = self.check(["B.h", "Leaning.h"], ("--clang", clang), ("-include", pch))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.tree.write("pch.hxx.gch", "not clang's")
        result, _, _ = self.check(["B.h"], ("--clang", clang), ("-include", pch))
        self.assertNotEqual(result.returncode, 0)


if __name__ == "__main__":
    unittest.main()
