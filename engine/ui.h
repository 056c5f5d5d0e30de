// Screen-space UI: elements under an object carrying `Canvas`, in logical
// pixels with the origin at the bottom-left and y growing upward. An element's
// rectangle is its `size` centred on its object's position, scaled by the
// object's world scale. Drawing and hit-testing follow the depth-first order
// of the hierarchy: later is on top.
//
// The event system turns pointer data into clicks and drags:
// - the press picks the topmost raycast target under the pointer (an active
//   Clickable, Draggable, or Image with raycastTarget); its nearest
//   ancestor-or-self Clickable and Draggable receive what follows;
// - once the pointer has moved kDragThresholdPx logical pixels from the
//   press, the press becomes a drag: begin, then move on every pointer move,
//   then end at release; a press that became a drag is never a click;
// - a release over the same Clickable that was pressed is a click, unless
//   the Clickable has stopped being interactable in the meantime;
// - an active InputBlocker is a modal surface: nothing drawn before it takes
//   a press, a drag, a click or a key swipe, wherever the pointer is; a
//   gesture under way when it comes up ends without acting;
// - a press beyond the screen's edges (the bars beside a game area narrower
//   than the window) hits no element; only the topmost Draggable marked
//   reachesWindow whose rectangle meets that edge takes it, as a drag only.
// A pointer event at a non-finite position is logged and ignored.
// Callbacks may show, hide or destroy elements; the system holds weak refs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Scene;

constexpr float kDragThresholdPx = 10.f;

class Canvas : public Component {
 public:
  Vec2 size{390.f, 844.f};  // logical pixels of the screen it covers
};

// Keeps its object at a point of the canvas: anchor (0..1 of the canvas size)
// plus a pixel offset, re-applied whenever the screen size changes. Anchors are
// layout parents; tween their children, not them.
class Anchor : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset{0.f};
};

enum class Shape : uint8_t { Rect, RoundRect, Circle, Pill };

class Image : public Component {
 public:
  Vec2 size{100.f, 100.f};
  Shape shape = Shape::RoundRect;
  float cornerRadius = 16.f;
  Color color{1.f};
  float fillAmount = 1.f;  // horizontal fill from the left, 0..1
  Color outlineColor{0.f, 0.f, 0.f, 0.f};
  float outlineWidth = 0.f;
  Color shadowColor{0.f, 0.f, 0.f, 0.f};  // drop shadow below the shape
  float shadowOffset = 0.f;
  // A soft edge: the shape fades from full to nothing across this many units
  // centred on its outline (a vignette band, a glow); 0 is the crisp edge.
  float feather = 0.f;
  bool raycastTarget = false;
};

enum class Align : uint8_t { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  Color color{1.f};
  float fontSize = 32.f;  // logical pixels
  Align align = Align::Center;
  Color outlineColor{0.f, 0.f, 0.f, 0.f};
  float outlineWidth = 0.f;  // in logical pixels at fontSize
  // Centres the drawn ink on x = 0 rather than the advance: a lone letter on
  // a badge then sits in the middle whatever its side bearings.
  bool centreInk = false;
};

struct PointerData {
  Vec2 pressPosition;
  Vec2 position;
};

class Clickable : public Component {
 public:
  Vec2 size{0.f};  // hit size; zero means the Image's size on this object
  // False while the element is shown but must not act (a button on its way
  // out): it still takes the press, so nothing beneath it gets it.
  bool interactable = true;
  std::function<void()> onClick;
  std::function<void()> onDown;
  std::function<void()> onUp;
};

class Draggable : public Component {
 public:
  Vec2 size{0.f};  // hit size; zero means the Image's size on this object
  bool acceptsKeySwipes = false;  // arrow keys arrive as drags here
  // A full-screen swipe surface: presses beyond the screen's edge, in the
  // window's bars, start drags here too (never clicks).
  bool reachesWindow = false;
  std::function<void(const PointerData&)> onBeginDrag;
  std::function<void(const PointerData&)> onDrag;
  std::function<void(const PointerData&)> onEndDrag;
};

// Marks a panel (its object and everything under it) as modal while
// `blocking` is set and the object is active: elements drawn before it, that
// is beneath it, take no input of any kind.
class InputBlocker : public Component {
 public:
  bool blocking = true;
};

// Screen rectangle of an element: min and max corners in canvas pixels.
struct Rect {
  Vec2 min, max;
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};
Rect ScreenRect(const Object* obj, Vec2 size);

// App::Frame feeds it in step 3; callbacks run inside these calls. A target
// destroyed or hidden between press and release gets nothing more.
class EventSystem {
 public:
  explicit EventSystem(Scene* scene) : scene_(scene) {}
  // A press while one is held starts afresh (the old gesture ends without
  // acting); a move or release without a press is ignored.
  void PointerDown(Vec2 pos);
  void PointerMove(Vec2 pos);
  void PointerUp(Vec2 pos);
  // Left (-1) or right (+1) arrow: a synthetic horizontal drag delivered to
  // the topmost active Draggable that accepts key swipes, if no blocker
  // covers it.
  void KeySwipe(int direction);
  bool pressed() const { return pressed_; }
  bool dragging() const { return dragging_; }

  // The topmost raycast target under a point that no blocker covers, or
  // nullptr; a point outside the screen hits nothing, however far parked
  // elements reach.
  Object* RaycastTop(Vec2 pos) const;
  // The screen in logical pixels (App::SetScreenSize keeps it).
  void SetScreen(Vec2 size) { screen_ = size; }

 private:
  // True when a blocker is drawn over `o` (or `o` takes no input at all).
  bool Covered(const Object* o) const;
  bool OnScreen(Vec2 pos) const { return screen_.x <= 0.f || Rect{Vec2(0.f), screen_}.Contains(pos); }
  // The surface a press beyond the screen's edge drags, if any.
  Draggable* DragBeyondScreen(Vec2 pos) const;

  Scene* scene_;
  Vec2 screen_{0.f};  // 0 x 0: not known yet, nothing is outside
  bool pressed_ = false;
  bool dragging_ = false;
  PointerData data_{};
  Ref<Clickable> click_;
  Ref<Draggable> drag_;
};

}  // namespace eng
