/*
 * Builds the five selection windows and fills them by two routes. Modes and licences get their
 * tiles at once from the catalogues of the GameManager, while tracks, seasons and events get a
 * grid and a registered template for their list components to use. All windows are created before
 * the first is filled, because mode tiles and the season list point at other windows. Each tile
 * starts from MakeTile; the template then hangs pictures, labels and markers under the body and
 * hands them to the tile's node component, which holds them for later updates.
 */
#include "scenes/MenuSelectionBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/LicenseDB.h"
#include "foundation/MenuGoBackButton.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuTree.h"
#include "foundation/ModeDB.h"
#include "foundation/ScaleTweener.h"
#include "foundation/UIMenu.h"
#include "frontend/CareerMapButton.h"
#include "frontend/CreateModeNodes.h"
#include "frontend/EventList.h"
#include "frontend/EventNode.h"
#include "frontend/LicenseMapButton.h"
#include "frontend/LicenseNode.h"
#include "frontend/LicenseUIObj.h"
#include "frontend/MenuPicture.h"
#include "frontend/ModeNode.h"
#include "frontend/ModeTypeWindow.h"
#include "frontend/SeasonList.h"
#include "frontend/SeasonNode.h"
#include "frontend/TrackList.h"
#include "frontend/TrackNode.h"
#include "race/GameManager.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;
const Color kDark = UIKit::kDarkText;
const Color kMuted{0.25f, 0.27f, 0.32f, 1};

// Window layout (UI units): a panel 1380 x 940 (inside the 4:3 edge), the title on top with the
// back button at its left, the tiles in a centred grid below.
constexpr int kWindowW = 1380, kWindowH = 940;
// The panel is centred at y = -10 and 940 high, so it spans -480 to 460 and the title line lies 60
// below its top.
constexpr float kTitleY = 400;

// Draw order inside a window's panel.
enum Depth { kBackground = 0, kBody = 1, kPlate = 2, kPicture = 3, kText = 5, kMarker = 6, kMarkerText = 7, kLock = 8 };

// Makes the frame shared by all five windows and binds the tree's record itself, so the tree can
// serve as a target as soon as it is returned. The title is both the text shown and the
// localisation key of the record.
MenuTree* SelectionWindow(const Kit& k, const std::string& name, GameObject* parent, const std::string& title) {
    Panel* p = Kit::PanelNode(name, parent, 10, false);
    GameObject* go = p->gameObject();
    k.Image("Background", go, "panel", 0, -10, kWindowW, kWindowH, Color{1, 1, 1, 0.96f}, kBackground);
    Kit::Label("Title", go, title, 40, kTitleY, 760, 64);
    // The button covers x = -650 to -430 and the title box -340 to 420, so a long title has 90
    // units before it meets the button. The panel's left edge is at -690.
    Button* back = k.Action("BACK", go, "button", -540, kTitleY, 220);
    back->gameObject()->setName("BackButton");
    auto* goBack = back->gameObject()->AddComponent<MenuGoBackButton>();
    back->onClick.emplace_back(goBack, &MenuGoBackButton::OnClick);
    // A child of the button, placed from the button's centre, so it moves along with it.
    k.Image("Arrow", back->gameObject(), "arrow_left", -78, 0, 44, 44, kDark, 4);
    // The window's UIMenu refers to the same component as the button's click, so both lead to one
    // back action.
    go->AddComponent<UIMenu>()->backButton = goBack;
    auto* tree = go->AddComponent<MenuTree>();
    tree->window.menuTree = tree;
    tree->window.self = go;
    tree->window.titleLocalizeKey = title;
    return tree;
}

// Cell sizes are the pitch, not the tile size: cells of 330 hold tiles 300 wide, and cells of 430
// by 330 hold tiles of 400 by 300, leaving gaps of 30. Three columns take 3 x 430 = 1290, which
// fits the panel width of 1380. A larger tile needs a larger cell at its caller.
GridLayout* Grid(GameObject* window, float y, int perLine, float cellW, float cellH) {
    GridLayout* g = Kit::Node("Grid", window, 0, y)->AddComponent<GridLayout>();
    g->pivot = Widget::Pivot::Center;
    g->maxPerLine = perLine;
    g->cellWidth = cellW;
    g->cellHeight = cellH;
    return g;
}

