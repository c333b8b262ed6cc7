#!/usr/bin/env python3
"""Makes the seed corpus of every fuzz target in OUT/<target>/ from the committed seeds
(fuzz/seeds/<target>/), the test fixtures, the theatres' airbase files and the missions and
dictionaries of the archives in the shared corpus (extracted with 7z into a scratch folder).

usage: make_seeds.py OUT [--max-seed BYTES]
"""
import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.environ.get("MISSION_CORPUS") or os.path.join(os.path.dirname(ROOT), "shared", "corpus")
TARGETS = ["scan", "airbase", "lines", "nvg", "verinfo", "ini"]
NVG_KEYS = [b'["HelmetMountedDevice"]', b'["MountNVG"]', b'["LoadNVGCase"]', b'["PilotNVG"]',
            b'["OperatorNVG"]', b'["PltNVG"]', b'["CpgNVG"]', b'["Night_Vision"]',
            b'["IsNvgAllowed"]']


class Seeds:
    def __init__(self, out, max_seed):
        self.out = out
        self.max_seed = max_seed
        self.count = {t: 0 for t in TARGETS}

    def add(self, target, data):
        if len(data) > self.max_seed:
            return
        name = hashlib.sha1(data).hexdigest()
        with open(os.path.join(self.out, target, name), "wb") as f:
            f.write(data)
        self.count[target] += 1


def read(path):
    with open(path, "rb") as f:
        return f.read()


def archives(scratch):
    """(name, mission, dictionary) of every archive in the shared corpus."""
    if not os.path.isdir(CORPUS) or not shutil.which("7z"):
        return
    for name in sorted(os.listdir(CORPUS)):
        if not name.endswith(".miz"):
            continue
        folder = os.path.join(scratch, hashlib.sha1(name.encode()).hexdigest())
        os.makedirs(folder)
        subprocess.run(["7z", "x", "-y", "-o" + folder, os.path.join(CORPUS, name), "mission",
                        "l10n/DEFAULT/dictionary"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        mission = os.path.join(folder, "mission")
        if not os.path.isfile(mission):
            continue
        dictionary = os.path.join(folder, "l10n", "DEFAULT", "dictionary")
        yield name, read(mission), read(dictionary) if os.path.isfile(dictionary) else b""


def line_end_variants(text):
    """The text with each kind of line end and byte-order mark."""
    lines = text.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")
    lf = b"\n".join(lines)
    crlf = b"\r\n".join(lines)
    cr = b"\r".join(lines)
    mixed = b"".join(l + [b"\n", b"\r\n", b"\r"][i % 3] for i, l in enumerate(lines))
    u16 = lf.decode("utf-8", "replace")
    return [lf, crlf, cr, mixed, lf.rstrip(b"\n"), b"\xEF\xBB\xBF" + crlf,
            b"\xFF\xFE" + u16.encode("utf-16-le"), b"\xFE\xFF" + u16.encode("utf-16-be"),
            b"\xFF\xFE" + u16.replace("\n", "\r\n").encode("utf-16-le")]


def elf(block, is64):
    """A minimal little-endian ELF file whose section table holds .appverinfo."""
    names = b"\0.shstrtab\0.appverinfo\0"
    if is64:
        head, entry = 64, 64
    else:
        head, entry = 52, 40
    names_off = head
    block_off = names_off + len(names)
    shoff = block_off + len(block)
    shoff += (-shoff) % 8

    def section(name, kind, off, size):
        if is64:
            return struct.pack("<IIQQQQIIQQ", name, kind, 0, 0, off, size, 0, 0, 1, 0)
        return struct.pack("<IIIIIIIIII", name, kind, 0, 0, off, size, 0, 0, 1, 0)

    table = section(0, 0, 0, 0) + section(1, 3, names_off, len(names)) + \
        section(11, 1, block_off, len(block))
    ident = b"\x7fELF" + bytes([2 if is64 else 1, 1, 1]) + bytes(9)
    if is64:
        header = ident + struct.pack("<HHIQQQIHHHHHH", 1, 62, 1, 0, 0, shoff, 0, head, 0, 0,
                                     entry, 3, 1)
    else:
        header = ident + struct.pack("<HHIIIIIHHHHHH", 1, 3, 1, 0, 0, shoff, 0, head, 0, 0,
                                     entry, 3, 1)
    body = header + names + block
    return body + bytes(shoff - len(body)) + table


def nvg_windows(mission, width=30):
    """Stretches of the mission around its NVG key lines."""
    lines = mission.split(b"\n")
    hits = [i for i, l in enumerate(lines) if any(k in l for k in NVG_KEYS)]
    out, last = [], -10**9
    for i in hits:
        if i - last < width:
            continue
        last = i
        out.append(b"\n".join(lines[max(0, i - 5):i + width]) + b"\n")
        if len(out) >= 6:
            break
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--max-seed", type=int, default=1 << 30)
    args = parser.parse_args()
    for t in TARGETS:
        folder = os.path.join(args.out, t)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    seeds = Seeds(args.out, args.max_seed)

    committed = os.path.join(ROOT, "fuzz", "seeds")
    for t in TARGETS:
        folder = os.path.join(committed, t)
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                seeds.add(t, read(os.path.join(folder, name)))

    fixtures = os.path.join(ROOT, "tests", "talvora", "fixtures")
    mission = read(os.path.join(fixtures, "mission.txt"))
    dictionary = read(os.path.join(fixtures, "dictionary.txt"))
    for options in (0, 1, 2, 7, 15):
        seeds.add("scan", bytes([options]) + mission + b"\0" + dictionary)
    for variant in line_end_variants(mission[:2000]) + line_end_variants(dictionary):
        seeds.add("lines", variant)
    seeds.add("nvg", b"\xff\x03" + mission)

    abdata = os.path.join(ROOT, "data", "abData")
    for name in sorted(os.listdir(abdata)):
        if name.endswith(".csv"):
            text = read(os.path.join(abdata, name))
            seeds.add("airbase", b"\x02" + text)
            seeds.add("lines", text)
    for variant in line_end_variants(read(os.path.join(abdata, "Caucasus.csv"))):
        seeds.add("airbase", b"\x00" + variant)

    blocks = [read(os.path.join(ROOT, "platform", "version", n))
              for n in sorted(os.listdir(os.path.join(ROOT, "platform", "version")))]
    blocks.append(read(os.path.join(ROOT, "tests", "platform", "ui", "two-translations.verinfo")))
    for block in blocks:
        seeds.add("verinfo", elf(block, True))
        seeds.add("verinfo", elf(block, False))

    with tempfile.TemporaryDirectory(prefix="fuzz-seeds-") as scratch:
        for i, (name, mission, dictionary) in enumerate(archives(scratch)):
            seeds.add("scan", bytes([i % 16]) + mission + b"\0" + dictionary)
            seeds.add("nvg", bytes([0xFF if i % 2 else 0xFE, 0x03]) + mission)
            for window in nvg_windows(mission):
                seeds.add("nvg", b"\xff\x03" + window)
                seeds.add("nvg", b"\xfe\x03" + window)
            head = b"\n".join(mission.split(b"\n")[:300])
            for variant in line_end_variants(head):
                seeds.add("lines", variant)
            if dictionary:
                seeds.add("lines", dictionary)

    for t in TARGETS:
        print(f"{t}: {seeds.count[t]} seeds")


if __name__ == "__main__":
    sys.exit(main())
