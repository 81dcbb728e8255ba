-- Level 2: the three linked platforms with their switches, and the flowers.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- Trigger boxes of the scene that this script answers:
--   "l2_platforms"  the room of the linked platforms: a checkpoint at
--                   (0, 0, 15) facing +z, and the flower tips
--   "l2_end"        beyond the last platform: on to the next level
-- This level has no kill milestones.

function levelstart()
  fade(0)
  showhud()
  playmusic("puzzle")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll2_platforms()
  savecheckpoint(Point(0, 0, 15), 0, 100, 100, 0)
  addtips("flower")
  return 0
end

function OnEnterVoll2_end()
  nextroom()
  return 0
end
