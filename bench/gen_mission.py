#!/usr/bin/env python3
"""Writes a valid mission text of exactly LINES lines, and its dictionary, in the layout
the mission editor writes: three coalitions with many countries, each with groups of every
category (planes, helicopters, ships, statics with FARPs, vehicles with TACAN beacons).

usage: gen_mission.py LINES MISSION [DICTIONARY]
"""
import sys


class Writer:
    def __init__(self):
        self.lines = []

    def value(self, v):
        if isinstance(v, bool):
            return "true" if v else "false"
        if isinstance(v, str):
            return '"' + v.replace("\\", "\\\\").replace('"', '\\"') + '"'
        return repr(v)

    def key(self, k):
        return "[%d]" % k if isinstance(k, int) else '["%s"]' % k

    def table(self, k, items, indent):
        pad = " " * indent
        self.lines.append("%s%s = " % (pad, self.key(k)))
        self.lines.append(pad + "{")
        self.body(items, indent + 4)
        self.lines.append("%s}, -- end of %s" % (pad, self.key(k)))

    def body(self, items, indent):
        pad = " " * indent
        for k, v in items:
            if isinstance(v, list):
                self.table(k, v, indent)
            else:
                self.lines.append("%s%s = %s," % (pad, self.key(k), self.value(v)))


def point(n, action, kind, x, y, airdrome=None):
    items = [("alt", 2000), ("action", action), ("alt_type", "BARO"), ("speed", 138.88),
             ("task", [("id", "ComboTask"), ("params", [("tasks", [])])]),
             ("type", kind), ("ETA", 0), ("ETA_locked", n == 1), ("y", y), ("x", x),
             ("name", "DictKey_WptName_%d" % n), ("formation_template", ""),
             ("speed_locked", True)]
    if airdrome is not None:
        items.insert(1, ("airdromeId", airdrome))
    return (n, items)


NVG = {"FA-18C_hornet": ("HelmetMountedDevice", 2), "F-16C_50": ("HelmetMountedDevice", 2),
       "AV8BNA": ("MountNVG", True), "Mi-24P": ("PilotNVG", True),
       "AH-64D_BLK_II": ("PltNVG", True), "M-2000C": ("LoadNVGCase", True)}


def aircraft_unit(k, uid, type_, x, y):
    prop = NVG.get(type_)
    props = [("Sta2LaserCode", 1688), ("InitHotDrift", 0)]
    if prop:
        props.append(prop)
    return (k, [
        ("alt", 2000), ("hardpoint_racks", True), ("alt_type", "BARO"),
        ("livery_id", "default"), ("skill", "Client" if k == 1 else "High"),
        ("parking", str(k + 10)), ("speed", 138.88),
        ("AddPropAircraft", props),
        ("type", type_), ("Radio", [(1, [("channels", [(c, 250 + c) for c in range(1, 5)])])]),
        ("unitId", uid), ("psi", 0.5), ("onboard_num", "%03d" % k), ("parking_id", str(k)),
        ("y", y), ("x", x), ("name", "DictKey_UnitName_%d" % uid),
        ("payload", [("pylons", [(p, [("CLSID", "{PYLON-%d}" % p)]) for p in range(1, 4)]),
                     ("fuel", 4900), ("flare", 60), ("chaff", 60), ("gun", 100)]),
        ("heading", 0.5),
        ("callsign", [(1, 1), (2, 1), (3, k), ("name", "Enfield1%d" % k)]),
    ])


def aircraft_group(gid, name, types, units, uid, x, y):
    return [
        ("modulation", 0), ("tasks", []), ("radioSet", False), ("task", "CAP"),
        ("uncontrolled", False),
        ("route", [("points", [point(1, "From Parking Area", "TakeOffParking", x, y, 22),
                               point(2, "Turning Point", "Turning Point", x + 9000, y),
                               point(3, "Landing", "Land", x, y, 22)])]),
        ("groupId", gid), ("hidden", False),
        ("units", [aircraft_unit(k, uid + k - 1, types[(k - 1) % len(types)], x, y)
                   for k in range(1, units + 1)]),
        ("y", y), ("x", x), ("name", name), ("communication", True), ("start_time", 0),
        ("frequency", 251),
    ]


