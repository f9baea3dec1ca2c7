/*
 * Mirrors the simulated services' state into a widget tree that is built once, on first need, and
 * then only updated. Install hooks Refresh into the frame; Refresh takes a snapshot from
 * ServiceOverlay, builds or wakes the view when something shows, and Apply hands each part of the
 * snapshot to its own method. Button presses go the other way, to ServiceOverlay, and their effect
 * comes back through a later snapshot. The atlas, the view reference and the installed flag are
 * file-wide and are cleared at engine shutdown.
 */
#include "engine/platform/ServiceOverlayView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchRouter.h"

namespace {
// Guards against adding the frame hooks twice; the shutdown hook clears it so that a later Install
// adds them again.
bool gInstalled = false;
std::shared_ptr<SpriteAtlas> gAtlas;
Ref<ServiceOverlayView> gView;

const Color kScreenColor{0.05f, 0.06f, 0.08f, 1.0f};
const Color kText = Color::white();
const Color kDimText{0.70f, 0.73f, 0.78f, 1.0f};
const Color kDarkText{0.10f, 0.11f, 0.14f, 1.0f};
constexpr float kBannerHeight = 100;  // UI units; a phone banner is about 50 dp

// Plain white rectangles, for when the generated atlas cannot be read.
std::shared_ptr<SpriteAtlas> FallbackAtlas() {
    // The name matters: AddSprite falls back to "white" for each sprite the atlas lacks, so this
    // one frame serves the whole overlay.
    SpriteFrame white;
    white.name = "white";
    white.width = white.height = 4;
    return SpriteAtlas::Create(std::make_shared<Texture2D>(4, 4, false), {white});
}

std::shared_ptr<SpriteAtlas> DefaultAtlas() {
    const std::string dir = RALLY_UI_ATLAS_DIR;
    if (auto a = SpriteAtlas::Load(dir + "/atlas.png", dir + "/atlas.json")) return a;
    Log::Warning("service overlay: no UI atlas in " + dir + "; drawing plain rectangles");
    return FallbackAtlas();
}

void Place(GameObject* go, float x, float y) { go->transform()->setLocalPosition({x, y, 0}); }

// A sprite of the atlas (sliced when it has borders; a white rectangle when unknown).
Sprite* AddSprite(GameObject* parent, const char* name, const char* sprite, int w, int h, int depth) {
    GameObject* go = GameObject::Create(name, parent->transform());
    Sprite* s = go->AddComponent<Sprite>();
    s->setAtlas(gAtlas);
    // An unknown name is replaced before the type is chosen, so the border lookup runs only on a
    // sprite that was found. With the fallback atlas, "panel" becomes a Simple "white" sprite.
    const bool known = gAtlas->GetSprite(sprite) != nullptr;
    s->setSpriteName(known ? sprite : "white");
    s->setType(known && gAtlas->GetSprite(sprite)->hasBorder() ? SpriteBase::Type::Sliced : SpriteBase::Type::Simple);
    s->SetDimensions(w, h);
    s->setDepth(depth);
    return s;
}

TextLabel* AddLabel(GameObject* parent, const char* name, int w, int h, int size, int depth) {
    GameObject* go = GameObject::Create(name, parent->transform());
    TextLabel* l = go->AddComponent<TextLabel>();
    l->SetDimensions(w, h);
    l->setFontSize(size);
    l->setDepth(depth);
    l->setColor(kText);
    return l;
}

// A 320 x 110 button with a collider and a label child.
Button* AddButton(GameObject* parent, const char* name, const char* sprite, int depth, TextLabel*& label) {
    Sprite* s = AddSprite(parent, name, sprite, 320, 110, depth);
    s->gameObject()->AddComponent<HitBox>();
    // Comes after the hit box was added and the sprite sized, so that the touch area matches the
    // 320 x 110 picture.
    s->ResizeCollider();
    Button* b = s->gameObject()->AddComponent<Button>();
    // One depth above the button's sprite, so the text is drawn over it. The label goes back to
    // the caller through the reference, since the button itself is the return value.
    label = AddLabel(s->gameObject(), "Label", 290, 80, 48, depth + 1);
    return b;
}
}  // namespace

