/*
 * Builds the menu's promotion widgets: a messages button with a count badge, and a banner window
 * with a clickable picture and a close button. Build makes each part only if its parent is given
 * and returns them together. The banner's controller receives its pieces through fields, lays them
 * out and is then linked to the promo service, if there is one.
 */
#include "scenes/PromoUIBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuTree.h"
#include "frontend/MesajButon.h"
#include "scenes/UIKit.h"
#include "services/Oyunlarimiz.h"
#include "services/OyunlarimizListe.h"

namespace {
using Kit = UIKit;

// The right column of the main screen.
constexpr float kMessagesX = 560;
constexpr float kMessagesY = 250;
constexpr int kMessagesWidth = 260;
// Above every menu window (depths 10..30), below the pop-up (100).
constexpr int kBannerDepth = 90;
// The picture's size before a banner arrives (a 400 x 100 banner at 1.2 times).
constexpr int kPictureW = 480;
constexpr int kPictureH = 120;
const Color kBadgeRed{0.9f, 0.15f, 0.12f, 1};
}  // namespace

// The badge is placed from the button's width: 260 / 2 - 16 = 114, so at 60 wide it reaches x =
// 144 and overhangs the button's edge at 130.
MesajButon* PromoUIBuilder::BuildMessagesButton(const UIKit& k, GameObject* parent, float x, float y) {
    Button* b = k.Action("MESSAGES", parent, "button", x, y, kMessagesWidth);
    GameObject* go = b->gameObject();
    go->setName(kMessagesButton);
    // The badge at the button's top-right corner, hidden until messages arrive.
    Sprite* badge = k.Image(kMessagesBadge, go, "white", kMessagesWidth / 2.0f - 16, 40, 60, 60, kBadgeRed, 4);
    // A child of the badge, so the two hide and show together and the starting "0" is not seen
    // while the badge is off.
    TextLabel* count = Kit::Label("MessagesBadgeCount", badge->gameObject(), "0", 0, 0, 56, 36, 5);
    badge->gameObject()->SetActive(false);
    auto* messages = go->AddComponent<MesajButon>();
    messages->mesajSayisi = badge->gameObject();
    messages->mesajSayiLabel = count;
    b->onClick.emplace_back(messages, &MesajButon::OnClick);
    return messages;
}

OyunlarimizListe* PromoUIBuilder::BuildBanner(const UIKit& k, GameObject* root) {
    // Created inactive and left so: the whole window is wired up here, but nothing in this method
    // switches it on.
    Panel* p = Kit::PanelNode(kBannerWindow, root, kBannerDepth, false);
    GameObject* go = p->gameObject();
    // The dimming background keeps touches off the windows behind.
    Sprite* dim = k.Image("PromoBannerBg", go, "white", 0, 0, 4000, 1400, Color{0, 0, 0, 0.6f}, 0);
    dim->gameObject()->AddComponent<HitBox>();
    dim->ResizeCollider();
    // The depths run background 0, frame 1, picture 2, caption 3, so the picture covers the frame
    // and the caption stays on top of both.
    Sprite* frame = k.Image("PromoBannerFrame", go, "panel", 0, 0, kPictureW, kPictureH, Color{0.16f, 0.18f, 0.24f, 0.97f}, 1);
    TextLabel* caption = Kit::Label("PromoBannerCaption", go, "MORE GAMES", 0, 0, 400, 48, 3);

    auto* picture = Kit::Node(kBannerPicture, go)->AddComponent<TextureImage>();
    picture->SetDimensions(kPictureW, kPictureH);
    picture->setDepth(2);
    picture->gameObject()->AddComponent<HitBox>();
    // Lets the touch area follow later changes of the picture's size; the call below fits it to
    // the starting size.
    picture->autoResizeBoxCollider = true;
    picture->ResizeCollider();
    Button* open = picture->gameObject()->AddComponent<Button>();

    Button* close = k.Action("X", go, "button_red", 0, 0, OyunlarimizListe::kCloseWidth);
    close->gameObject()->setName(kBannerClose);

    auto* banner = go->AddComponent<OyunlarimizListe>();
    banner->bannerTexture = picture;
    banner->frame = frame;
    banner->caption = caption->transform();
    banner->closeButton = close->transform();
    // Has to follow the four assignments above, because it works on those pieces. The frame,
    // caption and close button were all created at 0, 0 and are arranged around the picture here.
    banner->LayOut(kPictureW, kPictureH);
    open->onClick.emplace_back(banner, &OyunlarimizListe::GoToUrl);
    close->onClick.emplace_back(banner, &OyunlarimizListe::Kapat);
    return banner;
}

PromoUIBuilder::Built PromoUIBuilder::Build(const UIKit& k, GameObject* root, MenuTree* mainMenu, Oyunlarimiz* promo) {
    Built built;
    // The two halves are independent: without a main menu the banner is still built, and without a
    // root the messages button is.
    if (mainMenu) {
        built.messages = BuildMessagesButton(k, mainMenu->gameObject(), kMessagesX, kMessagesY);
        // A tile of the main screen: pops in with the others.
        auto* node = built.messages->gameObject()->AddComponent<MenuNode>();
        mainMenu->AddEffectObj(node);
    }
    if (root) {
        built.banner = BuildBanner(k, root);
        // With no service the banner is still built and returned, just not linked to one.
        if (promo) promo->oyunlarimizBannerUI = built.banner;
    }
    return built;
}
