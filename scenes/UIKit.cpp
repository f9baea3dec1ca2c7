/*
 * Builds UI objects in layers: Node makes a placed child object, PanelNode, Image and Label put
 * one widget on such a node, and Action, Control and Window combine these into finished pieces.
 * Sprites draw from the atlas the kit took when it was constructed, so a kit made before the game
 * manager exists keeps the atlas it found then. The new objects belong to their parent in the
 * scene, and the returned pointers are for further setup.
 */
#include "scenes/UIKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "vehicles/controls/ControlButton.h"

const Color UIKit::kText = Color::white();
const Color UIKit::kDarkText{0.1f, 0.1f, 0.12f, 1};

std::shared_ptr<SpriteAtlas> UIKit::Atlas() {
    if (GameManager* gm = GameManager::Instance)
        if (auto a = gm->allSettings.assets.atlases[0]) return a;
    // Weak, so the atlas is freed with its last holder and the next call loads it again; kits
    // alive together share one copy.
    static std::weak_ptr<SpriteAtlas> cached;
    if (auto a = cached.lock()) return a;
    auto a = SpriteAtlas::Load(RALLY_MEDIA_DIR "/ui/atlas.png", RALLY_MEDIA_DIR "/ui/atlas.json");
    if (!a) {
        Log::Warning("UI: no UI atlas in " RALLY_MEDIA_DIR "/ui; drawing plain rectangles");
        // The single frame is named "white" because Image falls back to that name, so every sprite
        // request ends up on this rectangle.
        SpriteFrame white;
        white.name = "white";
        white.width = white.height = 4;
        a = SpriteAtlas::Create(std::make_shared<Texture2D>(4, 4, false), {white});
    }
    cached = a;
    return a;
}

GameObject* UIKit::Node(const std::string& name, GameObject* parent, float x, float y, bool active) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->setLocalPosition({x, y, 0});
    if (!active) go->SetActive(false);
    return go;
}

Panel* UIKit::PanelNode(const std::string& name, GameObject* parent, int depth, bool active) {
    GameObject* go = Node(name, parent, 0, 0, active);
    Panel* p = go->AddComponent<Panel>();
    p->setDepth(depth);
    return p;
}

Sprite* UIKit::Image(const std::string& name, GameObject* parent, const char* sprite, float x, float y, int w, int h,
                     Color c, int depth) const {
    Sprite* s = Node(name, parent, x, y)->AddComponent<Sprite>();
    s->setAtlas(atlas);
    const SpriteFrame* f = atlas->GetSprite(sprite);
    // An unknown name gives a null frame, which selects "white" and the Simple type.
    s->setSpriteName(f ? sprite : "white");
    s->setType(f && f->hasBorder() ? SpriteBase::Type::Sliced : SpriteBase::Type::Simple);
    s->SetDimensions(w, h);
    s->setColor(c);
    s->setDepth(depth);
    return s;
}

TextLabel* UIKit::Label(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w,
                        int size, int depth, Color c) {
    TextLabel* l = Node(name, parent, x, y)->AddComponent<TextLabel>();
    // The box is 12 units taller than the font: size 44 gives a height of 56.
    l->SetDimensions(w, size + 12);
    l->setFontSize(size);
    l->setAlignment(TextLabel::Alignment::Center);
    l->setColor(c);
    l->setDepth(depth);
    l->effectStyle = TextLabel::Effect::Shadow;
    l->setText(text);
    return l;
}

Button* UIKit::Action(const std::string& text, GameObject* parent, const char* sprite, float x, float y, int w) const {
    Sprite* s = Image(text, parent, sprite, x, y, w, 100, Color::white(), 2);
    s->gameObject()->AddComponent<HitBox>();
    // Comes after the HitBox is added, so that there is a collider to resize.
    s->ResizeCollider();
    Button* b = s->gameObject()->AddComponent<Button>();
    // Depth 3 draws the text above the sprite at depth 2; the default width of 300 leaves 270 for
    // the text.
    Label("Label", s->gameObject(), text, 0, 0, w - 30, 44, 3, kDarkText);
    return b;
}

void UIKit::Control(GameObject* parent, const char* sprite, ControlButtonType type, float x, float y, int size) const {
    Sprite* s = Image(sprite, parent, sprite, x, y, size, size, Color{1, 1, 1, 0.85f}, 1);
    s->gameObject()->AddComponent<HitBox>();
    s->ResizeCollider();
    s->gameObject()->AddComponent<ControlButton>()->button = type;
}

MenuTree* UIKit::Window(const std::string& name, GameObject* parent, const std::string& title, int depth) const {
    // Created inactive, so a new window stays hidden until it is opened.
    Panel* p = PanelNode(name, parent, depth, false);
    Image("Background", p->gameObject(), "panel", 0, 0, 1000, 640, Color{1, 1, 1, 0.95f});
    Label("Title", p->gameObject(), title, 0, 220, 900, 84);
    return p->gameObject()->AddComponent<MenuTree>();
}
