-- Level 5: props and teleports.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- Trigger boxes of the scene that this script answers:
--   "l5_teleports"  the room of the teleport spots: a checkpoint at
--                   (0, 0, 20) facing +z
--   "l5_end"        beyond the last teleport: on to the next level

function levelstart()
  fade(0)
  showhud()
  playmusic("sala5")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll5_teleports()
  savecheckpoint(Point(0, 0, 20), 0, 100, 100, 0)
  return 0
end

function OnEnterVoll5_end()
  nextroom()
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