void ServiceOverlayView::Install(std::shared_ptr<SpriteAtlas> atlas) {
    // Done before the installed check, so a repeated call can still change the atlas. Sprites
    // already built keep the one they were given; passing null leaves the current atlas alone.
    if (atlas) gAtlas = std::move(atlas);
    if (gInstalled) return;
    gInstalled = true;
    Engine& e = Engine::Get();
    // Before the widget kit lays out (order 100), so what changed this frame is drawn this frame.
    e.AddHook(EnginePhase::PostLateUpdate, [] { Refresh(); }, 50);
    e.AddHook(EnginePhase::Shutdown, [] {
        gInstalled = false;
        gView = nullptr;
        gAtlas = nullptr;  // its texture goes while the renderer still runs
    });
}

ServiceOverlayView* ServiceOverlayView::instance() { return gView.get(); }

std::string ServiceOverlayView::KindText(AdScreenKind kind) {
    switch (kind) {
        case AdScreenKind::Interstitial: return "Interstitial";
        case AdScreenKind::Rewarded: return "Rewarded video";
        case AdScreenKind::Video: return "Video ad";
    }
    return "Ad";
}

std::string ServiceOverlayView::CountdownText(const AdScreenState& s) {
    if (s.videoEnded) return "Video complete";
    // Rounds up so that 4.2 s reads as 5 and the count reaches 0 only at the end. The small
    // subtraction absorbs rounding noise: 3.0000001 gives 3, not 4. Negative time is shown as 0.
    const int left = static_cast<int>(std::ceil(s.secondsLeft - 1e-6));
    return "Video ends in " + std::to_string(left < 0 ? 0 : left) + " s";
}

void ServiceOverlayView::Refresh() {
    // One snapshot serves the whole pass, so the visibility test and the widgets agree with each
    // other.
    const ServiceOverlayState s = ServiceOverlay::Current();
    const bool shown = s.banner.visible || s.adScreen.visible || s.leaderboard.visible;
    ServiceOverlayView* view = instance();
    if (!shown) {
        // The view is switched off rather than destroyed, so the next ad or leaderboard reuses its
        // widgets. When nothing was ever shown there is no view, and none is built here.
        if (view && view->gameObject()->activeSelf()) view->gameObject()->SetActive(false);
        return;
    }
    // Also rebuilds the view when its object was destroyed, because instance() is null again then.
    if (!view) view = Build();
    if (!view->gameObject()->activeSelf()) view->gameObject()->SetActive(true);
    view->Apply(s);
}

