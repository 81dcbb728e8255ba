-- Level 6: the race against the rising poison, then the boss with the two
-- dispensers.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- Trigger boxes of the scene that this script answers:
--   "l6_poison"  where the poison starts to rise: the race and its meter
--   "l6_boss"    the boss's hall: a checkpoint at (0, 12, 40) facing +z
--   "l6_end"     the way out of the boss's hall: on to the ending
-- This level has no kill milestones.

function levelstart()
  fade(0)
  showhud()
  playmusic("rollercoaster_intro")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll6_poison()
  playmusic("rollercoaster")
  showrollercoasterhud()
  return 0
end

function OnEnterVoll6_boss()
  hiderollercoasterhud()
  savecheckpoint(Point(0, 12, 40), 0, 100, 100, 0)
  playmusic("final_boss")
  return 0
end

function OnEnterVoll6_end()
  nextroom()
  return 0
end