def ship_group(gid, name, units, uid, x, y):
    tacan = (1, [("enabled", True), ("auto", False), ("id", "WrappedAction"), ("number", 1),
                 ("params", [("action", [("id", "ActivateBeacon"), ("params", [
                     ("type", 4), ("AA", False), ("callsign", "CVN"), ("modeChannel", "X"),
                     ("name", "TACAN"), ("channel", 71), ("system", 3), ("bearing", True),
                     ("frequency", 1159000000)])])])])
    return [
        ("visible", False), ("tasks", []), ("uncontrollable", False),
        ("route", [("points", [(1, [("alt", 0), ("type", "Turning Point"), ("ETA", 0),
                                    ("y", y), ("x", x), ("name", "DictKey_WptName_1"),
                                    ("task", [("id", "ComboTask"),
                                              ("params", [("tasks", [tacan])])])])])]),
        ("groupId", gid), ("hidden", False),
        ("units", [(k, [("transportable", [("randomTransportable", False)]),
                        ("skill", "Average"), ("type", "CVN_71"), ("unitId", uid + k - 1),
                        ("y", y), ("x", x), ("name", "DictKey_UnitName_%d" % (uid + k - 1)),
                        ("heading", 1.5707963267949), ("modulation", 0),
                        ("frequency", 127500000)]) for k in range(1, units + 1)]),
        ("y", y), ("x", x), ("name", name), ("start_time", 0),
    ]


def static_group(gid, name, uid, x, y, farp):
    unit = [("category", "Heliports" if farp else "Fortifications"),
            ("shape_name", "FARPS" if farp else "tec_a"),
            ("type", "FARP" if farp else "Workshop A"), ("unitId", uid), ("rate", 100),
            ("y", y), ("x", x), ("name", name + "-1"), ("heading", 0.17)]
    if farp:
        unit[1:1] = [("heliport_callsign_id", 1), ("heliport_modulation", 0),
                     ("heliport_frequency", "127.5")]
    return [
        ("heading", 0.17),
        ("route", [("points", [(1, [("alt", 0), ("type", ""), ("name", ""), ("y", y),
                                    ("speed", 0), ("x", x), ("action", "")])])]),
        ("groupId", gid), ("units", [(1, unit)]), ("y", y), ("x", x), ("name", name),
        ("dead", False),
    ]


def vehicle_group(gid, name, units, uid, x, y):
    return [
        ("visible", False), ("tasks", []), ("uncontrollable", False), ("task", "Ground Nothing"),
        ("route", [("spans", [(1, [(1, [("y", y), ("x", x)]), (2, [("y", y + 5), ("x", x)])])]),
                   ("points", [(1, [("alt", 0), ("type", "Turning Point"), ("action", "Off Road"),
                                    ("y", y), ("x", x), ("speed", 5),
                                    ("task", [("id", "ComboTask"), ("params", [("tasks", [
                                        (1, [("id", "WrappedAction"), ("params", [("action", [
                                            ("id", "ActivateBeacon"), ("params", [
                                                ("type", 4), ("callsign", "TCN"),
                                                ("modeChannel", "X"), ("channel", 40),
                                                ("frequency", 1000000000)])])])])])])])])])]),
        ("groupId", gid), ("hidden", False),
        ("units", [(k, [("skill", "Average"), ("coldAtStart", False),
                        ("type", "TACAN_beacon" if k == 1 else "M 818"),
                        ("unitId", uid + k - 1), ("y", y), ("x", x),
                        ("name", "%s-%d" % (name, k)), ("heading", 0), ("playerCanDrive", True)])
                   for k in range(1, units + 1)]),
        ("y", y), ("x", x), ("name", name), ("start_time", 0),
    ]


COUNTRIES = {"blue": ["USA", "UK", "France", "Germany", "Canada", "Norway"],
             "red": ["Russia", "China", "Iran", "Syria", "Belarus"],
             "neutrals": ["Switzerland", "Sweden", "Austria", "Österreich-Test"]}


