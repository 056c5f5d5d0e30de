// Dressing a head: creates one "Face" and one "Hair" part from the resource
// store, places both on the head at zero offset, and gives them a random
// hairstyle and a plain face for the character's gender. Used by the
// courtroom for suspects and by each spectator on every walk-in.
#pragma once

class Face;
class Hair;
namespace eng {
class Object;
}

// False (logged) when the head is missing or a part template is unknown or
// lacks its component; nothing is left half-attached then.
bool AttachFaceAndHair(eng::Object* head, bool isFemale, Face** face, Hair** hair);