// A tile on `root`: a touch box and button over a dark body with a light plate; the body is what
// fades when the tile is locked, the plate what the button tints.
struct Tile {
    GameObject* root;
    Sprite* body;
    Button* button;
};
// Leaves the button without a click handler; each caller adds the one of its own node type. The
// plate is a child of the body, 16 smaller each way, so a dark rim 8 wide shows all round. Content
// belongs under the body if it should fade with it.
Tile MakeTile(const Kit& k, GameObject* root, int w, int h) {
    auto* box = root->AddComponent<HitBox>();
    box->size = {static_cast<float>(w), static_cast<float>(h), 0};
    Sprite* body = k.Image("Body", root, "panel", 0, 0, w, h, Color::white(), kBody);
    Sprite* plate = k.Image("Plate", body->gameObject(), "panel_light", 0, 0, w - 16, h - 16, Color::white(), kPlate);
    auto* button = root->AddComponent<Button>();
    button->tweenTarget = plate->gameObject();
    root->AddComponent<MenuNode>();
    return {root, body, button};
}

// Dark text on the light plates: no shadow (it blurs dark letters).
TextLabel* PlateLabel(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                      int size, Color c = kDark) {
    // The depth is fixed at kText; a caller that needs the text higher changes it afterwards, as
    // PulseMarker does.
    TextLabel* l = Kit::Label(name, parent, text, x, y, w, size, kText, c);
    l->effectStyle = TextLabel::Effect::None;
    return l;
}

// A pill with a word that pulses when its tweener is started (manual: it waits for the code).
GameObject* PulseMarker(const Kit& k, const std::string& name, GameObject* parent, const char* sprite,
                        const std::string& text, float x, float y, int w) {
    // The pill lies above the tile's ordinary text and its own word one step higher, so the word
    // is not covered by its pill. The tweener sits on the pill and scales the word with it.
    Sprite* s = k.Image(name, parent, sprite, x, y, w, 62, Color::white(), kMarker);
    PlateLabel("Label", s->gameObject(), text, 0, 0, w - 24, 34)->setDepth(kMarkerText);
    auto* pulse = s->gameObject()->AddComponent<ScaleTweener>();
    pulse->manual = true;
    pulse->to = {1.12f, 1.12f, 1};
    pulse->duration = 0.5f;
    pulse->style = KelTweener::Style::PingPong;
    return s->gameObject();
}

// Callers pass the tile's root and not its body, so the lock does not fade with the body of a
// locked tile. For seasons and events, y equals the picture's centre.
GameObject* Lock(const Kit& k, GameObject* parent, float y, int size) {
    return k.Image("Locked", parent, "lock", 0, y, size, size, Color::white(), kLock)->gameObject();
}

// With a text the check moves left to -92 to make room for the label; with an empty text no label
// is made and the check stands alone at the centre.
GameObject* SuccessMark(const Kit& k, GameObject* parent, float x, float y, const std::string& text) {
    GameObject* go = Kit::Node("Success", parent, x, y);
    k.Image("Check", go, "check", text.empty() ? 0 : -92, 0, 56, 56, Color::white(), kMarker);
    if (!text.empty()) PlateLabel("Label", go, text, 28, 0, 200, 32, Color{0.12f, 0.5f, 0.2f, 1});
    return go;
}

// ---- Modes ----

const char* ModeBlurb(ModeClass c) {
    // Modes without a line of their own, the career among them, get an empty string; the tile
    // still creates its detail label.
    switch (c) {
        case ModeClass::LicenseMode: return "Pass the driving tests";
        case ModeClass::Training: return "Race against the clock";
        case ModeClass::Arena: return "Drift for points";
        default: return "";
    }
}

