// render_demo: builds a small courtroom corner in code, renders it headlessly
// and writes a PNG. With --check it also verifies what only a real GL context
// can show: pixels of known elements, hidden objects staying hidden,
// letter-boxing of a landscape window and the draw-call budget of a busy frame.
//
//   render_demo [--check] [out.png] [width height]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/mesh.h"
#include "engine/render/gl.h"
#include "engine/render/offscreen.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render_data.h"
#include "engine/testing/doubles.h"
#include "engine/ui.h"

using namespace eng;

namespace {

// Window pixels per logical unit in the portrait frames: a 780 x 1688 window is 390 x 844 logical.
// Frame::At converts with this constant, so it fits only frames rendered at this ratio.
constexpr float kPixelRatio = 2.f;
constexpr int kSupersample = 2;  // the PNG averages 2x2 samples per pixel
constexpr int kBusyDrawCallBudget = 100;


Object* Part(Scene& s, Object* parent, const char* name, MeshPtr mesh, MaterialPtr mat, Vec3 pos,
             Vec3 euler = Vec3(0.f), Vec3 scale = Vec3(1.f)) {
  Object* o = s.CreateObject(name, parent);
  o->transform.localPosition = pos;
  o->transform.localEulerAngles = euler;
  o->transform.localScale = scale;
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = std::move(mesh);
  mr->material = std::move(mat);
  return o;
}

// The position is the image's centre, measured from the parent's origin: the canvas's bottom-left
// corner, or the centre of another image. Units are logical, with y pointing up.
Image* AddImage(Scene& s, Object* parent, const char* name, Vec2 pos, Vec2 size, Shape shape, Color color) {
  Object* o = s.CreateObject(name, parent);
  o->transform.localPosition = Vec3(pos, 0.f);
  auto* img = o->AddComponent<Image>();
  img->size = size;
  img->shape = shape;
  img->color = color;
  return img;
}

Text* AddText(Scene& s, Object* parent, const char* name, Vec2 pos, const std::string& text, float size,
              Color color, Align align = Align::Center) {
  Object* o = s.CreateObject(name, parent);
  o->transform.localPosition = Vec3(pos, 0.f);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->align = align;
  return t;
}

// Looks along +z from z = -9, tilted 20 degrees down. The culling and detail checks in main place
// their balls by this pose, so moving the camera can break them.
Object* AddCamera(Scene& s) {
  Object* cam = s.CreateObject("Camera");
  cam->transform.localPosition = {0.f, 4.2f, -9.f};
  cam->transform.localEulerAngles = {20.f, 0.f, 0.f};
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = 52.f;
  c->background = {0.53f, 0.72f, 0.86f, 1.f};
  return cam;
}

void AddLight(Scene& s) {
  Object* light = s.CreateObject("Light");
  light->transform.localEulerAngles = {48.f, 35.f, 0.f};
  auto* l = light->AddComponent<Light>();
  l->color = {1.f, 0.97f, 0.9f, 1.f};
  l->ambient = {0.5f, 0.5f, 0.58f, 1.f};
}

// A person of capsules and spheres, standing on the floor at `at`.
Object* Person(Scene& s, const char* name, Vec3 at, MaterialPtr suit, MaterialPtr skin, MaterialPtr hair) {
  // Built on the first call and kept until the program ends, so the suspects share these meshes.
  // BuildDemo runs again later under another Renderer, which then meets the same mesh objects.
  static const MeshPtr body = MakeCapsule(0.34f, 1.2f, 4, 14);
  static const MeshPtr head = MakeSphere(0.3f, 8, 14);
  static const MeshPtr eye = MakeSphere(0.045f, 4, 8);
  static const MeshPtr hairCap = MakeSphere(0.32f, 6, 14);
  static const auto black = MakeMaterial("eye", {0.08f, 0.08f, 0.1f, 1.f}, 0.f, false);
  Object* root = s.CreateObject(name);
  root->transform.localPosition = at;
  Part(s, root, "Body", body, suit, {0.f, 0.6f, 0.f});
  Object* h = Part(s, root, "Head", head, skin, {0.f, 1.52f, 0.f});
  Part(s, h, "Hair", hairCap, hair, {0.f, 0.1f, 0.07f}, {-12.f, 0.f, 0.f}, {1.f, 0.8f, 1.f});
  // The eyes' centres lie about 0.292 from the head's centre (the root of 0.11² + 0.02² + 0.27²),
  // just inside its radius of 0.3, so part of each ball stands out. Negative z is the side facing
  // the camera.
  Part(s, h, "EyeL", eye, black, {-0.11f, 0.02f, -0.27f});
  Part(s, h, "EyeR", eye, black, {0.11f, 0.02f, -0.27f});
  auto* shadow = root->AddComponent<BlobShadow>();
  shadow->radius = 0.55f;
  return root;
}

// The demo scene: a judge's bench, two suspects, particles and a HUD.
void BuildDemo(App& app) {
  Scene& s = app.scene();
  app.ctx().mainCamera = AddCamera(s);
  AddLight(s);

  auto wood = MakeMaterial("wood", {0.78f, 0.55f, 0.34f, 1.f});
  auto darkWood = MakeMaterial("darkWood", {0.46f, 0.27f, 0.17f, 1.f}, 0.35f);
  auto wall = MakeMaterial("wall", {0.93f, 0.86f, 0.74f, 1.f});
  auto brass = MakeMaterial("brass", {0.98f, 0.78f, 0.3f, 1.f}, 0.6f);
  auto skin = MakeMaterial("skin", {1.f, 0.8f, 0.66f, 1.f}, 0.25f);
  auto blueSuit = MakeMaterial("blueSuit", {0.27f, 0.44f, 0.82f, 1.f}, 0.4f);
  auto redSuit = MakeMaterial("redSuit", {0.87f, 0.3f, 0.32f, 1.f}, 0.4f);
  auto hairBrown = MakeMaterial("hairBrown", {0.36f, 0.22f, 0.13f, 1.f});
  auto hairBlond = MakeMaterial("hairBlond", {0.98f, 0.83f, 0.42f, 1.f});
  auto partyHat = MakeMaterial("partyHat", {0.52f, 0.85f, 0.45f, 1.f}, 0.3f);
  auto emblem = MakeMaterial("emblem", {1.f, 0.92f, 0.55f, 1.f});
  emblem->unlit = true;
  auto smooth = MakeMaterial("smoothGlobe", {0.55f, 0.8f, 0.95f, 1.f}, 0.5f, false);

  Part(s, nullptr, "Floor", MakePlane({16.f, 16.f}), wood, {0.f, 0.f, 2.f});
  Part(s, nullptr, "Wall", MakeBox({16.f, 12.f, 0.4f}), wall, {0.f, 6.f, 6.5f});
  Part(s, nullptr, "Emblem", MakeCylinder(0.8f, 0.05f, 24), emblem, {0.f, 4.6f, 6.28f}, {90.f, 0.f, 0.f});
  Object* bench = Part(s, nullptr, "Bench", MakeRoundedBox({4.4f, 1.5f, 1.2f}, 0.14f, 3), darkWood, {0.f, 0.75f, 3.6f});
  Part(s, bench, "BenchTop", MakeRoundedBox({4.8f, 0.16f, 1.5f}, 0.06f, 2), wood, {0.f, 0.8f, -0.05f});
  Object* gavel = s.CreateObject("Gavel");
  gavel->transform.localPosition = {1.1f, 1.72f, 3.1f};
  gavel->transform.localEulerAngles = {0.f, -30.f, 0.f};
  Part(s, gavel, "Head", MakeCylinder(0.14f, 0.5f, 14), brass, {0.f, 0.f, 0.f}, {0.f, 0.f, 90.f});
  Part(s, gavel, "Handle", MakeCylinder(0.045f, 0.8f, 10), darkWood, {0.f, 0.f, -0.4f}, {90.f, 0.f, 0.f});
  Part(s, nullptr, "PillarL", MakeCylinder(0.35f, 6.f, 16), wall, {-4.6f, 3.f, 5.6f});
  Part(s, nullptr, "PillarR", MakeCylinder(0.35f, 6.f, 16), wall, {4.6f, 3.f, 5.6f});
  // Big enough to be drawn from its own buffers, and mirrored: it must still
  // show its outside.
  Part(s, nullptr, "Globe", MakeSphere(0.35f, 40, 64), smooth, {-1.6f, 1.85f, 3.3f}, Vec3(0.f), {-1.f, 1.f, 1.f});
  Person(s, "SuspectA", {-1.15f, 0.f, 0.4f}, blueSuit, skin, hairBrown);
  Object* b = Person(s, "SuspectB", {1.15f, 0.f, 0.4f}, redSuit, skin, hairBlond);
  b->transform.localScale = {-1.f, 1.f, 1.f};  // mirrored parts in merged buffers
  Part(s, b->Find("Head"), "Hat", MakeCone(0.16f, 0.42f, 14), partyHat, {0.f, 0.42f, 0.f}, {0.f, 0.f, -12.f});
  // Hidden things must stay hidden: a red block right in front of the lens.
  Object* hidden = Part(s, nullptr, "Hidden", MakeBox({3.f, 3.f, 0.2f}), MakeMaterial("hidden", {1.f, 0.f, 0.f, 1.f}),
                        {0.f, 2.4f, -3.f});
  hidden->SetActive(false);

  Object* sparks = s.CreateObject("Sparks");
  sparks->transform.localPosition = {1.1f, 1.9f, 3.1f};
  auto* burst = sparks->AddComponent<ParticleBurst>();
  burst->count = 40;
  burst->speed = 3.2f;
  burst->size = 0.13f;
  burst->seed = 3;
  burst->Play();

  Object* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  const Color ink{0.16f, 0.13f, 0.24f, 1.f};
  // The height read here fixes the upper part of the HUD: at 844 the bar's centre lands at y 792,
  // the track's at 724 and the title's at 639. Nothing here moves them when the screen size
  // changes later.
  const Vec2 screen = app.screenSize();
  float top = screen.y;

  Image* bar =
      AddImage(s, canvas, "TopBar", {195.f, top - 52.f}, {362.f, 66.f}, Shape::RoundRect, {1.f, 0.98f, 0.94f, 1.f});
  bar->cornerRadius = 20.f;
  bar->outlineColor = ink;
  bar->outlineWidth = 3.f;
  bar->shadowColor = {0.f, 0.f, 0.f, 0.25f};
  bar->shadowOffset = 5.f;
  AddText(s, bar->object(), "Day", {-160.f, 0.f}, "Day 3", 28.f, ink, Align::Left);
  AddText(s, bar->object(), "Clock", {160.f, 0.f}, "12:30", 28.f, ink, Align::Right);
  Image* coin = AddImage(s, bar->object(), "Coin", {0.f, 0.f}, {36.f, 36.f}, Shape::Circle, {1.f, 0.8f, 0.2f, 1.f});
  coin->outlineColor = {0.75f, 0.5f, 0.1f, 1.f};
  coin->outlineWidth = 3.f;

  Image* track = AddImage(s, canvas, "Track", {195.f, top - 120.f}, {300.f, 28.f}, Shape::Pill, {0.f, 0.f, 0.f, 0.35f});
  // Same size as the track, cut by the fill amount: 0.65 * 300 = 195, so yellow runs from x 45 to
  // 240 and the dark track shows from there to 345. The checks in main sample on both sides of
  // 240.
  Image* fill = AddImage(s, track->object(), "Fill", {0.f, 0.f}, {300.f, 28.f}, Shape::Pill, {1.f, 0.76f, 0.24f, 1.f});
  fill->fillAmount = 0.65f;
  fill->outlineColor = ink;
  fill->outlineWidth = 2.5f;

  Text* title = AddText(s, canvas, "Title", {195.f, top - 205.f}, "Order!", 72.f, {1.f, 1.f, 1.f, 1.f});
  title->outlineColor = ink;
  title->outlineWidth = 5.f;

  Image* bubble =
      AddImage(s, canvas, "Bubble", {195.f, 275.f}, {330.f, 118.f}, Shape::RoundRect, {1.f, 1.f, 1.f, 0.94f});
  bubble->cornerRadius = 28.f;
  bubble->outlineColor = ink;
  bubble->outlineWidth = 3.f;
  // Curly quotes fold to ASCII ones.
  AddText(s, bubble->object(), "Line", {0.f, 0.f}, "I was at home\nall evening, \xE2\x80\x9Chonest\xE2\x80\x9D!", 27.f,
          ink);

  struct ButtonDef {
    const char* name;
    float x;
    Color color;
    const char* label;
  };
  for (const ButtonDef& d : {ButtonDef{"Guilty", 85.f, {0.93f, 0.33f, 0.33f, 1.f}, "NO"},
                             ButtonDef{"Innocent", 305.f, {0.35f, 0.8f, 0.45f, 1.f}, "YES"}}) {
    Image* btn = AddImage(s, canvas, d.name, {d.x, 120.f}, {120.f, 120.f}, Shape::Circle, d.color);
    btn->outlineColor = ink;
    btn->outlineWidth = 4.f;
    btn->shadowColor = {0.f, 0.f, 0.f, 0.3f};
    btn->shadowOffset = 7.f;
    Text* t = AddText(s, btn->object(), "Label", {0.f, 0.f}, d.label, 34.f, {1.f, 1.f, 1.f, 1.f});
    t->outlineColor = ink;
    t->outlineWidth = 3.f;
  }
  Image* tilted = AddImage(s, canvas, "Tilted", {195.f, 120.f}, {56.f, 56.f}, Shape::Rect, {0.98f, 0.9f, 0.6f, 1.f});
  tilted->object()->transform.localEulerAngles = {0.f, 0.f, 15.f};
  tilted->outlineColor = ink;
  tilted->outlineWidth = 2.f;
  Image* ghost = AddImage(s, canvas, "Ghost", {195.f, 560.f}, {200.f, 200.f}, Shape::Rect, {1.f, 0.f, 0.f, 1.f});
  ghost->object()->SetActive(false);

  // Being under the canvas, this burst is measured in logical screen units, hence a speed of 260
  // and a size of 11 where the sparks in the scene use 3.2 and 0.13. It starts at the centre of
  // the Innocent button.
  Object* confetti = s.CreateObject("Confetti", canvas);
  confetti->transform.localPosition = {305.f, 120.f, 0.f};
  auto* ui = confetti->AddComponent<ParticleBurst>();
  ui->count = 28;
  ui->speed = 260.f;
  ui->size = 11.f;
  ui->gravity = -500.f;
  ui->colorA = {1.f, 0.45f, 0.6f, 1.f};
  ui->colorB = {0.4f, 0.7f, 1.f, 1.f};
  ui->seed = 11;
  ui->lifetime = 1.2f;
  ui->Play();
}

// A frame like the busiest the game shows: a room of 150 parts, 25 people
// of 20 parts each (suits from a palette) and a HUD of 60 elements.
void BuildBusy(App& app) {
  Scene& s = app.scene();
  app.ctx().mainCamera = AddCamera(s);
  AddLight(s);
  // The room and the people share these five meshes. With 150 + 25 * 20 = 650 parts, the frame can
  // meet the draw-call budget only when many parts go into one call.
  const MeshPtr meshes[] = {MakeBox({1.f, 1.f, 1.f}), MakeRoundedBox({1.f, 0.6f, 1.f}, 0.1f), MakeCylinder(0.3f, 1.f),
                            MakeSphere(0.4f), MakeCapsule(0.2f, 0.8f)};
  std::vector<MaterialPtr> room;
  for (int i = 0; i < 12; ++i)
    room.push_back(MakeMaterial("room" + std::to_string(i), {0.4f + 0.05f * i, 0.5f, 0.6f - 0.03f * i, 1.f}));
  for (int i = 0; i < 150; ++i)
    Part(s, nullptr, "RoomPart", meshes[i % 5], room[i % 12],
         {-6.f + (i % 15) * 0.85f, 0.3f + (i / 15) * 0.8f, 4.f + (i % 3) * 0.9f}, Vec3(0.f), Vec3(0.6f));
  std::vector<MaterialPtr> people;
  for (int i = 0; i < 14; ++i)  // suits, skins, hair, shoes, eyes, props
    people.push_back(MakeMaterial("person" + std::to_string(i), {0.2f + 0.05f * i, 0.3f, 0.8f - 0.04f * i, 1.f}, 0.3f));
  for (int p = 0; p < 25; ++p) {
    // Wiggle finds people by the root name Person and the HUD by Canvas; a root with another name
    // stays still.
    Object* root = s.CreateObject("Person");
    root->transform.localPosition = {-5.f + (p % 9) * 1.25f, 0.f, -1.f + (p / 9) * 1.6f};
    root->AddComponent<BlobShadow>();
    // The person's number shifts the mesh choice by 0 to 4 and the material choice by 0 to 2, so a
    // look repeats only after 15 people. Materials wrap around at 14.
    for (int k = 0; k < 20; ++k)
      Part(s, root, "Part", meshes[(p + k) % 5], people[(k + p % 3) % 14],
           {0.12f * (k % 3 - 1), 0.12f * k, 0.15f * (k % 2)}, Vec3(0.f), Vec3(0.22f));
  }
  Object* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // Eight columns by five rows, x 20 to 356 and y 40 to 280. The cast runs through the shape
  // values 0 to 3; a shape added with a higher value would not appear here.
  for (int i = 0; i < 40; ++i) {
    Image* img = AddImage(s, canvas, "Hud", {20.f + (i % 8) * 48.f, 40.f + (i / 8) * 60.f}, {40.f, 40.f},
                          static_cast<Shape>(i % 4), {0.9f, 0.5f, 0.2f, 1.f});
    img->outlineWidth = 2.f;
    img->outlineColor = {0.f, 0.f, 0.f, 1.f};
  }
  for (int i = 0; i < 20; ++i)
    AddText(s, canvas, "HudText", {195.f, 400.f + i * 20.f}, "Score 1234", 18.f, {1.f, 1.f, 1.f, 1.f});
}

// Moves every person's parts a little, the way idle animations do, and
// slides, pulses and fades the HUD the way its tweens do.
void Wiggle(Scene& s, float t) {
  for (auto& r : s.roots()) {
    // The angle is set outright from the time, and the part's height shifts its phase, so parts
    // swing up to 10 degrees either way but not in step.
    if (r->name == "Person")
      for (auto& part : r->children())
        part->transform.localEulerAngles.y = 10.f * std::sin(t * 3.f + part->transform.localPosition.y);
    if (r->name == "Canvas")
      for (auto& e : r->children()) {
        // Unlike the scale and alpha below, which are set outright, x is added to, so the offset
        // is a running sum of sines and depends on how many frames have gone by.
        e->transform.localPosition.x += std::sin(t * 5.f);
        e->transform.localScale = Vec3(1.f + 0.1f * std::sin(t * 4.f));
        if (auto* img = e->GetComponent<Image>()) img->color.w = 0.8f + 0.2f * std::sin(t * 2.f);
      }
  }
}

struct Frame {
  int w, h;
  std::vector<uint8_t> px;  // top row first
  // A logical point (origin bottom-left) of a full-window portrait frame.
  const uint8_t* At(float lx, float ly) const {
    // Rows count down from the top while ly counts up, hence the flip. In a frame 1688 high,
    // At(195, 768) reads column 390 of row 1688 - 1 - 1536 = 151, and a ly of 0 is the bottom row,
    // 1687.
    int x = static_cast<int>(lx * kPixelRatio), y = static_cast<int>(h - 1 - ly * kPixelRatio);
    return &px[(static_cast<size_t>(y) * w + x) * 4];
  }
};

// Compares red, green and blue on the 0 to 255 scale and ignores alpha. For 0.93 the target is
// 237, so 231 to 243 pass at the default tolerance. Checks that a colour is absent use a wider
// tolerance, which makes them stricter: anything close to the colour then fails.
bool Near(const uint8_t* p, Color c, int tolerance = 6) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - static_cast<int>(std::lround(c[i] * 255.f))) > tolerance) return false;
  return true;
}

