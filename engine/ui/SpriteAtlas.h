#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/SpriteFrame.h"

class Texture2D;

/// A texture holding many sprites and the table that names them. Atlases load from an image
/// (PNG) and a sprite table (JSON: {"sprites": [{"name", "x", "y", "w", "h", "border": [l, b, r, t]}]}).
class SpriteAtlas {
public:
    /// Loads image and table; null (and an error line) when either is missing or malformed.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& imagePath, const std::string& tablePath);
    /// An atlas over an existing texture (tools and tests).
    static std::shared_ptr<SpriteAtlas> Create(std::shared_ptr<Texture2D> texture, std::vector<SpriteFrame> sprites);

    std::string name;
    /// The sprite with that name, or null.
    const SpriteFrame* GetSprite(const std::string& spriteName) const;
    /// Every sprite name, sorted.
    std::vector<std::string> GetListOfSprites() const;
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    /// UI units per atlas pixel.
    float pixelSize = 1.0f;

private:
    std::shared_ptr<Texture2D> texture_;
    std::map<std::string, SpriteFrame> sprites_;
};
