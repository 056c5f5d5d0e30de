// art_preview: renders the courtroom art headlessly to PNGs for looking at:
// the bench view and the title view of the room with a line-up, the gallery
// and the officer; sheets of every suspect, the faces, the hairstyles, the
// hand gestures and the animation poses.
//
//   art_preview [out_dir]        (default /tmp/art_preview)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/app.h"
#include "engine/render/offscreen.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render_data.h"
#include "engine/testing/doubles.h"
#include "scene/art_character.h"
#include "scene/art_clips.h"
#include "scene/art_looks.h"
#include "scene/art_parts.h"
#include "scene/art_room.h"
#include "scene/courtroom_scene.h"

using namespace eng;

namespace {

// Builds small scenes from the game's own art kit and animation controllers, poses them by hand
// and writes the views out as PNGs. Four passes share one Preview, which owns the offscreen target
// and the renderer: the whole courtroom first, then suspects, heads and clip poses. Each pass
// makes its own Kit and App, fills the scene, and draws through Preview::Grab, either straight to
// a file or as tiles gathered in a Sheet. An App runs Frame at most once, before its first shot,
// so whatever differs between later shots is set directly on cameras, transforms and animators.
constexpr int kW = 390, kH = 844, kSupersample = 2;
const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";


struct Preview {
  // Declared ahead of the renderer, so it is created first and destroyed last: the renderer never
  // outlives the target it draws into.
  render::Offscreen off;
  render::Renderer renderer;
  OfflineServices services{"/tmp", 7};
  std::string dir;

