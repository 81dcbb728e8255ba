-- Every level's trigger box "start" around the heroine's first steps (the
-- data builder puts this file into each level's "scripts" folder). She starts
-- inside it, so it reports staying until she first leaves it; nothing happens
-- there. A function is defined in one script of a level only: the game runs a
-- level's scripts in the order it finds them.

function OnEnterVolstart()
  return 0
end

function OnExitVolstart()
  return 0
end

function OnStayVolstart()
  return 0
end
