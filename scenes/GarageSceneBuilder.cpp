/*
 * Builds the garage: prefabs for the room and for each car's display model, and the window with
 * its names, specs, paint tiles and action buttons. RegisterPrefabs stores closures that build
 * their objects when a prefab is instantiated, so they hold shared pointers to what they need
 * later. BuildWindow creates its widgets at once and hands them to GarageUIManager, the paint list
 * and the button components through their fields. Window and room meet at run time through
 * GarageBase::Instance. The paint tile must be registered before the paint list looks it up, and
 * HideAll comes after the manager's fields are filled.
 */
#include "scenes/GarageSceneBuilder.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuGoBackButton.h"
#include "foundation/MenuTree.h"
#include "frontend/GarageAcceptUpgradeButton.h"
#include "frontend/GarageBase.h"
#include "frontend/GaragePaintList.h"
#include "frontend/GaragePaintStyleButton.h"
#include "frontend/GaragePrevNextButton.h"
#include "frontend/GarageUIManager.h"
#include "frontend/GarageUnlockButton.h"
#include "frontend/GarageVehicleSpecs.h"
#include "frontend/LicenseLockedUI.h"
#include "frontend/LicenseUIObj.h"
#include "frontend/SelectAndGoButton.h"
#include "frontend/SpinGarage.h"
#include "frontend/SpinGarageArea.h"
#include "scenes/CarTemplateBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/MeshBuilder.h"
#include "scenes/PaintMaterials.h"
#include "scenes/UIKit.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/SetVehicleStyle.h"

