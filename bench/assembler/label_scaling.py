#!/usr/bin/env python3
"""Times this assembler and GNU as for m68k on programs of N labels, each defined
on a nop and used once by a dc.l (N = 5,000, 10,000, 20,000, 39,000), and prints
each side's time per label beside that of the 5,000-label program (a cost linear
in the symbols keeps that ratio near 1) and GNU's time over this assembler's.

    label_scaling.py BUILD_DIR [RUNS]

BUILD_DIR holds bin/assembler_bench (which writes the programs, --labels=N) and
bin/run_assembler. Both sides run without listings (ours " -w "), so the symbol
table's share is not diluted; they take turns and each keeps its best process
CPU time (user + system) of RUNS runs (default 7). GNU's object is linked at
$1000 and compared byte for byte with the S-record file.
"""
import os
import sys
import tempfile

from compare_with_gnu import arguments, best_times, gnu_command, same_code, write_sources

LABELS = (5000, 10000, 20000, 39000)


def main():
    args = arguments(__doc__, 7)
    if isinstance(args, int):
        return args
    build, runs, gnu = args
    ours = [os.path.join(build, "bin", "run_assembler"), " -w bench.s68"]
    rows = []
    failed = False
    for labels in LABELS:
        with tempfile.TemporaryDirectory() as work:
            write_sources(build, work, ["--labels=%d" % labels])
            times = best_times((("ours", ours), ("gnu", gnu_command(gnu) + ["bench.s"])), runs, work)
            code = same_code(work)
            failed = failed or not code.startswith(("identical", "not compared"))
        rows.append((labels, times["ours"], times["gnu"], code))
    print("labels, best of %d runs; per label in microseconds; ratio: per label against %d labels"
          % (runs, LABELS[0]))
    print("%8s | %9s %9s %6s | %9s %9s %6s | %10s | %s" % ("labels", "Tarnik", "per label", "ratio",
                                                          "GNU as", "per label", "ratio", "GNU/Tarnik",
                                                          "code"))
    base_ours = rows[0][1] / rows[0][0]
    base_gnu = rows[0][2] / rows[0][0]
    for labels, ours_time, gnu_time, code in rows:
        print("%8d | %8.3fs %9.2f %6.2f | %8.3fs %9.2f %6.2f | %10.2f | %s" % (
            labels, ours_time, 1e6 * ours_time / labels, ours_time / labels / base_ours,
            gnu_time, 1e6 * gnu_time / labels, gnu_time / labels / base_gnu, gnu_time / ours_time, code))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
