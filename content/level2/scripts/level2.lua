-- Level 2: the functions the game calls into the level's script.

-- This level has no kill milestones; its script defines nothing yet.
