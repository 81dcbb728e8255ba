-- Level 3: lifts and deployable stairs.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- Trigger boxes of the scene that this script answers:
--   "l3_lift"  the foot of the lift: a checkpoint at (0, 0, 18) facing +z
--   "l3_end"   the top of the stairs: on to the next level

function levelstart()
  fade(0)
  showhud()
  playmusic("mistery")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll3_lift()
  savecheckpoint(Point(0, 0, 18), 0, 100, 100, 0)
  return 0
end

function OnEnterVoll3_end()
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

-- Every enemy of the level has fallen: the music calms down.
function enemies_killed_4()
  playmusic("warm")
  return 0
end
