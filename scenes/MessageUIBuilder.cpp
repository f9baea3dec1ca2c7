/*
 * Builds two message windows that start out of sight: a banner waiting above the top edge and a
 * modal pop-up waiting at zero scale and zero alpha. Each root is created inactive and filled with
 * sprites, labels and tweeners, then gets a controller component that holds references to those
 * parts. The root is switched on last. Clicks travel through onClick entries to the controllers,
 * or to a click component on each of the pop-up's two choice buttons.
 */
#include "scenes/MessageUIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AlphaTweener.h"
#include "foundation/ScaleTweener.h"
#include "frontend/PopUpMsg.h"
#include "frontend/PopUpMsgButton.h"
#include "frontend/TopMsgUI.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;

// Above every window of the menu and the race; the banner above the pop-up as well.
constexpr int kBannerDepth = 110;
constexpr int kPopUpDepth = 100;
constexpr float kBannerY = UIKit::kTopY - 80;
// The banner is 110 high, so centred here its lower edge lies at kTopY + 25 and no strip of it
// hangs below kTopY.
constexpr float kBannerHiddenY = UIKit::kTopY + 80;

const Color kInfoBlue{0.25f, 0.6f, 1.0f, 1};
const Color kErrorRed{1.0f, 0.25f, 0.2f, 1};

/// A small square close button ("X") named `name`.
Button* CloseButton(const Kit& k, const char* name, GameObject* parent, float x, float y) {
    Button* b = k.Action("X", parent, "button_red", x, y, 90);
    b->gameObject()->setName(name);
    return b;
}

void BuildTopMessage(const Kit& k, GameObject* uiRoot) {
    // Hangs from uiRoot and not from the banner, so the shown position stays put while the banner
    // moves.
    GameObject* anchor = Kit::Node("TopMessageAnchor", uiRoot, 0, kBannerY);
    // Built inactive: its components wake once their fields are set.
    Panel* panel = Kit::PanelNode("TopMessage", uiRoot, kBannerDepth, false);
    GameObject* go = panel->gameObject();
    go->transform()->setLocalPosition({0, kBannerHiddenY, 0});
    panel->setAlpha(0.0f);
    // The fade first, so the banner finds it when it wakes.
    auto* fade = go->AddComponent<AlphaTweener>();
    fade->manual = true;
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.3f;

    k.Image("Back", go, "panel", 0, 0, 1040, 110, Color{0.12f, 0.13f, 0.16f, 0.96f}, 0);
    // Both icons occupy the same spot, and each mark is a child of its icon, so switching an icon
    // off takes its mark along.
    Sprite* info = k.Image("InfoIcon", go, "lamp", -460, 0, 64, 64, kInfoBlue, 1);
    Sprite* error = k.Image("ErrorIcon", go, "lamp", -460, 0, 64, 64, kErrorRed, 1);
    Kit::Label("InfoMark", info->gameObject(), "i", 0, 0, 60, 44, 2);
    Kit::Label("ErrorMark", error->gameObject(), "!", 0, 0, 60, 44, 2);
    // Spans x from -400 to 420, between the icons, which end at -428, and the close button, which
    // starts at 425. Longer text shrinks to fit.
    TextLabel* text = Kit::Label("Description", go, "", 10, 0, 820, 40, 5);
    text->setOverflowMethod(TextLabel::Overflow::ShrinkContent);

    auto* top = go->AddComponent<TopMsgUI>();
    top->alphaTweener = fade;
    top->infoObj = info->gameObject();
    top->errorObj = error->gameObject();
    top->description = text;
    top->hidePos = {0, kBannerHiddenY, 0};
    top->topAnchor = anchor->transform();
    Button* close = CloseButton(k, "TopMessageClose", go, 470, 0);
    close->onClick.emplace_back(top, &TopMsgUI::Hide);
    // Only the close button is off at first, while the banner itself is switched on below;
    // TopMsgUI reaches it through its button field.
    close->gameObject()->SetActive(false);
    top->button = close->gameObject();
    go->SetActive(true);
}

// Returns the click component and not the Button, since that is what PopUpMsg stores. The click is
// already wired to it here.
PopUpMsgButton* PopUpButton(const Kit& k, const char* name, const char* title, const char* sprite, GameObject* parent,
                            float x) {
    Button* b = k.Action(title, parent, sprite, x, -200, 380);
    b->gameObject()->setName(name);
    auto* pb = b->gameObject()->AddComponent<PopUpMsgButton>();
    b->onClick.emplace_back(pb, &PopUpMsgButton::OnClick);
    return pb;
}

void BuildPopUp(const Kit& k, GameObject* uiRoot) {
    // Built inactive: its components wake once their fields are set.
    Panel* root = Kit::PanelNode("PopUp", uiRoot, kPopUpDepth, false);
    GameObject* go = root->gameObject();

    // The dimming background also keeps touches off the windows behind.
    Sprite* dim = k.Image("PopUpBg", go, "white", 0, 0, 4000, 1400, Color{0, 0, 0, 0.6f}, 0);
    // The HitBox has to be there before ResizeCollider fits it to the sprite. The object then
    // starts inactive, so it catches no touches until it is switched on.
    dim->gameObject()->AddComponent<HitBox>();
    dim->ResizeCollider();
    dim->gameObject()->SetActive(false);

    // A panel of its own, at depth 101, so the tweeners on it scale and fade only the window. The
    // dimming background is its sibling and keeps its full size.
    Panel* window = Kit::PanelNode("PopUpWindow", go, kPopUpDepth + 1);
    GameObject* w = window->gameObject();
    window->setAlpha(0.0f);
    // Closed, the window has no size, so its buttons take no touches.
    auto* grow = w->AddComponent<ScaleTweener>();
    grow->manual = true;
    grow->from = {0, 0, 1};
    grow->to = {1, 1, 1};
    grow->duration = 0.25f;
    grow->method = KelTweener::Method::EaseOut;
    auto* fade = w->AddComponent<AlphaTweener>();
    fade->manual = true;
    fade->duration = 0.2f;

    k.Image("Frame", w, "panel", 0, 0, 1000, 580, Color{1, 1, 1, 0.97f}, 0);
    TextLabel* title = Kit::Label("Title", w, "", 0, 210, 820, 60, 5);
    TextLabel* text = Kit::Label("Description", w, "", 0, 30, 860, 40, 5);
    // A box 250 high centred at y = 30 covers -95 to 155, which keeps the text between the title
    // at 210 and the buttons at -200.
    text->SetDimensions(860, 250);
    text->setMultiLine(true);
    text->setOverflowMethod(TextLabel::Overflow::ShrinkContent);

    auto* popUp = go->AddComponent<PopUpMsg>();
    popUp->bg = dim->gameObject();
    popUp->titleLabel = title;
    popUp->descrption = text;
    // Each button is 380 wide, so centres at -220 and 220 leave a gap of 60 between them.
    popUp->positiveButton = PopUpButton(k, "PopUpPositive", "CONFIRM", "button_green", w, -220);
    popUp->negativeButton = PopUpButton(k, "PopUpNegative", "CANCEL", "button_red", w, 220);
    Button* cancel = CloseButton(k, "PopUpCancel", w, 440, 230);
    cancel->onClick.emplace_back(popUp, &PopUpMsg::Close);
    popUp->cancelButton = cancel->gameObject();
    go->SetActive(true);
}
}  // namespace

// The two windows hold no references to each other; both only need the same root.
void MessageUIBuilder::Build(const UIKit& kit, GameObject* uiRoot) {
    BuildTopMessage(kit, uiRoot);
    BuildPopUp(kit, uiRoot);
}
