/*
 * Puts together the profile, leaderboards and achievements windows from kit widgets, attaches the
 * components that run them, and binds button clicks to those components. Build is the entry point:
 * it makes the windows first, then fills in each window's navigation record, and last adds the
 * main-screen buttons that hand those records on. List rows are not created here; a row template
 * is registered as a prefab and given to the list component together with the grid for its rows.
 * Helpers return the button or component they made, so that callers can name it or set its fields
 * in the same step.
 */
#include "scenes/ServicesUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuButton.h"
#include "foundation/MenuGoBackButton.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuTree.h"
#include "frontend/AchievementList.h"
#include "frontend/AchievementListenerUI.h"
#include "frontend/AchievementNode.h"
#include "frontend/GameServicesSwitch.h"
#include "frontend/LeaderboardModeButton.h"
#include "frontend/LeaderboardTrackList.h"
#include "frontend/LeaderboardTrackNode.h"
#include "frontend/LeaderboardsUI.h"
#include "frontend/LoginButton.h"
#include "frontend/LogoutButton.h"
#include "frontend/OpenGameServicesButton.h"
#include "frontend/UserGuestWindowUI.h"
#include "frontend/UserProfileMainUI.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;
const Color kDark = UIKit::kDarkText;
const Color kMuted{0.25f, 0.27f, 0.32f, 1};
const Color kAccent{1, 0.8f, 0.45f, 1};

// Draw order inside a window's panel (the kit's buttons draw at 2 and 3).
enum Depth { kRow = 1, kRowText = 4, kMark = 6 };

// The main screen's entry buttons: the left column under the account button.
constexpr float kEntryX = -560;
constexpr int kEntryW = 260;

// Tall windows (leaderboards, achievements): the kit's window grown to this height.
constexpr int kTallH = 860;
// Title and back button are placed from the window's origin. Half of kTallH is 430, so 330 and
// -372 both fall inside a panel centred there; change them together with the height.
constexpr float kTallTitleY = 330;
constexpr float kTallBackY = -372;

// A kit button named `name` that opens `target` through the menu's back stack and pops in with
// the window it sits on.
Button* EntryButton(const Kit& k, const std::string& text, const std::string& name, MenuTree* on, float y,
                    MenuTree* target) {
    Button* b = k.Action(text, on->gameObject(), "button", kEntryX, y, kEntryW);
    b->gameObject()->setName(name);
    auto* nav = b->gameObject()->AddComponent<MenuButton>();
    nav->windowUI = target;
    // Build has already filled in target->window when this runs, so the record handed over names
    // the window's tree and object. Creating entry buttons before that step would pass an unfilled
    // record.
    nav->SetProperties(target->window, nullptr);
    b->onClick.emplace_back(nav, &MenuButton::OnClick);
    // The node is registered with `on`, the screen that holds the button, and not with the window
    // it opens.
    on->AddEffectObj(b->gameObject()->AddComponent<MenuNode>());
    return b;
}

// Sets the object name after the kit has made the button, since the text passed to Action is the
// caption. Returning the same button lets the call wrap Action inline.
Button* Named(Button* b, const std::string& name) {
    b->gameObject()->setName(name);
    return b;
}

// The profile, leaderboards and achievements windows all use this, so the object name BackButton
// occurs once in each of them and is not unique across the menu.
void BackButton(const Kit& k, GameObject* window, float y) {
    Button* back = Named(k.Action("BACK", window, "button_orange", 0, y, 360), "BackButton");
    auto* goBack = back->gameObject()->AddComponent<MenuGoBackButton>();
    back->onClick.emplace_back(goBack, &MenuGoBackButton::OnClick);
}

// Dark text on light plates: no shadow (it blurs dark letters).
TextLabel* PlateLabel(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                      int size, Color c = kDark, TextLabel::Alignment align = TextLabel::Alignment::Left) {
    // x is the centre of the label's box, so left-aligned text starts at x - w / 2: the track name
    // at x -200 with width 440 begins at -420.
    TextLabel* l = Kit::Label(name, parent, text, x, y, w, size, kRowText, c);
    l->effectStyle = TextLabel::Effect::None;
    l->setAlignment(align);
    return l;
}

// The kit's window grown to `w` x kTallH with its title moved up to match.
MenuTree* TallWindow(const Kit& k, const std::string& name, GameObject* parent, const std::string& title, int w) {
    MenuTree* tree = k.Window(name, parent, title, 20);
    // The kit's parts are found by object name among the window's direct children. If those names
    // changed in the kit, the window would keep its normal size and title position without an
    // error. The Background child must carry a Sprite, as the result is used at once.
    for (Transform* t : tree->transform()->children()) {
        GameObject* go = t->gameObject();
        if (go->name() == "Background") go->GetComponent<Sprite>()->SetDimensions(w, kTallH);
        if (go->name() == "Title") t->setLocalPosition({0, kTallTitleY, 0});
    }
    return tree;
}

