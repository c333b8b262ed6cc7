#!/usr/bin/env python3
"""Side-by-side benchmarks on the same mission texts, in one run:

  a) the whole Talvora analysis (load, scan, CSV; no extraction) against loading the same
     mission text with the stock Lua interpreter (the reference for parsing the whole table);
  b) the Quenwick rules pass (load, rules, write) against a plain line copy (the floor).

Inputs: the `mission` and dictionary of every archive in the corpus folder (extracted with 7z
into the work folder; the archives are only read), generated missions of the given sizes, and
the largest corpus missions grown to those sizes by repeating their country entries.
Each program runs as a process of its own; wall time and peak resident memory are taken per
child, the scan and rules phases from the programs' own output. Every figure is the
median over the repetitions. Prints two tables and the linearity verdict of the scan.

The scan's time per line depends on what the lines hold (a unit's keys cost more than a
route point's), so linearity is judged per content family: the generated missions from the
smallest to the largest size, and each grown corpus mission from its original size to the
largest; on the scan's CPU time (wall time is printed beside it), since the machine may be
busy with other work. The spread across different missions is printed too, for information.

usage: run_benchmarks.py --bin DIR [--corpus DIR] [--work DIR] [--sizes N,N,...] [--reps N]
                         [--grow N] [--lua PROGRAM] [--7z PROGRAM] [--min-corpus-lines N]
                         [--instructions] [--smoke]

--instructions: also counts the scan's instructions per line under callgrind (valgrind) for
every input of a judged family, a figure no other load on the machine can disturb; slow
(minutes for 5 million lines), run in parallel.

--smoke: one generated mission of 10,000 lines, one repetition, no corpus: checks that every
program runs and the runner works, measures nothing worth reading.
"""
import argparse
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_CORPUS = os.environ.get("MISSION_CORPUS") or os.path.normpath(
    os.path.join(HERE, "..", "..", "shared", "corpus"))
TOLERANCE = 0.30  # allowed spread of the scan's time per line around the smallest input's


class RunError(Exception):
    pass


def run(argv, work, name):
    """Runs argv without a shell; returns (wall seconds, peak kB, key=value dict of the last
    stdout line). The peak is the program's own VmHWM (peak_kb): the child's rusage would
    keep the runner's own size from before exec."""
    err_path = os.path.join(work, name + ".stderr")
    with open(err_path, "wb") as err:
        start = time.perf_counter()
        proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=err, stdin=subprocess.DEVNULL)
        wall = time.perf_counter() - start
    if proc.returncode != 0:
        with open(err_path, "rb") as f:
            detail = f.read().decode("utf-8", "replace").strip()
        raise RunError("%s exited with %d: %s" % (argv[0], proc.returncode, detail[-500:]))
    lines = proc.stdout.decode("utf-8", "replace").strip().splitlines()
    values = {}
    if lines:
        for field in lines[-1].split():
            key, _, value = field.partition("=")
            values[key] = value
    if int(values.get("peak_kb", "-1")) <= 0:
        raise RunError("%s reported no peak memory" % argv[0])
    return wall, int(values["peak_kb"]), values


def count_lines(path):
    n = 0
    last = b"\n"
    with open(path, "rb") as f:
        while True:
            block = f.read(1 << 20)
            if not block:
                break
            n += block.count(b"\n")
            last = block[-1:]
    return n + (0 if last == b"\n" else 1)


def extract_corpus(corpus, work, seven_zip):
    inputs = []
    archives = sorted(f for f in os.listdir(corpus) if f.lower().endswith(".miz"))
    for k, name in enumerate(archives):
        folder = os.path.join(work, "corpus", "%02d" % k)
        os.makedirs(folder, exist_ok=True)
        argv = [seven_zip, "e", "-y", "-o" + folder, "--", os.path.join(corpus, name),
                "mission", "l10n/DEFAULT/dictionary"]
        done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL)
        mission = os.path.join(folder, "mission")
        if done.returncode != 0 or not os.path.isfile(mission):
            print("skipped %s: 7z exited with %d" % (name, done.returncode), file=sys.stderr)
            continue
        inputs.append({"name": name[:-4], "mission": mission, "family": name[:-4],
                       "dictionary": os.path.join(folder, "dictionary"), "generated": False})
    return inputs


