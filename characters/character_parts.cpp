/*
 * Creates a face and a hair part from templates and hangs them on a head, checking both before
 * either is attached. The caller gets the two components through face and hair, which must not be
 * null and are written only on success.
 */
#include "characters/character_parts.h"

#include "characters/face.h"
#include "characters/hair.h"
#include "engine/context.h"
#include "engine/object.h"

namespace {
void PlaceOn(eng::Object* part, eng::Object* head) {
  part->SetParent(head);
  // Reset after SetParent, because these values are relative to the new parent.
  part->transform.localPosition = eng::Vec3(0.f);
  part->transform.localEulerAngles = eng::Vec3(0.f);
  part->transform.localScale = eng::Vec3(1.f);
}
}  // namespace

bool AttachFaceAndHair(eng::Object* head, bool isFemale, Face** face, Hair** hair) {
  if (!head) {
    eng::LogLine("Characters: no head to attach the face and hair to");
    return false;
  }
  eng::Resources& res = eng::Ctx().resources;
  eng::Object* faceObj = res.Instantiate("Face");
  eng::Object* hairObj = res.Instantiate("Hair");
  Face* f = faceObj ? faceObj->GetComponent<Face>() : nullptr;
  Hair* h = hairObj ? hairObj->GetComponent<Hair>() : nullptr;
  if (!f || !h) {
    eng::LogLine("Characters: the \"Face\" and \"Hair\" templates must carry Face and Hair");
    eng::Destroy(faceObj);
    eng::Destroy(hairObj);
    return false;
  }
  PlaceOn(faceObj, head);
  PlaceOn(hairObj, head);
  *face = f;
  *hair = h;
  h->SetRandomHair(isFemale);
  f->SetFace("basic", isFemale);
  return true;
}
