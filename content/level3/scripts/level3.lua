-- Level 3: lifts and deployable stairs, a second door and a trapdoor.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- The box "start" is every level's (content/scripts/start.lua). Trigger boxes
-- of the scene that this script answers:
--   "l3_cellar"    on the trapdoor: it opens under her, and closes once she
--                  has gone
--   "l3_door"      before the door across the hall: it opens
--   "l3_hands"     on the shuttle to the west ledge: it starts shuttling
--   "l3_lift"      the foot of the lift: a checkpoint at (0, 0, 18) facing +z
--   "l3_ride"      on the lift at the bottom: up to the upper floor
--   "l3_ride_top"  on the lift at the top: back down
--   "l3_end"       the top of the stairs: on to the next level
-- The switch "Switchl3_platlever" sinks its pad to the lower floor; the lever
-- "l3_stairs_lever" brings the stairs out of the north wall (and back in).

function levelstart()
  fade(0)
  showhud()
  -- The colour correction is the game's, not the level's: each level sets its own.
  setcolorcor(Point(0, 0, 0))
  playmusic("mistery")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll3_cellar()
  return advance("l3_hatch", {idleclosed = "open"})
end

-- Every box the heroine is not in reports "left" on the level's first frame,
-- so only a hatch that was opened closes again.
function OnExitVoll3_cellar()
  return advance("l3_hatch", {idleopened = "close"})
end

function OnEnterVoll3_door()
  return advance("l3_door", {idleclosed = "open"})
end

function OnExitVoll3_door()
  return 0
end

function OnEnterVoll3_hands()
  return advance("l3_hands", {idleup = "up", idledown = "up"})
end

function OnExitVoll3_hands()
  return 0
end

function OnEnterVoll3_lift()
  savecheckpoint(Point(0, 0, 18), 0, 100, 100, 0)
  return 0
end

function OnExitVoll3_lift()
  return 0
end

function OnEnterVoll3_ride()
  return advance("l3_elevator", {idledown = "up"})
end

function OnExitVoll3_ride()
  return 0
end

function OnEnterVoll3_ride_top()
  return advance("l3_elevator", {idleup = "down"})
end

function OnExitVoll3_ride_top()
  return 0
end

-- The switch riding on the pad east of the upper floor.
function Switchl3_platlever()
  return command("l3_platlever", "down")
end

-- A kick brings the stairs out, the next one takes them back in; a kick
-- while they still move does nothing.
l3_stairs_out = false
function l3_stairs_lever()
  if stateof("l3_stairs") ~= "idle" then return 0 end
  if l3_stairs_out then
    command("l3_stairs", "retract")
  else
    command("l3_stairs", "deployfence")
  end
  l3_stairs_out = not l3_stairs_out
  return 0
end

function OnEnterVoll3_end()
  nextroom()
  return 0
end

function OnExitVoll3_end()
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
  setmusiclevel(0.7)
  return 0
end

-- Every enemy of the level has fallen: the music calms down.
function enemies_killed_4()
  setmusiclevel(1)
  playmusic("warm")
  return 0
end
