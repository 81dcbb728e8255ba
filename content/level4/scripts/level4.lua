-- Level 4: the rotating platform, hazards and blades.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- The box "start" is every level's (content/scripts/start.lua). Trigger boxes
-- of the scene that this script answers:
--   "l4_pit"     the air above the lava pit: a fall shakes the camera
--   "l4_blades"  past the rotating platform, before the blades: a checkpoint
--                at (0, 0, 25) facing +z; the turning platform slides
--                aside; the blades start, the power-down rests and the
--                camera runs down the corridor on its rails
--   "l4_end"     the far end of the blade corridor: on to the next level

function levelstart()
  fade(0)
  showhud()
  -- The colour correction is the game's, not the level's: each level sets its own.
  setcolorcor(Point(0, 0, 0))
  playmusic("warm")
  setglowfogcolor(Point(1, 0.5, 0.2))
  setglowfognearfar(10, 80)
  -- The rotating platform turns from the start; the others move by themselves.
  command("l4_rotplat", "stoppedstandard")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll4_pit()
  camshake(0, 0.3, 0, 3, 500)
  return 0
end

function OnExitVoll4_pit()
  return 0
end

function OnEnterVoll4_blades()
  savecheckpoint(Point(0, 0, 25), 0, 100, 100, 0)
  addtips("other")
  -- The turning platform behind her slides aside once she is past it.
  advance("l4_side", {right = "left"})
  if stateof("l4_blade1") == "stop" then
    command("l4_blade1", "start")
    command("l4_blade2", "start")
    -- The power-down's vapour rests while the camera looks down the corridor.
    command("l4_powerdown", "inactive")
    delay("command('l4_powerdown', 'active')", 3000)
    -- A look down the corridor from the camera's rails, then back to the heroine.
    onrailsreset()
    onrailseyebasespeed(6)
    onrailseyetracker("l4_camrail", true)
    onrailslookpoint("player", 1500, true)
    changecamera("onrails", true)
    delay("changecamera('free', true)", 3000)
  end
  return 0
end

function OnExitVoll4_blades()
  return 0
end

function OnEnterVoll4_end()
  nextroom()
  return 0
end

function OnExitVoll4_end()
  return 0
end

-- Kill milestones: the game calls these as enemies fall.
function enemies_killed_1()
  return 0
end

function enemies_killed_2()
  return 0
end