int failures = 0;
int glErrors = 0;
// A failed check is counted and the run goes on, so one run reports the later results too; the
// count decides main's exit code.
void Expect(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Sizes the target and the app for a w x h window, steps `frames` frames of
// 1/30 s and draws each. `scale` > 1 supersamples the picture.
Frame Render(render::Offscreen& off, render::Renderer& r, App& app, int w, int h, float pixelRatio, int scale,
             int frames, bool wiggle, render::Viewport* vpOut = nullptr) {
  if (off.width() != w || off.height() != h || off.scale() != scale) off.Resize(w, h, scale);
  Vec2 logical;
  // The framebuffer grows with the supersampling, so the ratio is multiplied by it as well and the
  // logical size stays the same: 1560 x 3376 at 2 * 2 gives 390 x 844.
  render::Viewport vp =
      render::FitPortrait(off.framebufferWidth(), off.framebufferHeight(), pixelRatio * scale, &logical);
  app.SetScreenSize(logical);
  for (int i = 0; i < frames; ++i) {
    app.Frame(1.0 / 30.0);
    // After the step and before the draw, so that the movement shows in this very frame.
    if (wiggle) Wiggle(app.scene(), static_cast<float>(app.time()));
    off.Bind();
    r.Draw(app.ctx(), vp);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
      std::printf("GL error 0x%x after frame %d\n", e, i);
      ++glErrors;
    }
  }
  if (vpOut) *vpOut = vp;
  return {w, h, off.ReadPixels()};
}

}  // namespace