def country(n, name, counter):
    def ids(units):
        g = counter["group"] = counter["group"] + 1
        u = counter["unit"]
        counter["unit"] += units
        return g, u, float(-300000 + (g * 37) % 200000), float(600000 + (g * 53) % 200000)

    cats = []
    groups = []
    for i in range(1, 4):
        units = 1 + (counter["group"] + i) % 4
        g, u, x, y = ids(units)
        groups.append((i, aircraft_group(g, "DictKey_GroupName_%d" % g,
                                         ["FA-18C_hornet", "F-16C_50", "M-2000C"], units, u, x, y)))
    cats.append(("plane", [("group", groups)]))
    g, u, x, y = ids(2)
    cats.append(("helicopter", [("group", [(1, aircraft_group(
        g, "Helo %d" % g, ["Mi-24P", "AH-64D_BLK_II"], 2, u, x, y))])]))
    g, u, x, y = ids(6)  # ship groups often hold more than four units
    cats.append(("ship", [("group", [(1, ship_group(g, "Carrier group %d" % g, 6, u, x, y))])]))
    statics = []
    for i in range(1, 3):
        g, u, x, y = ids(1)
        statics.append((i, static_group(g, "Static %d" % g, u, x, y, i == 1)))
    cats.append(("static", [("group", statics)]))
    g, u, x, y = ids(5)
    cats.append(("vehicle", [("group", [(1, vehicle_group(g, "Convoy %d" % g, 5, u, x, y))])]))
    return (n, [("id", n), ("name", name)] + cats)


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    target = int(sys.argv[1])
    w = Writer()
    w.lines.extend(["mission = ", "{"])
    w.table("requiredModules", [("F-16C_50", "F-16C_50"), ("FA-18C_hornet", "FA-18C_hornet")], 4)
    w.table("date", [("Day", 21), ("Year", 2016), ("Month", 6)], 4)
    w.body([("theatre", "Caucasus"),
            ("descriptionText", "DictKey_descriptionText_1"),
            ("descriptionBlueTask", "DictKey_descriptionBlueTask_3"),
            ("descriptionRedTask", "DictKey_descriptionRedTask_2"),
            ("descriptionNeutralsTask", "DictKey_descriptionNeutralsTask_4")], 4)
    counter = {"group": 0, "unit": 0}
    sides = {}
    # Measure one country to know when to stop.
    probe = Writer()
    probe.table(1, country(1, "X", dict(counter))[1], 16)
    per_country = len(probe.lines)
    side_overhead = 12
    budget = target - len(w.lines) - 3 * side_overhead - 20
    names = []
    n = 0
    while budget >= per_country or n < 3:
        side = ["blue", "red", "neutrals"][n % 3]
        names.append((side, n + 1))
        budget -= per_country
        n += 1
    w.lines.append('    ["coalition"] = ')
    w.lines.append("    {")
    for side in ["blue", "red", "neutrals"]:
        entries = []
        for s, num in names:
            if s == side:
                base = COUNTRIES[side][num % len(COUNTRIES[side])]
                entries.append(country(num, "%s %d" % (base, num), counter))
        w.table(side, [("bullseye", [("y", 0), ("x", 0)]), ("nav_points", []), ("name", side),
                       ("country", entries)], 8)
    w.lines.append('    }, -- end of ["coalition"]')
    w.body([("sortie", "DictKey_sortie_5"), ("version", 21)], 4)
    # Fill up to the exact line count with a table of plain entries.
    room = target - len(w.lines) - 4
    if room < 0:
        sys.exit("LINES too small for a mission with all categories: at least %d"
                 % (len(w.lines) + 4))
    w.lines.append('    ["filler"] = ')
    w.lines.append("    {")
    w.lines.extend('        [%d] = %d,' % (i + 1, i) for i in range(room))
    w.lines.append('    }, -- end of ["filler"]')
    w.lines.append("} -- end of mission")
    assert len(w.lines) == target, len(w.lines)
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(w.lines) + "\n")
    if len(sys.argv) == 4:
        d = ['dictionary = ', '{',
             '    ["DictKey_descriptionText_1"] = "Generated mission\\',
             'with \\"quotes\\",\\', 'and three lines",',
             '    ["DictKey_descriptionRedTask_2"] = "Red task",',
             '    ["DictKey_descriptionBlueTask_3"] = "Blue task",',
             '    ["DictKey_descriptionNeutralsTask_4"] = "",',
             '    ["DictKey_sortie_5"] = "Generated sortie",']
        d += ['    ["DictKey_GroupName_%d"] = "Group %d",' % (i, i)
              for i in range(1, counter["group"] + 1)]
        d += ['    ["DictKey_UnitName_%d"] = "Unit %d",' % (i, i)
              for i in range(0, counter["unit"] + 1)]
        d += ['    ["DictKey_WptName_%d"] = "",' % i for i in range(1, 4)]
        d.append("} -- end of dictionary")
        with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(d) + "\n")
    print("lines=%d countries=%d groups=%d units=%d"
          % (len(w.lines), len(names), counter["group"], counter["unit"]))


if __name__ == "__main__":
    main()