namespace {
// The room, in metres: the turntable's top, its radius, the point the camera orbits and its
// distance, pitch and field of view (the go zoom narrows it to SpinGarage::maxFov).
constexpr float kTableTop = 0.12f, kTableRadius = 3.1f;
// The pitch tilts the view down and also raises the camera, since its position is derived from the
// pitch and the distance in BuildGarage.
constexpr float kOrbitHeight = 0.55f, kCameraDistance = 8.0f, kCameraPitch = 13.0f, kCameraFov = 50.0f;
// The car shows its front three-quarter view to the camera at rest.
constexpr float kTableYaw = 215.0f;
// Half the side of the square room, so floor and walls measure 28 by 28 metres around the
// turntable at the origin.
constexpr float kRoomHalf = 14.0f, kRoomHeight = 7.0f;
constexpr const char* kPaintTilePrefab = "GaragePaintTile";

GameObject* Child(const std::string& name, Transform* parent, Vector3 local = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(local);
    return go;
}

void Visual(GameObject* go, MeshPtr mesh, MaterialPtr mat) {
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(std::move(mat));
}

// The shared meshes of one car's garage model, made on first use.
struct ModelMeshes {
    // A null body means that none of the three has been made yet.
    MeshPtr body, glass, wheel;
};

// A car as it stands in the garage: its body "kasa" painted by SetVehicleStyle, the glass, the
// wheels, and no physics.
void BuildModel(GameObject& root, const CarDefinition& def, ModelMeshes& meshes) {
    // The three meshes are made together, so testing one is enough. The set belongs to the
    // prefab's closure, and later instances of the same car reuse it.
    if (!meshes.body) {
        meshes.body = CarTemplateBuilder::BodyMesh(def);
        meshes.glass = CarTemplateBuilder::GlassMesh(def);
        meshes.wheel = CarTemplateBuilder::WheelMesh(def);
    }
    Transform* rt = root.transform();
    // The car meshes have their origin on the ground, so lifting the root by the table's height
    // stands the tyres on the turntable.
    rt->setLocalPosition({0, kTableTop, 0});
    GameObject* kasa = Child(CarParts::Body, rt);
    Visual(kasa, meshes.body, MakeMaterial(Shader::CarPaint, def.body, def.vehicleId + "_GarageBody"));
    GameObject* glass = Child(CarParts::Glass, rt);
    Visual(glass, meshes.glass, MakeMaterial(Shader::Glass, def.glass, def.vehicleId + "_GarageGlass"));
    MaterialPtr wheelMat = MakeMaterial(Shader::Lit, Color::white(), def.vehicleId + "_GarageWheel");
    // The signs follow the order front left, front right, rear left, rear right and must match
    // CarParts::Wheels, which may hold no more than four names. With a track width of 1.6 and a
    // wheelbase of 2.6, index 3 gives x = 0.8 and z = -1.3.
    const float xs[] = {-1, 1, -1, 1}, zs[] = {1, 1, -1, -1};
    for (size_t i = 0; i < CarParts::Wheels.size(); ++i) {
        // The wheel centre sits one wheel radius above the car's ground level, so the tyre just
        // touches it.
        GameObject* w = Child(std::string(CarParts::WheelPrefix) + CarParts::Wheels[i], rt,
                              {xs[i] * def.trackWidth / 2, def.wheelRadius, zs[i] * def.wheelBase / 2});
        Visual(w, meshes.wheel, wheelMat);
    }
    // Added last, when the body it paints already hangs under the root.
    root.AddComponent<SetVehicleStyle>();
}

MeshPtr TableMesh() {
    MeshBuilder mb;
    // A cylinder is placed by its centre, so half the height puts the base on the floor and the
    // top at 0.12.
    mb.Cylinder({0, kTableTop / 2, 0}, Vector3::up(), kTableRadius, kTableTop, 48, {0.22f, 0.24f, 0.28f});
    // The lighter inner disc is 0.008 thick and centred 0.004 above the table's top. It spans 0.12
    // to 0.128, which keeps its upper face clear of the surface below and avoids flicker between
    // the two.
    mb.Cylinder({0, kTableTop + 0.004f, 0}, Vector3::up(), kTableRadius - 0.25f, 0.008f, 48, {0.32f, 0.34f, 0.38f});
    return mb.Build("GarageTurntable");
}

// An open ring of upright quads round the car, bright at the floor and fading upward: drawn
// additively, so black is clear.
MeshPtr GlowMesh() {
    MeshBuilder mb;
    constexpr int kSides = 40;
    // The ring stands 0.2 inside the table's edge, at radius 2.9, and rises 1.4 from the table's
    // top.
    constexpr float r = kTableRadius - 0.2f, h = 1.4f;
    const Color low{0.35f, 0.85f, 1.0f}, high{0, 0, 0};
    for (int i = 0; i < kSides; ++i) {
        // Each of the 40 sides covers 9 degrees. The last one ends at a full turn, where it meets
        // the start of the first.
        const float a0 = 2 * Math::PI * i / kSides, a1 = 2 * Math::PI * (i + 1) / kSides;
        const Vector3 p0{r * std::cos(a0), kTableTop, r * std::sin(a0)}, p1{r * std::cos(a1), kTableTop, r * std::sin(a1)};
        // The four corners are added in a row, so the first index is enough: base and base + 1 are
        // the bright lower corners, base + 2 lies above p1 and base + 3 above p0. Changing the
        // order of these calls would twist the quad.
        const uint32_t base = mb.Vertex(p0, low);
        mb.Vertex(p1, low);
        mb.Vertex(p1 + Vector3{0, h, 0}, high);
        mb.Vertex(p0 + Vector3{0, h, 0}, high);
        // Both faces: the ring shows from inside and outside.
        mb.Triangle(base, base + 1, base + 2);
        mb.Triangle(base, base + 2, base + 3);
        // The same two triangles with the winding reversed, on the same vertices.
        mb.Triangle(base, base + 2, base + 1);
        mb.Triangle(base, base + 3, base + 2);
    }
    return mb.Build("GarageUpgradeGlow");
}

MeshPtr RoomMesh() {
    MeshBuilder mb;
    const Color wall{0.36f, 0.38f, 0.43f}, trim{0.2f, 0.21f, 0.24f};
    // Back and side walls, a skirting strip and light panels on the back wall.
    mb.Box({0, kRoomHeight / 2, kRoomHalf}, {2 * kRoomHalf, kRoomHeight, 0.2f}, wall);
    mb.Box({0, kRoomHeight / 2, -kRoomHalf}, {2 * kRoomHalf, kRoomHeight, 0.2f}, wall);
    mb.Box({-kRoomHalf, kRoomHeight / 2, 0}, {0.2f, kRoomHeight, 2 * kRoomHalf}, wall);
    mb.Box({kRoomHalf, kRoomHeight / 2, 0}, {0.2f, kRoomHeight, 2 * kRoomHalf}, wall);
    // The walls are 0.2 thick and centred at 14, so their inner face is at 13.9. A strip 0.1 thick
    // centred at 13.85 spans 13.8 to 13.9 and lies flush against it.
    for (float z : {kRoomHalf - 0.15f, -kRoomHalf + 0.15f}) mb.Box({0, 0.25f, z}, {2 * kRoomHalf, 0.5f, 0.1f}, trim);
    for (float x : {-kRoomHalf + 0.15f, kRoomHalf - 0.15f}) mb.Box({x, 0.25f, 0}, {0.1f, 0.5f, 2 * kRoomHalf}, trim);
    // Three panels on each of the two end walls. Centred at 13.88 and 0.05 thick, a panel reaches
    // from 13.855 to 13.905, so its back sinks slightly into the wall and no gap shows.
    for (float x : {-6.0f, 0.0f, 6.0f})
        for (float z : {kRoomHalf - 0.12f, -kRoomHalf + 0.12f}) mb.Box({x, 4.2f, z}, {3.6f, 1.2f, 0.05f}, {0.8f, 0.82f, 0.86f});
    return mb.Build("GarageRoom");
}

// The objects are siblings under the root except for the vehicle container, which hangs under the
// turntable so that the cars turn with it while camera and light stay still.
void BuildGarage(GameObject& root) {
    Transform* rt = root.transform();
    GameObject* floor = Child("Floor", rt);
    Visual(floor, PrimitiveMesh::Plane(2 * kRoomHalf, 2 * kRoomHalf, {0.16f, 0.17f, 0.19f}),
           MakeMaterial(Shader::Lit, Color::white(), "GarageFloor"));
    Visual(Child("Walls", rt), RoomMesh(), MakeMaterial(Shader::Lit, Color::white(), "GarageWalls"));

    GameObject* sun = Child("Light", rt);
    sun->transform()->setLocalRotation(Quaternion::Euler(48, 35, 0));
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.15f;
    light->color = {1.0f, 0.97f, 0.92f};

    GameObject* orbit = Child("OrbitPoint", rt, {0, kOrbitHeight, 0});
    GameObject* camGo = Child("GarageCamera", rt);
    camGo->setTag("MainCamera");
    const Quaternion camRot = Quaternion::Euler(kCameraPitch, 0, 0);
    camGo->transform()->setLocalRotation(camRot);
    // Steps back from the orbit point along the camera's own view axis, so the point stays in the
    // centre of the picture whatever the pitch. With 13 degrees and 8 metres the camera is about
    // 7.8 behind and 1.8 above the point, at a height near 2.35 and well inside the walls.
    camGo->transform()->setLocalPosition(orbit->transform()->localPosition() + camRot * Vector3{0, 0, -kCameraDistance});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = kCameraFov;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.08f, 0.09f, 0.11f, 1};