// Exits with 0 on success, 1 when a check failed and 2 when the GL target, the first renderer or
// the first PNG failed. Without --check only the demo picture is made. After the first block, the
// later ones build their own Renderer and App, so statistics and scenes do not mix.
int main(int argc, char** argv) {
  bool check = false;
  std::string out = "render_demo.png";
  int w = 780, h = 1688;  // 390 x 844 logical at 2x
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--check")
      check = true;
    else
      rest.push_back(a);
  }
  if (!rest.empty()) out = rest[0];
  if (rest.size() >= 3) {
    w = std::atoi(rest[1].c_str());
    h = std::atoi(rest[2].c_str());
  }

  // Created before the renderers, which need its GL context, and outlives them, as they are local
  // to the blocks below.
  render::Offscreen off;
  if (!off.Create(w, h)) return 2;
  std::printf("GL renderer: %s\n", off.rendererName());
  OfflineServices services{"/tmp", 7};

  int demoCalls = 0;
  {
    render::Renderer renderer;
    if (!renderer.Init(GAVEL_FONT)) return 2;
    App app(ServicesOf(services));
    // BuildDemo reads the screen size, so it is set first; Render sets it again from the viewport.
    app.SetScreenSize(Vec2(w, h) / kPixelRatio);
    BuildDemo(app);
    // A step of zero seconds, so the six frames in Render account for the whole 0.2 s.
    app.Frame(0.0);
    Frame f = Render(off, renderer, app, w, h, kPixelRatio, kSupersample, 6, false);  // particles 0.2 s in
    // Copied now, because this renderer draws again for the landscape picture and is gone by the
    // last line, where the number is printed.
    demoCalls = renderer.drawCalls();
    const auto& st = renderer.stats();
    std::printf("demo frame: %d draw calls (%d mesh parts, %d triangles, %d UI quads, %d sprites)\n", st.drawCalls,
                st.meshParts, st.triangles, st.uiQuads, st.sprites);
    if (!render::WritePng(out, w, h, f.px)) return 2;
    std::printf("wrote %s (%dx%d)\n", out.c_str(), w, h);

    if (check) {
      Vec2 screen = app.screenSize();
      // 24 below the bar's centre is inside its fill (half height 33, outline 3) and clear of the
      // coin, whose radius is 18.
      Expect(Near(f.At(195.f, screen.y - 52.f - 24.f), {1.f, 0.98f, 0.94f, 1.f}), "top bar is drawn in its colour");
      Expect(Near(f.At(195.f, screen.y - 52.f), {1.f, 0.8f, 0.2f, 1.f}), "the coin is drawn over its bar");
      Expect(Near(f.At(85.f, 120.f - 40.f), {0.93f, 0.33f, 0.33f, 1.f}), "round button keeps its colour off its label");
      Expect(!Near(f.At(195.f, 560.f), {1.f, 0.f, 0.f, 1.f}, 40), "inactive UI image is not drawn");
      // At 844 high this point is (20, 422), outside the ghost image, which spans x 95 to 295 and
      // y 460 to 660, so the two checks do not overlap.
      Expect(!Near(f.At(20.f, screen.y * 0.5f), {1.f, 0.f, 0.f, 1.f}, 40), "inactive mesh is not drawn");
      // Fill: 65 % of the track is yellow, the right end is the dark track.
      Expect(Near(f.At(195.f - 150.f + 300.f * 0.5f, screen.y - 120.f), {1.f, 0.76f, 0.24f, 1.f}),
             "fill covers the left");
      Expect(!Near(f.At(195.f - 150.f + 300.f * 0.9f, screen.y - 120.f), {1.f, 0.76f, 0.24f, 1.f}, 40),
             "fill stops at its amount");
    }
    if (!check) return 0;

    // Landscape window: a centred 9:16 area, the scene carrying on either side.
    render::Viewport vp;
    Frame land = Render(off, renderer, app, 1600, 900, 1.f, 1, 1, false, &vp);
    // Frame::At assumes a full-window frame at kPixelRatio, so this one takes plain pixels from
    // the top left.
    auto at = [&](int x, int yFromTop) { return &land.px[(static_cast<size_t>(yFromTop) * land.w + x) * 4]; };
    // 900 * 9 / 16 = 506.25, cut to 506; the rest is split evenly, (1600 - 506) / 2 = 547.
    Expect(vp.w == 506 && vp.x == 547 && app.screenSize() == Vec2(506.f, 900.f), "landscape gives a centred 9:16 area");
    Expect(!Near(at(10, 450), {0.f, 0.f, 0.f, 1.f}, 10) && !Near(at(1590, 450), {0.f, 0.f, 0.f, 1.f}, 10),
           "the scene fills the bars beside the game area");
    Expect(!Near(at(800, 450), {0.f, 0.f, 0.f, 1.f}, 10), "the game area is drawn");
    // Drops the last four characters, so the name is expected to end in .png: demo.png gives
    // demo_landscape.png.
    render::WritePng(out.substr(0, out.size() - 4) + "_landscape.png", land.w, land.h, land.px);
  }
  {
    // Parts outside the view are skipped, and a mesh small on screen is drawn
    // at its coarse level: a ball of the same look, once near, once far off,
    // once behind the camera.
    render::Renderer renderer;
    renderer.Init(GAVEL_FONT);
    App app(ServicesOf(services));
    Scene& sc = app.scene();
    app.ctx().mainCamera = AddCamera(sc);
    AddLight(sc);
    const MeshPtr coarse = MakeSphere(0.5f, 4, 6);
    const MeshPtr ball = WithCoarse(MakeSphere(0.5f, 16, 24), coarse, 30.f);
    const MaterialPtr red = MakeMaterial("red", {0.9f, 0.2f, 0.2f, 1.f});
    // With the camera at z -9, Near is 5 ahead, Far 49 ahead and Behind 11 back. The camera's tilt
    // leaves Far about 20 degrees above the middle of the view, inside half of the 52 degree field
    // of view.
    Part(sc, nullptr, "Near", ball, red, {0.f, 2.f, -4.f});
    Part(sc, nullptr, "Far", ball, red, {0.f, 4.f, 40.f});
    Part(sc, nullptr, "Behind", ball, red, {0.f, 4.f, -20.f});
    app.Frame(0.0);
    Render(off, renderer, app, 390, 844, 1.f, 1, 1, false);
    const auto& st = renderer.stats();
    Expect(st.culled == 1 && st.meshParts == 2, "the part behind the camera is not drawn");
    // Three indices make a triangle, so the expected count is one full ball plus one coarse ball;
    // drawing both at the same level would miss it.
    Expect(st.coarse == 1 && st.triangles == static_cast<int>((ball->indices.size() + coarse->indices.size()) / 3),
           "the far part is drawn at its coarse level, the near one in full");
  }
  {
    // A missing font is reported, and everything but text still draws.
    render::Renderer renderer;
    // This renderer is still used after Init returns false: the checks below rely on it drawing
    // shapes with no font.
    Expect(!renderer.Init("/nonexistent/font.ttf"), "Init reports a missing font");
    App app(ServicesOf(services));
    BuildDemo(app);
    app.Frame(0.0);
    Frame f = Render(off, renderer, app, w, h, kPixelRatio, 1, 1, false);
    Vec2 screen = app.screenSize();
    Expect(Near(f.At(195.f, screen.y - 52.f - 24.f), {1.f, 0.98f, 0.94f, 1.f}), "without a font the shapes still draw");
    Expect(Near(f.At(85.f + 6.f, 120.f), {0.93f, 0.33f, 0.33f, 1.f}), "without a font the labels are simply missing");
  }
  {
    render::Renderer renderer;
    renderer.Init(GAVEL_FONT);
    App app(ServicesOf(services));
    app.SetScreenSize({390.f, 844.f});
    BuildBusy(app);
    app.Frame(0.0);
    // The statistics read below are those of the last of these 40 frames, long after the first
    // uploads.
    Frame f = Render(off, renderer, app, 780, 1688, kPixelRatio, 1, 40, true);
    const auto& st = renderer.stats();
    std::printf("busy frame: %d draw calls (%d mesh parts, %d triangles, %zu bytes uploaded, %d UI quads, %d sprites)\n",
                st.drawCalls, st.meshParts, st.triangles, st.uploadBytes, st.uiQuads, st.sprites);
    Expect(st.drawCalls < kBusyDrawCallBudget,
           "busy frame stays under " + std::to_string(kBusyDrawCallBudget) + " draw calls");
    // Wiggle moved the parts and the HUD just before the draw measured here, so a renderer that
    // rebuilt its vertex data for them would show a count above 0.
    Expect(st.uploadBytes == 0,
           "moving parts and the animated HUD are placed by the GPU: nothing is uploaded after the first frames");
    render::WritePng(out.substr(0, out.size() - 4) + "_busy.png", f.w, f.h, f.px);
  }
  Expect(glErrors == 0, "no GL errors");
  std::printf("demo draw calls: %d; %s\n", demoCalls, failures ? "CHECKS FAILED" : "all checks passed");
  return failures ? 1 : 0;
}
