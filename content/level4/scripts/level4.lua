-- Level 4: the rotating platform, hazards and blades.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- Trigger boxes of the scene that this script answers:
--   "l4_blades"  past the rotating platform, before the blades: a checkpoint
--                at (0, 0, 25) facing +z
--   "l4_end"     the far end of the blade corridor: on to the next level

function levelstart()
  fade(0)
  showhud()
  playmusic("warm")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll4_blades()
  savecheckpoint(Point(0, 0, 25), 0, 100, 100, 0)
  addtips("other")
  return 0
end

function OnEnterVoll4_end()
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
