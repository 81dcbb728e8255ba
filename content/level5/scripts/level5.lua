-- Level 5: the functions the game calls into the level's script.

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
