-- wrk: getUser for a random seeded player. Argument: the number of players.
local players = 1
function init(args)
  players = tonumber(args[1]) or 1
  math.randomseed(os.time() + (tid or 0))
end
function request()
  return wrk.format("GET", "/getUser/" .. math.random(1, players))
end
