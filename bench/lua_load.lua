-- Loads a mission text (the Lua statement "mission = {...}") with the stock interpreter:
-- the reference for parsing the whole table. Prints "seconds=S peak_kb=K": the CPU time of
-- the load alone (the caller measures the whole process) and the peak resident memory of
-- this process image (VmHWM; the rusage of the child would also count its forked parent).
local path = arg[1]
if not path then
    io.stderr:write("usage: lua5.4 lua_load.lua MISSION\n")
    os.exit(2)
end
local start = os.clock()
local chunk, err = loadfile(path, "t")
if not chunk then
    io.stderr:write("lua_load: " .. err .. "\n")
    os.exit(1)
end
chunk()
local seconds = os.clock() - start
if type(mission) ~= "table" then
    io.stderr:write("lua_load: no mission table\n")
    os.exit(1)
end
local peak = -1
local status = io.open("/proc/self/status", "r")
if status then
    for line in status:lines() do
        local kb = line:match("^VmHWM:%s*(%d+)")
        if kb then peak = tonumber(kb) end
    end
    status:close()
end
print(string.format("seconds=%.4f peak_kb=%d", seconds, peak))
