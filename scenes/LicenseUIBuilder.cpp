/*
 * Builds the licence scene's windows under one node and wires them for the race code. Each window
 * follows the same path: the kit makes the frame, a controller component is added to it, the
 * controller's fields are pointed at the labels, pictures and buttons, and the controller is
 * handed to the licence UI manager, which finally goes to the level manager. Course tiles and
 * bonus cars are registered as templates before their windows are built, for later instantiation.
 * The licence and vehicle catalogues are read while building, so the game manager must already
 * exist for cards and bonus cars to appear.
 */
#include "scenes/LicenseUIBuilder.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "foundation/CountToValue.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/MenuTree.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "foundation/VehicleObj.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseBonusCar.h"
#include "race/LicenseBonusWindow.h"
#include "race/LicenseCourseButton.h"
#include "race/LicenseCourseDetailWindow.h"
#include "race/LicenseCourseResultWindow.h"
#include "race/LicenseDemoButton.h"
#include "race/LicenseFinishedWindow.h"
#include "race/LicenseResultCup.h"
#include "race/LicenseUIManager.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;

// Registration and lookup of the tile template both use this name, so they cannot drift apart.
constexpr const char* kCourseTile = "LicenseCourseTile";
constexpr int kTile = 120;       // a course tile's side, UI units
// Leaves 20 units between neighbouring 120-unit tiles, enough for the 136-unit selected frame to
// stay within its own cell.
constexpr int kTileCell = 140;   // its cell in the course grid
constexpr int kTilesPerLine = 3;
const Color kGoldText{1.0f, 0.84f, 0.3f, 1};
const Color kFailText{1.0f, 0.45f, 0.4f, 1};
const Color kPassText{0.55f, 0.95f, 0.5f, 1};
const Color kDimText{0.8f, 0.84f, 0.92f, 1};

// The bonus car is filmed here, far below the tracks, into the bonus window's picture.
const Vector3 kStagePosition{0, -400, 0};
// The render texture, the camera's aspect and the picture in the window are all set from this
// pair, so the car is not stretched when the size changes.
constexpr int kStageWidth = 560, kStageHeight = 280;

// Here x is the label's left edge, not its centre: x -140 with width 300 puts the centre at 10,
// and the left-aligned text starts at -140.
TextLabel* LeftLabel(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                     int size, Color c = Kit::kText) {
    TextLabel* l = Kit::Label(name, parent, text, x + w / 2.0f, y, w, size, 5, c);
    l->setAlignment(TextLabel::Alignment::Left);
    return l;
}

// Gives null when the window has no child called "Title". The window builders use the result
// directly, so they rely on the kit making that child even for an empty title.
TextLabel* WindowTitle(MenuTree* window) {
    Transform* t = window->transform()->Find("Title");
    return t ? t->gameObject()->GetComponent<TextLabel>() : nullptr;
}

// Makes a button whose click runs a method of the given target, and names its object separately
// from its caption, so that changing the text leaves the name alone. The target must live as long
// as the button can be clicked.
template <class C>
Button* NamedAction(const Kit& k, const std::string& name, const std::string& text, GameObject* parent, const char* sprite,
                    float x, float y, C& target, void (C::*action)(), int w = 300) {
    Button* b = k.Action(text, parent, sprite, x, y, target, action, w);
    b->gameObject()->setName(name);
    return b;
}

