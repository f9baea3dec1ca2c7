#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Button.h"

class GameObject;
class MenuTree;
class Panel;
class Sprite;
class SpriteAtlas;
class TextLabel;
enum class ControlButtonType;

/// Builds UI content with the widget kit and the game's atlas: nodes, panels, sprites, labels,
/// buttons and windows. UI units: the screen is 1080 tall; x within +-700 shows on 4:3 too.
class UIKit {
public:
    static constexpr int kEdgeX = 700;
    static constexpr int kTopY = 540;
    static const Color kText;
    static const Color kDarkText;

    /// The game manager's UI atlas, else the one in the media folder, else plain rectangles.
    static std::shared_ptr<SpriteAtlas> Atlas();

    std::shared_ptr<SpriteAtlas> atlas = Atlas();

    static GameObject* Node(const std::string& name, GameObject* parent, float x = 0, float y = 0, bool active = true);
    static Panel* PanelNode(const std::string& name, GameObject* parent, int depth, bool active = true);
    /// A sprite of the atlas (sliced when it has borders; a plain rectangle when unknown).
    Sprite* Image(const std::string& name, GameObject* parent, const char* sprite, float x, float y, int w, int h,
                  Color c = Color::white(), int depth = 0) const;
    static TextLabel* Label(const std::string& name, GameObject* parent, const std::string& text, float x, float y,
                            int w, int size, int depth = 5, Color c = kText);
    /// A labelled button that calls `action` on `target` when clicked.
    template <class C>
    Button* Action(const std::string& text, GameObject* parent, const char* sprite, float x, float y, C& target,
                   void (C::*action)(), int w = 300) const {
        Button* b = Action(text, parent, sprite, x, y, w);
        b->onClick.emplace_back(&target, action);
        return b;
    }
    /// A labelled button without a call yet; its object is named after its text.
    Button* Action(const std::string& text, GameObject* parent, const char* sprite, float x, float y, int w = 300) const;
    /// An on-screen driving control writing its input flag while held.
    void Control(GameObject* parent, const char* sprite, ControlButtonType type, float x, float y, int size = 190) const;
    /// A results-style window: a panel with a title, opened and closed by its MenuTree.
    MenuTree* Window(const std::string& name, GameObject* parent, const std::string& title, int depth) const;
};
