/*
 * Places objects in a scene tree and computes their world transforms on demand. Only local
 * position, angles and scale are stored; world values are found by walking the parent chain at
 * each call, and the world setters convert back to local ones. Parents own their children and the
 * scene owns the roots, so reparenting moves ownership between those lists. Destroy only marks an
 * object and hands it to the scene.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/context.h"
#include "engine/scene.h"

namespace eng {

// ---- Transform -------------------------------------------------------------

Quat Transform::rotation() const {
  Quat q = localRotation();
  for (Object* p = owner_->parent(); p; p = p->parent()) q = p->transform.localRotation() * q;
  return q;
}

Mat4 Transform::localMatrix() const {
  // Translation * rotation * scale: multiplying the rotation's columns scales along the object's
  // own axes before it is turned.
  Mat4 m = glm::mat4_cast(localRotation());
  m[0] *= localScale.x;
  m[1] *= localScale.y;
  m[2] *= localScale.z;
  m[3] = Vec4(localPosition, 1.f);
  return m;
}

Mat4 Transform::worldMatrix() const {
  Mat4 m = localMatrix();
  for (Object* p = owner_->parent(); p; p = p->parent()) m = p->transform.localMatrix() * m;
  return m;
}

Vec3 Transform::position() const {
  Object* p = owner_->parent();
  if (!p) return localPosition;
  return Vec3(p->transform.worldMatrix() * Vec4(localPosition, 1.f));
}

void Transform::SetPosition(const Vec3& world) {
  Object* p = owner_->parent();
  if (!p) {
    localPosition = world;
    return;
  }
  localPosition = Vec3(glm::inverse(p->transform.worldMatrix()) * Vec4(world, 1.f));
}

Vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

void Transform::SetRotation(const Quat& world) {
  Object* p = owner_->parent();
  const Quat local = p ? glm::inverse(p->transform.rotation()) * world : world;
  localEulerAngles = QuatToEuler(local);
}

void Transform::SetEulerAngles(const Vec3& worldDeg) {
  if (!owner_->parent()) {
    localEulerAngles = worldDeg;  // keep the angles as given at the root
    return;
  }
  SetRotation(EulerToQuat(worldDeg));
}

void Transform::SetWorldYaw(float deg) {
  // The other two angles pass through QuatToEuler, so they come back within [0, 360).
  Vec3 e = eulerAngles();
  e.y = deg;
  SetEulerAngles(e);
}

void Transform::SetWorldPitch(float deg) {
  Vec3 e = eulerAngles();
  e.x = deg;
  SetEulerAngles(e);
}

void Transform::SetWorldRoll(float deg) {
  Vec3 e = eulerAngles();
  e.z = deg;
  SetEulerAngles(e);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  // Multiplies per axis and ignores rotations between levels: scales (2, 1, 1) and (3, 1, 1) give
  // (6, 1, 1).
  for (Object* p = owner_->parent(); p; p = p->parent()) s *= p->transform.localScale;
  return s;
}

// ---- Object ----------------------------------------------------------------

Object::Object(Scene* scene, std::string n) : name(std::move(n)), scene_(scene), id_(scene->Register(this)) {}

Object::~Object() {
  // Components go first, while the children still exist and the object is still registered.
  components_.clear();
  children_.clear();
  scene_->Unregister(this);
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

Object* Object::AddChild(const std::string& childName) { return scene_->CreateObject(childName, this); }

void Object::SetParent(Object* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // refuse cycles
  // Read before the move, because these walk the parent chain that is about to change.
  const Vec3 worldPos = transform.position();
  const Quat worldRot = transform.rotation();
  const Vec3 worldScale = transform.lossyScale();

  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
  // Holds ownership across the erase; otherwise removing the list entry would delete this object.
  std::unique_ptr<Object> self = std::move(*it);
  from.erase(it);
  parent_ = newParent;
  (newParent ? newParent->children_ : scene_->roots_).push_back(std::move(self));

  if (keepWorld) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    const Vec3 ps = newParent ? newParent->transform.lossyScale() : Vec3(1.f);
    // A world scale of 6 under a parent scaled 2 becomes a local 3.
    transform.localScale = worldScale / ps;
  }
}

Object* Object::Find(const std::string& childName) const {
  for (auto& c : children_)
    if (c->name == childName) return c.get();
  // Searched depth first only after all direct children, so a direct child wins over a deeper
  // namesake.
  for (auto& c : children_)
    if (Object* f = c->Find(childName)) return f;
  return nullptr;
}

void Object::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Set before Awake runs, so the component can already reach its object there.
  raw->object_ = this;
  components_.push_back(std::move(c));
  scene_->pending_.push_back(raw);
  raw->Awake();
}

void Destroy(Object* obj) {
  if (!obj || obj->destroyed_) return;
  obj->destroyed_ = true;
  obj->scene_->MarkForDestroy(obj);
}

}  // namespace eng