// A course tile: the course's number, one cup icon, the lock and the selected frame.
void RegisterCourseTile(const Kit& k) {
    // The template runs later, when a tile is instantiated, so it captures the atlas by value and
    // makes its own kit instead of holding on to the reference passed in.
    auto atlas = k.atlas;
    Prefab::Register(kCourseTile, [atlas](GameObject& root) {
        Kit kit;
        kit.atlas = atlas;
        auto* tile = root.AddComponent<LicenseCourseButton>();
        // Drawn at depth 1 behind the face at depth 2. Being 16 units larger, it shows as a gold
        // rim 8 units wide on each side.
        tile->selected = kit.Image("Selected", &root, "panel_light", 0, 0, kTile + 16, kTile + 16, kGoldText, 1)->gameObject();
        // The tile's own picture is the button.
        auto* face = root.AddComponent<Sprite>();
        face->setAtlas(atlas);
        // An atlas without a "button" picture falls back to a plain white face. Slicing is
        // switched on just for a frame with a border, which keeps its corners unstretched.
        face->setSpriteName(atlas->GetSprite("button") ? "button" : "white");
        if (const SpriteFrame* f = atlas->GetSprite("button"); f && f->hasBorder()) face->setType(SpriteBase::Type::Sliced);
        face->SetDimensions(kTile, kTile);
        face->setDepth(2);
        root.AddComponent<HitBox>();
        // Comes after the size is set and the hit box added, so that there is a box to fit and a
        // final size to fit it to.
        face->ResizeCollider();
        Button* b = root.AddComponent<Button>();
        b->onClick.emplace_back(tile, &LicenseCourseButton::OnClick);
        tile->m_button = b;
        tile->title = Kit::Label("Title", &root, "", 0, 28, kTile - 10, 30, 4, Kit::kDarkText);
        // The three cups share one spot, so no more than one should be active at a time; the
        // tile's component holds each object separately to switch them. The lock lies over them at
        // depth 5.
        tile->gold = kit.Image("Gold", &root, "cup_gold", 0, -20, 52, 52, Color::white(), 4)->gameObject();
        tile->silver = kit.Image("Silver", &root, "cup_silver", 0, -20, 52, 52, Color::white(), 4)->gameObject();
        tile->bronze = kit.Image("Bronze", &root, "cup_bronze", 0, -20, 52, 52, Color::white(), 4)->gameObject();
        tile->locked = kit.Image("Locked", &root, "lock", 0, -18, 56, 56, Color::white(), 5)->gameObject();
    });
}

// One of the three cup times: the cup's icon and its time.
void CupTime(const Kit& k, GameObject* parent, const char* sprite, const std::string& name, float y, Ref<TextLabel>& label) {
    // The icon's right edge is at -156 and the time starts at -140, leaving a gap of 16. The label
    // goes out through the reference into the window's own field and stays empty until the window
    // fills it.
    GameObject* row = Kit::Node(name, parent, 0, y);
    k.Image("Cup", row, sprite, -180, 0, 48, 48, Color::white(), 3);
    label = LeftLabel("Time", row, "", -140, 0, 300, 38);
}

// Builds the course chooser: a grid for the tiles at the left, the chosen course's details at the
// right and the two buttons below. The tile template is registered first because the controller
// looks it up a few lines later. No tiles are made here; the controller receives the template and
// the grid instead.
void BuildDetailWindow(const Kit& k, LicenseUIManager& ui, GameObject* node) {
    RegisterCourseTile(k);
    MenuTree* tree = k.Window("CourseDetailWindow", node, "", 30);
    GameObject* w = tree->gameObject();
    auto* d = w->AddComponent<LicenseCourseDetailWindow>();
    d->m_menuTree = tree;
    d->courseButtonPrefab = Prefab::Find(kCourseTile);
    d->title = WindowTitle(tree);
    d->title->transform()->setLocalPosition({0, 255, 0});

    // The courses at the left, three to a line.
    GameObject* list = Kit::Node("CourseList", w, -430 + kTileCell / 2.0f, 170);
    // The list's x is half a cell in from -430, so three columns centred at -360, -220 and -80 end
    // at -10. The details panel begins at 10, which leaves 20 units between them.
    auto* grid = list->AddComponent<GridLayout>();
    grid->maxPerLine = kTilesPerLine;
    grid->cellWidth = grid->cellHeight = kTileCell;
    grid->pivot = Widget::Pivot::TopLeft;
    d->m_grid = grid;

    // The chosen course at the right.
    GameObject* info = Kit::Node("CourseInfo", w, 245, 0);
    k.Image("Background", info, "panel_light", 0, 50, 470, 380, Color{1, 1, 1, 0.12f}, 1);
    d->courseName = Kit::Label("CourseName", info, "", 0, 200, 450, 40, 5, kGoldText);
    d->description = Kit::Label("Description", info, "", 0, 130, 440, 28, 5, kDimText);
    // The score stands on the same row as the description, so showing both together would overlap
    // them. The check mark sits to the right of the score on that row.
    d->score = Kit::Label("Score", info, "", -40, 130, 300, 48);
    d->success = k.Image("Passed", info, "check", 150, 130, 64, 64, Color::white(), 4)->gameObject();
    CupTime(k, info, "cup_gold", "GoldTime", 40, d->goldCupScore);
    CupTime(k, info, "cup_silver", "SilverTime", -30, d->silverCupScore);
    CupTime(k, info, "cup_bronze", "BronzeTime", -100, d->bronzeCupScore);

    // The demonstration button finds its window by itself.
    Button* demo = k.Action("DEMO", w, "button_orange", -180, -200, 280);
    demo->gameObject()->setName("CourseDemo");
    auto* demoButton = demo->gameObject()->AddComponent<LicenseDemoButton>();
    // The click goes to a component on the button itself, not to the window's controller as for
    // GO.
    demo->onClick.emplace_back(demoButton, &LicenseDemoButton::OnClick);
    NamedAction(k, "CourseGo", "GO", w, "button_green", 180, -200, *d, &LicenseCourseDetailWindow::GoButtonClicked, 280);
    ui.detailWindow = d;
}