// Searches just the direct children and returns null when none is called Title.
TextLabel* WindowTitle(MenuTree* tree) {
    for (Transform* t : tree->transform()->children())
        if (t->gameObject()->name() == "Title") return t->gameObject()->GetComponent<TextLabel>();
    return nullptr;
}

// ---- Profile ----

// One of the two profile windows: a caption, the display name, a note and the window's buttons.
GameObject* ProfilePage(GameObject* grid, const std::string& name, const std::string& caption, const std::string& note) {
    GameObject* page = Kit::Node(name, grid);
    Kit::Label("Caption", page, caption, 0, 140, 800, 36, 5, kAccent);
    TextLabel* username = Kit::Label("DisplayName", page, "", 0, 85, 800, 56);
    // The name label starts empty and is handed to the page's own UserGuestWindowUI, so the
    // signed-in page and the guest page each have a separate component and label.
    page->AddComponent<UserGuestWindowUI>()->username = username;
    Kit::Label("Note", page, note, 0, 30, 860, 30);
    return page;
}

// C needs an OnClick method that fits the button's click list. The component sits on the button's
// own object, so the handler goes wherever the button goes. It is returned for callers that must
// set fields on it, as the leaderboard mode buttons do.
template <class C>
C* ButtonWith(Button* b) {
    C* c = b->gameObject()->AddComponent<C>();
    b->onClick.emplace_back(c, &C::OnClick);
    return c;
}

MenuTree* BuildProfile(const Kit& k, GameObject* windows) {
    MenuTree* tree = k.Window("ProfileWindow", windows, "PROFILE", 20);
    GameObject* go = tree->gameObject();
    auto* ui = go->AddComponent<UserProfileMainUI>();
    // Both pages are children of one single-column grid, with a cell large enough for a whole
    // page.
    GridLayout* grid = Kit::Node("ProfileGrid", go)->AddComponent<GridLayout>();
    grid->pivot = Widget::Pivot::Center;
    grid->maxPerLine = 1;
    grid->cellWidth = 900;
    grid->cellHeight = 400;

    GameObject* user = ProfilePage(grid->gameObject(), "UserInfoWindow", "YOUR ACCOUNT",
                                   "Your progress is kept on the game server.");
    // Signing in is offered on both pages through the same component type; the object names differ
    // so the two buttons can be told apart.
    ButtonWith<LoginButton>(Named(k.Action("SIGN IN", user, "button_green", -190, -50, 340), "UserSignInButton"));
    ButtonWith<LogoutButton>(Named(k.Action("SIGN OUT", user, "button_red", 190, -50, 340), "SignOutButton"));
    ui->userInfoWindow = user;

    GameObject* guest = ProfilePage(grid->gameObject(), "GuestInfoWindow", "PLAYING AS GUEST",
                                    "Sign in to keep your progress on the game server.");
    ButtonWith<LoginButton>(Named(k.Action("SIGN IN", guest, "button_green", 0, -50, 400), "SignInButton"));
    ui->guestInfoWindow = guest;
    // Both pages start hidden, and ui already holds pointers to both. Nothing in this function
    // picks the one to show.
    user->SetActive(false);
    guest->SetActive(false);

    // Parented to the window and not to a page, so hiding either page leaves this button in place.
    ButtonWith<OpenGameServicesButton>(
        Named(k.Action("ALL LEADERBOARDS", go, "button", 0, -160, 460), "AllLeaderboardsButton"));
    BackButton(k, go, -265);
    return tree;
}

// ---- Leaderboards ----

void LeaderboardRowTemplate(const Kit& k, GameObject& root) {
    // The plate is 66 high in a grid cell of 80, which leaves 14 units between rows. The hit box
    // below repeats the plate's size, so change both together.
    Sprite* plate = k.Image("Plate", &root, "panel_light", 0, 0, 900, 66, Color::white(), kRow);
    root.AddComponent<HitBox>()->size = {900, 66, 0};
    auto* button = root.AddComponent<Button>();
    // The button sits on the row's root, while its tween acts on the plate, a separate child.
    button->tweenTarget = plate->gameObject();
    auto* node = root.AddComponent<LeaderboardTrackNode>();
    button->onClick.emplace_back(node, &LeaderboardTrackNode::OnClick);
    // Across the 900 wide plate (-450..450) the name takes -420..20, the score 70..370 and the
    // arrow 390..430. Widening one of them means moving its neighbours.
    node->title = PlateLabel("TrackName", &root, "", -200, 0, 440, 36);
    node->score = PlateLabel("Score", &root, "", 220, 0, 300, 36, kMuted, TextLabel::Alignment::Right);
    k.Image("Arrow", &root, "arrow_right", 410, 0, 40, 40, kDark, kRowText);
}

