/*
 * Assembles the menu scene and the opening loading screen in code, object by object. Build makes
 * the 3D showroom first, then a manager that stays inactive, then the UI root with its windows.
 * Windows are linked by their MenuTree pointers, so a window has to exist before a button can lead
 * to it; this fixes the order of the builder calls. The helpers return those trees, and Build
 * hands them to the manager and ties the showroom to their open-time object lists. The manager is
 * activated only when its references are set.
 */
#include "scenes/MenuSceneBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/ButtonSound.h"
#include "foundation/MenuButton.h"
#include "foundation/MenuGoBackButton.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuTree.h"
#include "foundation/ScaleTweener.h"
#include "frontend/AcilisKontrolleri.h"
#include "frontend/IntroLoading.h"
#include "frontend/LevelLoading.h"
#include "frontend/LicenseMapButton.h"
#include "frontend/MainMenuExitListener.h"
#include "frontend/MenuManager.h"
#include "frontend/OptionsController.h"
#include "frontend/FinanceGold.h"
#include "frontend/FinanceMoney.h"
#include "frontend/ProcessingWindowUI.h"
#include "scenes/AccountUIBuilder.h"
#include "scenes/AudioBuilder.h"
#include "scenes/PromoUIBuilder.h"
#include "scenes/RewardsUIBuilder.h"
#include "scenes/ServicesUIBuilder.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/GarageSceneBuilder.h"
#include "scenes/MenuSelectionBuilder.h"
#include "scenes/MessageUIBuilder.h"
#include "scenes/SoundOptionsBuilder.h"
#include "scenes/MeshBuilder.h"
#include "scenes/TrackSceneBuilder.h"
#include "scenes/UIKit.h"
#include "vehicles/controls/SelectCtrlButton.h"
#include "services/Oyunlarimiz.h"

