#!/usr/bin/env python3
"""Grows a real mission text to about LINES lines by repeating the country entries of every
coalition, so that a size series keeps the mix of the original's content. The copies are
numbered on after the last original entry (header and end marker), so that a Lua load keeps
every copy; everything inside an entry (group and unit ids included) is copied unchanged.
The mission's own dictionary serves every copy. Bytes pass through unchanged; line ends
are written as LF.

usage: scale_mission.py MISSION LINES OUT
"""
import re
import sys

COUNTRY_LIST = re.compile(rb'^(\s*)\["country"\] = $')
HEADER = re.compile(rb"^(\s*)\[(\d+)\] = $")


def country_lists(lines):
    """(first entry line, end-marker line of the list, entry column text) of every country
    list laid out one key per line; inline or empty lists are left alone."""
    found = []
    for i, line in enumerate(lines):
        m = COUNTRY_LIST.match(line)
        if not m or i + 2 >= len(lines) or lines[i + 1].strip() != b"{":
            continue
        closing = m.group(1) + b'}, -- end of ["country"]'
        end = next((j for j in range(i + 2, len(lines)) if lines[j] == closing), None)
        header = HEADER.match(lines[i + 2])
        if end is None or not header:
            continue
        found.append((i + 2, end, header.group(1)))
    return found


def renumber(block, column, offset):
    out = []
    end_marker = column + b"}, -- end of ["
    for line in block:
        m = HEADER.match(line)
        if m and m.group(1) == column:
            line = b"%s[%d] = " % (column, int(m.group(2)) + offset)
        elif line.startswith(end_marker) and line.endswith(b"]"):
            number = line[len(end_marker):-1]
            if number.isdigit():
                line = b"%s%d]" % (end_marker, int(number) + offset)
        out.append(line)
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    target = int(sys.argv[2])
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    lines = data.replace(b"\r\n", b"\n").split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    lists = country_lists(lines)
    entry_lines = sum(end - start for start, end, _ in lists)
    if entry_lines == 0:
        sys.exit("scale_mission: no country entries in %s" % sys.argv[1])
    copies = max(1, round((target - len(lines)) / entry_lines) + 1)
    out = []
    pos = 0
    for start, end, column in lists:
        out.extend(lines[pos:end])
        block = lines[start:end]
        numbers = [int(m.group(2)) for m in map(HEADER.match, block)
                   if m and m.group(1) == column]
        step = max(numbers) if numbers else 0
        for k in range(1, copies):
            out.extend(renumber(block, column, k * step))
        pos = end
    out.extend(lines[pos:])
    with open(sys.argv[3], "wb") as f:
        f.write(b"\n".join(out) + b"\n")
    print("lines=%d copies=%d" % (len(out), copies))


if __name__ == "__main__":
    main()
