/*
 * Assembles the playable courtroom from the art builders' objects and the game's components.
 * Controllers and the suspect, face and hair templates are registered first, because later steps
 * look them up by name. Then the Core object is created, the room is built and bound to World, the
 * gallery is seated under the CrowdController, and the camera and HUD are connected. World, the
 * crowd and Core hold plain pointers to the objects made here, and they are the links between the
 * separate parts.
 */
#include "scene/courtroom_scene.h"

#include <memory>
#include <string>

#include "cases/level_details.h"
#include "characters/crowd_controller.h"
#include "characters/crowd_walker.h"
#include "characters/face.h"
#include "characters/hair.h"
#include "characters/person.h"
#include "courtroom/world.h"
#include "engine/animator.h"
#include "engine/app.h"
#include "engine/context.h"
#include "engine/format.h"
#include "engine/render_data.h"
#include "game/cam_shake_simple.h"
#include "game/core.h"
#include "scene/art_character.h"
#include "scene/art_clips.h"
#include "scene/art_heading.h"
#include "scene/art_kit.h"
#include "scene/art_looks.h"
#include "scene/art_parts.h"
#include "scene/art_reactions.h"
#include "scene/art_room.h"
#include "scene/hud_kit.h"
#include "scene/hud_scene.h"

using eng::Object;
using eng::Vec3;

