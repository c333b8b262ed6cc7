-- Reads an extracted mission (and its dictionary) with the Lua interpreter itself and prints
-- the rows the overview CSV should hold, so the line scanner can be checked against a reading
-- that knows nothing of lines, columns or key order.
--
--   lua5.4 mission_rows.lua MISSION [DICTIONARY]
--
-- One line per row, fields separated by tabs (a tab, newline, carriage return or backslash
-- inside a field is written \t, \n, \r or \\):
--   row, coalition, category, country, group ("g" m "/" n), group name, unit ("u" j "/" u),
--   unit ID, type, unit name, skill, COM, start
-- COM is a number in MHz, or the literal text of a row without a frequency (".." for a
-- beacon). Start is empty when the row's start columns are not checked, else the three start
-- fields joined by ";" (for take-offs from a ship or FARP, and for airborne starts, whose
-- third field is "*": the nearest airbase, which this reading does not know).

local function load_table(path, name)
    local env = {}
    local chunk, err = loadfile(path, "t", env)
    if not chunk then error(err) end
    chunk()
    return env[name]
end

local mission_path, dictionary_path = arg[1], arg[2]
if not mission_path then
    io.stderr:write("usage: lua5.4 mission_rows.lua MISSION [DICTIONARY]\n")
    os.exit(2)
end
local mission = load_table(mission_path, "mission") or {}
local dictionary = dictionary_path and load_table(dictionary_path, "dictionary") or {}

-- Entries of a Lua array in the order of their numbers, as the mission text writes them.
local function entries(t)
    local keys = {}
    if type(t) ~= "table" then return keys end
    for k in pairs(t) do
        if math.type(k) == "integer" then keys[#keys + 1] = k end
    end
    table.sort(keys)
    local list = {}
    for i, k in ipairs(keys) do list[i] = t[k] end
    return list
end

-- A text as the mission file writes it between its quotes; the CSV shows that text.
local function written(text)
    return (tostring(text):gsub('[\\"\n]', { ["\\"] = "\\\\", ['"'] = '\\"', ["\n"] = "\\\n" }))
end

-- A name that holds a dictionary key shows its dictionary text after "~ ", or "dunnow"
-- when the dictionary has no such entry.
local function resolved(name, default)
    if name == nil then return default end
    name = tostring(name)
    if not name:find("DictKey_", 1, true) then return written(name) end
    local text = dictionary[name]
    if text == nil then return "dunnow" end
    return "~ " .. written(text)
end

local function number(value)
    return tonumber(value) or 0
end

local function id_text(value)
    local n = math.tointeger(tonumber(value))
    return n and tostring(n) or "0"
end

local farp_kinds = {
    ["FARP"] = "FARP",
    ["SINGLE_HELIPAD"] = "Single FARP",
    ["Invisible FARP"] = "Invisible FARP",
    ["FARP_SINGLE_01"] = "Single PAD",
}

-- Ships and FARPs of every coalition, by unit ID: the places a group takes off from. The
-- first unit entered under an ID keeps it.
local sides = { "blue", "red", "neutrals" }
local coalitions = type(mission.coalition) == "table" and mission.coalition or {}
local link_names = {}
for _, side in ipairs(sides) do
    for _, country in ipairs(entries(coalitions[side] and coalitions[side].country)) do
        for _, category in ipairs({ "ship", "static" }) do
            local list = country[category]
            for _, group in ipairs(entries(list and list.group)) do
                for _, unit in ipairs(entries(group.units)) do
                    local id = id_text(unit.unitId)
                    if (category == "ship" or farp_kinds[unit.type]) and link_names[id] == nil then
                        link_names[id] = resolved(unit.name, "undefined")
                    end
                end
            end
        end
    end
end

local take_off_kinds = {
    ["From Runway"] = "Runway",
    ["From Parking Area"] = "Parking",
    ["From Parking Area Hot"] = "Parking, Hot",
}

-- The start of a group taking off from a ship or FARP or starting in the air (a turning point
-- whose ETA is 0, the airborne points coming first), or nil when its start is of another
-- kind. The start and end columns stay empty for a route of more than two start and end
-- points (take-offs, landings and airborne starts together).
local function checked_start(group)
    local points = entries(group.route and group.route.points)
    local first = points[1]
    if not first then return nil end
    local counted, airborne = 0, false
    for _, p in ipairs(points) do
        local action = tostring(p.action or "")
        if action:sub(1, 5) == "From " or action == "Landing" then
            counted = counted + 1
        elseif p.type == "Turning Point" and number(p.ETA) == 0 then
            counted = counted + 1
            airborne = true
        end
    end
    if airborne then return counted > 2 and "..;-;--" or "Airborne;0;*" end
    local kind = take_off_kinds[first.action]
    local link = number(first.linkUnit) > 0 and first.linkUnit or first.helipadId
    if not kind or number(link) <= 0 then return nil end
    if counted > 2 then return "..;-;--" end
    local id = id_text(link)
    return kind .. ";" .. id .. ";" .. (link_names[id] or "--")
end

local function field(text)
    return (tostring(text):gsub("[\\\t\n\r]", { ["\\"] = "\\\\", ["\t"] = "\\t", ["\n"] = "\\n", ["\r"] = "\\r" }))
end

local function emit(...)
    local fields = { "row" }
    for i = 1, select("#", ...) do fields[#fields + 1] = field(select(i, ...)) end
    io.write(table.concat(fields, "\t"), "\n")
end

-- The frequency of a FARP group: its last FARP with a heliport frequency above 1 MHz.
local function farp_frequency(group)
    local frequency = 0
    for _, unit in ipairs(entries(group.units)) do
        local f = number(unit.heliport_frequency)
        if farp_kinds[unit.type] and f > 1 then frequency = f end
    end
    return frequency
end

local categories = {
    { key = "plane", word = "airplane" },
    { key = "helicopter", word = "helicopter" },
    { key = "ship", word = "ship" },
    { key = "static", word = "farp" },
    { key = "vehicle", word = "tacan" },
}

for _, side in ipairs(sides) do
    for _, country in ipairs(entries(coalitions[side] and coalitions[side].country)) do
        local country_name = country.name ~= nil and written(country.name) or "empty"
        for _, category in ipairs(categories) do
            local list = country[category.key]
            local groups = entries(list and list.group)
            for m, group in ipairs(groups) do
                local units = entries(group.units)
                local group_name = resolved(group.name, "undefined")
                local start = nil
                if category.word == "airplane" or category.word == "helicopter" then
                    start = checked_start(group)
                end
                for j, unit in ipairs(units) do
                    local type_text, skill, com
                    if category.word == "farp" then
                        type_text, skill, com = farp_kinds[unit.type], "", farp_frequency(group)
                    elseif category.word == "tacan" then
                        if unit.type == "TACAN_beacon" then type_text, skill, com = "TACAN_beacon", "..", ".." end
                    elseif category.word == "ship" then
                        type_text, skill = unit.type or "unknown", unit.skill or "unknown"
                        com = number(unit.frequency) / 1000000
                    else
                        type_text, skill = unit.type or "unknown", unit.skill or "unknown"
                        com = number(group.frequency)
                    end
                    if type_text then
                        emit(side, category.word, country_name, "g" .. m .. "/" .. #groups, group_name,
                            "u" .. j .. "/" .. #units, id_text(unit.unitId), written(type_text),
                            resolved(unit.name, "undefined"), written(skill),
                            type(com) == "number" and string.format("%.17g", com) or com,
                            start or "")
                    end
                end
            end
        end
    end
end