def generate(sizes, work, reuse):
    inputs = []
    for n in sizes:
        folder = os.path.join(work, "generated", str(n))
        os.makedirs(folder, exist_ok=True)
        mission = os.path.join(folder, "mission")
        dictionary = os.path.join(folder, "dictionary")
        if not (reuse and os.path.isfile(mission) and os.path.isfile(dictionary)):
            subprocess.run([sys.executable, os.path.join(HERE, "gen_mission.py"), str(n),
                            mission, dictionary], check=True, stdout=subprocess.DEVNULL,
                           stdin=subprocess.DEVNULL)
        inputs.append({"name": "generated %s lines" % format(n, ","), "mission": mission,
                       "dictionary": dictionary, "generated": True, "family": "generated"})
    return inputs


def grow(corpus_items, count, sizes, work):
    """The count largest corpus missions, grown to each size above their own."""
    inputs = []
    largest = sorted(corpus_items, key=lambda i: i["lines"], reverse=True)[:count]
    for k, item in enumerate(largest):
        for n in sizes:
            if n < 1.5 * item["lines"]:  # too close to grow by whole copies
                continue
            folder = os.path.join(work, "grown", "%d-%d" % (k, n))
            os.makedirs(folder, exist_ok=True)
            mission = os.path.join(folder, "mission")
            done = subprocess.run([sys.executable, os.path.join(HERE, "scale_mission.py"),
                                   item["mission"], str(n), mission], check=True,
                                  stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
            copies = done.stdout.decode().split("copies=")[-1].strip()
            inputs.append({"name": "%s x%s" % (item["name"], copies), "mission": mission,
                           "dictionary": item["dictionary"], "generated": True,
                           "family": item["family"]})
    return inputs


def measure(item, args, work):
    """Runs the four programs args.reps times (three times as often below half a million
    lines, where one run takes milliseconds and noise weighs more), interleaved so that
    drift hits all alike."""
    bin_dir = args.bin
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    programs = {
        "talvora": [os.path.join(bin_dir, "scan_bench"), item["mission"], item["dictionary"],
                    "--abdata", os.path.join(bin_dir, "abData"),
                    "--csv", os.path.join(out, "scan.csv")],
        "lua": [args.lua, os.path.join(HERE, "lua_load.lua"), item["mission"]],
        "quenwick": [os.path.join(bin_dir, "nvg_pass_bench"), item["mission"],
                     os.path.join(out, "mission.nvg"), "--day"],
        "copy": [os.path.join(bin_dir, "line_copy"), item["mission"],
                 os.path.join(out, "mission.copy")],
    }
    samples = {name: [] for name in programs}
    for _ in range(args.reps * (3 if item["lines"] < 500000 else 1)):
        for name, argv in programs.items():
            samples[name].append(run(argv, out, name))
    if not filecmp_equal(item["mission"], os.path.join(out, "mission.copy")):
        raise RunError("line_copy changed %s" % item["mission"])

    def med(name, pick):
        return statistics.median(pick(s) for s in samples[name])

    r = {}
    for name in programs:
        r[name + "_wall"] = med(name, lambda s: s[0])
        r[name + "_peak_kb"] = med(name, lambda s: s[1])
    r["scan_s"] = med("talvora", lambda s: float(s[2]["scan_s"]))
    r["scan_cpu_s"] = med("talvora", lambda s: float(s[2]["scan_cpu_s"]))
    r["talvora_load_s"] = med("talvora", lambda s: float(s[2]["load_s"]))
    r["rules_s"] = med("quenwick", lambda s: float(s[2]["rules_s"]))
    r["changes"] = int(samples["quenwick"][0][2]["changes"])
    scanned = int(samples["talvora"][0][2]["lines"])
    if scanned != item["lines"]:
        raise RunError("scan_bench read %d lines of %s, not %d"
                       % (scanned, item["mission"], item["lines"]))
    return r


def filecmp_equal(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        while True:
            x, y = fa.read(1 << 20), fb.read(1 << 20)
            if x != y:
                return False
            if not x:
                return True


def per_mline(seconds, lines):
    return 1000.0 * seconds / (lines / 1e6)  # ms per million lines


def per_mb(peak_kb, size):
    return peak_kb * 1024.0 / size  # MB of peak memory per MB of text


def memory(peak_kb, size):
    return "%6.2f (%6.1f)" % (per_mb(peak_kb, size), peak_kb * 1024.0 / 1e6)


def print_tables(items):
    name_w = max(len(i["name"]) for i in items)
    head = "%-*s %9s %7s" % (name_w, "input", "lines", "MB")
    rule = lambda width: print("-" * width)

    print("\n(a) Talvora analysis (load + scan + CSV) vs lua5.4 loading the mission table")
    print("    time: ms per million lines (process wall time; 'scan' = the scan alone);")
    print("    memory: peak resident MB per MB of mission text (peak MB in brackets)")
    h = head + " | %9s %9s %9s %7s | %15s %15s" % (
        "talvora", "scan", "lua", "t/lua", "mem talvora", "mem lua")
    print(h)
    rule(len(h))
    for i in items:
        r = i["result"]
        print("%-*s %9d %7.2f | %9.0f %9.0f %9.0f %7.2f | %s %s" % (
            name_w, i["name"], i["lines"], i["bytes"] / 1e6,
            per_mline(r["talvora_wall"], i["lines"]), per_mline(r["scan_s"], i["lines"]),
            per_mline(r["lua_wall"], i["lines"]), r["talvora_wall"] / r["lua_wall"],
            memory(r["talvora_peak_kb"], i["bytes"]), memory(r["lua_peak_kb"], i["bytes"])))

    print("\n(b) Quenwick rules pass (load + rules + write, day, all modules) vs a line copy")
    print("    time: ms per million lines (process wall time; 'rules' = the rules alone);")
    print("    memory: peak resident MB per MB of mission text (peak MB in brackets)")
    h = head + " | %8s %9s %9s %9s %7s | %15s %15s" % (
        "changes", "quenwick", "rules", "copy", "q/copy", "mem quenwick", "mem copy")
    print(h)
    rule(len(h))
    for i in items:
        r = i["result"]
        print("%-*s %9d %7.2f | %8d %9.0f %9.0f %9.0f %7.2f | %s %s" % (
            name_w, i["name"], i["lines"], i["bytes"] / 1e6, r["changes"],
            per_mline(r["quenwick_wall"], i["lines"]), per_mline(r["rules_s"], i["lines"]),
            per_mline(r["copy_wall"], i["lines"]), r["quenwick_wall"] / r["copy_wall"],
            memory(r["quenwick_peak_kb"], i["bytes"]), memory(r["copy_peak_kb"], i["bytes"])))


def linearity(items, min_corpus_lines):
    """The scan alone (file loading excluded), per line. Judged per content family on the
    scan's CPU time, which other load on the machine disturbs less than its wall time: every
    size must lie within TOLERANCE of the family's smallest input. The wall-time figures and
    the spread across different missions (generated and corpus missions of at least
    min_corpus_lines lines) are printed for information."""
    print("\nLinearity of the scan (scan phase only, file loading excluded; median ns per line)")
    families = {}
    for i in items:
        families.setdefault(i["family"], []).append(i)
    judged = {f: sorted(v, key=lambda i: i["lines"]) for f, v in families.items() if len(v) > 1}
    if not judged:
        print("  not judged: no content family with two sizes")
        return
    verdicts = {}
    for key, label in (("scan_cpu_s", "CPU time (judged)"), ("scan_s", "wall time")):
        per_line = lambda i: i["result"][key] / i["lines"] * 1e9
        print("  %s:" % label)
        holds = True
        for family, series in judged.items():
            base = per_line(series[0])
            worst = max(abs(per_line(i) / base - 1.0) for i in series)
            ok = worst <= TOLERANCE
            holds = holds and ok
            steps = ", ".join("%s %.1f (%+.0f%%)" % (format(i["lines"], ","), per_line(i),
                                                      (per_line(i) / base - 1.0) * 100)
                              for i in series)
            print("    %-7s %s: %s" % ("within" if ok else "OUTSIDE", family, steps))
        verdicts[key] = holds
    print("  judged per content family on CPU time: each input against the smallest input of the"
          " same content; limit +-%d%%: linearity %s (on wall time: %s)"
          % (TOLERANCE * 100, "HOLDS" if verdicts["scan_cpu_s"] else "DOES NOT HOLD",
             "holds" if verdicts["scan_s"] else "does not hold"))
    per_line = lambda i: i["result"]["scan_cpu_s"] / i["lines"] * 1e9
    mixed = [i for i in items if i["family"] == "generated" or
             (not i["generated"] and i["lines"] >= min_corpus_lines)]
    if len(mixed) > 1:
        low, high = min(mixed, key=per_line), max(mixed, key=per_line)
        print("  across different missions (generated, and corpus of >= %s lines; content"
              " differs, not judged): %.1f (%s) to %.1f (%s) ns per line of CPU time"
              % (format(min_corpus_lines, ","), per_line(low), low["name"], per_line(high),
                 high["name"]))


def scan_instructions(item, args, work):
    """Instructions executed inside ScanMission for one input, counted by callgrind."""
    out = os.path.join(work, "callgrind", "%d-%s" % (item["lines"], item["family"]))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    argv = [args.valgrind, "--tool=callgrind", "--toggle-collect=ScanMission*",
            "--callgrind-out-file=" + out, os.path.join(args.bin, "scan_bench"), item["mission"],
            item["dictionary"], "--abdata", os.path.join(args.bin, "abData")]
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL)
    with open(out) as f:
        for line in f:
            if line.startswith("summary:"):
                return int(line.split()[1])
    raise RunError("callgrind wrote no summary for %s" % item["mission"])


def instruction_linearity(items, args, work):
    families = {}
    for i in items:
        families.setdefault(i["family"], []).append(i)
    judged = [sorted(v, key=lambda i: i["lines"]) for v in families.values() if len(v) > 1]
    todo = [i for series in judged for i in series]
    print("\nInstructions of the scan per line (callgrind, ScanMission only; deterministic):")
    if not todo:
        print("  not judged: no content family with two sizes")
        return
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        counts = list(pool.map(lambda i: scan_instructions(i, args, work), todo))
    for i, n in zip(todo, counts):
        i["scan_ir"] = n
    holds = True
    for series in judged:
        base = series[0]["scan_ir"] / series[0]["lines"]
        worst = max(abs(i["scan_ir"] / i["lines"] / base - 1.0) for i in series)
        holds = holds and worst <= TOLERANCE
        print("    %-7s %s: %s" % (
            "within" if worst <= TOLERANCE else "OUTSIDE", series[0]["family"],
            ", ".join("%s %.0f (%+.1f%%)" % (format(i["lines"], ","), i["scan_ir"] / i["lines"],
                                             (i["scan_ir"] / i["lines"] / base - 1.0) * 100)
                      for i in series)))
    print("  instructions per line, limit +-%d%%: %s"
          % (TOLERANCE * 100, "linear" if holds else "NOT linear"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bin", required=True, help="folder of scan_bench, nvg_pass_bench, "
                    "line_copy and abData")
    ap.add_argument("--corpus", default=DEFAULT_CORPUS)
    ap.add_argument("--work", help="work folder (default: a new temporary one, removed)")
    ap.add_argument("--sizes", default="1000000,2000000,5000000")
    ap.add_argument("--reps", type=int, default=5)
    ap.add_argument("--grow", type=int, default=2,
                    help="how many of the largest corpus missions to grow to the sizes")
    ap.add_argument("--lua", default="lua5.4")
    ap.add_argument("--7z", dest="seven_zip", default="7z")
    ap.add_argument("--min-corpus-lines", type=int, default=75000,
                    help="corpus missions this large join the linearity check")
    ap.add_argument("--instructions", action="store_true")
    ap.add_argument("--valgrind", default="valgrind")
    ap.add_argument("--smoke", action="store_true")
    args = ap.parse_args()
    if args.smoke:
        args.sizes, args.reps, args.corpus = "10000", 1, None
    sizes = [int(s) for s in args.sizes.split(",") if s]
    for tool in ([args.lua] + ([args.seven_zip] if args.corpus else []) +
                 ([args.valgrind] if args.instructions else [])):
        if shutil.which(tool) is None:
            sys.exit("run_benchmarks: %s not found" % tool)

    own_work = args.work is None
    work = tempfile.mkdtemp(prefix="bench_") if own_work else os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    try:
        def sized(inputs):
            for i in inputs:
                i["lines"] = count_lines(i["mission"])
                i["bytes"] = os.path.getsize(i["mission"])
            return inputs

        corpus = sized(extract_corpus(args.corpus, work, args.seven_zip)) if args.corpus else []
        grown = sized(grow(corpus, args.grow, sizes, work))
        generated = sized(generate(sizes, work, reuse=not own_work))
        corpus.sort(key=lambda i: i["lines"])
        grown.sort(key=lambda i: (i["family"], i["lines"]))
        items = corpus + generated + grown
        print("%d inputs, %d repetitions each (x3 below 500,000 lines), medians"
              % (len(items), args.reps), flush=True)
        for i in items:
            print("  measuring %s (%d lines)" % (i["name"], i["lines"]), file=sys.stderr)
            i["result"] = measure(i, args, work)
        print_tables(items)
        linearity(items, args.min_corpus_lines)
        if args.instructions:
            instruction_linearity(items, args, work)
    except (RunError, subprocess.CalledProcessError, OSError) as e:
        sys.exit("run_benchmarks: %s" % e)
    finally:
        if own_work:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