// A cup row of the result window: the highlight behind, the icon and the time.
LicenseResultCup* ResultCup(const Kit& k, GameObject* parent, const char* sprite, const std::string& name, float y) {
    // The highlight is 420 wide and runs from -210 to 210, behind both the icon and the time,
    // which ends at 190. The result window keeps the returned component to reach the highlight and
    // the time of this row.
    GameObject* row = Kit::Node(name, parent, 0, y);
    auto* cup = row->AddComponent<LicenseResultCup>();
    cup->selected = k.Image("Highlight", row, "white", 0, 0, 420, 60, kGoldText, 2);
    k.Image("Cup", row, sprite, -150, 0, 48, 48, Color::white(), 3);
    cup->score = LeftLabel("Time", row, "", -110, 0, 300, 38);
    return cup;
}

// Builds the window shown after a course: outcome and time at the left, money below them, cups at
// the right. Labels start with placeholder or empty text, and the controller has a field for each
// part that changes.
void BuildResultWindow(const Kit& k, LicenseUIManager& ui, GameObject* node) {
    MenuTree* tree = k.Window("CourseResultWindow", node, "", 30);
    GameObject* w = tree->gameObject();
    auto* r = w->AddComponent<LicenseCourseResultWindow>();
    r->m_menuTree = tree;
    r->title = WindowTitle(tree);
    r->title->transform()->setLocalPosition({0, 255, 0});

    // The outcome and the time at the left.
    GameObject* outcome = Kit::Node("Outcome", w, -240, 100);
    // The three outcomes lie on the same spot and are stored as whole objects, so the controller
    // must leave just one of them active.
    r->success = Kit::Label("Passed", outcome, "PASSED", 0, 70, 420, 60, 5, kPassText)->gameObject();
    r->failed = Kit::Label("Failed", outcome, "FAILED", 0, 70, 420, 60, 5, kFailText)->gameObject();
    r->crashed = Kit::Label("Crashed", outcome, "CRASHED", 0, 70, 420, 60, 5, kFailText)->gameObject();
    GameObject* time = Kit::Node("Time", outcome, 0, -20);
    // Holds the time together with its background, so hiding this object removes both.
    r->scoreObj = time;
    k.Image("Background", time, "panel_light", 0, 0, 360, 90, Color{1, 1, 1, 0.15f}, 1);
    r->scoreSuccess = Kit::Label("TimeSuccess", time, "", 0, 0, 340, 56);
    // Both fields name the same label: text, colour or visibility set through one also changes the
    // other, and the last write wins.
    r->scoreFailed = r->scoreSuccess;

    // The money earned under it.
    GameObject* earned = Kit::Node("Earned", w, -240, -110);
    k.Image("Coin", earned, "coin", -110, 0, 56, 56, Color::white(), 3);
    TextLabel* amount = LeftLabel("Amount", earned, "0", -70, 0, 260, 52, kGoldText);
    // The counter lives on the window: it counts as the window is enabled, before its rows are.
    r->money = w->AddComponent<CountToValue>();
    r->money->label = amount;

    // The cups at the right: the won one shows the own time and blinks.
    GameObject* cups = Kit::Node("Cups", w, 230, 40);
    r->goldCup = ResultCup(k, cups, "cup_gold", "GoldCup", 90);
    r->silverCup = ResultCup(k, cups, "cup_silver", "SilverCup", 0);
    r->bronzeCup = ResultCup(k, cups, "cup_bronze", "BronzeCup", -90);

    // Unlike GO in the course window, the click goes to the UI manager, as it concerns moving
    // between windows and courses.
    NamedAction(k, "CourseNext", "NEXT", w, "button_green", 0, -200, ui, &LicenseUIManager::NextButtonClicked);
    ui.resultWindow = r;
}

