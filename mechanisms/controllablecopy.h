// The controllable copy of a placed scene object that the controller factory
// and the scripts' settracker make, registered by the object's name.
#pragma once

class ControllableObject;
class TGameObj;

// A new controllable copy of source, owned by the scene until the level's
// unload and registered in the script manager under source's name (an
// earlier copy of that name stays alive: it may be a bound sub-object or the
// object whose handler is running). A copy made once the level's lists exist
// takes the place there of the static source or of the earlier copy.
ControllableObject* makecontrollablecopy(TGameObj& source);
