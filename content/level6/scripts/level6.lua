-- Level 6: the race against the rising poison, then the boss with the two
-- dispensers.
--
-- The level starts dark; its start is queued for the level's first update,
-- since scripts run before the scene exists.
--
-- The box "start" is every level's (content/scripts/start.lua). Trigger boxes
-- of the scene that this script answers:
--   "l6_poison"  where the poison starts to rise: the race and its meter
--   "l6_boss"    the boss's hall: a checkpoint at (0, 12, 40) facing +z; the
--                poison stops and the boss (minion 0) wakes
--   "l6_end"     the way out of the boss's hall: on to the ending
-- This level has no kill milestones.

function levelstart()
  fade(0)
  showhud()
  -- The colour correction is the game's, not the level's: each level sets its own.
  setcolorcor(Point(0, 0, 0))
  playmusic("rollercoaster_intro")
  return 0
end

delay("levelstart()", 0)

function OnEnterVoll6_poison()
  if stateof("raising_poison") == "idlebottom" then
    playmusic("rollercoaster")
    showrollercoasterhud()
    command("raising_poison", "raise")
  end
  return 0
end

function OnExitVoll6_poison()
  return 0
end

-- The boss is woken once: it sleeps in "disabled" until this call.
function wakeboss()
  if not getminion then return 0 end
  local boss = getminion(0)
  if boss and boss:getstate() == "disabled" then boss:changestate("wakeup") end
  return 0
end

function OnEnterVoll6_boss()
  hiderollercoasterhud()
  savecheckpoint(Point(0, 12, 40), 0, 100, 100, 0)
  playmusic("final_boss")
  -- Entering "idlebottom" stops the poison where it has risen to.
  command("raising_poison", "idlebottom")
  camshake(0, 0.2, 0, 2, 1000)
  wakeboss()
  return 0
end

function OnExitVoll6_boss()
  return 0
end

function OnEnterVoll6_end()
  nextroom()
  return 0
end

function OnExitVoll6_end()
  return 0
end