    GameObject* table = Child("Turntable", rt);
    table->transform()->setLocalRotation(Quaternion::Euler(0, kTableYaw, 0));
    Visual(table, TableMesh(), MakeMaterial(Shader::Lit, Color::white(), "GarageTurntable"));
    auto* spin = table->AddComponent<SpinGarage>();
    // The orbit point is a child of the room and not of the table, so the target does not move
    // when the table spins.
    spin->lookAtTarget = orbit->transform();
    spin->autoRotate = true;  // the shown car turns slowly until the player drags it

    GameObject* container = Child("VehiclesContainer", table->transform());
    GameObject* glow = Child("UpgradeFx", container->transform());
    MaterialPtr glowMat = MakeMaterial(Shader::Additive, Color::white(), "GarageUpgradeGlow");
    // The glow starts at zero visibility; GarageBase gets its renderer below and can raise the
    // value for the upgrade effect.
    glowMat->SetFloat(GarageBase::kVisibilityProperty, 0);
    Visual(glow, GlowMesh(), glowMat);
    auto* garage = container->AddComponent<GarageBase>();
    garage->vehiclesContainer = container->transform();
    // Visual has already put the renderer on the glow object, so the lookup finds it here.
    garage->upgradeFx = glow->GetComponent<MeshRenderer>();
}