MenuTree* BuildLeaderboards(const Kit& k, GameObject* windows) {
    MenuTree* tree = TallWindow(k, "LeaderboardsWindow", windows, LeaderboardsUI::defaultTitle, 1000);
    GameObject* go = tree->gameObject();
    auto* ui = go->AddComponent<LeaderboardsUI>();
    // The component gets the window's own title label, whose first text is
    // LeaderboardsUI::defaultTitle.
    ui->title = WindowTitle(tree);

    GameObject* modes = Kit::Node("LeaderboardModes", go);
    Kit::Label("Caption", modes, "Your best on every track, ranked at the game services", 0, 220, 900, 34, 5, kAccent);
    const struct { const char* text; const char* name; const char* sprite; ScoreType type; } kinds[] = {
        {"DRIFT POINTS", "LeaderboardDrift", "mode_arena", ScoreType::Drift},
        {"TIME TRIAL", "LeaderboardTimeTrial", "mode_training", ScoreType::TimeTrial}};
    // Two buttons 400 wide and 440 apart, at -220 and 220, leave a gap of 40 and stay symmetric
    // about the centre. A third kind would need a new start value.
    float x = -220;
    for (const auto& kind : kinds) {
        Button* b = Named(k.Action(kind.text, modes, "button_green", x, -80, 400), kind.name);
        k.Image("Icon", b->gameObject(), kind.sprite, 0, 170, 180, 180, Color::white(), 4);
        auto* mode = ButtonWith<LeaderboardModeButton>(b);
        // The mode button carries its caption as well as its score type, so whatever handles the
        // click has both at hand.
        mode->title = kind.text;
        mode->scoreType = kind.type;
        x += 440;
    }
    ui->modes = modes;

    GameObject* tracks = Kit::Node("LeaderboardTracks", go);
    // Shares the title's height but belongs to the tracks page, so it is hidden along with that
    // page.
    Button* types = Named(k.Action("TYPES", tracks, "button", -360, kTallTitleY, 240), "LeaderboardTypesButton");
    k.Image("Arrow", types->gameObject(), "arrow_left", -88, 0, 36, 36, kDark, 4);
    // Bound to the window's component and not to one on the button, because going back to the
    // score types concerns both pages.
    types->onClick.emplace_back(ui, &LeaderboardsUI::ShowModes);
    auto* list = tracks->AddComponent<LeaderboardTrackList>();
    GridLayout* grid = Kit::Node("Grid", tracks, 0, 220)->AddComponent<GridLayout>();
    grid->pivot = Widget::Pivot::Top;
    grid->maxPerLine = 1;
    grid->cellWidth = 900;
    grid->cellHeight = 80;
    list->m_grid = grid;
    // The lambda captures the kit by value, since a template may be run after Build has returned
    // and the caller's reference may be gone by then.
    list->leaderboardTrackPrefab =
        Prefab::Register("LeaderboardRow", [k](GameObject& root) { LeaderboardRowTemplate(k, root); });
    // As built, the page of score types is active and the page of tracks is not, so a type is
    // chosen before any track is listed.
    tracks->SetActive(false);
    ui->tracks = tracks;

    BackButton(k, go, kTallBackY);
    return tree;
}

// ---- Achievements ----

void AchievementRowTemplate(const Kit& k, GameObject& root) {
    // The plate is the row's own widget: its alpha fades the whole row. Light text on a dark
    // plate stays readable at half alpha.
    auto* plate = root.AddComponent<Sprite>();
    // The frame may be missing from the atlas. In that case the plain white sprite is used, and
    // the null test before hasBorder keeps the missing frame from being read. Slicing is chosen
    // just for a frame with borders; without them the sprite is drawn as Simple.
    const SpriteFrame* frame = k.atlas->GetSprite("panel");
    plate->setAtlas(k.atlas);
    plate->setSpriteName(frame ? "panel" : "white");
    plate->setType(frame && frame->hasBorder() ? SpriteBase::Type::Sliced : SpriteBase::Type::Simple);
    plate->SetDimensions(640, 126);
    plate->setColor(Color{0.42f, 0.5f, 0.66f, 1});
    plate->setDepth(kRow);
    auto* node = root.AddComponent<AchievementNode>();
    node->icon = k.Image("Icon", &root, "white", -250, 0, 96, 96, Color::white(), kRowText);
    // PlateLabel defaults to dark text, so both labels here pass a light colour to suit this
    // darker plate.
    node->title = PlateLabel("Title", &root, "", 40, 30, 440, 38, UIKit::kText);
    TextLabel* description = PlateLabel("Description", &root, "", 40, -22, 440, 26, Color{0.85f, 0.88f, 0.94f, 1});
    description->SetDimensions(440, 64);  // two lines
    node->description = description;
    // Both marks take the same spot and depth. They are handed over as objects and not as sprites,
    // so that a row can switch one on and the other off.
    node->lockedIcon = k.Image("Locked", &root, "lock", 285, 32, 44, 44, Color::white(), kMark)->gameObject();
    node->completedIcon = k.Image("Completed", &root, "check", 285, 32, 48, 48, Color::white(), kMark)->gameObject();
}