// The node keeps a pointer to obj, so the catalogue entry has to outlive the tile. The target
// windows in w must exist already, since their pointers are copied here.
void ModeTile(const Kit& k, GameObject* grid, const ModeObj& obj, const MenuSelectionWindows& w) {
    const ModeCore& core = obj.modeCore;
    GameObject* root = Kit::Node("ModeTile_" + std::string(ModeClassName(core.modeType)), grid);
    Tile t = MakeTile(k, root, 300, 470);
    auto* node = root->AddComponent<ModeNode>();
    // The cast makes the object pointer's type agree with the class named in &MenuButton::OnClick.
    t.button->onClick.emplace_back(static_cast<MenuButton*>(node), &MenuButton::OnClick);
    node->modeObj = &obj;
    // Training, Arena and any mode without a case of its own lead to the track window.
    switch (core.modeType) {
        case ModeClass::Career: node->windowUI = w.seasons; break;
        case ModeClass::LicenseMode: node->windowUI = w.licenses; break;
        default: node->windowUI = w.tracks; break;
    }
    // Starts as a plain white sprite; the next call applies the picture named by the mode's atlas
    // and sprite.
    Sprite* pic = k.Image("Picture", t.body->gameObject(), "white", 0, 75, 260, 260, Color::white(), kPicture);
    MenuPicture::Apply(pic, core.menuAtlas, core.menuSpriteName);
    node->title = PlateLabel("Title", t.body->gameObject(), core.title, 0, -115, 270, 46);
    TextLabel* detail = PlateLabel("Detail", t.body->gameObject(), ModeBlurb(core.modeType), 0, -175, 270, 28, kMuted);
    node->detailLables.emplace_back(detail);
    // The career and licence entries pulse to draw a new player in (their checks decide when).
    if (core.modeType == ModeClass::Career || core.modeType == ModeClass::LicenseMode) {
        // The tweener is on the root, so the whole tile pulses. At 1.05 the width grows from 300
        // to 315, still inside the 330 cell, so neighbours do not touch.
        auto* pulse = root->AddComponent<ScaleTweener>();
        pulse->manual = true;
        pulse->to = {1.05f, 1.05f, 1};
        pulse->duration = 0.6f;
        pulse->style = KelTweener::Style::PingPong;
        if (core.modeType == ModeClass::Career) root->AddComponent<CareerMapButton>();
        else root->AddComponent<LicenseMapButton>();
    }
}

void BuildModes(const Kit& k, const MenuSelectionWindows& w) {
    GameObject* win = w.modes->gameObject();
    GridLayout* grid = Grid(win, -40, 0, 330, 470);
    auto* create = win->AddComponent<CreateModeNodes>();
    create->grid = grid;
    create->parent = grid->gameObject();
    GameManager* gm = GameManager::Instance;
    // Without a manager or a catalogue the window stays usable with its title and back button, and
    // only its grid is empty.
    create->modeDB = gm ? gm->modeDB() : nullptr;
    if (!create->modeDB) {
        Log::Warning("Menu: no mode catalogue; the modes window has no tiles");
        return;
    }
    // Null entries and modes not marked active get no tile and leave no gap, since the grid is
    // laid out from the tiles that were made.
    for (const auto& obj : create->modeDB->allModes.modes)
        if (obj && obj->modeCore.active) ModeTile(k, grid->gameObject(), *obj, w);
    // Runs once after the last tile, because the tiles are created without positions; tiles added
    // later need another call.
    grid->Reposition();
}

// ---- Tracks ----

void TrackTemplate(const Kit& k, GameObject& root) {
    // Texts start empty and the picture white, because a template knows no track yet; TrackNode
    // holds the widgets that are to be filled.
    Tile t = MakeTile(k, &root, 400, 300);
    auto* node = root.AddComponent<TrackNode>();
    t.button->onClick.emplace_back(node, &TrackNode::OnClick);
    GameObject* body = t.body->gameObject();
    node->img = k.Image("Picture", body, "white", 0, 50, 360, 170, Color::white(), kPicture);
    node->title = PlateLabel("Title", body, "", 0, -62, 370, 40);
    node->bestScore = PlateLabel("BestScore", body, "", -80, -110, 200, 32, kMuted);
    // In a tile 400 wide the marker covers x = 35 to 185 and the score box ends at 20, so the two
    // share the bottom row without touching.
    node->raceButton = PulseMarker(k, "Race", body, "button_green", "RACE", 110, -110, 150);
}

