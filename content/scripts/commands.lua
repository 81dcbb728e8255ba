-- Helpers of every level's scripts (the data builder puts this file into each
-- level's "scripts" folder): commands to the level's mechanisms by name.

-- The controllable object of that name changes its controller's state; a
-- name that the level does not hold does nothing.
function command(name, state)
  local object = getcontroller(name)
  if object then object:changestate(state) end
  return 0
end

-- The state of the named mechanism's controller, or "" when there is none.
function stateof(name)
  local object = getcontroller(name)
  if object then return object:getstate() end
  return ""
end

-- Commands the state that moves lists for the mechanism's current state, if
-- any: advance("door", {idleclosed = "open"}) opens a closed door only.
function advance(name, moves)
  local state = moves[stateof(name)]
  if state then command(name, state) end
  return 0
end

-- How often the lever of that name was kicked before this kick.
function timespressed(name)
  return levertimespressed(name)
end
