#!/usr/bin/env python3
"""Checks the grouping of test sources into batches on small trees written to a temporary folder."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import VandrelsTestBatches as batches  # noqa: E402


class Tree:
    """A source tree of its own: files written under a temporary root."""

    def __init__(self, files):
        self.root = tempfile.mkdtemp(prefix="vandrels_batches_")
        for name, text in files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def sources(self):
        found = []
        for folder, _, names in os.walk(os.path.join(self.root, "Tests")):
            found += [os.path.join(folder, n) for n in names if n.endswith(".cpp")]
        return sorted(found)

    def grouping(self, max_files=8):
        groups = batches.group(batches.Reader(self.root), self.sources(), max_files)
        return [[os.path.basename(m["path"]) for m in batch] for batch in groups]

    def run(self, *args):
        return subprocess.run([sys.executable, os.path.join(HERE, "VandrelsTestBatches.py")] + list(args),
                              capture_output=True, text=True)

    def remove(self):
        shutil.rmtree(self.root)


def grouping_of(files, max_files=8):
    tree = Tree(files)
    try:
        return tree.grouping(max_files)
    finally:
        tree.remove()


class Grouping(unittest.TestCase):
    def test_files_join_or_part_by_what_their_names_would_mean_together(self):
        # (case, files, expected batches)
        cases = [
            ("distinct helpers share a batch",
             {"Tests/A.cpp": "namespace\n{\nint HelperA(int i) { return i; }\n}\n",
              "Tests/B.cpp": "namespace\n{\nint HelperB(int i) { return i; }\n}\n"},
             [["A.cpp", "B.cpp"]]),
            ("an overload in another file would be called silently: apart",
             {"Tests/A.cpp": "namespace\n{\nint Helper(int i) { return i; }\n}\n",
              "Tests/B.cpp": "namespace\n{\nfloat Helper(float f) { return f; }\n}\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("a name continued on the next line after a comma counts",
             {"Tests/A.cpp": "namespace\n{\nconstexpr unsigned kuLadder = 7,\n\tkuFlat = 8;\n}\n",
              "Tests/B.cpp": "namespace\n{\nconstexpr unsigned kuFlat = 9;\n}\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("one alias in two files is one declaration",
             {"Tests/A.cpp": "typedef Kelvo_Vector_3 V;\n",
              "Tests/B.cpp": "typedef Kelvo_Vector_3 V;\n"},
             [["A.cpp", "B.cpp"]]),
            ("an alias of another type: apart",
             {"Tests/A.cpp": "typedef Kelvo_Vector_3 V;\n",
              "Tests/B.cpp": "using V = Kelvo_Vector_4;\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("a test's name declared otherwise by a header another file includes: apart",
             {"Tests/A.cpp": "namespace\n{\nvoid Store(int) {}\n}\n",
              "Tests/B.cpp": '#include "Tests/Local.h"\n',
              "Tests/Local.h": "#pragma once\nvoid Store(float);\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("a header that both files include is one declaration",
             {"Tests/A.cpp": '#include "Local.h"\nint HelperA();\n',
              "Tests/B.cpp": '#include "Tests/Local.h"\n',
              "Tests/Local.h": "#pragma once\nvoid Store(float);\n"},
             [["A.cpp", "B.cpp"]]),
            ("a definition of a function its header declares is that declaration",
             {"Tests/A.cpp": '#include "Tests/Kinds.h"\nnamespace K\n{\n'
                             'void Write(const Source& source, int iCount) {}\n}\n',
              "Tests/B.cpp": '#include "Tests/Kinds.h"\nnamespace K\n{\nvoid Other() { Write(Source(), 1); }\n}\n',
              "Tests/Kinds.h": "#pragma once\nnamespace K\n{\nvoid Write(const Source& src, int iCount = 0);\n}\n"},
             [["A.cpp", "B.cpp"]]),
            ("a definition with array references, as its header declares them, is that declaration",
             {"Tests/A.cpp": '#include "Tests/Kinds.h"\nvoid Place(float (&rafTo)[3], int (*paiOut)[9]) {}\n',
              "Tests/B.cpp": '#include "Tests/Kinds.h"\nvoid Other() { Place(kaf, kai); }\n',
              "Tests/Kinds.h": "#pragma once\nvoid Place(float (&rafPosition)[3], int (*paiIndices)[9]);\n"},
             [["A.cpp", "B.cpp"]]),
            ("a definition of a variable its header declares \"extern\" is that declaration",
             {"Tests/A.cpp": '#include "Tests/Kinds.h"\nint g_iCount = 0;\nnamespace K\n{\nfloat g_afTable[4];\n}\n',
              "Tests/B.cpp": '#include "Tests/Kinds.h"\nint Other() { return g_iCount + (int)K::g_afTable[0]; }\n',
              "Tests/Kinds.h": "#pragma once\nextern int g_iCount;\nnamespace K\n{\nextern float g_afTable[4];\n}\n"},
             [["A.cpp", "B.cpp"]]),
            ("a variable of that name in another namespace, static, or defined by the header: apart",
             {"Tests/A.cpp": '#include "Tests/Kinds.h"\nnamespace\n{\nint g_iCount;\n}\n',
              "Tests/B.cpp": '#include "Tests/Kinds.h"\nstatic int g_iCount;\n',
              "Tests/C.cpp": '#include "Tests/Kinds.h"\n#include "Tests/Defines.h"\n',
              "Tests/D.cpp": '#include "Tests/Defines.h"\nint g_iTotal;\n',
              "Tests/Kinds.h": "#pragma once\nextern int g_iCount;\n",
              "Tests/Defines.h": "#pragma once\nint g_iTotal = 0;\n"},
             [["A.cpp"], ["B.cpp"], ["C.cpp"], ["D.cpp"]]),
            ("an array reference of another element type is an overload: apart",
             {"Tests/A.cpp": '#include "Tests/Kinds.h"\nvoid Place(int (&raiTo)[3]) {}\n',
              "Tests/B.cpp": '#include "Tests/Kinds.h"\n',
              "Tests/Kinds.h": "#pragma once\nvoid Place(float (&rafPosition)[3]);\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("an overload beside the header's declaration, or one in another namespace: apart",
             {"Tests/A.cpp": '#include "Tests/Kinds.h"\nnamespace K\n{\nvoid Write(const Source& s, float f) {}\n}\n',
              "Tests/B.cpp": '#include "Tests/Kinds.h"\nnamespace\n{\nvoid Write(const Source& s, int i) {}\n}\n',
              "Tests/C.cpp": '#include "Tests/Kinds.h"\n',
              "Tests/Kinds.h": "#pragma once\nnamespace K\n{\nvoid Write(const Source& s, int i);\n}\n"},
             [["A.cpp"], ["B.cpp"], ["C.cpp"]]),
            ("a class's members defined in two files, and a namespace both open, declare nothing",
             {"Tests/A.cpp": "namespace V\n{\nint kA;\n}\nvoid Halda::Attach() {}\n",
              "Tests/B.cpp": "namespace V\n{\nint kB;\n}\nvoid Halda::Attach(int i) {}\nint Halda::s_iCount = 0;\n"},
             [["A.cpp", "B.cpp"]]),
            ("a helper named in capitals is no macro",
             {"Tests/A.cpp": "namespace\n{\nu32 ARGB(u32 a) { return a; }\n}\nTEST(S, T) {}\n",
              "Tests/B.cpp": "namespace\n{\nu32 ARGB(u32 a, u32 r) { return a | r; }\n}\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("members, parameters, locals and tests' names are not namespace names",
             {"Tests/A.cpp": "struct Fa { int Value(int x); };\nTEST(S, T) { int x = 1; }\n",
              "Tests/B.cpp": "struct Fb { int Value(float x); };\nTEST(S, U) { float x = 2; }\n"},
             [["A.cpp", "B.cpp"]]),
            ("a template's arguments in a return type declare nothing",
             {"Tests/A.cpp": '#include "Tests/Types.h"\nstd::pair<u32, std::vector<u32>> RunsA(u32 y);\n',
              "Tests/B.cpp": '#include "Tests/Types.h"\nu32 RunsB(u32 y);\n',
              "Tests/Types.h": "#pragma once\ntypedef unsigned int u32;\n"},
             [["A.cpp", "B.cpp"]]),
            ("names declared after template arguments count",
             {"Tests/A.cpp": "std::map<int, std::vector<int>> kaTable, kaOther;\n",
              "Tests/B.cpp": "float kaOther;\n"},
             [["A.cpp"], ["B.cpp"]]),
            ("a using-directive ends its batch",
             {"Tests/A.cpp": "int HelperA();\n",
              "Tests/B.cpp": "using namespace std;\n",
              "Tests/C.cpp": "int HelperC();\n"},
             [["A.cpp", "B.cpp"], ["C.cpp"]]),
            ("#undef and #pragma compile alone",
             {"Tests/A.cpp": "int HelperA();\n",
              "Tests/B.cpp": "#undef NDEBUG\n",
              "Tests/C.cpp": "#pragma GCC diagnostic ignored \"-Wshadow\"\n",
              "Tests/D.cpp": "int HelperD();\n"},
             [["A.cpp"], ["B.cpp"], ["C.cpp"], ["D.cpp"]]),
            ("names in comments and strings are not read",
             {"Tests/A.cpp": "// int Helper(int);\nconst char* kA = \"int Helper(int);\";\n",
              "Tests/B.cpp": "/* x */ int Helper(float);\n"},
             [["A.cpp", "B.cpp"]]),
        ]
        for case, files, expected in cases:
            with self.subTest(case):
                self.assertEqual(grouping_of(files), expected)

    def test_batches_keep_the_files_order_and_their_size(self):
        files = {"Tests/F%d.cpp" % i: "int Helper%d();\n" % i for i in range(5)}
        self.assertEqual(grouping_of(files, max_files=2),
                         [["F0.cpp", "F1.cpp"], ["F2.cpp", "F3.cpp"], ["F4.cpp"]])


class Files(unittest.TestCase):
    def setUp(self):
        self.tree = Tree({
            "Tests/A.cpp": "#define F_1 1\nint HelperA() { return F_1; }\n",
            "Tests/B.cpp": "int HelperB();\n",
            "Tests/C.cpp": "int HelperB(int);\n"})
        self.out = os.path.join(self.tree.root, "build")
        self.args = [self.tree.root, self.out, "test_x", "8"] + self.tree.sources()

    def tearDown(self):
        self.tree.remove()

    def test_a_batch_includes_its_files_by_their_tree_path_and_undefines_their_macros(self):
        result = self.tree.run(*self.args)
        self.assertEqual(result.returncode, 0, result.stderr)
        batch = os.path.join(self.out, "test_x_batch001.cpp")
        self.assertEqual(result.stdout.split(), [batch, os.path.join(self.tree.root, "Tests/C.cpp")])
        with open(batch, encoding="utf-8") as f:
            lines = [line for line in f.read().splitlines() if not line.startswith("//")]
        self.assertEqual(lines, ['#include "Tests/A.cpp"', "#undef F_1", '#include "Tests/B.cpp"'])

    def test_the_build_time_check_fails_and_regroups_when_an_edit_makes_a_clash(self):
        self.assertEqual(self.tree.run(*self.args).returncode, 0)
        stamp = os.path.join(self.out, "test_x.checked")
        self.assertEqual(self.tree.run("--check", stamp, *self.args).returncode, 0)
        self.assertTrue(os.path.exists(stamp))
        with open(stamp + ".d", encoding="utf-8") as f:
            self.assertIn(os.path.join(self.tree.root, "Tests/B.cpp"), f.read())

        with open(os.path.join(self.tree.root, "Tests/A.cpp"), "a", encoding="utf-8") as f:
            f.write("float HelperB(float);\n")
        os.remove(stamp)
        result = self.tree.run("--check", stamp, *self.args)
        self.assertEqual(result.returncode, 1)
        self.assertIn("regrouped at the next build", result.stderr)
        self.assertFalse(os.path.exists(stamp))
        with open(os.path.join(self.out, "test_x.layout"), encoding="utf-8") as f:
            self.assertEqual(len(f.read().splitlines()), 3)


if __name__ == "__main__":
    unittest.main()