ServiceOverlayView* ServiceOverlayView::Build() {
    // Needed before the first AddSprite, which uses gAtlas without a check. It is loaded this late
    // so that an atlas given to Install makes the default one unnecessary.
    if (!gAtlas) gAtlas = DefaultAtlas();
    GameObject* root = GameObject::Create("Service Overlay");
    SceneManager::DontDestroyOnLoad(root);
    root->AddComponent<ScreenRoot>();
    root->AddComponent<TouchRouter>();  // the overlay takes touches even where the game has no UI
    GameObject* panelGo = GameObject::Create("Panel", root->transform());
    // The three parts share this one panel and are layered by widget depth: banner 0 to 1, ad
    // screen 10 to 14, leaderboard 20 to 24. A new widget must stay within its part's range, or it
    // would mix with another part.
    panelGo->AddComponent<Panel>()->setDepth(kPanelDepth);
    ServiceOverlayView* v = root->AddComponent<ServiceOverlayView>();
    gView = v;

    // Banner strip: takes the touches on it, as a real banner does.
    v->banner_ = GameObject::Create("Banner", panelGo->transform());
    v->bannerStrip_ = AddSprite(v->banner_, "Strip", "panel_light", 640, static_cast<int>(kBannerHeight), 0);
    v->bannerStrip_->gameObject()->AddComponent<HitBox>();
    v->bannerLabel_ = AddLabel(v->banner_, "Label", 600, 60, 34, 1);
    v->bannerLabel_->setColor(kDarkText);

    // Full-screen ad.
    v->adScreen_ = GameObject::Create("Ad Screen", panelGo->transform());
    v->adBackground_ = AddSprite(v->adScreen_, "Background", "white", 1920, 1080, 10);
    v->adBackground_->setColor(kScreenColor);
    // The hit box on the background is what catches touches beside the button; without it they
    // could reach the widgets below.
    v->adBackground_->gameObject()->AddComponent<HitBox>();
    v->adTitle_ = AddLabel(v->adScreen_, "Title", 1400, 90, 72, 12);
    Place(v->adTitle_->gameObject(), 0, 160);
    v->adUnit_ = AddLabel(v->adScreen_, "Unit", 1400, 50, 34, 12);
    v->adUnit_->setColor(kDimText);
    Place(v->adUnit_->gameObject(), 0, 80);
    v->adCountdown_ = AddLabel(v->adScreen_, "Countdown", 1400, 80, 56, 12);
    Place(v->adCountdown_->gameObject(), 0, -60);
    v->adButton_ = AddButton(v->adScreen_, "Button", "button_orange", 13, v->adButtonLabel_);
    // The click only forwards the press. The widgets are left alone here and change when a later
    // Refresh reads the new state.
    BoundCall::Add(v->adButton_->onClick, BoundCall([] { ServiceOverlay::PressAdButton(); }));

    // Leaderboard screen.
    v->leaderboard_ = GameObject::Create("Leaderboard Screen", panelGo->transform());
    v->leaderboardBackground_ = AddSprite(v->leaderboard_, "Background", "white", 1920, 1080, 20);
    v->leaderboardBackground_->setColor(kScreenColor);
    v->leaderboardBackground_->gameObject()->AddComponent<HitBox>();
    AddSprite(v->leaderboard_, "Card", "panel", 1160, 880, 21);
    v->leaderboardTitle_ = AddLabel(v->leaderboard_, "Title", 1060, 80, 60, 22);
    Place(v->leaderboardTitle_->gameObject(), 0, 360);
    // The rows are made up front and later switched on or off, so ApplyLeaderboard may index rows_
    // up to kMaxRows without a size check.
    for (int i = 0; i < kMaxRows; ++i) {
        Row r;
        r.go = AddSprite(v->leaderboard_, "Row", "panel_light", 1060, 70, 22)->gameObject();
        // Rows are 82 apart and 70 high, which leaves a gap of 12. Row 0 sits at y 260 and row 6
        // at 260 - 492 = -232.
        Place(r.go, 0, 260 - 82.0f * i);
        r.name = AddLabel(r.go, "Name", 640, 50, 34, 23);
        r.name->setAlignment(TextLabel::Alignment::Left);
        r.name->setColor(kDarkText);
        // Measured from centres, the name column runs from -500 to 140 and the score column from
        // 160 to 500, so the two do not overlap inside the 1060 wide row.
        Place(r.name->gameObject(), -180, 0);
        r.score = AddLabel(r.go, "Score", 340, 50, 34, 23);
        r.score->setAlignment(TextLabel::Alignment::Right);
        r.score->setColor(kDarkText);
        Place(r.score->gameObject(), 330, 0);
        v->rows_.push_back(r);
    }
    v->moreRows_ = AddLabel(v->leaderboard_, "More", 1060, 50, 32, 22);
    v->moreRows_->setColor(kDimText);
    // Takes the place of the row after the last one: 260 - 574 = -314.
    Place(v->moreRows_->gameObject(), 0, 260 - 82.0f * kMaxRows);
    TextLabel* closeLabel = nullptr;
    v->leaderboardClose_ = AddButton(v->leaderboard_, "Close", "button_green", 23, closeLabel);
    closeLabel->setText("Close");
    Place(v->leaderboardClose_->gameObject(), 0, -360);
    BoundCall::Add(v->leaderboardClose_->onClick, BoundCall([] { ServiceOverlay::PressLeaderboardClose(); }));
    return v;
}

