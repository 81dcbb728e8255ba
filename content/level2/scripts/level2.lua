-- Level 2: the three linked platforms with their switches, and the flowers.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- The box "start" is every level's (content/scripts/start.lua). Trigger boxes
-- of the scene that this script answers:
--   "l2_flower"        beside the flower that tilts aside to let her pass
--   "l2_puzzleflower"  beside the flower that sinks and rises
--   "l2_platforms"     the room of the linked platforms: a checkpoint at
--                      (0, 0, 15) facing +z, the flower tips, and once a
--                      look down the shaft from the on-rails camera
--   "l2_end"           beyond the last platform: on to the next level
-- The switches "Switch00", "Switch01" and "Switch03" call the functions of
-- their names when they are kicked: each starts its platform's move.
-- This level has no kill milestones.

function levelstart()
  fade(0)
  showhud()
  -- The colour correction is the game's, not the level's: each level sets its own.
  setcolorcor(Point(0, 0, 0))
  playmusic("puzzle")
  setambientlightcolor(Point(0.08, 0.08, 0.1))
  return 0
end

delay("levelstart()", 0)

-- The switch on platform B, the one between the two shafts.
function Switch00()
  return command("platformB", "premove")
end

-- The switch on platform C, the one that starts at the bottom.
function Switch01()
  return command("platformC", "premove")
end

-- The switch on platform A, the one that starts at the top.
function Switch03()
  return command("platformA", "premove")
end

-- The flower tilts to the other side each time the heroine comes near.
function OnEnterVoll2_flower()
  return advance("l2_flower", {idleright = "switchleft", idleleft = "switchright"})
end

function OnExitVoll2_flower()
  return 0
end

-- The puzzle flower rises when it is down and sinks when it is up.
function OnEnterVoll2_puzzleflower()
  return advance("l2_puzzleflower", {idledown = "switchup", idleup = "switchdown"})
end

function OnExitVoll2_puzzleflower()
  return 0
end

function OnEnterVoll2_platforms()
  savecheckpoint(Point(0, 0, 15), 0, 100, 100, 0)
  addtips("flower")
  -- The first look into the shaft: the camera runs down it, watching platform B.
  if not shaftseen then
    shaftseen = true
    onrailsreset()
    onrailseyetracker("l2_shaft_rail", true)
    onrailslookpoint("platformB", 2000, true)
    changecamera("onrails", true)
    delay("changecamera('free', true)", 3500)
  end
  return 0
end

function OnExitVoll2_platforms()
  return 0
end

function OnEnterVoll2_end()
  nextroom()
  return 0
end

function OnExitVoll2_end()
  return 0
end
