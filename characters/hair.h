// Hair: the component on the root of the "Hair" part. It holds every
// hairstyle, grouped by gender (children of the part, each with a mesh
// renderer), and every hair colour; SetRandomHair shows one random style of
// the gender painted with one random colour. Main thread only.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/render_data.h"

namespace eng {
class Object;
}

class Hair : public eng::Component {
 public:
  std::vector<eng::Object*> boyHair;
  std::vector<eng::Object*> girlHair;
  std::vector<eng::MaterialPtr> hairMaterials;

  // An empty style list leaves the head bald and an empty colour list leaves
  // the style's own material; both are logged as part configuration errors.
  void SetRandomHair(bool _isFemale);
  void ClearHair(const std::vector<eng::Object*>& _hairs);

  ENG_INVOKABLE(Hair)
};
