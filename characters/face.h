// Face: the component on the root of the "Face" part. It holds the part's
// face variants grouped by mood and shows exactly one variant of the mood
// asked for, picked at random (a variant is visible when its object is
// active). Main thread only.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {
class Object;
}

class Face : public eng::Component {
 public:
  std::vector<eng::Object*> happyFaces;
  std::vector<eng::Object*> happyGuiltyFaces;
  std::vector<eng::Object*> sadFaces;
  std::vector<eng::Object*> angryFaces;
  std::vector<eng::Object*> basicFaces;       // "basic" for a man
  std::vector<eng::Object*> basicFacesWoman;  // "basic" for a woman

  // Mood form: hides every variant, then shows one of "sad", "happy",
  // "happyGuilty", "angry" or "basic" (exact, case-sensitive). nullptr or any
  // other mood leaves every variant hidden.
  void SetFace(const char* _type, bool _isWoman);
  void SetFace(const std::string& _type, bool _isWoman) { SetFace(_type.c_str(), _isWoman); }
  // List form: shows one random element of the list, hides the rest.
  void SetFace(const std::vector<eng::Object*>& _faces);
  void ClearFaces(const std::vector<eng::Object*>& _faces);

  ENG_INVOKABLE(Face)
};
