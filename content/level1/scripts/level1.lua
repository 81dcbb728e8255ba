-- Level 1, "The Mossy Gate": walking, jumping, burying, a lever and a door.
--
-- The level starts dark (entering it sets the screen's luminosity to -1) and
-- fades in to 0, the picture as it is.
-- Scripts run before the scene exists, so the start of the level is queued
-- here and runs at the level's first update.
--
-- The box "start" is every level's (content/scripts/start.lua). Trigger boxes
-- of the scene that this script answers, along +z from the
-- origin where the heroine starts:
--   "l1_doorway"  before the closed door at the yard's far side: the lever tips
--   "l1_room2"    the way into the second room, whose enemies start the
--                 combat music; a checkpoint at (12, 0, 23) facing +z
--   "l1_end"      the far end of the last room: on to the next level
-- The lever "l1_lever" calls the function of its name when it is kicked.

function levelstart()
  fade(0)
  showhud()
  -- The colour correction is the game's, not the level's: each level sets its own.
  setcolorcor(Point(0, 0, 0))
  playmusic("main_theme")
  setfogcolor(Point(0.45, 0.3, 0.2))
  setfognearfar(25, 150)
  return 0
end

delay("levelstart()", 0)

-- Before the door: how to kick the lever.
function OnEnterVoll1_doorway()
  addtips("lever")
  return 0
end

function OnExitVoll1_doorway()
  return 0
end

-- The lever opens a closed door and closes an open one; a kick while the
-- gate still moves does nothing, so the gate never runs past its travel.
function l1_lever()
  return advance("l1_door", {idleclosed = "open", endclosed = "open", idleopened = "close"})
end

function OnEnterVoll1_room2()
  savecheckpoint(Point(12, 0, 23), 0, 100, 100, 0)
  playmusic("sala1_combat")
  addtips("combat")
  return 0
end

function OnExitVoll1_room2()
  return 0
end

function OnEnterVoll1_end()
  nextroom()
  return 0
end

function OnExitVoll1_end()
  return 0
end

-- Kill milestones: the game calls these as enemies fall.
function enemies_killed_1()
  write("The first minion of the hollow has fallen.")
  return 0
end

-- The second room is cleared: back to the level's own music.
function enemies_killed_2()
  playmusic("main_theme")
  return 0
end