std::string Lower(std::string s) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII letters.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void BuildFinishedWindow(const Kit& k, LicenseUIManager& ui, GameObject* node) {
    MenuTree* tree = k.Window("LicenseFinishedWindow", node, "", 30);
    GameObject* w = tree->gameObject();
    auto* f = w->AddComponent<LicenseFinishedWindow>();
    f->m_menuTree = tree;
    f->m_manager = &ui;
    f->licenseName = WindowTitle(tree);
    f->licenseName->setFontSize(60);
    f->licenseName->transform()->setLocalPosition({0, 240, 0});
    // One card per licence of the catalogue; only the passed licence's shows.
    f->licenseCards.clear();
    // Without a game manager or a catalogue no cards are made, but the window and its buttons are
    // still built.
    GameManager* gm = GameManager::Instance;
    if (LicenseDB* db = gm ? gm->licenseDB() : nullptr)
        for (const auto& obj : db->licenseObjs) {
            const std::string& name = obj->license.licenseName;
            // Just the picture's name is lowered: a licence named "B" uses "license_b", while its
            // card is stored under "B". Code matching a card to a licence must compare the name as
            // the catalogue spells it.
            const std::string sprite = "license_" + Lower(name);
            // The cards are stacked on one spot and created hidden, ready for the one that matches
            // to be shown.
            GameObject* card = Kit::Node("Card_" + name, w, 0, 30, false);
            k.Image("Picture", card, sprite.c_str(), 0, 0, 300, 300, Color::white(), 3);
            f->licenseCards.push_back({name, card});
        }
    NamedAction(k, "LicenseFinishedBack", "BACK", w, "button", -180, -200, *f, &LicenseFinishedWindow::BackButtonClicked, 280);
    // This opens the bonus window through the UI manager. The controller keeps the button's object
    // so that it can be shown or hidden.
    f->bonusButton = NamedAction(k, "LicenseBonusOpen", "BONUS CAR", w, "button_green", 180, -200, ui,
                                 &LicenseUIManager::OpenLicenseBonus, 280)->gameObject();
    ui.licenseFinishedWindow = f;
}

// The display template of each licence's bonus car: the car's garage model, turned to show
// its side and front, with the marker that names it.
void RegisterBonusCars() {
    // Both catalogues are needed, one for the bonus car's id and one for the car itself. A licence
    // with no bonus car, or with an id that no vehicle has, is skipped and gets no template.
    GameManager* gm = GameManager::Instance;
    LicenseDB* licences = gm ? gm->licenseDB() : nullptr;
    VehicleDB* vehicles = gm ? gm->vehicleDB() : nullptr;
    if (!licences || !vehicles) return;
    for (const auto& obj : licences->licenseObjs) {
        const std::string& id = obj->license.bonusVehicle;
        if (id.empty()) continue;
        const VehicleObj* car = nullptr;
        for (const auto& v : vehicles->userVehicles())
            if (v && v->vehicle().vehicleId == id) car = v.get();
        if (!car) continue;
        // Captures a plain pointer to the vehicle, so the vehicle catalogue must outlive the
        // template. Code looking for the template has to build its name with the same TemplateName
        // function.
        Prefab::Register(LicenseBonusCar::TemplateName(id), [car](GameObject& root) {
            root.transform()->setLocalPosition({0, 0, 0});
            root.transform()->setLocalRotation(Quaternion::Euler(0, 210, 0));
            root.AddComponent<LicenseBonusCar>()->vehicleObj = car;
            const std::string& model = car->vehicle().garagePrefab;
            // The garage model is looked up when the car is instantiated, not at registration, so
            // it may be registered later than this template. If it has no name or is not found,
            // the object carries the marker alone.
            if (const Prefab* templ = model.empty() ? nullptr : Prefab::Find(model)) {
                GameObject* m = Prefab::Instantiate(templ, root.transform(), false);
                // Switches the copy on in case the model's template is kept inactive.
                m->SetActive(true);
            }
        });
    }
}

