#!/usr/bin/env python3
"""Builds the airbase data files of every theatre from the airbase facts.

For each <Theatre>.tsv of the facts folder (columns id, name, x, y; one header line) it
writes data/abData/<Theatre>.csv (airdrome ID to name) and <Theatre>-Coords.csv (name to
position in mission map metres). Both have two header lines, then one entry per line,
fields separated by ";", CR LF line ends, no byte-order mark. The theatre is the file
name, spelled as missions spell it.

    scripts/make_abdata.py [facts folder] [output folder]
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FACTS = ROOT.parent / "shared" / "data" / "airbase"
OUT = ROOT / "data" / "abData"

# Sources named in the facts' SOURCES.md; the note field of a coordinates line names it.
FORK_THEATRES = {"Afghanistan", "Iraq"}

INT = re.compile(r"^-?[0-9]+$")
DECIMAL = re.compile(r"^-?[0-9]+(\.[0-9]+)?$")


def read_facts(path):
    lines = path.read_text(encoding="utf-8").splitlines()
    if not lines or lines[0].split("\t") != ["id", "name", "x", "y"]:
        sys.exit(f"{path}: unexpected header")
    entries = []
    for number, line in enumerate(lines[1:], start=2):
        if not line.strip():
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            sys.exit(f"{path}:{number}: expected 4 fields")
        ident, name, x, y = fields
        # The loaders split at every ";" and read numbers with "." only.
        if not INT.match(ident) or not DECIMAL.match(x) or not DECIMAL.match(y):
            sys.exit(f"{path}:{number}: bad number")
        if not name or ";" in name or name != name.strip():
            sys.exit(f"{path}:{number}: bad name {name!r}")
        entries.append((int(ident), name, x, y))
    ids = [e[0] for e in entries]
    names = [e[1] for e in entries]
    if len(set(ids)) != len(ids) or len(set(names)) != len(names):
        sys.exit(f"{path}: duplicate ID or name")
    return sorted(entries)


def write_lines(path, lines):
    data = "".join(line + "\r\n" for line in lines)
    path.write_bytes(data.encode("utf-8"))


def main():
    facts = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else FACTS
    out = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else OUT
    out.mkdir(parents=True, exist_ok=True)
    tsvs = sorted(facts.glob("*.tsv"))
    if not tsvs:
        sys.exit(f"no facts in {facts}")
    for tsv in tsvs:
        theatre = tsv.stem
        entries = read_facts(tsv)
        source = "dcs-retribution/pydcs" if theatre in FORK_THEATRES else "pydcs"
        write_lines(
            out / f"{theatre}.csv",
            [f"{theatre} airfields: airdrome ID and name (facts from {source}, LGPL-3.0)",
             "n;ID;Name"]
            + [f"{n};{ident};{name}" for n, (ident, name, _, _) in enumerate(entries, 1)],
        )
        write_lines(
            out / f"{theatre}-Coords.csv",
            [f"{theatre} airbase positions in mission map metres, x north, y east "
             f"(facts from {source}, LGPL-3.0)",
             "n;ID;Name;x;y;Note"]
            + [f"{n};{ident};{name};{x};{y};reference point from {source}"
               for n, (ident, name, x, y) in enumerate(entries, 1)],
        )
        print(f"{theatre}: {len(entries)} airfields")


if __name__ == "__main__":
    main()