MenuTree* BuildAchievements(const Kit& k, GameObject* windows) {
    MenuTree* tree = TallWindow(k, "AchievementsWindow", windows, "ACHIEVEMENTS", 1380);
    GameObject* go = tree->gameObject();
    go->AddComponent<AchievementListenerUI>();
    auto* list = go->AddComponent<AchievementList>();
    GridLayout* grid = Kit::Node("Grid", go, 0, 182)->AddComponent<GridLayout>();
    grid->pivot = Widget::Pivot::Top;
    // Two columns of 660 make 1320, which fits the 1380 wide window with 60 to spare. A 640 x 126
    // row in a 660 x 136 cell leaves gaps of 20 across and 10 down.
    grid->maxPerLine = 2;
    grid->cellWidth = 660;
    grid->cellHeight = 136;
    list->m_grid = grid;
    list->achievementPrefab =
        Prefab::Register("AchievementRow", [k](GameObject& root) { AchievementRowTemplate(k, root); });
    BackButton(k, go, kTallBackY);
    return tree;
}

// ---- Options ----

// The services switch in the options window's right column, beside the sound switches: a
// caption above a switch built like theirs.
void BuildServicesSwitch(const Kit& k, MenuTree* options) {
    // The thumb's centre moves by (150 - 60) / 2 = 45 to either side, so its edge stops exactly at
    // the track's end, 75 from the centre. The height 45 of the root below is the midpoint of the
    // sound rows at 80 and 10.
    constexpr int kW = 150, kH = 60;
    constexpr float kTravel = (kW - kH) / 2.0f;
    // The sound rows sit 70 apart at y 80 and 10 with their switches left of x 50.
    GameObject* root = Kit::Node("GameServicesOption", options->gameObject(), 330, 45);
    Kit::Label("GameServicesCaption", root, "GAME SERVICES", 0, 28, 320, 40);
    Sprite* back = k.Image("GameServicesSwitch", root, "panel_light", 0, -50, kW, kH, Color{0.55f, 0.58f, 0.65f, 1}, 3);
    GameObject* go = back->gameObject();
    Sprite* fill = k.Image("Fill", go, "white", 0, 0, kW, kH, Color{0.3f, 0.75f, 0.35f, 1}, 4);
    fill->setType(SpriteBase::Type::Filled);
    fill->setFillDirection(SpriteBase::FillDirection::Horizontal);
    // The thumb is built in the open position, matching thumbXopen below.
    Sprite* thumb = k.Image("Thumb", go, "button", kTravel, 0, kH, kH, Color::white(), 5);
    // The hit box is added before ResizeCollider is called, so there is one to fit to the track's
    // size.
    go->AddComponent<HitBox>();
    back->ResizeCollider();
    auto* sw = go->AddComponent<GameServicesSwitch>();
    sw->thumbXopen = kTravel;
    sw->thumbXclosed = -kTravel;
    sw->filledBg = fill;
    sw->thumb = thumb->transform();
    sw->onClip = CarSoundBuilder::Clip("ui_click");
    sw->offClip = sw->onClip;
}
}  // namespace

// Either of mainMenu and options may be null: the entry buttons or the switch are then left out,
// while the windows are still built and returned.
std::vector<MenuTree*> ServicesUIBuilder::Build(const UIKit& k, GameObject* windows, MenuTree* mainMenu,
                                                MenuTree* options) {
    MenuTree* profile = BuildProfile(k, windows);
    MenuTree* leaderboards = BuildLeaderboards(k, windows);
    MenuTree* achievements = BuildAchievements(k, windows);
    // Each window's record names its own tree and object, for the entry buttons' navigation.
    for (MenuTree* t : {profile, leaderboards, achievements}) {
        t->window.menuTree = t;
        t->window.self = t->gameObject();
    }
    if (mainMenu) {
        // The entry buttons step down by 110: 140, 30, -80. A further one in this column would go
        // at -190.
        EntryButton(k, "PROFILE", "ProfileButton", mainMenu, 140, profile);
        EntryButton(k, "LEADERBOARDS", "LeaderboardsButton", mainMenu, 30, leaderboards);
        EntryButton(k, "ACHIEVEMENTS", "AchievementsButton", mainMenu, -80, achievements);
    }
    if (options) BuildServicesSwitch(k, options);
    // The order is fixed: profile, leaderboards, achievements.
    return {profile, leaderboards, achievements};
}
