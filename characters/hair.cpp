/*
 * Shows a hairstyle and paints it, using separate random draws for style and colour. Both genders'
 * lists are hidden first, so a repeated call cannot leave an earlier style showing.
 */
#include "characters/hair.h"

#include "engine/context.h"
#include "engine/object.h"

void Hair::SetRandomHair(bool _isFemale) {
  ClearHair(boyHair);
  ClearHair(girlHair);
  const std::vector<eng::Object*>& styles = _isFemale ? girlHair : boyHair;
  if (styles.empty()) {
    eng::LogL("Hair: no ", _isFemale ? "girl" : "boy", " hairstyles on '", object()->name, "'");
    return;
  }
  const int k = eng::Rng().Range(static_cast<int>(styles.size()));
  eng::Object* chosen = styles[k];
  if (!chosen) return;
  chosen->SetActive(true);
  // The style is already visible here, so having no colours costs only the repaint.
  if (hairMaterials.empty()) {
    eng::LogL("Hair: no hair colours on '", object()->name, "'");
    return;
  }
  const int m = eng::Rng().Range(static_cast<int>(hairMaterials.size()));
  if (auto* r = chosen->GetComponent<eng::MeshRenderer>()) r->material = hairMaterials[m];
}

void Hair::ClearHair(const std::vector<eng::Object*>& _hairs) {
  for (eng::Object* h : _hairs)
    if (h) h->SetActive(false);
}
