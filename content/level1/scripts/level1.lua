-- Level 1: the functions the game calls into the level's script.

-- Kill milestones: the game calls these as enemies fall.
function enemies_killed_1()
  return 0
end

function enemies_killed_2()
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
