/*
 * Builds HUD pieces out of scene objects. Node makes a placed child, the Add helpers put an image,
 * text or button component on one, and Outlined and Framed restyle a component and hand back the
 * same pointer, so calls can nest. Children draw in the order they are added, so backgrounds must
 * come before what lies on them.
 */
#include "scene/hud_kit.h"

#include "game/button_core.h"
#include "game/util.h"

using eng::Object;
using eng::Vec2;
using eng::Vec3;

namespace hud {

Object* Node(Object* parent, const std::string& name, Vec3 pos, float scale) {
  Object* o = parent->AddChild(name);
  o->transform.localPosition = pos;
  o->transform.localScale = Vec3(scale);
  return o;
}

eng::Color Hex(const char* hex, float alpha) { return Util::GetColor(hex, alpha); }

// `unitPx` is the product of the scales above, including a tweened parent's resting scale, and
// must not be zero: a 100 px frame holding a button resting at 0.2 passes 20, and 100 * 0.2 / 20
// gives 1.
Object* PixelContent(Object* parent, float unitPx) {
  return Node(parent, "Content", Vec3(0.f), 1.f / unitPx);
}

eng::Image* AddImage(Object* o, Vec2 size, eng::Color color, eng::Shape shape, float corner) {
  auto* img = o->AddComponent<eng::Image>();
  img->size = size;
  img->color = color;
  img->shape = shape;
  img->cornerRadius = corner;
  return img;
}

eng::Image* AddImageNode(Object* parent, const std::string& name, Vec2 pos, Vec2 size, eng::Color color,
                         eng::Shape shape, float corner) {
  return AddImage(Node(parent, name, Vec3(pos, 0.f)), size, color, shape, corner);
}

eng::Text* AddText(Object* parent, const std::string& name, Vec2 pos, const std::string& text, float size,
                   eng::Color color, eng::Align align) {
  auto* t = Node(parent, name, Vec3(pos, 0.f))->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->align = align;
  return t;
}

eng::Text* Outlined(eng::Text* t, const char* color, float width) {
  t->outlineColor = Hex(color);
  t->outlineWidth = width;
  return t;
}

eng::Image* Framed(eng::Image* img, float outline, float shadowPx) {
  img->outlineColor = Hex(kInk);
  img->outlineWidth = outline;
  // Zero leaves the shadow fields as they were; it doesn't clear a shadow set earlier.
  if (shadowPx > 0.f) {
    img->shadowColor = Hex("000000", 0.28f);
    img->shadowOffset = shadowPx;
  }
  return img;
}

eng::Image* AddTurned(Object* parent, const std::string& name, Vec2 pos, Vec2 size, float degrees,
                      eng::Color color, eng::Shape shape, float corner) {
  Object* o = Node(parent, name, Vec3(pos, 0.f));
  // Turns the node about its own centre, so `pos` stays in the parent's unturned axes while `size`
  // follows the turned ones.
  o->transform.localEulerAngles = Vec3(0.f, 0.f, degrees);
  return AddImage(o, size, color, shape, corner);
}

void AddChevron(Object* parent, Vec2 at, float armPx, float thickPx, bool left, eng::Color color) {
  // Both strokes' round ends share one centre on `at`, so the tip is one clean
  // curve; `h` is half the straight part's reach along each axis.
  const float s = left ? -1.f : 1.f, h = (armPx - thickPx) * 0.35355f;
  // For arm 34 and thickness 11, `h` is about 8.13: pointing right, the upper stroke sits 8.13
  // left of and above `at`, turned -45 degrees.
  for (float up : {1.f, -1.f}) {
    AddTurned(parent, up > 0 ? "ChevronUp" : "ChevronDown", at + Vec2(-s * h, up * h), Vec2(armPx, thickPx),
              s * up * -45.f, color, eng::Shape::Pill);
  }
}

ButtonCore* AddButton(Object* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& id,
                      const std::string& label, const char* color, float fontSize) {
  Object* o = Node(parent, name, Vec3(pos, 0.f));
  Framed(AddImage(o, size, Hex(color), eng::Shape::Pill), 4.f, 6.f);
  auto* b = o->AddComponent<ButtonCore>();
  b->buttonID = id;
  // A soft highlight along the top makes the pill read as a raised key.
  AddImageNode(o, "Shine", Vec2(0.f, size.y * 0.2f), Vec2(size.x - size.y * 0.7f, size.y * 0.22f),
               Hex("FFFFFF", 0.28f), eng::Shape::Pill);
  // Added after the shine so the word draws over it; the outline grows with the font, 6 px at size
  // 50.
  Outlined(AddText(o, "Label", Vec2(0.f), label, fontSize, Hex("FFFFFF")), kInk, fontSize * 0.12f);
  return b;
}

}  // namespace hud
