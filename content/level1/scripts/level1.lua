-- Level 1: walking, jumping, burying, a lever and a door.
--
-- The level starts dark (entering it sets the screen's luminosity to -1) and
-- fades in to 0, the picture as it is.
-- Scripts run before the scene exists, so the start of the level is queued
-- here and runs at the level's first update.
--
-- Trigger boxes of the scene that this script answers, along +z from the
-- origin where the heroine starts:
--   "l1_room2"  the way into the second room, whose enemies start the
--               combat music; a checkpoint at (0, 0, 8) facing +z
--   "l1_end"    the far end of the last room: on to the next level

function levelstart()
  fade(0)
  showhud()
  playmusic("main_theme")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll1_room2()
  savecheckpoint(Point(0, 0, 8), 0, 100, 100, 0)
  playmusic("sala1_combat")
  addtips("combat")
  return 0
end

function OnEnterVoll1_end()
  nextroom()
  return 0
end

-- Kill milestones: the game calls these as enemies fall.
function enemies_killed_1()
  return 0
end

-- The second room is cleared: back to the level's own music.
function enemies_killed_2()
  playmusic("main_theme")
  return 0
end

-- The trigger box "start" around the heroine's first steps.
function OnEnterVolstart()
  return 0
end

function OnExitVolstart()
  return 0
end

function OnStayVolstart()
  return 0
end