// --- The window -------------------------------------------------------------------------

// A left-aligned label whose left edge sits at x.
TextLabel* LeftLabel(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                     int size, Color c = UIKit::kText) {
    // A label is placed by its centre, so half the width is added to the wanted left edge: x =
    // -200 with a width of 290 gives a centre of -55. The width must match the space meant for the
    // text, or the left edge shifts.
    TextLabel* l = UIKit::Label(name, parent, text, x + w / 2.0f, y, w, size, 5, c);
    l->setAlignment(TextLabel::Alignment::Left);
    return l;
}

// A labelled button named `name` with a price line under its text.
template <class C>
Button* PricedButton(const UIKit& kit, const std::string& name, const std::string& text, GameObject* parent,
                     const char* sprite, C& target, void (C::*action)(), TextLabel*& price) {
    Button* b = kit.Action(text, parent, sprite, 0, 0, target, action, 340);
    // Renamed because the button's text is for the player, while this name identifies the object
    // in the scene.
    b->gameObject()->setName(name);
    // The text moves up by 14 to leave room for the coin and the price at -24. A button without a
    // child called "Label" is left as it is.
    if (Transform* label = b->transform()->Find("Label")) label->setLocalPosition({0, 14, 0});
    kit.Image("Coin", b->gameObject(), "coin", -60, -24, 30, 30, Color::white(), 3);
    // The label goes back through the reference parameter, so the caller can give it to its own
    // component; "0" stands there until a real price is set.
    price = UIKit::Label("Price", b->gameObject(), "0", 20, -24, 200, 30, 3, UIKit::kDarkText);
    return b;
}

void RegisterPaintTile(const UIKit& kit) {
    auto atlas = kit.atlas;
    // The closure runs whenever a tile is instantiated, possibly long after this function has
    // returned, so it captures the shared atlas by value and builds a kit of its own instead of
    // keeping a reference to the caller's.
    Prefab::Register(kPaintTilePrefab, [atlas](GameObject& root) {
        UIKit tileKit;
        tileKit.atlas = atlas;
        Sprite* s = tileKit.Image("Swatch", &root, "white", 0, 0, 78, 78, Color::white(), 3);
        s->gameObject()->AddComponent<HitBox>();
        // The HitBox goes on first, so that ResizeCollider has a collider to fit to the sprite.
        // The drag area and the arrows below keep the same order.
        s->ResizeCollider();
        Button* b = s->gameObject()->AddComponent<Button>();
        // The frame lies one depth below the swatch and is 92 wide against 78, which leaves a
        // border of 7 on each side.
        tileKit.Image("Frame", &root, "panel_light", 0, 0, 92, 92, Color{1, 1, 1, 0.9f}, 2);
        Sprite* mark = tileKit.Image("Selected", &root, "check", 26, 26, 36, 36, Color::white(), 4);
        auto* tile = root.AddComponent<GaragePaintStyleButton>();
        tile->button = b;
        tile->sprite = s;
        tile->selectedMark = mark->gameObject();
        // The button sits on the swatch, while the handler belongs to the component on the tile's
        // root.
        b->onClick.emplace_back(tile, &GaragePaintStyleButton::OnClick);
    });
}
}  // namespace

