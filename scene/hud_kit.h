// The HUD's building blocks: nodes laid out in logical pixels, rounded
// shapes with the dark warm outline and drop shadow, outlined text and the
// raised pill buttons. Used by the scene builders while the scene is made,
// before the first frame.
#pragma once
#include <string>

#include "engine/object.h"
#include "engine/ui.h"

class ButtonCore;

namespace hud {

inline constexpr const char* kInk = "3A2618";    // outlines
inline constexpr const char* kCream = "FFF8E7";  // cards and panels

eng::Object* Node(eng::Object* parent, const std::string& name, eng::Vec3 pos = eng::Vec3(0.f), float scale = 1.f);
eng::Color Hex(const char* hex, float alpha = 1.f);
// A child whose scale undoes `unitPx`, so what it holds is laid out in
// logical pixels while its parent moves and scales by the game's own values.
eng::Object* PixelContent(eng::Object* parent, float unitPx);
eng::Image* AddImage(eng::Object* o, eng::Vec2 size, eng::Color color, eng::Shape shape = eng::Shape::RoundRect,
                     float corner = 16.f);
eng::Image* AddImageNode(eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                         eng::Color color, eng::Shape shape = eng::Shape::RoundRect, float corner = 16.f);
eng::Text* AddText(eng::Object* parent, const std::string& name, eng::Vec2 pos, const std::string& text, float size,
                   eng::Color color, eng::Align align = eng::Align::Center);
eng::Text* Outlined(eng::Text* t, const char* color = kInk, float width = 3.f);
eng::Image* Framed(eng::Image* img, float outline = 4.f, float shadowPx = 5.f);
// A square turned by `degrees`: pointers, bubble tails and chevron strokes.
eng::Image* AddTurned(eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size, float degrees,
                      eng::Color color, eng::Shape shape = eng::Shape::RoundRect, float corner = 4.f);
// A bold chevron, pointing left or right, of two rounded strokes.
void AddChevron(eng::Object* parent, eng::Vec2 at, float armPx, float thickPx, bool left, eng::Color color);
// A raised pill carrying `id` and a white outlined label.
ButtonCore* AddButton(eng::Object* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      const std::string& id, const std::string& label, const char* color, float fontSize);

}  // namespace hud
