#!/usr/bin/env python3
"""Assembles the benchmark's generated program with this assembler and with GNU as
for m68k and prints both throughputs in source lines per second, side by side, with
their ratio: once with both listings (ours " -L -w ", as the Assemble command runs it;
GNU's -al=FILE, its assembly listing without the symbol table), once without.

    compare_with_gnu.py BUILD_DIR [RUNS]

BUILD_DIR holds bin/assembler_bench (which writes the program) and bin/run_assembler.
The program is written once in this assembler's syntax and once in GNU's ('$' as '0x',
no org/end); each side's time is the best of RUNS runs (default 15), measured as the
process's user plus system CPU time, so a busy machine disturbs it less. Both must
also produce the same code: GNU's object is linked at $1000 and compared byte for byte
with the S-record file.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile


def cpu_seconds(command, cwd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def srecord_image(path):
    memory = {}
    for line in open(path):
        line = line.strip()
        if len(line) < 4 or line[1] not in "123":
            continue
        width = {"1": 2, "2": 3, "3": 4}[line[1]]
        address = int(line[4:4 + 2 * width], 16)
        for i, byte in enumerate(bytes.fromhex(line[4 + 2 * width:-2])):
            memory[address + i] = byte
    return memory


def same_code(work):
    tool = lambda name: shutil.which("m68k-linux-gnu-" + name)
    if not tool("ld") or not tool("objcopy"):
        return "not compared (m68k-linux-gnu-ld or objcopy missing)"
    subprocess.run([tool("ld"), "-Ttext=0x1000", "-o", "bench.elf", "bench.o"], cwd=work, check=True,
                   stderr=subprocess.DEVNULL)
    subprocess.run([tool("objcopy"), "-O", "binary", "bench.elf", "bench.bin"], cwd=work, check=True)
    gnu = open(os.path.join(work, "bench.bin"), "rb").read()
    ours = srecord_image(os.path.join(work, "bench.s19"))
    if len(ours) != len(gnu):
        return "DIFFERENT: %d bytes here, %d from GNU" % (len(ours), len(gnu))
    for offset, byte in enumerate(gnu):
        if ours.get(0x1000 + offset) != byte:
            return "DIFFERENT from address $%X on" % (0x1000 + offset)
    return "identical (%d bytes)" % len(gnu)


def arguments(usage, default_runs):
    """BUILD_DIR, RUNS and GNU as from the command line, or an exit status."""
    if len(sys.argv) < 2:
        print(usage)
        return 2
    gnu = shutil.which("m68k-linux-gnu-as")
    if not gnu:
        print("m68k-linux-gnu-as is not installed (binutils-m68k-linux-gnu): nothing to compare")
        return 0
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else default_runs
    return os.path.abspath(sys.argv[1]), runs, gnu


def write_sources(build, work, extra=()):
    """Writes the program as bench.s68 and, in GNU's syntax, as bench.s; returns its text."""
    ours = os.path.join(work, "bench.s68")
    subprocess.run([os.path.join(build, "bin", "assembler_bench"), "--write-source=" + ours, *extra], check=True)
    text = open(ours).read()
    gnu_text = "\n".join(l for l in text.replace("$", "0x").split("\n") if l not in ("\torg\t0x1000", "\tend"))
    with open(os.path.join(work, "bench.s"), "w") as f:
        f.write(gnu_text)
    return text


def best_times(commands, runs, work):
    """Each command's best CPU time of RUNS; they take turns, so a change in the
    machine's load falls on all of them."""
    times = {}
    for _ in range(runs):
        for name, command in commands:
            t = cpu_seconds(command, work)
            times[name] = min(times.get(name, t), t)
    return times


def gnu_command(gnu):
    return [gnu, "-m68000", "--register-prefix-optional", "-o", "bench.o"]


def main():
    args = arguments(__doc__, 15)
    if isinstance(args, int):
        return args
    build, runs, gnu = args
    with tempfile.TemporaryDirectory() as work:
        lines = write_sources(build, work).count("\n")
        ours = [os.path.join(build, "bin", "run_assembler")]
        gnu_as = gnu_command(gnu)
        times = best_times((("ours listing", ours + [" -L -w bench.s68"]),
                            ("gnu listing", gnu_as + ["-al=bench.gnu.lst", "bench.s"]),
                            ("ours", ours + [" -w bench.s68"]),
                            ("gnu", gnu_as + ["bench.s"])), runs, work)
        code = same_code(work)
    print("%d source lines, best of %d runs" % (lines, runs))
    for title, ours_key, gnu_key in (("with listings", "ours listing", "gnu listing"),
                                     ("without listings", "ours", "gnu")):
        ours_time, gnu_time = times[ours_key], times[gnu_key]
        print(title + ":")
        print("  %-28s %12.0f lines/s  (%.3f s)" % ("Tarnik assembler (2 passes)", lines / ours_time, ours_time))
        print("  %-28s %12.0f lines/s  (%.3f s)" % ("GNU as -m68000", lines / gnu_time, gnu_time))
        print("  ratio (Tarnik / GNU)         %12.2f" % (gnu_time / ours_time))
    print("code of both: " + code)
    return 0 if code.startswith(("identical", "not compared")) else 1


if __name__ == "__main__":
    sys.exit(main())
