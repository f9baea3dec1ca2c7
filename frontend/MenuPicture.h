#pragma once
#include <string>

class Sprite;

/// Puts a content picture (atlas name and sprite name, as the catalogues give them) on a menu
/// sprite: the named atlas when the game holds it with that sprite, else the first atlas that
/// has the sprite. A picture no atlas holds leaves the sprite as the tile template drew it.
class MenuPicture {
public:
    /// True when the sprite now shows the picture.
    static bool Apply(Sprite* sprite, const std::string& atlasName, const std::string& spriteName);
};
