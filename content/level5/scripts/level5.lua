-- Level 5: props and teleports.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists. The machines of the workshop
-- have a script of their own, machines.lua.
--
-- The box "start" is every level's (content/scripts/start.lua). Trigger boxes
-- of the scene that this script answers:
--   "l5_machines"   the workshop's entrance: its machines start (machines.lua)
--   "l5_teleports"  the room of the teleport spots: a checkpoint at
--                   (0, 0, 20) facing +z; the far spot's marker is prepared
--   "l5_end"        beyond the last teleport: on to the next level

function levelstart()
  fade(0)
  showhud()
  playmusic("sala5")
  -- The colour correction is the game's, not the level's: each level sets its own.
  setcolorcor(Point(0.03, 0.01, -0.02))
  return 0
end

delay("levelstart()", 0)

-- The far teleport spot's marker creeps aside while left Shift is held.
function OnEnterVoll5_teleports()
  savecheckpoint(Point(0, 0, 20), 0, 100, 100, 0)
  return advance("l5_teleport2", {idle = "prepared"})
end

function OnExitVoll5_teleports()
  return 0
end

function OnEnterVoll5_end()
  nextroom()
  return 0
end

function OnExitVoll5_end()
  return 0
end

-- Kill milestones: the game calls these as enemies fall.
function enemies_killed_1()
  return 0
end

function enemies_killed_2()
  return 0
end

function enemies_killed_3()
  return 0
end
