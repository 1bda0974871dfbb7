#!/usr/bin/env python3
"""Writes a test program's cost table (Tests/Costs/<program>.txt), which its ctest shards split its
tests by, from GoogleTest's JSON reports of runs that together ran every test once:

  build/dev/test_project --gtest_output=json:/tmp/project.json
  cmake/VandrelsTestCosts.py Tests/Costs/test_project.txt /tmp/project.json

Tests that took at least --least seconds are named with their time (times --scale, to bring times
measured on a busy machine to an idle one's); the others cost the table's default, their mean. Only the
times' ratios split the shards; their sum makes the shards' ctest COST. The table's "together" lines
(tests that share a run of the executable, dealt to one shard) are kept as they are."""
import argparse
import json

HEADER = """# Seconds each test of {program} takes in the dev build on an idle machine, for the cost-aware shards
# (Tests/Support/Test_Shards.h); written by cmake/VandrelsTestCosts.py. A test not named costs the
# default. Out of date costs only unbalance the shards: every test still runs in exactly one.
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("table")
    parser.add_argument("reports", nargs="+")
    parser.add_argument("--least", type=float, default=0.1)
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    times = {}
    for path in args.reports:
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        for suite in report["testsuites"]:
            for test in suite["testsuite"]:
                times[suite["name"] + "." + test["name"]] = float(test["time"].rstrip("s")) * args.scale
    named = {name: t for name, t in times.items() if t >= args.least}
    rest = [t for name, t in times.items() if t < args.least]
    program = args.table.rsplit("/", 1)[-1].rsplit(".", 1)[0]
    together = []
    try:
        with open(args.table, encoding="utf-8") as f:
            together = [line for line in f if line.split("#")[0].split()[:1] == ["together"]]
    except FileNotFoundError:
        pass
    with open(args.table, "w", encoding="utf-8") as f:
        f.write(HEADER.format(program=program))
        f.writelines(together)
        f.write(f"default {sum(rest) / len(rest) if rest else 0:.3f}\n")
        for name in sorted(named):
            f.write(f"{name} {named[name]:.2f}\n")
    print(f"{args.table}: {len(named)} tests named ({sum(named.values()):.0f} s), {len(rest)} at the default")


if __name__ == "__main__":
    main()