  bool Init() {
    // The target has to exist before the renderer is initialised; a failure of either makes main
    // leave with code 2 before anything is drawn.
    if (!off.Create(kW, kH, kSupersample)) return false;
    return renderer.Init(kFont);
  }
  // Renders one frame and returns its pixels (top row first).
  std::vector<uint8_t> Grab(App& app, int w, int h) {
    // Sized on every call because the same target serves full shots of 390 by 844 and sheet tiles
    // of 180 by 320.
    off.Resize(w, h, kSupersample);
    Vec2 logical;
    render::Viewport vp = render::FitPortrait(off.framebufferWidth(), off.framebufferHeight(), kSupersample, &logical);
    // The app must be given the logical size that FitPortrait worked out before Draw runs, or it
    // would still hold the size of the previous shot.
    app.SetScreenSize(logical);
    off.Bind();
    renderer.Draw(app.ctx(), vp);
    return off.ReadPixels();
  }
  void Shoot(App& app, const std::string& name, int w = kW, int h = kH) {
    const std::string path = dir + "/" + name + ".png";
    render::WritePng(path, w, h, Grab(app, w, h));
    // Read after Grab has drawn, so the printed counts belong to the picture just written.
    const auto& st = renderer.stats();
    std::printf("%s: %d draw calls, %d mesh parts, %d triangles\n", path.c_str(), st.drawCalls, st.meshParts, st.triangles);
  }
};

// Face and hair on a head, with one variant and one style shown.
void Dress(art::Kit& kit, Scene& scene, Object* head, bool female, int faceKind, int faceIndex, int hairIndex,
           int hairColor) {
  art::FaceParts face = art::BuildFace(kit, scene);
  art::HairParts hair = art::BuildHair(kit, scene);
  for (Object* part : {face.root, hair.root}) {
    // The local transform is reset after parenting, so both parts sit exactly on the head's origin
    // and follow it when the body is scaled or animated.
    part->SetParent(head);
    part->transform.localPosition = Vec3(0.f);
    part->transform.localEulerAngles = Vec3(0.f);
    part->transform.localScale = Vec3(1.f);
  }
  // The order matters to the index below. faceKind 0 takes entry 0 or 1 by sex; kinds 1 to 4 take
  // entry faceKind + 1, so 3 (sad) reads lists[4]. A kind above 4 would run off the array.
  std::vector<Object*>* lists[] = {&face.basicFaces, &face.basicFacesWoman, &face.happyFaces,
                                   &face.happyGuiltyFaces, &face.sadFaces, &face.angryFaces};
  std::vector<Object*>& list = faceKind == 0 ? *lists[female ? 1 : 0] : *lists[faceKind + 1];
  // Indices wrap, so callers can pass a running counter: index 7 in a list of three shows variant
  // 1. The list must not be empty, since the remainder would then divide by zero.
  list[faceIndex % list.size()]->SetActive(true);
  std::vector<Object*>& styles = female ? hair.girlHair : hair.boyHair;
  Object* style = styles[hairIndex % styles.size()];
  style->SetActive(true);
  style->GetComponent<MeshRenderer>()->material = hair.hairMaterials[hairColor % hair.hairMaterials.size()];
}

// Holds a figure at one moment of a clip: the controller is set first because Play names one of
// its states, then Advance moves t into it. It adds a new Animator each time, so call it once per
// object; later changes go through GetComponent, as ShootCourt does for the hands.
Animator* Animate(Object* o, const ControllerPtr& c, const std::string& state, float t) {
  auto* a = o->AddComponent<Animator>();
  a->SetController(c);
  a->Play(state);
  a->Advance(t);
  return a;
}

Object* Camera3D(Scene& s, Vec3 pos, Vec3 euler, float fov = 40.f) {
  Object* cam = s.CreateObject("PreviewCamera");
  cam->transform.localPosition = pos;
  cam->transform.localEulerAngles = euler;
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = fov;
  c->background = art::Rgb(0xF3E6CF);
  return cam;
}

void Light(Scene& s) {
  Object* light = s.CreateObject("Light");
  light->transform.localEulerAngles = art::Layout().lightEuler;
  // Written with its namespace because this function's own name hides the component type.
  auto* l = light->AddComponent<eng::Light>();
  l->color = art::Rgb(0xFFF1DC);
  l->ambient = art::Rgb(0x8C7E78);
}

// A floor strip for line-ups of figures, width metres wide.
void Floor(Scene& s, art::Kit& kit, float width) {
  Object* floor = s.CreateObject("Floor");
  art::SetMesh(floor, eng::MakeBox({width, 0.1f, 20.f}), kit.Mat(0xDDA56A));
  // Lowered by half its 0.1 thickness, which puts the top surface at height 0, where the line-up
  // figures have their feet and their shadows.
  floor->transform.localPosition = {0.f, -0.05f, 0.f};
}

// The courtroom as the scene builder will put it together.
struct Court {
  Object* cameraMover;
  Object* camera;
  Object* hands[3];
  Object* gavel;
};

// Fills the app's scene with the room, five suspects, the officer, the spectators and the hands,
// and makes the bench camera the main one. Only the first suspect takes suspectState, faceKind and
// first; the four in the queue are always angry with a basic face. It returns just the objects
// that ShootCourt moves between shots. Call it before Frame, on a fresh App.
Court BuildCourt(App& app, art::Kit& kit, float clipTime, const std::string& suspectState, int faceKind = 0,
                 const char* first = "People14") {
  Scene& s = app.scene();
  art::CourtroomArt a = art::BuildCourtroomArt(kit, s);
  Court c{};
  c.cameraMover = a.cameraMover;
  c.camera = a.camera;
  c.cameraMover->transform.localPosition.x = 0.71f;
  c.camera->transform.SetWorldPitch(26.283f);
  app.ctx().mainCamera = c.camera;

  // Suspects: the one under hearing and four in the queue.
  const char* names[] = {first, "People8", "People26", "People9", "People11"};
  // Parallel to names: entry i of both arrays places suspect i, with the one under hearing at the
  // origin of the movers' parent.
  const float qx[] = {0.f, -2.56f, -3.68f, -4.8f, -5.92f}, qz[] = {0.f, -0.45f, 0.f, 0.45f, -0.45f};
  auto suspectCtl = art::MakeSuspectController();
  for (int i = 0; i < 5; ++i) {
    Object* m = s.CreateObject("Mover", a.moversParent);
    m->transform.localPosition = {qx[i], -1.45f, qz[i]};
    art::Body b = art::BuildSuspect(kit, s, names[i]);
    b.root->SetParent(m);
    b.root->transform.localScale = Vec3(2.f);
    b.root->transform.localEulerAngles = {0.f, 91.f, 0.f};
    // The result is used without a check, so each name, including the one passed as first, must be
    // a known look.
    const art::Look* look = art::FindLook(names[i]);
    Dress(kit, s, b.head, look->isFemale, i == 0 ? faceKind : 0, i, i + 1, i);
    // Each suspect starts 0.3 later in its clip than the one before, so the queue does not move in
    // step: with a clipTime of 0.4 they stand at 0.4, 0.7, 1.0, 1.3 and 1.6.
    Animate(b.root, suspectCtl, i == 0 ? suspectState : "angry", clipTime + 0.3f * i);
  }

  a.officer->SetActive(true);
  a.officer->transform.localPosition = {-2.11f, -1.57f, -1.36f};
  a.officer->transform.localEulerAngles = {0.f, 66.749f, 0.f};
  Animate(a.officer, art::MakeOfficerController(), "walkToStand", 1.5f);

  auto specCtl = art::MakeSpectatorController();
  // One counter drives all the variety, so the gallery comes out the same on every run. Spectator
  // 7 gets outfit seed 7, face 7, hair 21 and colour 35, each wrapped by Dress, and plays sit1
  // from 4.9.
  int n = 0;
  for (const art::SeatPlace& seat : art::SpectatorSeats()) {
    art::Body b = art::BuildSpectator(kit, s, static_cast<uint32_t>(n), seat.isFemale);
    b.root->SetParent(a.spectatorsParent);
    b.root->transform.localScale = Vec3(2.f);
    b.root->transform.localPosition = seat.position;
    b.root->transform.localEulerAngles = {0.f, 90.f, 0.f};
    Dress(kit, s, b.head, seat.isFemale, 0, n, n * 3, n * 5);
    Animate(b.root, specCtl, "sit" + std::to_string(n % 6), 0.7f * n);
    ++n;
  }

  auto handCtl = art::MakeHandsController();
  c.hands[0] = a.handLeft;
  c.hands[1] = a.handRight;
  c.hands[2] = a.handGavel;
  // The slots are left, right, then the gavel hand; ShootCourt relies on this order when it poses
  // them by index.
  for (int i = 0; i < 3; ++i) Animate(c.hands[i], handCtl, i == 2 ? "GrabStickUp" : "idle", 0.f);
  c.gavel = a.gavel;
  return c;
}

void ShootCourt(Preview& p) {
  // Shared by all the courtrooms below and declared outside their scopes, so it outlives each App
  // whose scene was built from it.
  art::Kit kit;
  {
    App app(ServicesOf(p.services));
    Court c = BuildCourt(app, kit, 0.4f, "angry");
    app.Frame(0.0);
    p.Shoot(app, "bench_view");
    c.cameraMover->transform.localPosition.x = -9.79f;
    c.camera->transform.SetWorldPitch(7.101f);
    p.Shoot(app, "title_view");
    // Halfway between the two views in both slide and tilt: x is -4.54 and the pitch 16.692.
    c.cameraMover->transform.localPosition.x = (0.71f - 9.79f) * 0.5f;
    c.camera->transform.SetWorldPitch((7.101f + 26.283f) * 0.5f);
    p.Shoot(app, "camera_glide_half");
    // A free view of the whole room from high in a corner.
    Object* far = Camera3D(app.scene(), {6.8f, 4.4f, -5.7f}, {30.f, 302.f, 0.f}, 75.f);
    app.ctx().mainCamera = far;
    p.Shoot(app, "far_view");
    Object* side = Camera3D(app.scene(), {-1.2f, 0.9f, 5.6f}, {22.f, 215.f, 0.f}, 70.f);
    app.ctx().mainCamera = side;
    p.Shoot(app, "gallery_view");
    // Back to the bench camera after the two free views; the gesture and gavel shots move it
    // through its mover, which would not show through any other camera.
    app.ctx().mainCamera = c.camera;
    // Gestures at the bench: the left hand points, the right gives a thumbs-up.
    c.cameraMover->transform.localPosition.x = 0.71f;
    c.camera->transform.SetWorldPitch(26.283f);
    c.hands[0]->transform.SetEulerAngles({61.518f, -16.858f, -215.822f});
    c.hands[0]->GetComponent<Animator>()->Play("Point");
    // Advanced by hand because no further Frame runs here to carry the new clip forward.
    c.hands[0]->GetComponent<Animator>()->Advance(0.5f);
    c.hands[1]->transform.SetEulerAngles({-79.614f, -17.971f, -189.329f});
    c.hands[1]->GetComponent<Animator>()->Play("ThumbUp");
    c.hands[1]->GetComponent<Animator>()->Advance(0.5f);
    p.Shoot(app, "bench_gestures");
    c.camera->GetComponent<Camera>()->fieldOfView = 95.f;
    p.Shoot(app, "bench_gestures_wide");
    // Undoes the wide lens, so the gavel shots are framed like the bench view.
    c.camera->GetComponent<Camera>()->fieldOfView = art::Layout().cameraFieldOfView;
    // The gavel strike: raised, then at the strike.
    const art::CourtLayout& L = art::Layout();
    (void)L;
    c.gavel->SetActive(false);
    c.hands[0]->transform.SetEulerAngles({21.183f, -58.114f, -245.5f});
    c.hands[1]->transform.SetEulerAngles({-23.797f, 57.975f, -258.789f});
    for (int i = 0; i < 2; ++i) c.hands[i]->GetComponent<Animator>()->Play("idle");
    c.hands[2]->transform.localPosition = {2.946f, 1.067f, 0.551f};
    p.Shoot(app, "gavel_raised");
    c.hands[2]->transform.SetEulerAngles({-16.875f, -158.592f, -83.233f});
    p.Shoot(app, "gavel_strike");
  }
  struct Moment {
    const char* name;
    const char* state;
    int face;  // 0 basic, 1 happy, 2 happyGuilty, 3 sad, 4 angry
    const char* suspect;
    bool arrest;
  };
  // Each moment gets an App of its own, as BuildCourt adds a complete room and would otherwise put
  // a second one on top of the first.
  for (const Moment& m : {Moment{"bench_arrest", "angry_idle", 4, "People25", true},
                          Moment{"bench_cheer", "happy_exit", 1, "People13", false},
                          Moment{"bench_cheer_girl", "happy_exit_girl", 1, "People27", false},
                          Moment{"bench_laugh", "laugh_exit", 2, "People30", false},
                          Moment{"bench_sad", "sad_walking", 3, "People6", true}}) {
    App app(ServicesOf(p.services));
    BuildCourt(app, kit, 0.35f, m.state, m.face, m.suspect);
    if (m.arrest) {
      // Looked up by name because Court does not carry the officer. He is moved from his usual
      // stand to beside the suspect, and before Frame, so the frame already sees him there.
      Object* officer = app.scene().Find("PoliceOfficer");
      officer->transform.localPosition = {-0.97f, -1.57f, -0.8f};
      officer->transform.localEulerAngles = {0.f, 84.739f, 0.f};
    }
    app.Frame(0.0);
    p.Shoot(app, m.name);
  }
}

// A grid of equally sized tiles written as one PNG.
struct Sheet {
  int tileW, tileH, columns;
  std::vector<std::vector<uint8_t>> tiles;
  void Write(const std::string& path) const {
    // Rounds up so that a part-filled last row still gets its space: 11 tiles in 10 columns make
    // (11 + 9) / 10 = 2 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    const int w = tileW * columns, h = tileH * rows;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 40);
    for (size_t i = 0; i < tiles.size(); ++i) {
      // Tiles fill left to right, then down. Tile 13 in 10 columns of 180 by 320 starts at x 540,
      // y 320. Each must hold exactly tileW * tileH pixels of four bytes, since its rows are
      // copied without a size check.
      const int ox = static_cast<int>(i % columns) * tileW, oy = static_cast<int>(i / columns) * tileH;
      for (int y = 0; y < tileH; ++y)
        std::copy_n(&tiles[i][static_cast<size_t>(y) * tileW * 4], tileW * 4, &px[(static_cast<size_t>(oy + y) * w + ox) * 4]);
    }
    render::WritePng(path, w, h, px);
    std::printf("%s: %zu tiles\n", path.c_str(), tiles.size());
  }
};

// One tile per character: a camera in front of each in turn, looking down
// a little at `targetY` above its feet, from `yawDeg` round its front.
void ShootTiles(Preview& p, App& app, const std::vector<Object*>& roots, const std::string& name, float targetY,
                float distance, float yawDeg, int columns, float fov = 30.f) {
  Sheet sheet{180, 320, columns, {}};
  Object* cam = Camera3D(app.scene(), Vec3(0.f), Vec3(0.f), fov);
  app.ctx().mainCamera = cam;
  const float pitch = 15.f, k = 3.14159265f / 180.f;
  for (Object* r : roots) {
    const Vec3 at = r->transform.position();
    // The figure's own yaw is included, so a turned figure is still seen from the same side of
    // itself.
    const float a = (r->transform.eulerAngles().y + yawDeg) * k;
    cam->transform.localPosition =
        at + Vec3(std::sin(a) * distance, targetY + distance * std::tan(pitch * k), std::cos(a) * distance);
    // The half turn points the camera back at the figure it has been moved out from.
    cam->transform.localEulerAngles = {pitch, r->transform.eulerAngles().y + yawDeg + 180.f, 0.f};
    sheet.tiles.push_back(p.Grab(app, sheet.tileW, sheet.tileH));
  }
  sheet.Write(p.dir + "/" + name + ".png");
}

// Every suspect in a row of sheets, facing the camera.
void ShootSuspects(Preview& p) {
  art::Kit kit;
  App app(ServicesOf(p.services));
  Scene& s = app.scene();
  Light(s);
  Floor(s, kit, 200.f);
  std::vector<Object*> roots;
  int i = 0;
  for (const art::Look& look : art::SuspectLooks()) {
    art::Body b = art::BuildSuspect(kit, s, look.name);
    b.root->transform.localPosition = {i * 4.f, 0.f, 0.f};
    b.root->transform.localScale = Vec3(2.f);
    b.shadow->floorY = 0.f;
    Dress(kit, s, b.head, look.isFemale, 0, i, i, i);
    roots.push_back(b.root);
    ++i;
  }
  app.Frame(0.0);
  ShootTiles(p, app, roots, "suspects", 1.0f, 4.6f, 0.f, 10);
  // The same posed figures are drawn again from 35 degrees round, so tile i in both sheets is the
  // same suspect.
  ShootTiles(p, app, roots, "suspects_34", 1.0f, 4.6f, 35.f, 10);
}

// Heads: every face variant, and every hairstyle in each colour.
void ShootHeads(Preview& p) {
  art::Kit kit;
  App app(ServicesOf(p.services));
  Scene& s = app.scene();
  Light(s);
  std::vector<Object*> faces, hairs;
  // These should match the sizes of the face lists: a larger count would repeat a face, because
  // Dress wraps the index, and a smaller one would leave a face out.
  const int counts[] = {4, 3, 3, 3, 3, 3};  // basic men, basic women, happy, happyGuilty, sad, angry
  int n = 0;
  for (int kind = 0; kind < 6; ++kind)
    for (int v = 0; v < counts[kind]; ++v, ++n) {
      // The basic lists are split by sex, while the other kinds are not, so there only the second
      // variant is put on a woman.
      const bool female = kind == 1 || (kind > 1 && v == 1);
      art::Outfit o = art::SpectatorOutfit(static_cast<uint32_t>(n), female);
      art::Body b = art::BuildSuspect(kit, s, o, "Head");
      b.root->transform.localPosition = {n * 3.f, 0.f, 0.f};
      b.root->transform.localScale = Vec3(2.f);
      // Turns the six list positions into Dress's faceKind: 0 and 1 both become 0, told apart by
      // female, and 2 to 5 become 1 to 4.
      Dress(kit, s, b.head, female, kind == 0 || kind == 1 ? 0 : kind - 1, v, n, n);
      faces.push_back(b.root);
    }
  for (int g = 0; g < 2; ++g)
    for (int v = 0; v < 5; ++v)
      for (int acc = 0; acc < 2; ++acc, ++n) {
        art::Outfit o = art::SpectatorOutfit(static_cast<uint32_t>(n), g == 1);
        o.headBandage = acc == 1;
        o.glasses = acc == 0 && v % 2 == 1;
        o.sunglasses = acc == 0 && v % 2 == 0;
        art::Body b = art::BuildSuspect(kit, s, o, "Head");
        b.root->transform.localPosition = {n * 3.f, 0.f, 0.f};
        b.root->transform.localScale = Vec3(2.f);
        b.root->transform.localEulerAngles = {0.f, acc ? 35.f : 0.f, 0.f};
        Dress(kit, s, b.head, g == 1, 0, v, v, v + g * 2 + acc);
        hairs.push_back(b.root);
      }
  app.Frame(0.0);
  ShootTiles(p, app, faces, "faces", 1.72f, 2.0f, 0.f, 6);
  ShootTiles(p, app, hairs, "hair", 1.72f, 2.0f, 0.f, 10);
  ShootTiles(p, app, hairs, "hair_back", 1.72f, 2.0f, 150.f, 10);
}

// The states the game plays on `controller`, as the scene registers them.
const std::vector<std::string>& StatesOf(const char* controller) {
  // Reading the scene's own table keeps the pose sheet in step with the game: a newly registered
  // state appears without a change here. An unknown name ends the program rather than leaving a
  // gap in the sheet.
  for (const ControllerStates& c : CourtroomControllers())
    if (std::string(c.controller) == controller) return c.states;
  std::fprintf(stderr, "art_preview: the scene registers no controller %s\n", controller);
  std::exit(2);
}

// Poses of every clip, each at two moments, seen from the bench's side.
void ShootPoses(Preview& p) {
  art::Kit kit;
  struct Row {
    ControllerPtr ctl;
    std::vector<std::string> states;
  };
  // The order is tied to r below, where row 2 is taken to be the officer.
  const Row rows[] = {{art::MakeSuspectController(), StatesOf(kSuspectController)},
                      {art::MakeSpectatorController(), StatesOf(kSpectatorController)},
                      {art::MakeOfficerController(), StatesOf(kOfficerController)}};
  App app(ServicesOf(p.services));
  Scene& s = app.scene();
  Light(s);
  Floor(s, kit, 400.f);
  std::vector<Object*> roots;
  int n = 0, r = 0;
  for (const Row& row : rows) {
    for (const std::string& st : row.states) {
      for (int moment = 0; moment < 2; ++moment, ++n) {
        // n goes up with each moment, so n % 4 == 1 falls on the second picture of every other
        // state; happy_exit_girl is shown on a woman both times.
        const bool female = st == "happy_exit_girl" || (n % 4 == 1);
        art::Body b = r == 2 ? art::BuildOfficer(kit, s) : art::BuildSuspect(kit, s, art::SpectatorOutfit(n, female), st);
        b.root->transform.localPosition = {n * 4.f, 0.f, 0.f};
        b.root->transform.localScale = Vec3(2.f);
        b.shadow->floorY = 0.f;
        // The officer is left as BuildOfficer made him; only the other two rows are given a face
        // and hair here.
        if (r != 2) Dress(kit, s, b.head, female, 0, n, n, n);
        Animate(b.root, row.ctl, st, moment == 0 ? 0.12f : 0.42f);
        roots.push_back(b.root);
      }
    }
    ++r;
  }
  // Pews behind the seated ones.
  ShootTiles(p, app, roots, "poses", 1.0f, 4.6f, 40.f, 10);
}

}  // namespace

int main(int argc, char** argv) {
  Preview p;
  p.dir = argc > 1 ? argv[1] : "/tmp/art_preview";
  std::error_code ec;
  std::filesystem::create_directories(p.dir, ec);
  if (!p.Init()) return 2;
  ShootCourt(p);
  ShootSuspects(p);
  ShootHeads(p);
  ShootPoses(p);
  return 0;
}
