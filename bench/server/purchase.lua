-- wrk: each wrk thread buys, for its own players in turn, the next level of the next
-- ability, exactly as bench_server_direct does. Arguments: players file, ability ids
-- (comma separated), wrk thread count.
local counter = 0
function setup(thread)
  thread:set("tid", counter)
  counter = counter + 1
end

function init(args)
  local file, ids, nthreads = args[1], args[2], tonumber(args[3])
  abilities = {}
  for id in string.gmatch(ids, "[^,]+") do table.insert(abilities, id) end
  players = {}
  local i = 0
  for line in io.lines(file) do
    local id, token = string.match(line, "^(%d+) (%x+)$")
    if id then
      if i % nthreads == tid then
        table.insert(players, { id = id, token = token, n = 0, levels = {} })
      end
      i = i + 1
    end
  end
  turn = 0
end

function request()
  -- wrk builds a thread's first request before its connection is up and may drop it; a
  -- dropped purchase would leave a gap that refuses every later level of that ability.
  -- So the first request of each thread changes nothing.
  if not started then
    started = true
    return wrk.format("GET", "/health")
  end
  turn = turn + 1
  local p = players[(turn - 1) % #players + 1]
  local a = p.n % #abilities + 1
  p.n = p.n + 1
  local level = (p.levels[a] or 0) + 1
  p.levels[a] = level
  local body = "userId=" .. p.id .. "&abilityId=" .. abilities[a] .. "&abilityLevel=" .. level
  return wrk.format("POST", "/purchaseAbility",
    { ["Authorization"] = "Bearer " .. p.token, ["Content-Type"] = "application/x-www-form-urlencoded" }, body)
end