namespace {

using namespace hud;
using KitPtr = std::shared_ptr<art::Kit>;

// ---- Animation controllers and templates ----------------------------------------

const std::vector<ControllerStates> kControllers = {
    {kSuspectController,
     {"walk", "angry", "angry_idle", "sad_walking", "happy_exit", "happy_exit_girl", "laugh_exit"}},
    {kOfficerController, {"walkNear", "walkToStand", "walkOut"}},
    {kHandsController, {"idle", "Point", "ThumbUp", "GrabStickUp"}},
    {kSpectatorController, {"walk", "sit0", "sit1", "sit2", "sit3", "sit4", "sit5", "stand0", "stand1"}},
};

constexpr int kFirstSuspect = 2, kLastSuspect = 30;

// Finds the controller by name, so art::RegisterControllers must have run before the first call.
eng::Animator* AddAnimator(Object* o, const char* controller) {
  auto* a = o->AddComponent<eng::Animator>();
  a->SetController(eng::Ctx().resources.Controller(controller));
  return a;
}

// The templates share the scene's kit, so every suspect, face and hair part
// draws from one set of meshes and materials however many are instantiated.
void RegisterSuspectTemplates(eng::Resources& res, const KitPtr& kit) {
  for (int n = kFirstSuspect; n <= kLastSuspect; ++n) {
    const std::string name = "People" + std::to_string(n);
    // The lambda holds its own copies of the kit pointer and the name. It can run long after
    // BuildCourtroomScene has returned, and the shared pointer keeps the meshes and materials
    // alive until then.
    res.RegisterTemplate(name, [kit, name](eng::Scene& scene) -> Object* {
      art::Body body = art::BuildSuspect(*kit, scene, name);
      if (!body.root) return nullptr;
      auto* person = body.root->AddComponent<Person>();
      person->head = body.head;
      person->isFemale = art::FindLook(name)->isFemale;
      art::AddHeading(AddAnimator(body.root, kSuspectController));
      return body.root;
    });
  }
}

void RegisterFaceTemplate(eng::Resources& res, const KitPtr& kit) {
  res.RegisterTemplate("Face", [kit](eng::Scene& scene) {
    // Face receives the variants as lists of objects inside the part just built, so each instance
    // switches its own set and not one shared between people.
    art::FaceParts parts = art::BuildFace(*kit, scene);
    auto* face = parts.root->AddComponent<Face>();
    face->happyFaces = parts.happyFaces;
    face->happyGuiltyFaces = parts.happyGuiltyFaces;
    face->sadFaces = parts.sadFaces;
    face->angryFaces = parts.angryFaces;
    face->basicFaces = parts.basicFaces;
    face->basicFacesWoman = parts.basicFacesWoman;
    return parts.root;
  });
}

void RegisterHairTemplate(eng::Resources& res, const KitPtr& kit) {
  res.RegisterTemplate("Hair", [kit](eng::Scene& scene) {
    art::HairParts parts = art::BuildHair(*kit, scene);
    auto* hair = parts.root->AddComponent<Hair>();
    hair->boyHair = parts.boyHair;
    hair->girlHair = parts.girlHair;
    hair->hairMaterials = parts.hairMaterials;
    return parts.root;
  });
}

// ---- The courtroom ---------------------------------------------------------------

void BuildMovers(Object* moversParent, World* world) {
  for (int i = 0; i < LevelDetails::kSuspectsPerDay; ++i) {
    // All movers wait inactive at the same entrance point, in the parent's local coordinates;
    // their order in peopleMovers is their number.
    Object* m = Node(moversParent, "Mover" + std::to_string(i), Vec3(-8.88f, -1.45f, -5.38f));
    m->SetActive(false);
    world->peopleMovers.push_back(m);
  }
}

// The gallery's first look, before any walk-in: a plain face and a hairstyle
// picked by seat, so the title view shows dressed spectators. The walk-in
// replaces both with random ones (CrowdWalker::SetDetails).
void DressForTitle(CrowdWalker* walker, int seat) {
  // Reads the templates through the global context, while BuildCourtroomScene registers them
  // through the app's, so both must be the same context here.
  eng::Resources& res = eng::Ctx().resources;
  Object* faceObj = res.Instantiate("Face");
  Object* hairObj = res.Instantiate("Hair");
  for (Object* part : {faceObj, hairObj}) {
    part->SetParent(walker->head);
    // Position, rotation and scale are set after parenting, so that they count relative to the
    // head and the part takes the head's own place, turn and size.
    part->transform.localPosition = Vec3(0.f);
    part->transform.localEulerAngles = Vec3(0.f);
    part->transform.localScale = Vec3(1.f);
  }
  Face* face = faceObj->GetComponent<Face>();
  Hair* hair = hairObj->GetComponent<Hair>();
  const std::vector<Object*>& faces = walker->isFemale ? face->basicFacesWoman : face->basicFaces;
  // Only the chosen face is switched on and no other is switched off, so the variants must start
  // inactive. The remainder needs a non-empty list.
  faces[seat % faces.size()]->SetActive(true);
  const std::vector<Object*>& styles = walker->isFemale ? hair->girlHair : hair->boyHair;
  // The factors 3 and 5 make style and colour step differently from seat to seat. With 4 styles,
  // seats 0, 1 and 2 would get styles 1, 0 and 3; the same seat gets the same look on every run.
  Object* style = styles[(seat * 3 + 1) % styles.size()];
  style->SetActive(true);
  style->GetComponent<eng::MeshRenderer>()->material = hair->hairMaterials[(seat * 5 + 2) % hair->hairMaterials.size()];
  walker->faceMain = face;
  walker->hairMain = hair;
}

// Spectators sit at the art's seats, facing the bench. Their parent has no
// offset, rotation or scale: the walk-in uses world places as local ones.
void BuildGallery(art::Kit& kit, eng::Scene& scene, CrowdController* crowd) {
  Object* gallery = crowd->object();
  int n = 0;
  for (const art::SeatPlace& seat : art::SpectatorSeats()) {
    // The seat number n also selects the spectator's look, name, reactions and title face, so
    // changing the order of SpectatorSeats() changes who sits where.
    art::Body body = art::BuildSpectator(kit, scene, static_cast<uint32_t>(n), seat.isFemale);
    Object* s = body.root;
    s->name = "Spectator";
    eng::AppendUInt(s->name, static_cast<unsigned>(n), 2);
    s->SetParent(gallery);
    s->transform.localPosition = seat.position;
    // A yaw of 90 degrees turns the spectator toward +X, where the bench is.
    s->transform.localEulerAngles = Vec3(0.f, 90.f, 0.f);
    s->transform.localScale = Vec3(art::kCharacterScale);
    auto* walker = s->AddComponent<CrowdWalker>();
    walker->isLeft = seat.isLeft;
    walker->isFemale = seat.isFemale;
    walker->head = body.head;
    // Animators are stored in seat order, front row first, and the next line relies on this one
    // being the last entry.
    crowd->crowd.push_back(AddAnimator(s, kSpectatorController));
    if (art::ReactsToVerdicts(seat)) art::AddVerdictReactions(crowd->crowd.back(), n);
    // Must follow the walker's isFemale and head assignments: the first selects the face and hair
    // lists, the second is the parent of both parts.
    DressForTitle(walker, n);
    ++n;
  }
}

void BindCourtroom(const art::CourtroomArt& a, World* world) {
  world->cameraMover = a.cameraMover;
  world->handLeft = a.handLeft;
  world->handRight = a.handRight;
  world->handGavel = a.handGavel;
  // The clips pose the fingers; rest rotations come from the art.
  AddAnimator(a.handLeft, kHandsController)->Play("idle");
  AddAnimator(a.handRight, kHandsController)->Play("idle");
  // The gavel hand starts in its gripping pose, unlike the two open hands, which start in "idle".
  AddAnimator(a.handGavel, kHandsController)->Play("GrabStickUp");
  world->gavel = a.gavel;

  // Gold sparks off the sound block.
  auto* burst = a.gavelBurst->AddComponent<eng::ParticleBurst>();
  burst->count = 26;
  burst->lifetime = 0.6f;
  burst->speed = 2.2f;
  burst->size = 0.06f;
  burst->gravity = -6.f;
  burst->colorA = Hex("FFD24A");
  burst->colorB = Hex("FFF6D8");
  burst->seed = 7;
  world->gavelExplode = burst;

  art::AddHeading(AddAnimator(a.officer, kOfficerController));
  world->policeMan = a.officer;  // inactive, at his entrance
  BuildMovers(a.moversParent, world);
}

}  // namespace

