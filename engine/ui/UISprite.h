#pragma once
#include <memory>
#include <string>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIBasicSprite.h"

/// A sprite from an atlas, by name.
class UISprite : public UIBasicSprite {
public:
    const std::shared_ptr<UIAtlas>& atlas() const { return atlas_; }
    void setAtlas(std::shared_ptr<UIAtlas> a);
    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(const std::string& n);
    /// The sprite's entry in the atlas, or null when the name is unknown.
    const UISpriteData* GetAtlasSprite() const;
    /// Sets the widget's size to the sprite's size in the atlas.
    void MakePixelPerfect();

    std::shared_ptr<Texture> mainTexture() const override;

protected:
    bool GetFrame(Frame& f) const override;

private:
    std::shared_ptr<UIAtlas> atlas_;
    std::string spriteName_;
};