void GarageSceneBuilder::RegisterPrefabs(const GameContent& content) {
    PaintMaterials::Register(content);
    const auto& vehicles = content.settings.assets.vehicleDB->vehicles.userVehicles;
    // Relies on GameContent::Load keeping cars in the order of userVehicles. The loop ends with
    // the shorter list, and a null on either side skips that pair.
    for (size_t i = 0; i < vehicles.size() && i < content.cars.size(); ++i) {
        if (!vehicles[i] || !content.cars[i]) continue;
        const Vehicle& v = vehicles[i]->vehicle();
        // A car without a garage model is logged and passed over, so the remaining cars still get
        // theirs.
        if (v.garagePrefab.empty()) {
            Log::Warning("garage: " + v.vehicleId + " names no garage model");
            continue;
        }
        // The copied shared pointer keeps the definition alive for as long as the prefab exists,
        // even if the installed content is replaced in the meantime.
        std::shared_ptr<const CarDefinition> def = content.cars[i];
        // Held through a pointer because a lambda's captured copies are const: BuildModel can
        // still fill in the meshes on first use, and they stay shared between instances.
        auto meshes = std::make_shared<ModelMeshes>();
        Prefab::Register(v.garagePrefab, [def, meshes](GameObject& root) { BuildModel(root, *def, *meshes); });
    }
    Prefab::Register(kGaragePrefab, [](GameObject& root) { BuildGarage(root); });
}

