#!/usr/bin/env python3
"""The stand-in simulators' name lookups through the whole job: trelhost,
the plug-in, a back end and a stand-in. Times `objects` of a scope with many
signals and `tree` of a for-generate with many instances, each at a small and
a large size, with both stand-ins, and prints the cost per entry at the large
size over the cost at the small one (1.0: linear growth).

    bench/standin_lookups.py --build build [--objects 5000,50000] [--tree 800,8000] [--kinds 0,1]
                             [--benchmark_repetitions=N]

Only the command is timed: the session (compile, start) is ready before the
clock starts, and an `echo` after the command marks its end; the command
runs N times in that session (scripts/bench asks for nine) and each figure
is the median. The figures are wall-clock times, taken with the script,
trelhost and the stand-in on one CPU: BENCH_CPU, else the last CPU the
script may use. A ratio outside its bound (FAR) makes it exit with 1.
Other --benchmark_* options, which scripts/bench passes to every program,
are taken and ignored.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LIMIT = 1.5  # the per-entry ratio a linear cost stays below

SIMULATORS = {0: "corvanesim", 1: "zebshell"}


def objects_design(n):
    lines = ["library ieee; use ieee.std_logic_1164.all;", "entity top is end entity;", "architecture sim of top is"]
    lines += ["  signal s_%d : std_logic := '0';" % k for k in range(n)]
    lines += ["begin", "end architecture;", ""]
    return "\n".join(lines)


def tree_design(n):
    return "\n".join([
        "library ieee; use ieee.std_logic_1164.all;",
        "entity leaf is port (a : in std_logic); end entity;",
        "architecture rtl of leaf is begin end architecture;",
        "library ieee; use ieee.std_logic_1164.all;",
        "entity top is end entity;",
        "architecture sim of top is",
        "  signal a : std_logic := '0';",
        "begin",
        "  g : for i in 0 to %d generate" % (n - 1),
        "    u : entity work.leaf port map (a => a);",
        "  end generate;",
        "end architecture;",
        "",
    ])


PROJECT = """project
{{
    name lookups
}}
simulator
{{
    kind {kind}
    executable "{corvanesim}"
    workdir work
}}
environment
{{
    QTA_HOME "{qta}"
    QTA_PLATFORM linux
}}
files
{{
    file
    {{
        path design.vhd
        library work
        language VHDL
        dialect VHDL93
    }}
}}
designs
{{
    design
    {{
        name top
        library work
        unit top
    }}
}}
"""


class Session:
    """One trelhost in batch mode on standard input, fed a command at a time."""

    def __init__(self, trelhost, folder):
        self.process = subprocess.Popen(
            [trelhost, "--project", os.path.join(folder, "lookups.info"), "--script", "-", "--color", "never"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1,
            cwd=folder)
        self.lines = 0

    def send(self, *commands):
        for c in commands:
            self.process.stdin.write(c + "\n")
        self.process.stdin.flush()

    def wait_for(self, mark):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("trelhost ended before '%s'" % mark)
            if line.rstrip("\n") == mark:
                return
            self.lines += 1

    def close(self):
        self.send("quit")
        self.process.stdin.close()
        self.process.stdout.read()
        self.process.wait()


def timed(args, kind, design, command):
    """Median seconds the command takes in a session on the design, and its output lines."""
    folder = tempfile.mkdtemp(prefix="trellookups")
    try:
        with open(os.path.join(folder, "design.vhd"), "w") as f:
            f.write(design)
        with open(os.path.join(folder, "lookups.info"), "w") as f:
            f.write(PROJECT.format(kind=kind, corvanesim=args.corvanesim, qta=args.qta_home))
        os.mkdir(os.path.join(folder, "work"))
        session = Session(args.trelhost, folder)
        try:
            session.send("lib create work", "lib map work work", "compile", "start", "echo READY")
            session.wait_for("READY")
            times = []
            for _ in range(args.repetitions):
                session.lines = 0
                start = time.perf_counter()
                session.send(command, "echo DONE")
                session.wait_for("DONE")
                times.append(time.perf_counter() - start)
            return statistics.median(times), session.lines
        finally:
            session.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def pin_to_one_cpu():
    """Runs this script and every process it starts on one CPU and returns it."""
    named = os.environ.get("BENCH_CPU", "")
    try:
        cpu = int(named) if named else max(os.sched_getaffinity(0))
        os.sched_setaffinity(0, {cpu})
    except (ValueError, OSError) as error:
        print("standin_lookups: cannot run on CPU %s: %s" % (named or "?", error), file=sys.stderr)
        return None
    return cpu


def sizes(text):
    values = [int(v) for v in text.split(",")]
    if len(values) != 2 or values[0] <= 0 or values[1] <= values[0]:
        raise argparse.ArgumentTypeError("two sizes, the smaller first: 5000,50000")
    return values


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--objects", type=sizes, default=[5000, 50000], help="signals of the scope")
    parser.add_argument("--tree", type=sizes, default=[800, 8000], help="instances of the generate")
    parser.add_argument("--kinds", default="0,1", help="simulator kinds: 0 corvanesim, 1 zebshell")
    parser.add_argument("--benchmark_repetitions", dest="repetitions", type=int, default=1,
                        help="times each command runs; the figures are medians")
    args, others = parser.parse_known_args()
    unknown = [o for o in others if not o.startswith("--benchmark_")]
    if unknown:
        parser.error("unrecognized arguments: " + " ".join(unknown))
    args.repetitions = max(1, args.repetitions)
    cpu = pin_to_one_cpu()
    if cpu is None:
        return 2
    args.build = os.path.abspath(args.build)
    args.trelhost = os.path.join(args.build, "trelhost")
    args.corvanesim = os.path.join(args.build, "substitutes", "corvane", "corvanesim")
    args.qta_home = os.path.join(args.build, "qta")
    for needed in (args.trelhost, args.corvanesim):
        if not os.path.exists(needed):
            print("standin_lookups: %s is missing; build first" % needed, file=sys.stderr)
            return 1

    cases = [("objects", "objects /top", objects_design, args.objects), ("tree", "tree", tree_design, args.tree)]
    results = []
    for kind in [int(k) for k in args.kinds.split(",")]:
        for name, command, design, (small, large) in cases:
            runs = []
            for n in (small, large):
                seconds, lines = timed(args, kind, design(n), command)
                runs.append((n, seconds, lines))
            results.append((SIMULATORS.get(kind, str(kind)), name, runs))

    print("medians of %d runs of each command, pinned to CPU %d with trelhost and the stand-ins" % (args.repetitions, cpu))
    print("%-12s %-8s %8s %10s %12s   %8s %10s %12s %8s %6s" % (
        "simulator", "command", "entries", "seconds", "us/entry", "entries", "seconds", "us/entry", "ratio", "limit"))
    far = 0
    for simulator, name, ((n1, s1, l1), (n2, s2, l2)) in results:
        per1, per2 = s1 / n1 * 1e6, s2 / n2 * 1e6
        ratio = per2 / per1
        far += ratio > LIMIT
        print("%-12s %-8s %8d %10.3f %12.2f   %8d %10.3f %12.2f %8.3f %6.2f  %s  %d and %d lines of output" % (
            simulator, name, n2, s2, per2, n1, s1, per1, ratio, LIMIT, "ok " if ratio <= LIMIT else "FAR", l1, l2))
    if far:
        print("%d figure%s outside the bound" % (far, "" if far == 1 else "s"))
    return 1 if far else 0


if __name__ == "__main__":
    sys.exit(main())
