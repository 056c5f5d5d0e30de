/*
 * Changes a character's expression by switching face objects on and off. The mood form hides all
 * six lists, then passes at most one of them to the list form, which draws the variant to show.
 */
#include "characters/face.h"

#include <cstring>

#include "engine/context.h"
#include "engine/object.h"

void Face::SetFace(const char* _type, bool _isWoman) {
  ClearFaces(happyFaces);
  ClearFaces(happyGuiltyFaces);
  ClearFaces(angryFaces);
  ClearFaces(basicFaces);
  ClearFaces(basicFacesWoman);
  ClearFaces(sadFaces);
  if (!_type) return;
  if (std::strcmp(_type, "sad") == 0)
    SetFace(sadFaces);
  else if (std::strcmp(_type, "happy") == 0)
    SetFace(happyFaces);
  else if (std::strcmp(_type, "happyGuilty") == 0)
    SetFace(happyGuiltyFaces);
  else if (std::strcmp(_type, "angry") == 0)
    SetFace(angryFaces);
  else if (std::strcmp(_type, "basic") == 0)
    SetFace(_isWoman ? basicFacesWoman : basicFaces);
}

void Face::SetFace(const std::vector<eng::Object*>& _faces) {
  if (_faces.empty()) return;  // nothing to show for this mood
  // The draw covers null entries too, so landing on one leaves the whole list hidden.
  const int k = eng::Rng().Range(static_cast<int>(_faces.size()));
  for (size_t i = 0; i < _faces.size(); ++i)
    if (_faces[i]) _faces[i]->SetActive(static_cast<int>(i) == k);
}

void Face::ClearFaces(const std::vector<eng::Object*>& _faces) {
  for (eng::Object* f : _faces)
    if (f) f->SetActive(false);
}
