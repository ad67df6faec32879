#!/usr/bin/env python3
"""Runs every test program of a build tree whole, in one process, its tests in a shuffled order.

ctest starts each test in a process of its own, so a test that leaves process-wide state behind (a
table read from one test's program folder, a mark it set) never meets the next test. Here each
GoogleTest program the tree's ctest knows runs all its tests one after the other, in an order drawn
from one seed, as a program runs what comes to it: state one test leaves fails another. The seed is
printed with each failure, so that the order can be repeated:

    <program> --gtest_shuffle --gtest_random_seed=<seed>

The programs run side by side (--jobs), the longest first (by tests/ctest_costs.txt, each program's
tests summed). A program with a test that ctest runs alone (RUN_SERIAL: the tests that stop the shared
database server) runs after the others, by itself: beside them it would stop the server under their
database tests. The closing lines follow ctest's summary, so that ./x test counts each program as one
test: "N tests passed, M tests failed out of K" and the list of the programs that failed.

usage: run_whole_test_programs.py <build tree> [--jobs N] [--seed S] [--costs FILE] [--timeout SECONDS]
                                   [--leave-out PROGRAM ...]
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor


def test_programs(tree):
    """{program path: (environment additions, working folder, [test names], runs alone)} of the tree's
    GoogleTest tests."""
    shown = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"], check=True,
                           capture_output=True, text=True)
    programs = {}
    for test in json.loads(shown.stdout).get("tests", []):
        command = test.get("command") or []
        if not command or not any(a.startswith("--gtest_filter=") for a in command[1:]):
            continue  # a whole program already (the acceptance programs)
        environment = {}
        folder = os.path.dirname(command[0])
        alone = False
        for prop in test.get("properties", []):
            if prop.get("name") == "ENVIRONMENT":
                for pair in prop.get("value", []):
                    name, _, value = pair.partition("=")
                    environment[name] = value
            elif prop.get("name") == "WORKING_DIRECTORY":
                folder = prop.get("value") or folder
            elif prop.get("name") == "RUN_SERIAL":
                alone = bool(prop.get("value"))
        environment_, folder_, names, alone_ = programs.get(command[0], (environment, folder, [], False))
        programs[command[0]] = (environment_, folder_, names + [test["name"]], alone_ or alone)
    return programs


def read_costs(path):
    costs = {}
    if path and os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3:
                    try:
                        costs[parts[0]] = float(parts[-1])
                    except ValueError:
                        pass
    return costs


def run_one(program, environment, folder, seed, timeout, log_folder):
    env = dict(os.environ)
    env.update(environment)
    log_path = os.path.join(log_folder, os.path.basename(program) + ".log")
    start = time.monotonic()
    with open(log_path, "w", encoding="utf-8", errors="replace") as log:
        try:
            done = subprocess.run([program, "--gtest_shuffle", f"--gtest_random_seed={seed}", "--gtest_brief=1"],
                                  cwd=folder, env=env, stdout=log,
                                  stderr=subprocess.STDOUT, timeout=timeout, check=False)
            code = done.returncode
        except subprocess.TimeoutExpired:
            code = "timeout"
    return program, code, time.monotonic() - start, log_path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tree")
    parser.add_argument("--jobs", type=int, default=8)
    # One order that every run takes, so that a failure is the change's and not the draw's; another
    # seed (0 draws one) looks at other orders.
    parser.add_argument("--seed", type=int, default=83355, help="0: a random one, printed")
    parser.add_argument("--costs", default=os.path.join(os.path.dirname(__file__), "..", "tests", "ctest_costs.txt"))
    parser.add_argument("--timeout", type=int, default=1500)
    # A program whose tests are known to leave state to each other still, named in the output.
    parser.add_argument("--leave-out", nargs="*", default=[])
    args = parser.parse_args()
    seed = args.seed or random.randint(1, 99999)
    programs = test_programs(args.tree)
    for program in list(programs):
        if os.path.basename(program) in args.leave_out:
            print(f"whole: {os.path.basename(program)} left out: its tests still leave state to each other", flush=True)
            del programs[program]
    costs = read_costs(args.costs)
    order = sorted(programs, key=lambda p: -sum(costs.get(t, 0.5) for t in programs[p][2]))
    print(f"whole: {len(order)} test programs, each in one process, shuffled with seed {seed}", flush=True)
    failed = []
    side_by_side = [p for p in order if not programs[p][3]]
    alone = [p for p in order if programs[p][3]]
    with tempfile.TemporaryDirectory(prefix="whole-") as logs:
        with ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda p: run_one(p, *programs[p][:2], seed, args.timeout, logs), side_by_side))
        results += [run_one(p, *programs[p][:2], seed, args.timeout, logs) for p in alone]
        for program, code, seconds, log_path in results:
            name = os.path.basename(program)
            print(f"whole: {name} {'passed' if code == 0 else f'FAILED ({code})'} in {seconds:.0f} s", flush=True)
            if code != 0:
                failed.append(name)
                with open(log_path, encoding="utf-8", errors="replace") as log:
                    sys.stdout.write(log.read()[-20000:])
                print(f"whole: to repeat: {program} --gtest_shuffle --gtest_random_seed={seed}", flush=True)
    print(f"{len(order) - len(failed)} tests passed, {len(failed)} tests failed out of {len(order)}")
    if failed:
        print("The following tests FAILED:")
        for i, name in enumerate(failed, 1):
            print(f"\t{i:3d} - whole {name} (seed {seed})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
