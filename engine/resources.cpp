/*
 * Keeps builders and shared controllers by name in two separate maps; an unknown name is logged
 * and gives nullptr.
 */
#include "engine/resources.h"

#include "engine/context.h"

namespace eng {

void Resources::RegisterTemplate(const std::string& name, Builder build) { templates_[name] = std::move(build); }

void Resources::RegisterController(ControllerPtr controller) {
  // The controller must not be null: its own name becomes the key.
  const std::string name = controller->name;
  controllers_[name] = std::move(controller);
}

Object* Resources::Instantiate(const std::string& name) const {
  auto it = templates_.find(name);
  if (it == templates_.end()) {
    LogL("Resources: no template named '", name, "'");
    return nullptr;
  }
  // Builds into the scene current at this call, not the one at registration.
  return it->second(Ctx().scene);
}

ControllerPtr Resources::Controller(const std::string& name) const {
  auto it = controllers_.find(name);
  if (it == controllers_.end()) {
    LogL("Resources: no animation controller named '", name, "'");
    return nullptr;
  }
  return it->second;
}

}  // namespace eng
