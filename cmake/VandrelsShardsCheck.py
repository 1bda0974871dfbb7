#!/usr/bin/env python3
"""Checks that every test of every test program runs in exactly one of ctest's tests: each shard's
command, run with its environment and --gtest_list_tests, lists the tests it would run, and together
they list the program's tests once each (a new or renamed test included).

Usage: VandrelsShardsCheck.py <ctest> <build folder>"""
import collections
import concurrent.futures
import json
import os
import subprocess
import sys


def listed(command, environment):
    """The tests a command runs, as Suite.Name, from GoogleTest's listing."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("GTEST_", "VANDRELS_TEST_"))}
    env.update(environment)
    # A listing runs no test: the leak check at its exit (a scan of the program's whole memory, a
    # third of a listing's time) would only repeat what the shards' own runs check.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
    run = subprocess.run(command + ["--gtest_list_tests"], env=env, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)} --gtest_list_tests failed ({run.returncode}):\n{run.stderr}")
    names, suite = [], None
    for line in run.stdout.splitlines():
        if not line.strip():
            continue
        if line.startswith("  "):
            if suite is not None:
                names.append(suite + line.split("#")[0].strip())
        elif line.rstrip().split("#")[0].strip().endswith("."):
            suite = line.split("#")[0].strip()
        else:
            suite = None  # the program's own output before the listing
    return names


def shards_by_program(ctest, build):
    run = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True, text=True, check=True)
    programs = collections.defaultdict(list)
    for test in json.loads(run.stdout)["tests"]:
        command = test.get("command") or []
        if not command or not test["name"].startswith(os.path.basename(command[0]) + "."):
            continue
        environment = {}
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                environment = dict(entry.split("=", 1) for entry in prop["value"])
        programs[command[0]].append((test["name"], command, environment))
    return programs


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    programs = shards_by_program(ctest, build)
    if not programs:
        sys.exit("no test program runs under ctest")
    # Each listing starts a sanitized program: they run side by side, one a core.
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for program, shards in programs.items():
            jobs[program] = pool.submit(listed, [program], {})
            for name, command, environment in shards:
                jobs[name] = pool.submit(listed, command, environment)
    faults = []
    for program, shards in sorted(programs.items()):
        everything = jobs[program].result()
        runs = collections.Counter()
        for name, command, environment in shards:
            runs.update(jobs[name].result())
        missing = [t for t in everything if runs[t] == 0]
        twice = [t for t in everything if runs[t] > 1]
        unknown = [t for t in runs if t not in set(everything)]
        print(f"{os.path.basename(program)}: {len(everything)} tests in {len(shards)} shards, "
              f"{len(missing)} missing, {len(twice)} more than once")
        faults += [f"{t} runs in no shard" for t in missing]
        faults += [f"{t} runs in {runs[t]} shards" for t in twice]
        faults += [f"{t} is run but not in the program's list" for t in unknown]
        if not everything:
            faults.append(f"{program} lists no test")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