void BuildTracks(const Kit& k, MenuTree* tracks) {
    GameObject* win = tracks->gameObject();
    // The heading under the title names the mode the tracks are for.
    auto* headings = win->AddComponent<ModeTypeWindow>();
    // Each mode listed here gets its own heading. A further mode that leads to the track window
    // needs an entry too, or no heading exists for it.
    const struct { ModeClass mode; const char* text; } heads[] = {
        {ModeClass::Training, "TRAINING: beat the cup times"}, {ModeClass::Arena, "ARENA: drift for points"}};
    for (const auto& h : heads) {
        TextLabel* l = Kit::Label(std::string("Heading") + std::string(ModeClassName(h.mode)), win, h.text, 0, 330, 900, 34,
                                  kText, Color{1, 0.8f, 0.45f, 1});
        // Headings share one position, so they all start hidden and ModeTypeWindow receives them
        // paired with their modes; two shown at once would overprint.
        l->gameObject()->SetActive(false);
        headings->windows.modeWindows.push_back({h.mode, l->gameObject()});
    }
    auto* list = win->AddComponent<TrackList>();
    list->grid = Grid(win, -70, 3, 430, 330);
    // The kit is captured by value because the template may run after Build has returned, when a
    // reference to the caller's local kit would dangle. The season and event templates follow the
    // same rule.
    list->trackNodePrefab = Prefab::Register("TrackTile", [k](GameObject& root) { TrackTemplate(k, root); });
}

// ---- Seasons and events ----

void SeasonTemplate(const Kit& k, GameObject& root) {
    // The race marker and the completed mark share the place at (0, -180), so a node should show
    // just one of them at a time.
    Tile t = MakeTile(k, &root, 300, 470);
    auto* node = root.AddComponent<SeasonNode>();
    t.button->onClick.emplace_back(static_cast<MenuButton*>(node), &MenuButton::OnClick);
    GameObject* body = t.body->gameObject();
    node->body = t.body;
    node->img = k.Image("Picture", body, "white", 0, 125, 264, 166, Color::white(), kPicture);
    node->title = PlateLabel("Title", body, "", 0, 10, 270, 42);
    PlateLabel("LicenseCaption", body, "LICENSE", -40, -75, 140, 28, kMuted);
    GameObject* badge = Kit::Node("LicenseBadge", body, 70, -75);
    auto* ui = badge->AddComponent<LicenseUIObj>();
    ui->licenseBg = k.Image("Shield", badge, "license_b", 0, 0, 96, 96, Color::white(), kPicture);
    ui->licenseName = PlateLabel("Name", badge, "", 0, 14, 80, 34);
    node->licenseUIObj = ui;
    // SeasonNode takes the tweener where tracks and events take the marker object. PulseMarker
    // adds one to each marker, so the lookup finds it.
    node->race = PulseMarker(k, "Race", body, "button_orange", "RACE", 0, -180, 200)->GetComponent<ScaleTweener>();
    node->success = SuccessMark(k, body, 0, -180, "COMPLETED");
    node->locked = Lock(k, &root, 125, 120);
}

void EventTemplate(const Kit& k, GameObject& root) {
    Tile t = MakeTile(k, &root, 400, 300);
    auto* node = root.AddComponent<EventNode>();
    t.button->onClick.emplace_back(node, &EventNode::OnClick);
    GameObject* body = t.body->gameObject();
    node->body = t.body;
    node->img = k.Image("Picture", body, "white", 0, 50, 360, 170, Color::white(), kPicture);
    node->title = PlateLabel("Title", body, "", 0, -62, 370, 40);
    PlateLabel("LevelCaption", body, "CAR LEVEL", -105, -110, 150, 28, kMuted);
    node->vehicleLevel = PlateLabel("VehicleLevel", body, "", -10, -110, 50, 38);
    node->race = PulseMarker(k, "Race", body, "button_orange", "RACE", 110, -110, 150);
    // The empty text gives a bare check: it takes the race marker's place at (110, -110), and the
    // car level to its left leaves no room for a word.
    node->eventSuccess = SuccessMark(k, body, 110, -110, "");
    node->locked = Lock(k, &root, 50, 110);
}

void BuildSeasons(const Kit& k, MenuTree* seasons, MenuTree* events) {
    auto* list = seasons->gameObject()->AddComponent<SeasonList>();
    list->grid = Grid(seasons->gameObject(), -40, 0, 330, 470);
    // A season tile leads on to the events window, which is why both trees are needed here.
    list->windowUI = events;
    list->seasonNodePrefab = Prefab::Register("SeasonTile", [k](GameObject& root) { SeasonTemplate(k, root); });
}

