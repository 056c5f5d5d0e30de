// Resources: object templates, animation controllers and materials by name.
// Instantiate builds a fresh hierarchy from the registered template builder.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/animator.h"
#include "engine/render_data.h"

namespace eng {

class Object;
class Scene;

class Resources {
 public:
  using Builder = std::function<Object*(Scene&)>;
  // A name registered again replaces the old one for later instances.
  void RegisterTemplate(const std::string& name, Builder build);
  void RegisterController(ControllerPtr controller);
  // A new root object built from the template, or nullptr (logged) if unknown;
  // live at once, like CreateObject, and safe from callbacks.
  Object* Instantiate(const std::string& name) const;
  ControllerPtr Controller(const std::string& name) const;  // nullptr if unknown

 private:
  std::map<std::string, Builder> templates_;
  std::map<std::string, ControllerPtr> controllers_;
};

}  // namespace eng