MenuTree* GarageSceneBuilder::BuildWindow(const UIKit& kit, GameObject* windowsParent) {
    // Must come before the paint list is set up, since Prefab::Find looks the tile up by name
    // further down.
    RegisterPaintTile(kit);
    Panel* panel = UIKit::PanelNode("GarageWindow", windowsParent, 20, false);
    GameObject* w = panel->gameObject();
    auto* tree = w->AddComponent<MenuTree>();
    auto* ui = w->AddComponent<GarageUIManager>();

    // The drag area over the car, under every button.
    Sprite* area = kit.Image("GarageDragArea", w, "white", 0, 20, 1000, 640, Color{1, 1, 1, 0}, 0);
    area->gameObject()->AddComponent<HitBox>();
    area->ResizeCollider();
    area->gameObject()->AddComponent<SpinGarageArea>();

    // Names and the licence badge, top left (inside the 4:3 width).
    GameObject* names = UIKit::Node("CarNames", w, -470, 425);
    kit.Image("Background", names, "panel", 0, 0, 440, 150, Color{1, 1, 1, 0.85f}, 1);
    ui->carBrand = LeftLabel("CarBrand", names, "", -200, 25, 290, 56);
    ui->carModel = LeftLabel("CarModel", names, "", -200, -35, 290, 40, Color{0.85f, 0.88f, 0.95f, 1});
    auto* badge = UIKit::Node("LicenseBadge", names, 150, 0)->AddComponent<LicenseUIObj>();
    badge->licenseBg = kit.Image("LicenseBg", badge->gameObject(), "panel_light", 0, 0, 110, 110, Color::white(), 2);
    badge->licenseName = UIKit::Label("LicenseName", badge->gameObject(), "", 0, 0, 100, 40, 4, UIKit::kDarkText);
    ui->licenseUIObj = badge;

    // Specs, left.
    GameObject* specsNode = UIKit::Node("Specs", w, -500, 120);
    kit.Image("Background", specsNode, "panel", 0, 0, 360, 300, Color{1, 1, 1, 0.85f}, 1);
    auto* specs = specsNode->AddComponent<GarageVehicleSpecs>();
    const char* keys[] = {"LEVEL", "ENGINE", "TORQUE", "TYRES"};
    // The three arrays run in parallel, so an added or moved row has to change in each of them and
    // in the loop count. Pointers to the fields let the loop fill a different member of specs on
    // each pass.
    Ref<TextLabel>* values[] = {&specs->carLevel, &specs->engine, &specs->torque, &specs->tire};
    const char* valueNames[] = {"CarLevel", "Engine", "Torque", "Tire"};
    for (int i = 0; i < 4; ++i) {
        // Rows are 66 apart, at 100, 34, -32 and -98, which keeps the four lines within the 300
        // high background.
        const float y = 100 - i * 66.0f;
        LeftLabel(std::string(keys[i]) + "Key", specsNode, keys[i], -160, y, 150, 32, Color{0.7f, 0.75f, 0.85f, 1});
        *values[i] = LeftLabel(valueNames[i], specsNode, "", -10, y, 170, 36);
    }
    ui->specs = specs;

    // Paint tiles, right.
    GameObject* paintNode = UIKit::Node("PaintList", w, 500, 120);
    // The list has a panel of its own, one depth above the 20 given to the window.
    paintNode->AddComponent<Panel>()->setDepth(21);
    kit.Image("Background", paintNode, "panel", 0, 0, 360, 300, Color{1, 1, 1, 0.85f}, 1);
    UIKit::Label("Title", paintNode, "PAINT", 0, 110, 300, 34);
    GameObject* gridGo = UIKit::Node("PaintGrid", paintNode, -120, 50);
    auto* grid = gridGo->AddComponent<GridLayout>();
    grid->cellWidth = grid->cellHeight = 110;
    // Three cells of 110 take 330 of the 360 wide background; a fourth would not fit.
    grid->maxPerLine = 3;
    grid->pivot = Widget::Pivot::TopLeft;
    auto* paintList = paintNode->AddComponent<GaragePaintList>();
    paintList->grid = grid;
    paintList->styleButtonPrefab = Prefab::Find(kPaintTilePrefab);
    ui->paintList = paintList;

    // Previous and next car beside the car.
    for (auto [name, sprite, x, action] : {std::tuple{"GaragePrev", "arrow_left", -640.0f, GarageButtonAction::Prev},
                                           std::tuple{"GarageNext", "arrow_right", 640.0f, GarageButtonAction::Next}}) {
        Sprite* s = kit.Image(name, w, sprite, x, -150, 110, 110, Color::white(), 3);
        s->gameObject()->AddComponent<HitBox>();
        s->ResizeCollider();
        auto* step = s->gameObject()->AddComponent<GaragePrevNextButton>();
        step->action = action;
        s->gameObject()->AddComponent<Button>()->onClick.emplace_back(step, &GaragePrevNextButton::OnClick);
    }

    // The bottom bar: back on the left, the one action in the middle.
    GameObject* bottom = UIKit::Node("Bottom", w, 0, -440);
    ui->bottom = bottom->transform();
    kit.Image("Background", bottom, "panel", 0, 0, 1400, 150, Color{1, 1, 1, 0.8f}, 1);
    // The component sits on the window and the button merely calls it, so it does not depend on
    // the button's own object. SelectAndGoButton below is wired the same way.
    auto* backComp = w->AddComponent<MenuGoBackButton>();
    Button* back = kit.Action("BACK", bottom, "button", -520, 0, *backComp, &MenuGoBackButton::OnClick, 240);
    back->gameObject()->setName("BackButton");

    // The buy, upgrade, go, owned and locked items are all placed at the middle of the bar and
    // would overlap if shown together. The manager gets a reference to each so that it can choose
    // the one that fits the car.
    GameObject* buyGo = UIKit::Node("GarageBuyHolder", bottom, 0, 0);
    auto* unlock = buyGo->AddComponent<GarageUnlockButton>();
    TextLabel* buyPrice = nullptr;
    Button* buy = PricedButton(kit, "GarageBuy", "BUY", buyGo, "button_green", *unlock, &GarageUnlockButton::OnClick, buyPrice);
    unlock->priceLabel = buyPrice;
    (void)buy;
    // The manager receives the holder and not the button, so switching it covers the button, its
    // price and the unlock component in one step. The upgrade holder works alike.
    ui->unlockButton = buyGo;

    GameObject* upGo = UIKit::Node("GarageUpgradeHolder", bottom, 0, 0);
    auto* upgrade = upGo->AddComponent<GarageAcceptUpgradeButton>();
    TextLabel* upPrice = nullptr;
    PricedButton(kit, "GarageUpgrade", "UPGRADE", upGo, "button_orange", *upgrade, &GarageAcceptUpgradeButton::OnClick,
                 upPrice);
    upgrade->priceLabel = upPrice;
    ui->upgradeButton = upGo;

    auto* goComp = w->AddComponent<SelectAndGoButton>();
    Button* go = kit.Action("GO", bottom, "button_green", 0, 0, *goComp, &SelectAndGoButton::OnClick, 340);
    go->gameObject()->setName("GarageGo");
    ui->goButton = go->gameObject();

    GameObject* ownedGo = UIKit::Node("GarageOwned", bottom, 0, 0);
    kit.Image("Background", ownedGo, "panel_light", 0, 0, 340, 100, Color::white(), 2);
    UIKit::Label("Label", ownedGo, "OWNED", 0, 0, 300, 44, 3, UIKit::kDarkText);
    ui->owned = ownedGo;

    // The locked button still takes clicks, and they go to the manager itself rather than to a
    // component of its own.
    Button* locked = kit.Action("LOCKED", bottom, "button_red", 0, 0, *ui, &GarageUIManager::LockedButtonClick, 340);
    locked->gameObject()->setName("GarageLocked");
    kit.Image("Lock", locked->gameObject(), "lock", -120, 0, 50, 50, Color::white(), 3);
    // Shifted to the right to make room for the lock icon at -120.
    if (Transform* label = locked->transform()->Find("Label")) label->setLocalPosition({25, 0, 0});
    ui->lockedButton = locked->gameObject();

    // The bar is 150 high, so its top edge is at 75; centred at 95 with a height of 70, the arrow
    // overlaps that edge and points down at the middle button.
    Sprite* arrow = kit.Image("TutorialArrow", bottom, "arrow_down", 0, 95, 70, 70, Color{1, 0.85f, 0.2f, 1}, 4);
    ui->animatedArrow = arrow->gameObject();

    // The licence the shown car needs, over the bar.
    GameObject* lockedPanel = UIKit::Node("LicenseLocked", w, 0, -300);
    kit.Image("Background", lockedPanel, "panel", 0, 0, 520, 90, Color{1, 1, 1, 0.9f}, 1);
    auto* lockedUI = UIKit::Node("LicenseLockedUI", lockedPanel, -200, 0)->AddComponent<LicenseLockedUI>();
    lockedUI->licenseBg = kit.Image("LicenseBg", lockedUI->gameObject(), "panel_light", 0, 0, 70, 70, Color::white(), 2);
    lockedUI->licenseName = UIKit::Label("LicenseName", lockedUI->gameObject(), "", 0, 0, 66, 30, 3, UIKit::kDarkText);
    // Looks the garage up at each call and not now, because the window may be built before a
    // garage exists. Without an instance the answer is null.
    lockedUI->currentVehicle = [] { return GarageBase::Instance ? GarageBase::Instance->currentVehicle : nullptr; };
    UIKit::Label("Text", lockedPanel, "Pass the licence to drive this car", 50, 0, 420, 28);
    ui->licenseLocked = lockedPanel;

    // Runs once the manager's references above are set, so the window starts with its parts hidden
    // until a car is shown.
    ui->HideAll();
    return tree;
}
