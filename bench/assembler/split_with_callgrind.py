#!/usr/bin/env python3
"""Splits one run of the Assemble command's options (" -L -w ") over the benchmark's
generated program into its parts, in host instructions counted by callgrind:

    split_with_callgrind.py BUILD_DIR

read       ReadSourceLine, both passes
passes     AssembleLine, both passes, without the S-record lines
S-records  WriteSRecord (each full record formatted and buffered)
listing    WriteListingLine
files      OutputFile::Flush, the listing's and S-record file's block writes (the
           system calls themselves are the kernel's and not counted)
rest       everything else (start, options, symbol table set-up and freeing)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

PARTS = (
    ("read", r"assembler::ReadSourceLine\("),
    ("passes", r"assembler::\(anonymous namespace\)::AssembleLine\("),
    ("S-records", r"assembler::WriteSRecord\("),
    ("listing", r"assembler::WriteListingLine\("),
    ("files", r"assembler::OutputFile::Flush\("),
)


def inclusive_costs(profile):
    text = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
                          check=True, capture_output=True, text=True).stdout
    costs = {}
    total = None
    for line in text.splitlines():
        m = re.match(r"\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(.*)$", line)
        if not m:
            continue
        value = int(m.group(1).replace(",", ""))
        if "PROGRAM TOTALS" in m.group(2):
            total = value
            continue
        for name, pattern in PARTS:
            if re.search(pattern, m.group(2)) and name not in costs:
                costs[name] = value
    return total, costs


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not shutil.which("valgrind"):
        print("valgrind is not installed: nothing to split")
        return 0
    build = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([os.path.join(build, "bin", "assembler_bench"),
                        "--write-source=" + os.path.join(work, "bench.s68")], check=True)
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=profile",
                        os.path.join(build, "bin", "run_assembler"), " -L -w bench.s68"],
                       cwd=work, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        total, costs = inclusive_costs(os.path.join(work, "profile"))
    # The S-record lines are written from inside the passes.
    costs["passes"] = costs.get("passes", 0) - costs.get("S-records", 0)
    costs["rest"] = total - sum(costs.values())
    print("%-10s %15s %7s" % ("part", "instructions", "share"))
    for name in [p[0] for p in PARTS] + ["rest"]:
        print("%-10s %15s %6.1f%%" % (name, format(costs.get(name, 0), ","), 100.0 * costs.get(name, 0) / total))
    print("%-10s %15s" % ("total", format(total, ",")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