const std::vector<ControllerStates>& CourtroomControllers() { return kControllers; }

// A number without a look gives false, the same answer as for a male suspect, so the result does
// not tell whether the suspect exists.
bool IsFemaleSuspect(int n) {
  const art::Look* look = art::FindLook("People" + std::to_string(n));
  return look && look->isFemale;
}

void BuildCourtroomScene(eng::App& app) {
  eng::Context& ctx = app.ctx();
  eng::Scene& scene = ctx.scene;
  eng::Resources& res = ctx.resources;
  auto kit = std::make_shared<art::Kit>();
  // Has to precede BindCourtroom and BuildGallery, which attach animators at once; the suspect
  // templates do so only when instantiated.
  art::RegisterControllers(res);
  RegisterSuspectTemplates(res, kit);
  RegisterFaceTemplate(res, kit);
  RegisterHairTemplate(res, kit);

  // The controller first, so its start-up (tween pool, save record) runs
  // before any other component starts.
  Object* controller = scene.CreateObject("GameController");
  auto* core = controller->AddComponent<Core>();

  // The room with its light, the frames, the camera rig at the title view,
  // the hands, the bench gavel and the officer.
  const art::CourtroomArt a = art::BuildCourtroomArt(*kit, scene);
  auto* world = a.room->AddComponent<World>();
  core->world = world;
  BindCourtroom(a, world);
  // The controller sits on the spectators' parent itself, because BuildGallery takes
  // crowd->object() as the parent of every seat.
  auto* crowd = a.spectatorsParent->AddComponent<CrowdController>();
  BuildGallery(*kit, scene, crowd);
  core->crowd = crowd;

  auto* camera = a.camera->GetComponent<eng::Camera>();
  core->camShake = a.camera->AddComponent<CamShakeSimple>();
  core->mainCamera = camera;
  // The context keeps the camera's object, whereas Core keeps its eng::Camera component.
  ctx.mainCamera = a.camera;

  // Built after world, crowd and camera have been set, so the HUD receives a Core with those links
  // in place.
  BuildHud(scene, core);
  // Passes the current size back unchanged, now that the camera and the HUD exist.
  app.SetScreenSize(app.screenSize());
}
