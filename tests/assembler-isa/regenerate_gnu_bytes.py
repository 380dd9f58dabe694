#!/usr/bin/env python3
"""Regenerates the expected code of the G rows of encodings.tsv with GNU as for m68k.

Each case is assembled alone with `m68k-linux-gnu-as -m68000 --register-prefix-optional`,
with '$' written as '0x' and the location '=' as '.'; the words between two marker
labels around the checked line become the row's expected code. Run it after adding or
changing G rows, then review the diff: the test itself never needs GNU as.
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "encodings.tsv")


def case_lines(source):
    lines = source.replace("\\t", "\t").split("\\n")
    marked = [i for i, l in enumerate(lines) if l.startswith(">")]
    checked = marked[0] if marked else len(lines) - 1
    lines = [l[1:] if i == checked and l.startswith(">") else l for i, l in enumerate(lines)]
    return lines, checked


def to_gnu(line):
    line = line.replace("$", "0x")
    return re.sub(r"(?<![=!<>])=(?!=)", ".", line)


def gnu_words(source, work):
    lines, checked = case_lines(source)
    text = []
    for i, line in enumerate(lines):
        if i == checked:
            text.append("__case_begin:")
        text.append(to_gnu(line))
        if i == checked:
            text.append("__case_end:")
    asm = os.path.join(work, "case.s")
    obj = os.path.join(work, "case.o")
    binary = os.path.join(work, "case.bin")
    with open(asm, "w") as f:
        f.write("\n".join(text) + "\n")
    subprocess.run(["m68k-linux-gnu-as", "-m68000", "--register-prefix-optional", "-o", obj, asm],
                   check=True, capture_output=True, text=True)
    subprocess.run(["m68k-linux-gnu-objcopy", "-O", "binary", "-j", ".text", obj, binary], check=True)
    symbols = subprocess.run(["m68k-linux-gnu-nm", obj], check=True, capture_output=True, text=True).stdout
    where = {}
    for row in symbols.splitlines():
        parts = row.split()
        if len(parts) == 3:
            where[parts[2]] = int(parts[0], 16)
    data = open(binary, "rb").read()
    code = data[where["__case_begin"]:where["__case_end"]]
    return " ".join("%02X%02X" % (code[i], code[i + 1]) for i in range(0, len(code), 2)) or "-"


def main():
    rows = open(TABLE).read().split("\n")
    changed = 0
    with tempfile.TemporaryDirectory() as work:
        for n, row in enumerate(rows):
            if not row.startswith("G\t"):
                continue
            origin, source, words, message = row.split("\t")
            try:
                fresh = gnu_words(source, work)
            except subprocess.CalledProcessError as failure:
                print("GNU as refuses line %d: %s\n%s" % (n + 1, source, failure.stderr), file=sys.stderr)
                return 1
            if fresh != words:
                changed += 1
                rows[n] = "\t".join([origin, source, fresh, message])
    with open(TABLE, "w") as f:
        f.write("\n".join(rows))
    print("%d row(s) updated" % changed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