// Builds the window that presents the bonus car. The car does not stand in the UI: a separate
// stage in the world is filmed into a texture, and the window shows that texture. The controller
// gets the stage and the car's parent, so it can place a car and switch the filming.
void BuildBonusWindow(const Kit& k, LicenseUIManager& ui, GameObject* node, LevelManager& lm) {
    RegisterBonusCars();
    MenuTree* tree = k.Window("LicenseBonusWindow", node, "BONUS CAR", 30);
    GameObject* w = tree->gameObject();
    auto* b = w->AddComponent<LicenseBonusWindow>();
    b->m_menuTree = tree;
    WindowTitle(tree)->transform()->setLocalPosition({0, 255, 0});

    // The stage: the car on its parent and a camera filming it into the window's picture.
    GameObject* stage = GameObject::Create("BonusCarStage", lm.transform());
    // Set as a world position, so the stage lands at that depth wherever the level manager stands.
    stage->transform()->setPosition(kStagePosition);
    GameObject* parent = GameObject::Create("BonusCarParent", stage->transform());
    b->bonusCarParent = parent->transform();
    GameObject* eye = GameObject::Create("BonusCarCamera", stage->transform());
    // The camera is 5.4 back and 1.4 up, tilted 6 degrees down, so its line of sight passes about
    // 0.83 above the car's origin (1.4 - 5.4 x tan 6°).
    eye->transform()->setLocalPosition({0, 1.4f, -5.4f});
    eye->transform()->setLocalRotation(Quaternion::Euler(6, 0, 0));
    auto* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0.16f, 0.2f, 0.3f, 1};
    cam->fieldOfView = 40;
    cam->nearClipPlane = 0.5f;
    // The view ends after 30 units, far short of tracks some 400 above, so they do not get into
    // the picture.
    cam->farClipPlane = 30;
    cam->depth = -5;
    // The camera writes this texture and the picture in the window reads it; both are given the
    // same shared object.
    auto texture = std::make_shared<RenderTexture>(kStageWidth, kStageHeight, 16);
    cam->setTargetTexture(texture);
    // The cast makes this a float division; whole numbers would drop the fraction for sizes that
    // do not divide evenly.
    cam->setAspect(static_cast<float>(kStageWidth) / kStageHeight);
    // Switched off with its camera, so nothing is filmed until the stage is activated through the
    // controller's field.
    stage->SetActive(false);
    b->stage = stage;

    auto* picture = Kit::Node("CarPicture", w, 0, 60)->AddComponent<TextureImage>();
    picture->setMainTexture(texture);
    picture->SetDimensions(kStageWidth, kStageHeight);
    picture->setDepth(2);
    b->carNameLabel = Kit::Label("CarName", w, "", 0, -115, 800, 48, 5, kGoldText);
    NamedAction(k, "BonusClaim", "CLAIM", w, "button_green", 0, -200, *b, &LicenseBonusWindow::ClaimButton);
    ui.licenseBonusWindow = b;
}

// The licence scene's four windows under their manager, which is shown only while one is open.
void BuildLicenseWindows(const Kit& k, LevelManager& lm, GameObject* root) {
    GameObject* node = Kit::Node("LicenseUI", root);
    auto* ui = node->AddComponent<LicenseUIManager>();
    BuildDetailWindow(k, *ui, node);
    BuildResultWindow(k, *ui, node);
    BuildFinishedWindow(k, *ui, node);
    BuildBonusWindow(k, *ui, node, lm);
    // Hidden after the four windows are built and wired, so they are assembled under an active
    // parent. Hiding this one node hides them all.
    node->SetActive(false);
    lm.licenseUIManager = ui;
}
}  // namespace

void LicenseUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root) { BuildLicenseWindows(k, lm, root); }