void BuildEvents(const Kit& k, MenuTree* events) {
    auto* list = events->gameObject()->AddComponent<EventList>();
    // Same grid as for tracks, as both tile kinds measure 400 by 300.
    list->grid = Grid(events->gameObject(), -70, 3, 430, 330);
    list->eventPrefab = Prefab::Register("EventTile", [k](GameObject& root) { EventTemplate(k, root); });
}

// ---- Licences ----

const char* ClassName(VehicleClass c) {
    // With no default case, a compiler that warns about unhandled enumerators can point out a new
    // class. The return below covers values outside the enumeration; the result is used only in
    // object names.
    switch (c) {
        case VehicleClass::Rally2WD: return "Rally2WD";
        case VehicleClass::GroupB: return "GroupB";
        case VehicleClass::Crossover: return "Crossover";
        case VehicleClass::Rally4WD: return "Rally4WD";
    }
    return "";
}

// Made directly from a catalogue entry and not from a registered template. The node keeps the
// entry's address, so the licence catalogue must outlive the window.
void LicenseTile(const Kit& k, GameObject* grid, LicenseObj& obj) {
    GameObject* root = Kit::Node(std::string("LicenseTile_") + ClassName(obj.license.vehicleClass), grid);
    Tile t = MakeTile(k, root, 300, 470);
    auto* node = root->AddComponent<LicenseNode>();
    t.button->onClick.emplace_back(node, &LicenseNode::OnClick);
    GameObject* body = t.body->gameObject();
    node->licenseObj = &obj;
    node->body = t.body;
    GameObject* badge = Kit::Node("LicenseBadge", body, 0, 100);
    auto* ui = badge->AddComponent<LicenseUIObj>();
    ui->licenseBg = k.Image("Shield", badge, "license_b", 0, 0, 190, 190, Color::white(), kPicture);
    ui->licenseName = PlateLabel("Name", badge, "", 0, 30, 150, 64);
    node->licenseUIObj = ui;
    PlateLabel("Caption", body, "LICENSE", 0, -25, 270, 34, kMuted);
    PlateLabel("CoursesCaption", body, "COURSES", 0, -75, 270, 28, kMuted);
    node->courseCount = PlateLabel("CourseCount", body, "", 0, -115, 200, 42);
    // The GO marker and the passed mark occupy the same spot, so they are alternatives.
    node->go = PulseMarker(k, "Go", body, "button_green", "GO", 0, -185, 180);
    node->passed = SuccessMark(k, body, 0, -185, "PASSED");
    node->locked = Lock(k, root, -25, 110);
}

void BuildLicenses(const Kit& k, MenuTree* licenses) {
    GridLayout* grid = Grid(licenses->gameObject(), -40, 0, 330, 470);
    GameManager* gm = GameManager::Instance;
    // The manager is tested first, so its catalogue is never asked for through a null pointer. The
    // grid already exists by then and simply stays empty.
    if (!gm || !gm->licenseDB()) {
        Log::Warning("Menu: no licence catalogue; the licences window has no tiles");
        return;
    }
    for (auto& obj : gm->licenseDB()->licenseObjs)
        if (obj) LicenseTile(k, grid->gameObject(), *obj);
    grid->Reposition();
}
}  // namespace

MenuSelectionWindows MenuSelectionBuilder::Build(const UIKit& kit, GameObject* windowsParent) {
    // All five trees are set before BuildModes reads w, since a mode tile copies the pointers to
    // the seasons, licences and tracks windows; creating one of them later would leave its tile
    // without a target.
    MenuSelectionWindows w;
    w.modes = SelectionWindow(kit, "ModesWindow", windowsParent, "SELECT MODE");
    w.tracks = SelectionWindow(kit, "TracksWindow", windowsParent, "SELECT TRACK");
    w.seasons = SelectionWindow(kit, "SeasonsWindow", windowsParent, "CAREER");
    w.events = SelectionWindow(kit, "EventsWindow", windowsParent, "EVENTS");
    w.licenses = SelectionWindow(kit, "LicensesWindow", windowsParent, "LICENSES");
    BuildModes(kit, w);
    BuildTracks(kit, w.tracks);
    BuildSeasons(kit, w.seasons, w.events);
    BuildEvents(kit, w.events);
    BuildLicenses(kit, w.licenses);
    return w;
}