void ServiceOverlayView::Apply(const ServiceOverlayState& s) {
    // Read on each pass rather than at build time, so the parts follow a change of the screen's
    // size.
    const Vector2 size = ScreenRoot::virtualSize();
    ApplyBanner(s.banner, size.x, size.y);
    ApplyAd(s.adScreen, s.adButtonText(), size.x, size.y);
    ApplyLeaderboard(s.leaderboard, size.x, size.y);
}

void ServiceOverlayView::ApplyBanner(const BannerStripState& b, float width, float height) {
    banner_->SetActive(b.visible);
    // A hidden part keeps its old texts and sizes; they are set again in the same pass that shows
    // it.
    if (!b.visible) return;
    // A smart banner spans the screen; a standard one is 320 x 50 dp.
    const int w = b.size == BannerSize::Smart ? static_cast<int>(std::ceil(width)) : 640;
    bannerStrip_->SetDimensions(w, static_cast<int>(kBannerHeight));
    bannerStrip_->ResizeCollider();
    // Puts the strip flush with the screen edge, counted from the centre. At height 1080 the
    // offset is (1080 - 100) / 2 = 490, so a top strip covers 440 to 540 and a bottom one the
    // mirror image.
    const float y = (height - kBannerHeight) * 0.5f * (b.position == BannerPlacement::Top ? 1.0f : -1.0f);
    Place(banner_, 0, y);
    bannerLabel_->setText("Test ad - " + b.unitId);
}

void ServiceOverlayView::ApplyAd(const AdScreenState& a, const std::string& buttonText, float width, float height) {
    adScreen_->SetActive(a.visible);
    if (!a.visible) return;
    // The built size of 1920 x 1080 is only a start value. Picture and collider must both follow
    // the real screen, or a wider one would leave a strip where touches pass through.
    adBackground_->SetDimensions(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    adBackground_->ResizeCollider();
    adTitle_->setText(a.network + " - " + KindText(a.kind));
    adUnit_->setText("Ad unit: " + a.unitId);
    adCountdown_->setText(CountdownText(a));
    adButtonLabel_->setText(buttonText);
    adButton_->setIsEnabled(a.buttonEnabled);
    // Top-right corner, where ads put their skip button.
    Place(adButton_->gameObject(), width * 0.5f - 200, height * 0.5f - 100);
}

void ServiceOverlayView::ApplyLeaderboard(const LeaderboardScreenState& l, float width, float height) {
    leaderboard_->SetActive(l.visible);
    if (!l.visible) return;
    leaderboardBackground_->SetDimensions(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    leaderboardBackground_->ResizeCollider();
    leaderboardTitle_->setText(l.title);
    const int n = static_cast<int>(l.rows.size());
    for (int i = 0; i < kMaxRows; ++i) {
        Row& r = rows_[static_cast<size_t>(i)];
        // Rows beyond the list are switched off, as they may still hold texts from an earlier,
        // longer list.
        r.go->SetActive(i < n);
        if (i >= n) continue;
        const LeaderboardScore& row = l.rows[static_cast<size_t>(i)];
        // A rank of 0 or less stands for no entry: the name gets a dash and the score reads "No
        // score". Rank 3 gives "#3" in front of the leaderboard's id.
        r.name->setText((row.rank > 0 ? "#" + std::to_string(row.rank) + "  " : "-  ") + row.leaderboardId);
        r.score->setText(row.rank > 0 ? row.formattedValue : "No score");
    }
    moreRows_->gameObject()->SetActive(n > kMaxRows);
    // With 9 leaderboards, 7 are listed and this reads "and 2 more".
    if (n > kMaxRows) moreRows_->setText("and " + std::to_string(n - kMaxRows) + " more");
}
