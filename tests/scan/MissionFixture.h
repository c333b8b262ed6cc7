// A small mission in the layout the mission editor writes, and its dictionary. Tests
// mutate the texts per case.
#pragma once

#include <string>

namespace fixture {

// Every block below indents with it in steps of four, e.g. Pad(36) for a unit's braces and Pad(40)
// for its fields.
inline std::string Pad(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}

// One unit entry [k] at column 36.
inline std::string Unit(int category, int k, int unitId, const std::string& name) {
    // i indents the entry's key and braces, b its fields, four columns deeper.
    const std::string i = Pad(36), b = Pad(40);
    std::string t = i + "[" + std::to_string(k) + "] = \n" + i + "{\n";
    // Categories 0 and 1 differ only in the type string; 2 adds frequency and heading; 3 has only
    // a type; any other value writes a heliport whose frequency is a quoted string.
    switch (category) {
        case 0:
        case 1:
            t += b + "[\"skill\"] = \"Client\",\n" + b + "[\"parking\"] = \"12\",\n" + b +
                 "[\"type\"] = \"" + (category == 0 ? "F-16C_50" : "UH-1H") + "\",\n";
            break;
        case 2:
            t += b + "[\"skill\"] = \"Average\",\n" + b + "[\"type\"] = \"CVN_71\",\n" + b +
                 "[\"frequency\"] = 127500000,\n" + b + "[\"heading\"] = 0,\n";
            break;
        case 3:
            t += b + "[\"type\"] = \"TACAN_beacon\",\n";
            break;
        default:
            t += b + "[\"category\"] = \"Heliports\",\n" + b + "[\"type\"] = \"FARP\",\n" + b +
                 "[\"heliport_frequency\"] = \"127.5\",\n";
    }
    // Every unit, whatever its category, ends with the same y 1000 and x 2000, its id and its
    // name.
    t += b + "[\"unitId\"] = " + std::to_string(unitId) + ",\n" + b + "[\"y\"] = 1000,\n" + b +
         "[\"x\"] = 2000,\n" + b + "[\"name\"] = \"" + name + "\",\n";
    // The closing marker repeats the key, e.g. "}, -- end of [3]".
    t += i + "}, -- end of [" + std::to_string(k) + "]\n";
    return t;
}

// One group entry [n] at column 28 with units numbered from firstUnitId.
inline std::string Group(int category, int n, const std::string& name, int units, int firstUnitId) {
    // g, k, p, q and r step from column 28 to 44 for the group, its fields, the points table, the
    // point and the point's fields.
    const std::string g = Pad(28), k = Pad(32), p = Pad(36), q = Pad(40), r = Pad(44);
    std::string t = g + "[" + std::to_string(n) + "] = \n" + g + "{\n";
    t += k + "[\"hidden\"] = false,\n";
    t += k + "[\"route\"] = \n" + k + "{\n" + p + "[\"points\"] = \n" + p + "{\n";
    t += q + "[1] = \n" + q + "{\n";
    // Categories up to 1 get a parking take-off with airdromeId 22; every other category gets a
    // turning point and no airdrome line.
    t +=
        r + "[\"action\"] = \"" + (category <= 1 ? "From Parking Area" : "Turning Point") + "\",\n";
    if (category <= 1) t += r + "[\"airdromeId\"] = 22,\n";
    t += r + "[\"type\"] = \"" + (category <= 1 ? "TakeOffParking" : "Turning Point") + "\",\n";
    t += r + "[\"y\"] = 1000,\n" + r + "[\"x\"] = 2000,\n";
    t += q + "}, -- end of [1]\n" + p + "}, -- end of [\"points\"]\n" + k +
         "}, -- end of [\"route\"]\n";
    // groupId is the entry number n, so two groups with the same n in different categories share
    // an id.
    t += k + "[\"groupId\"] = " + std::to_string(n) + ",\n";
    t += k + "[\"units\"] = \n" + k + "{\n";
    // Unit u gets id firstUnitId + u - 1 and name "name-u": Group(2, 4, "Carrier", 5, 10) gives
    // units 10 to 14 named Carrier-1 to Carrier-5.
    for (int u = 1; u <= units; ++u)
        t += Unit(category, u, firstUnitId + u - 1, name + "-" + std::to_string(u));
    t += k + "}, -- end of [\"units\"]\n";
    t += k + "[\"name\"] = \"" + name + "\",\n";
    t += g + "}, -- end of [" + std::to_string(n) + "]\n";
    return t;
}

// A category block at column 20 holding the given group entries.
inline std::string Category(const std::string& key, const std::string& groups) {
    // The category key at column 20 holds a "group" table at column 24 into which the group
    // entries are pasted unchanged.
    const std::string c = Pad(20), l = Pad(24);
    return c + "[\"" + key + "\"] = \n" + c + "{\n" + l + "[\"group\"] = \n" + l + "{\n" + groups +
           l + "}, -- end of [\"group\"]\n" + c + "}, -- end of [\"" + key + "\"]\n";
}

// The country entry sits at column 16 and its id field repeats its number n.
inline std::string Country(int n, const std::string& name, const std::string& categories) {
    const std::string e = Pad(16), c = Pad(20);
    return e + "[" + std::to_string(n) + "] = \n" + e + "{\n" + c +
           "[\"id\"] = " + std::to_string(n) + ",\n" + c + "[\"name\"] = \"" + name + "\",\n" +
           categories + e + "}, -- end of [" + std::to_string(n) + "]\n";
}

// A side at column 8 has a bullseye holding only y, a name equal to its key and a country table
// wrapping the given entries.
inline std::string Side(const std::string& key, const std::string& countries) {
    const std::string s = Pad(8), k = Pad(12);
    std::string t = s + "[\"" + key + "\"] = \n" + s + "{\n";
    t += k + "[\"bullseye\"] = \n" + k + "{\n" + Pad(16) + "[\"y\"] = 0,\n" + k +
         "}, -- end of [\"bullseye\"]\n";
    t += k + "[\"name\"] = \"" + key + "\",\n";
    t += k + "[\"country\"] = \n" + k + "{\n" + countries + k + "}, -- end of [\"country\"]\n";
    t += s + "}, -- end of [\"" + key + "\"]\n";
    return t;
}

// Blue: USA (plane group of 2 units, ship group of 5) and UK (vehicle group of 1);
// red: Russia (helicopter group of 1, static group of 1); neutrals: no country.
// 10 units in all.
inline std::string Mission() {
    // The description and sortie fields hold dictionary keys, not texts; Dictionary() maps all
    // five of them.
    std::string t =
        "mission = \n"
        "{\n"
        "    [\"requiredModules\"] = \n"
        "    {\n"
        "        [\"F-16C_50\"] = \"F-16C_50\",\n"
        "        [\"FA-18C_hornet\"] = \"FA-18C_hornet\",\n"
        "    }, -- end of [\"requiredModules\"]\n"
        "    [\"date\"] = \n"
        "    {\n"
        "        [\"Day\"] = 21,\n"
        "    }, -- end of [\"date\"]\n"
        "    [\"theatre\"] = \"Caucasus\",\n"
        "    [\"descriptionText\"] = \"DictKey_descriptionText_1\",\n"
        "    [\"descriptionBlueTask\"] = \"DictKey_descriptionBlueTask_3\",\n"
        "    [\"descriptionRedTask\"] = \"DictKey_descriptionRedTask_2\",\n"
        "    [\"descriptionNeutralsTask\"] = \"DictKey_descriptionNeutralsTask_4\",\n"
        "    [\"coalition\"] = \n"
        "    {\n";
    // Unit ids come from separate ranges, 1-2 and 10-14 for USA, 20 for UK, 30 and 40 for Russia,
    // so 2 + 5 + 1 + 1 + 1 gives the 10 units.
    t += Side("blue", Country(2, "USA",
                              Category("plane", Group(0, 1, "Enfield", 2, 1)) +
                                  Category("ship", Group(2, 4, "Carrier", 5, 10))) +
                          Country(5, "UK", Category("vehicle", Group(3, 1, "Beacon", 1, 20))));
    t += Side("red", Country(0, "Russia",
                             Category("helicopter", Group(1, 1, "Hip", 1, 30)) +
                                 Category("static", Group(4, 2, "Farp", 1, 40))));
    // The neutrals side is written by hand because it has no bullseye and an empty country table,
    // which Side would not produce.
    t += "        [\"neutrals\"] = \n"
         "        {\n"
         "            [\"name\"] = \"neutrals\",\n"
         "            [\"country\"] = \n"
         "            {\n"
         "            }, -- end of [\"country\"]\n"
         "        }, -- end of [\"neutrals\"]\n";
    // The sortie key follows the coalition table, and "} -- end of mission" is the last line.
    t += "    }, -- end of [\"coalition\"]\n"
         "    [\"sortie\"] = \"DictKey_sortie_5\",\n"
         "    [\"version\"] = 21,\n"
         "} -- end of mission\n";
    return t;
}

// The description text runs over three lines by backslash-newline and holds escaped quotes, the
// neutrals task maps to an empty text, and the GroupName key is not used by Mission().
inline std::string Dictionary() {
    return "dictionary = \n"
           "{\n"
           "    [\"DictKey_descriptionText_1\"] = \"First line\\\n"
           "Second \\\"quoted\\\",\\\n"
           "Third line\",\n"
           "    [\"DictKey_descriptionRedTask_2\"] = \"Red task\",\n"
           "    [\"DictKey_descriptionBlueTask_3\"] = \"Blue task\",\n"
           "    [\"DictKey_descriptionNeutralsTask_4\"] = \"\",\n"
           "    [\"DictKey_sortie_5\"] = \"Operation Dawn\",\n"
           "    [\"DictKey_GroupName_7\"] = \"Enfield\",\n"
           "} -- end of dictionary\n";
}

}  // namespace fixture