namespace {
using Kit = UIKit;
// Widgets near a corner are placed by an offset inwards from these, with -kEdgeX for the left
// side, so they follow the kit if its values change.
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;

// A null parent makes a root object, as for the backdrop itself. The parents used here stand
// unrotated at the origin, so a pose reads the same in the world and within the parent.
GameObject* Child(const std::string& name, GameObject* parent, Vector3 pos, Quaternion rot = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go;
}

// The material stays white because the colours are given box by box to the mesh builder; a tinted
// material would shift them all.
void Visual(GameObject* go, const MeshBuilder& mb, const std::string& name) {
    go->AddComponent<MeshFilter>(mb.Build(name));
    go->AddComponent<MeshRenderer>(MakeMaterial(Shader::Lit, Color::white(), name));
}

// A showroom behind the main menu: a floor, a back wall with coloured panels, a lit podium with
// a rally car on it and a few cones, seen by the menu camera.
GameObject* BuildBackdrop() {
    // These settings are static and not tied to the backdrop object, so hiding the showroom does
    // not by itself undo them.
    RenderSettings::fog = false;
    RenderSettings::ambientLight = Color{0.42f, 0.44f, 0.5f, 1};
    RenderSettings::skyTopColor = Color{0.10f, 0.16f, 0.30f, 1};
    RenderSettings::skyHorizonColor = Color{0.38f, 0.46f, 0.6f, 1};
    RenderSettings::skyGroundColor = Color{0.16f, 0.16f, 0.18f, 1};

    // Camera, light and props all hang under this one object, so a window can hide or show the
    // whole showroom through a single reference.
    GameObject* root = Child("MenuBackdrop", nullptr, {});
    GameObject* sun = Child("Directional Light", root, {0, 20, 0}, Quaternion::Euler(48, -35, 0));
    Light* light = sun->AddComponent<Light>();
    light->color = Color{1.0f, 0.96f, 0.9f, 1};
    light->intensity = 1.1f;

    // The rotation is derived from the two points: at - eye is (3.2, -1.4, 7.2), a slight look
    // down at a spot 0.7 above the floor. Moving eye alone keeps the view aimed there.
    const Vector3 eye{-3.2f, 2.1f, -7.2f}, at{0, 0.7f, 0};
    GameObject* cam = Child("MenuCamera", root, eye, Quaternion::LookRotation(at - eye));
    cam->setTag("MainCamera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 45;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 200;
    camera->clearFlags = CameraClearFlags::Skybox;

    MeshBuilder floor;
    // A height of 0.2 centred at -0.1 puts the top face at y = 0, the level on which the podium is
    // built.
    floor.Box({0, -0.1f, 0}, {60, 0.2f, 60}, Color{0.22f, 0.23f, 0.26f, 1});
    // Seven lanes, at x = -12 to 12 in steps of 4. They are 0.01 thick and centred at 0.005, so
    // their tops lie just above the floor and the two surfaces do not flicker in one plane.
    for (int i = -3; i <= 3; ++i)  // painted lanes leading to the podium
        floor.Box({i * 4.0f, 0.005f, 6}, {0.25f, 0.01f, 30}, Color{0.75f, 0.62f, 0.2f, 1});
    Visual(Child("Floor", root, {}), floor, "MenuFloor");

    MeshBuilder wall;
    wall.Box({0, 5, 12}, {90, 10, 0.4f}, Color{0.18f, 0.2f, 0.26f, 1});
    const Color stripes[] = {{0.85f, 0.2f, 0.15f, 1}, {0.95f, 0.6f, 0.1f, 1}, {0.2f, 0.45f, 0.85f, 1}};
    // The wall's front face is at z = 12 - 0.2 = 11.8 and each panel reaches from 11.6 to 11.8, so
    // it sits flush on the wall. At x = -6, 0 and 6 with a width of 4.6, gaps of 1.4 remain
    // between them.
    for (int i = 0; i < 3; ++i) wall.Box({-6.0f + i * 6.0f, 3.5f, 11.7f}, {4.6f, 2.4f, 0.2f}, stripes[i]);
    Visual(Child("Wall", root, {}), wall, "MenuWall");

    MeshBuilder podium;
    // The base spans y = 0 to 0.24 and the lighter, narrower disc continues from there to 0.28.
    // Changing one height means moving the other centre.
    podium.Cylinder({0, 0.12f, 0}, {0, 1, 0}, 3.2f, 0.24f, 40, Color{0.55f, 0.57f, 0.62f, 1});
    podium.Cylinder({0, 0.26f, 0}, {0, 1, 0}, 2.9f, 0.04f, 40, Color{0.9f, 0.9f, 0.92f, 1});
    Visual(Child("Podium", root, {}), podium, "MenuPodium");

    // A rally car of boxes and wheels, nose towards the camera's left.
    MeshBuilder car;
    const Color body{0.86f, 0.18f, 0.12f, 1}, glass{0.15f, 0.2f, 0.28f, 1}, tyre{0.08f, 0.08f, 0.09f, 1};
    // The boxes overlap a little so that no slit shows: the body ends at 1.025 and the glass
    // starts at 1.0, the glass ends at 1.5 and the roof starts at 1.49. The nose is at +z, where
    // the light strip stands 0.03 out from the body's front face at 2.05.
    car.Box({0, 0.75f, 0}, {1.8f, 0.55f, 4.1f}, body);
    car.Box({0, 1.25f, -0.25f}, {1.55f, 0.5f, 2.1f}, glass);
    car.Box({0, 1.52f, -0.25f}, {1.5f, 0.06f, 1.9f}, body);
    car.Box({0, 0.95f, 2.06f}, {1.7f, 0.18f, 0.04f}, Color{0.95f, 0.95f, 0.8f, 1});
    car.Box({0, 1.15f, -2.0f}, {1.7f, 0.08f, 0.35f}, tyre);  // rear wing
    // The wheels turn about x. Each spans 0.77 to 1.07 from the middle, so it stands 0.17 out from
    // the body's side at 0.9.
    for (float x : {-0.92f, 0.92f})
        for (float z : {-1.35f, 1.35f}) car.Cylinder({x, 0.62f, z}, {1, 0, 0}, 0.36f, 0.3f, 18, tyre);
    Visual(Child("ShowCar", root, {0, 0.28f, 0}, Quaternion::Euler(0, 215, 0)), car, "MenuShowCar");

    // One mesh and one material serve all four cones; n only numbers the object names, Cone_0 to
    // Cone_3.
    MeshPtr cone = TrackSceneBuilder::ConeMesh();
    MaterialPtr coneMaterial = MakeMaterial(Shader::Lit, Color::white(), "MenuCones");
    const Vector3 cones[] = {{-4.5f, 0, 1.5f}, {-4.2f, 0, -1.8f}, {4.4f, 0, 2.2f}, {4.8f, 0, -1.2f}};
    int n = 0;
    for (const Vector3& p : cones) TrackSceneBuilder::MakeCone(Child("Cone_" + std::to_string(n++), root, p), cone, coneMaterial);
    return root;
}

// A window's record names its own tree and object.
MenuTree* Bind(MenuTree* tree) {
    // Null passes through, so Build can bind what other builders return without checking first.
    // Binding a tree twice writes the same two values again and does no harm.
    if (!tree) return nullptr;
    tree->window.menuTree = tree;
    tree->window.self = tree->gameObject();
    return tree;
}

// A kit button named `name` whose click opens `target`'s window through the menu's back stack.
Button* NavButton(const Kit& k, const std::string& text, const std::string& name, GameObject* parent, const char* sprite,
                  float x, float y, int w, MenuTree* target) {
    // The click handler is attached even without a target; only windowUI and the properties then
    // keep their defaults. Targets are bound before they arrive here, so the record given to
    // SetProperties already names its tree and object.
    Button* b = k.Action(text, parent, sprite, x, y, w);
    b->gameObject()->setName(name);
    auto* nav = b->gameObject()->AddComponent<MenuButton>();
    if (target) {
        nav->windowUI = target;
        nav->SetProperties(target->window, nullptr);
    }
    b->onClick.emplace_back(nav, &MenuButton::OnClick);
    return b;
}

// A tile of the window: pops in when the window opens.
void Tile(MenuTree* window, Button* b) {
    // Nodes join the tree's effect list in the order of the Tile calls.
    auto* node = b->gameObject()->AddComponent<MenuNode>();
    window->AddEffectObj(node);
}

// Needs the selection windows first, since PLAY and LICENCES lead to them. The place at x = 440 in
// the lower row is left free here: Build puts OPTIONS there once the options window exists.
MenuTree* BuildMainMenu(const Kit& k, GameObject* windows, const MenuSelectionWindows& sel, MenuManager& menu) {
    Panel* p = Kit::PanelNode("MainMenu", windows, 10, false);
    MenuTree* tree = Bind(p->gameObject()->AddComponent<MenuTree>());
    GameObject* go = p->gameObject();
    // The title shows with the main screen only: the other windows carry their own.
    GameObject* title = Kit::Node("MenuTitle", go, -kEdgeX + 230, kTopY - 60);
    k.Image("TitleBack", title, "panel", 0, 0, 440, 90, Color{1, 1, 1, 0.85f});
    Kit::Label("MenuTitleLabel", title, "RALLY", 0, 0, 400, 56);
    menu.menuTitleObj = title;
    // The lower row holds three buttons 400 wide at -440, 0 and 440, so they fill -640 to 640 with
    // gaps of 40, and this plate leaves 40 more on either side.
    k.Image("ButtonsBack", go, "panel", 0, -300, 1360, 330, Color{1, 1, 1, 0.82f});
    Tile(tree, NavButton(k, "PLAY", "PlayButton", go, "button_green", 0, -200, 640, sel.modes));
    // Made by hand instead of with NavButton because the click goes to the manager's LoadGarage
    // and not to a window; the garage window has not been built at this point either.
    Button* garage = k.Action("GARAGE", go, "button", -440, -360, 400);
    garage->gameObject()->setName("GarageButton");
    // The garage without a mode: every car to look at, buy and paint.
    garage->onClick.emplace_back(&menu, &MenuManager::LoadGarage);
    Tile(tree, garage);
    Button* licences = NavButton(k, "LICENCES", "LicensesButton", go, "button", 0, -360, 400, sel.licenses);
    // Pulses while licence courses wait, as the licence mode tile does.
    auto* pulse = licences->gameObject()->AddComponent<ScaleTweener>();
    // Manual, so it rests until it is started. The tweener and LicenseMapButton share the object
    // and nothing passes a reference between them here, so keep them together.
    pulse->manual = true;
    pulse->to = {1.05f, 1.05f, 1};
    pulse->duration = 0.6f;
    pulse->style = KelTweener::Style::PingPong;
    licences->gameObject()->AddComponent<LicenseMapButton>();
    Tile(tree, licences);
    // The back key on the main screen asks before quitting.
    go->AddComponent<MainMenuExitListener>();
    return tree;
}

MenuTree* BuildOptions(const Kit& k, GameObject* windows) {
    MenuTree* tree = Bind(k.Window("OptionsWindow", windows, "OPTIONS", 20));
    GameObject* go = tree->gameObject();
    go->AddComponent<OptionsController>();
    SoundOptionsBuilder::Build(k, go);
    // The control scheme of the races: the chosen one shows disabled.
    TextLabel* caption = Kit::Label("ControlsCaption", go, "CONTROLS", -250, -150, 340, 44);
    caption->setAlignment(TextLabel::Alignment::Left);
    const std::pair<Control, const char*> schemes[] = {{Control::SemiAuto, "ControlSemiAuto"}, {Control::Manual, "ControlManual"}};
    // The step of 230 is the button width of 210 plus a gap of 20: the buttons cover -100 to 110
    // and 130 to 340.
    float x = 5;
    for (const auto& [control, name] : schemes) {
        // The text has just two outcomes, so a further scheme added to the list would also read
        // MANUAL unless this choice is extended.
        Button* b = k.Action(control == Control::SemiAuto ? "AUTO" : "MANUAL", go, "button_green", x, -150, 210);
        b->gameObject()->setName(name);
        b->gameObject()->AddComponent<SelectCtrlButton>()->control = control;
        x += 230;
    }
    Button* back = k.Action("BACK", go, "button_orange", 0, -260, 360);
    back->gameObject()->setName("BackButton");
    // Unlike a NavButton this one gets no target window.
    auto* goBack = back->gameObject()->AddComponent<MenuGoBackButton>();
    back->onClick.emplace_back(goBack, &MenuGoBackButton::OnClick);
    return tree;
}

// The money and gold balances at the top right of every menu screen.
void BuildTopBar(const Kit& k, GameObject* root) {
    // Depth 30 lies over the main menu at 10 and the options window at 20, and below the loading
    // overlay at 200.
    Panel* p = Kit::PanelNode("TopBar", root, 30);
    GameObject* bar = p->gameObject();
    // Counted from the right edge, the money plate covers 475 to 225 and the gold plate 210 to 0,
    // which leaves 15 between them. Each icon and label keeps inside its plate, so the offsets of
    // one group move together.
    k.Image("MoneyBack", bar, "panel", kEdgeX - 350, kTopY - 60, 250, 80, Color{1, 1, 1, 0.85f});
    k.Image("MoneyIcon", bar, "coin", kEdgeX - 440, kTopY - 60, 56, 56, Color::white(), 1);
    TextLabel* money = Kit::Label("MoneyLabel", bar, "0", kEdgeX - 330, kTopY - 60, 170, 44);
    k.Image("GoldBack", bar, "panel", kEdgeX - 105, kTopY - 60, 210, 80, Color{1, 1, 1, 0.85f});
    k.Image("GoldIcon", bar, "gold", kEdgeX - 175, kTopY - 60, 56, 56, Color::white(), 1);
    TextLabel* gold = Kit::Label("GoldLabel", bar, "0", kEdgeX - 85, kTopY - 60, 130, 44);
    // The labels roll to new balances (each finds the label on its object).
    money->gameObject()->AddComponent<FinanceMoney>();
    gold->gameObject()->AddComponent<FinanceGold>();
}

// One background picture per mode class of the race-loading screen: a vertical gradient.
std::shared_ptr<Texture2D> Backdrop(Color top, Color bottom) {
    auto t = std::make_shared<Texture2D>(4, 64, false);
    // Dividing by 63 and not 64 makes row 0 exactly the bottom colour and row 63 exactly the top
    // one. The colour changes by row only, so four columns are enough. Apply follows the last
    // pixel so that it takes in the finished picture.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color::Lerp(bottom, top, y / 63.0f));
    t->Apply();
    return t;
}

// The loading overlay, shown while a race loads: the mode's picture and the loading text.
void BuildLoading(GameObject* root) {
    Panel* p = Kit::PanelNode("LoadingOverlay", root, 200);
    // Starts fully transparent; the overlay component receives the panel, the content node and the
    // label it works with.
    p->setAlpha(0);
    auto* overlay = p->gameObject()->AddComponent<ProcessingWindowUI>();
    overlay->panel = p;
    GameObject* screen = Kit::Node("RaceLoading", p->gameObject(), 0, 0, false);
    overlay->content = screen;
    auto* bg = Kit::Node("ModeBackground", screen)->AddComponent<TextureImage>();
    bg->SetDimensions(4000, 1200);  // wider than any screen shape
    bg->setDepth(0);
    auto* loading = screen->AddComponent<LevelLoading>();
    loading->modeBg = bg;
    loading->asphalt = Backdrop({0.35f, 0.38f, 0.44f, 1}, {0.08f, 0.08f, 0.1f, 1});
    loading->rally = Backdrop({0.62f, 0.42f, 0.2f, 1}, {0.16f, 0.09f, 0.04f, 1});
    loading->offroad = Backdrop({0.3f, 0.5f, 0.22f, 1}, {0.06f, 0.12f, 0.05f, 1});
    // The picture present from the start, distinct from the three mode pictures held by
    // LevelLoading.
    bg->setMainTexture(Backdrop({0.12f, 0.18f, 0.32f, 1}, {0.02f, 0.03f, 0.06f, 1}));
    // The label is a child of the content node, so it is shown and hidden together with the
    // picture, and its depth of 5 keeps it in front of the picture at 0.
    overlay->label = Kit::Label("LoadingText", screen, "Now Loading...", 0, -380, 1200, 56, 5);
}
}  // namespace

void MenuSceneBuilder::Build(const GameContent& content) {
    (void)content;
    // Comes first because the windows' records below refer to it.
    GameObject* backdrop = BuildBackdrop();
    Kit k;

    // The manager wakes after the scene's references are in place (its title among them).
    GameObject* managerObj = GameObject::Create("MenuManager");
    // Deactivated before the component is added, since a component added to an active object could
    // wake at once. Until the activation below, menu is only a holder for references.
    managerObj->SetActive(false);
    MenuManager* menu = managerObj->AddComponent<MenuManager>();

    GameObject* root = GameObject::Create("MenuUI");
    root->AddComponent<ScreenRoot>();
    root->AddComponent<TouchRouter>();
    // The windows get a node of their own; the top bar, the messages and the loading overlay hang
    // directly on the root beside it.
    GameObject* windows = Kit::Node("Windows", root);

    // Built before the main menu, whose buttons need the modes and licences trees.
    const MenuSelectionWindows sel = MenuSelectionBuilder::Build(k, windows);
    menu->mainMenu = BuildMainMenu(k, windows, sel, *menu);
    MenuTree* options = BuildOptions(k, windows);
    NavButton(k, "OPTIONS", "OptionsButton", menu->mainMenu->gameObject(), "button", 440, -360, 400, options);
    menu->seasonsPanel = Bind(sel.seasons);
    menu->eventsPanel = Bind(sel.events);
    for (MenuTree* t : {sel.modes, sel.tracks, sel.licenses}) Bind(t);
    menu->garagePanel = Bind(GarageSceneBuilder::BuildWindow(k, windows));
    menu->garagePrefab = Prefab::Find(GarageSceneBuilder::kGaragePrefab);
    // The garage has its own room, camera and light: the showroom steps aside while it shows
    // and comes back with any other window.
    if (MenuTree* garage = menu->garagePanel.get()) garage->window.objsToDeactive = std::vector<Ref<GameObject>>{backdrop};
    // The garage is absent because its record hides what these windows show. A new menu window
    // belongs in this list, or opening it after the garage would not bring the showroom back.
    std::vector<MenuTree*> shown = {menu->mainMenu.get(), options, sel.modes, sel.tracks, sel.seasons, sel.events, sel.licenses};
    for (MenuTree* t : AccountUIBuilder::Build(k, windows, menu->mainMenu.get())) shown.push_back(Bind(t));
    for (MenuTree* t : ServicesUIBuilder::Build(k, windows, menu->mainMenu.get(), options)) shown.push_back(Bind(t));
    // This assigns a whole new list, so a window that needs further objects activated must have
    // them added after this loop. Null entries are skipped.
    for (MenuTree* t : shown)
        if (t) t->window.objsToActive = std::vector<Ref<GameObject>>{backdrop};
    menu->cubemap = RenderSettings::reflection();

    BuildTopBar(k, root);
    RewardsUIBuilder::BuildMenu(k, root, menu->mainMenu.get());
    MessageUIBuilder::Build(k, root);
    BuildLoading(root);
    // Every menu button clicks.
    auto* clicks = root->AddComponent<ButtonSound>();
    clicks->clip = CarSoundBuilder::Clip("ui_click");
    clicks->OnValidate();
    // The main menu, the panels, the garage prefab and the cubemap are set by now; a reference
    // assigned after this line would come too late for the manager's wake-up.
    managerObj->SetActive(true);
    AudioBuilder::Build(AudioBuilder::Music::Menu);

    GameObject* opening = GameObject::Create("AcilisKontrolleri");
    // One instance serves both the opening controller and the promo UI, so it is created before
    // either of them.
    auto* promo = GameObject::Create("Oyunlarimiz")->AddComponent<Oyunlarimiz>();
    opening->AddComponent<AcilisKontrolleri>()->oyunlarimiz = promo;
    PromoUIBuilder::Build(k, root, menu->mainMenu.get(), promo);
}

// A null introLoading, or one without an IntroLoading component, still gives a complete screen;
// only the links to the label and the daily rewards are then left out.
void MenuSceneBuilder::BuildIntroScreen(GameObject* introLoading) {
    Kit k;
    GameObject* root = GameObject::Create("IntroUI");
    root->AddComponent<ScreenRoot>();
    Panel* p = Kit::PanelNode("LoadingScreen", root, 0);
    GameObject* screen = p->gameObject();
    k.Image("Background", screen, "white", 0, 0, 4000, 1200, Color{0.05f, 0.07f, 0.12f, 1});
    k.Image("TitleBack", screen, "panel", 0, 120, 900, 220, Color{1, 1, 1, 0.9f});
    Kit::Label("Title", screen, "RALLY", 0, 140, 800, 120);
    Kit::Label("Subtitle", screen, "asphalt - gravel - snow", 0, 60, 800, 40);
    TextLabel* label = Kit::Label("LoadingLabel", screen, "", 0, -300, 900, 52);
    label->setAlignment(TextLabel::Alignment::Center);
    auto* loading = introLoading ? introLoading->GetComponent<IntroLoading>() : nullptr;
    if (loading) loading->label = label;
    // The rewards window is built in the initializer, hence in every case; the condition governs
    // only whether the opening routine receives it.
    if (GameObject* rewards = RewardsUIBuilder::BuildDailyRewards(k, root); rewards && loading) loading->dailyRewardsUI = rewards;
}
