#pragma once
#include <memory>
#include <string>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteBase.h"

/// A sprite from an atlas, by name.
class Sprite : public SpriteBase {
public:
    const std::shared_ptr<SpriteAtlas>& atlas() const { return atlas_; }
    void setAtlas(std::shared_ptr<SpriteAtlas> a);
    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(const std::string& n);
    /// The sprite's entry in the atlas, or null when the name is unknown.
    const SpriteFrame* GetAtlasSprite() const;
    /// Sets the widget's size to the sprite's size in the atlas.
    void SnapToNativeSize();

    std::shared_ptr<Texture> mainTexture() const override;

protected:
    bool GetFrame(Frame& f) const override;

private:
    std::shared_ptr<SpriteAtlas> atlas_;
    std::string spriteName_;
};
