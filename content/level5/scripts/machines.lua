-- Level 5: the machines of the workshop and the cart on its rail, which start
-- when the heroine walks in, and the lever that lights the altar and raises
-- the big door.

function OnEnterVoll5_machines()
  if stateof("l5_gear") == "stopped" then
    command("l5_gear", "spinningleft")
    command("l5_helix", "rotatingright")
    -- The helix with the lamp sets its lamp swinging, and the lamp its spheres.
    command("l5_helixlamp", "rotatingleft")
    command("l5_ball", "startmoving")
    command("l5_arm1", "start")
    command("l5_arm2", "start")
    playsound("Engranaje 02")
    -- The cart rides its rail back and forth for ever and waits 1.5 s at the
    -- middle knot (waypoint 0 is the rail's second knot).
    settracker("l5_cart", "l5_cart_rail", -1, false)
    -- The rail has no speed of its own: 2 units a second from its first knot on.
    changewptspeed("l5_cart_rail", -1, 2)
    changewptwait("l5_cart_rail", 0, 1500)
    command("l5_cart", "start")
  end
  return 0
end

function OnExitVoll5_machines()
  return 0
end

-- The altar lights up and the big door rises; a second kick puts both out.
function l5_lever()
  if timespressed("l5_lever") % 2 == 0 then
    command("l5_altar", "active")
    advance("l5_bigdoor", {idleclosed = "open"})
    setlightsintensity(1.3)
  else
    command("l5_altar", "inactive")
    advance("l5_bigdoor", {idleopened = "close"})
    setlightsintensity(1)
  end
  return 0
end
