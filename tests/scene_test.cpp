// The scene graph: world/local round trips in the engine's conventions,
// activation, Start timing and destruction at the end of the frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "support/test_app.h"

using eng::Vec3;

namespace {

// Compares each axis on its own with an absolute tolerance, wide enough for expected values
// written to three decimals.
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The parent stays at the origin with no scale, so the child's world position is simply its local
// axis after the parent's rotation. No frame runs between setting and reading, so a change must
// show at once.
TEST(Transform, FollowsTheLeftHandedYUpConventions) {
  test::TestApp t;
  eng::Object* o = t.scene().CreateObject("o");
  eng::Object* p = o->AddChild("p");
  p->transform.localPosition = {0, 0, 1};  // one unit forward
  struct Case {
    Vec3 euler, forwardWorld;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},    // yaw 90 faces +X
      {{26, 0, 0}, {0, -0.438f, 0.899f}},  // positive pitch looks down
      {{0, 0, 0}, {0, 0, 1}},
  };
  for (auto c : cases) {
    o->transform.localEulerAngles = c.euler;
    // For a pitch of 26 degrees, the unit forward vector ends at y = -sin 26 = -0.438 and z = cos
    // 26 = 0.899.
    ExpectVec(p->transform.position(), c.forwardWorld);
  }
  // Z is applied first, then X, then Y: roll then pitch then yaw.
  o->transform.localEulerAngles = {90, 0, 90};
  // The roll of 90 takes +X to +Y, then the pitch of 90 takes +Y to +Z. With pitch applied first,
  // the point would end at +Y instead.
  p->transform.localPosition = {1, 0, 0};
  ExpectVec(p->transform.position(), {0, 0, 1});
}

TEST(Transform, WorldAnglesAndPositionsRoundTripThroughParents) {
  test::TestApp t;
  eng::Object* root = t.scene().CreateObject("root");
  root->transform.localPosition = {3, -1, 2};
  root->transform.localEulerAngles = {10, 120, -30};
  // Position, rotation and scale all differ from the defaults, so a world setter that forgets to
  // undo one of them fails. The scale is uniform, so it adds no skew to the child's rotation.
  root->transform.localScale = Vec3(2.f);
  eng::Object* c = root->AddChild("c");
  // Includes negative angles and some beyond half a turn, so the values read back can't simply
  // echo the input.
  const Vec3 poses[] = {{21.183f, -58.114f, -245.5f}, {61.518f, -16.858f, -215.822f}, {-76.223f, -184.188f, -61.739f}};
  for (Vec3 e : poses) {
    c->transform.SetEulerAngles(e);
    const Vec3 back = c->transform.eulerAngles();
    const eng::Quat a = eng::EulerToQuat(e), b = eng::EulerToQuat(back);
    // Compared as quaternions because different angle triples can describe one rotation. The
    // absolute value is needed since q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-4f);  // same rotation
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(back[k] >= 0.f && back[k] < 360.f);
  }
  c->transform.SetPosition({1, 2, 3});
  ExpectVec(c->transform.position(), {1, 2, 3});
  c->transform.SetWorldYaw(91.f);
  // The child still has the tilt of the last pose, so the yaw must come out right on a rotated
  // child under a rotated parent.
  EXPECT_NEAR(c->transform.eulerAngles().y, 91.f, 1e-2f);
}

struct Probe : eng::Component {
  std::vector<std::string>* events;
  explicit Probe(std::vector<std::string>* e) : events(e) {}
  void Awake() override { events->push_back("awake"); }
  void Start() override { events->push_back("start"); }
  void OnDestroy() override { events->push_back("destroy"); }
};

// Awake runs inside AddComponent, even under an inactive parent, while Start is held back until a
// frame finds the object active in the hierarchy.
TEST(Lifecycle, StartWaitsForTheFirstActiveFrame) {
  test::TestApp t;
  std::vector<std::string> ev;
  eng::Object* parent = t.scene().CreateObject("parent");
  parent->SetActive(false);
  eng::Object* o = parent->AddChild("o");
  o->AddComponent<Probe>(&ev);
  EXPECT_EQ(ev, std::vector<std::string>{"awake"});
  t.Step(0.1);
  // Only the parent was switched off; the child is inactive through it.
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(ev.size(), 1u);
  parent->SetActive(true);
  t.Frame();
  // A second active frame shows that Start is not repeated.
  t.Frame();
  EXPECT_EQ(ev, (std::vector<std::string>{"awake", "start"}));
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameWithChildrenAndComponents) {
  test::TestApp t;
  std::vector<std::string> ev;
  eng::Object* o = t.scene().CreateObject("o");
  eng::Object* child = o->AddChild("child");
  child->AddComponent<Probe>(&ev);
  // Lets Start run first, so the object destroyed below is already live.
  t.Frame();
  // The Ref turns false once its object is gone, so it can be tested after the frame, when the raw
  // `child` pointer must not be read.
  eng::Ref<eng::Object> ref(child);
  eng::Destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(t.scene().Find("child"), child);
  t.Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(t.scene().Find("o"), nullptr);
  // Only the parent was passed to Destroy, so this event shows that it reached a component on the
  // child.
  EXPECT_EQ(ev.back(), "destroy");

  // Destroyed twice in a frame, or nothing destroyed: it goes once.
  ev.clear();
  eng::Object* twice = t.scene().CreateObject("twice");
  twice->AddComponent<Probe>(&ev);
  t.Frame();
  eng::Destroy(twice);
  eng::Destroy(twice);
  eng::Destroy(nullptr);
  t.Frame();
  EXPECT_EQ(t.scene().Find("twice"), nullptr);
  // Counts only "destroy", because the list also holds this probe's awake and start.
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "destroy"), 1);
}

// The probe sits two levels down, so the search must go deeper than direct children. Inactive
// objects are skipped unless the argument is true.
TEST(Components, LookedUpByTypeIncludingChildren) {
  test::TestApp t;
  std::vector<std::string> ev;
  eng::Object* o = t.scene().CreateObject("o");
  eng::Object* deep = o->AddChild("a")->AddChild("b");
  Probe* p = deep->AddComponent<Probe>(&ev);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(o->GetComponentInChildren<Probe>(), p);
  deep->SetActive(false);
  EXPECT_EQ(o->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(o->GetComponentInChildren<Probe>(true), p);
}

}  // namespace
