/*
 * Builds an atlas from an image file and a JSON table, then answers lookups by sprite name.
 * Loading takes the image first and the table second, and hands over to Create only when both have
 * been read in full, so a caller gets either a complete atlas or null with a logged error. The
 * sprites live in a sorted map that Create fills and the lookups only read.
 */
#include "engine/ui/SpriteAtlas.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& imagePath, const std::string& tablePath) {
    std::ifstream img(imagePath, std::ios::binary);
    if (!img) {
        Log::Error("UI atlas image not found: " + imagePath);
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(img)), std::istreambuf_iterator<char>());
    auto tex = std::make_shared<Texture2D>(1, 1, false);
    if (!tex->LoadImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        Log::Error("UI atlas image unreadable: " + imagePath);
        return nullptr;
    }
    tex->wrapMode = TextureWrapMode::Clamp;
    std::ifstream tbl(tablePath);
    if (!tbl) {
        Log::Error("UI atlas table not found: " + tablePath);
        return nullptr;
    }
    std::vector<SpriteFrame> sprites;
    // A missing field or a wrong type throws and rejects the whole table; only the border may be
    // left out, which keeps all four at 0.
    try {
        nlohmann::json j = nlohmann::json::parse(tbl);
        for (const auto& s : j.at("sprites")) {
            SpriteFrame d;
            d.name = s.at("name").get<std::string>();
            d.x = s.at("x").get<int>();
            d.y = s.at("y").get<int>();
            d.width = s.at("w").get<int>();
            d.height = s.at("h").get<int>();
            if (s.contains("border")) {
                const auto& b = s.at("border");
                d.borderLeft = b.at(0).get<int>();
                d.borderBottom = b.at(1).get<int>();
                d.borderRight = b.at(2).get<int>();
                d.borderTop = b.at(3).get<int>();
            }
            sprites.push_back(std::move(d));
        }
    } catch (const std::exception& e) {
        Log::Error("UI atlas table " + tablePath + ": " + e.what());
        return nullptr;
    }
    auto atlas = Create(std::move(tex), std::move(sprites));
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path becomes
    // the name.
    atlas->name = imagePath.substr(imagePath.find_last_of('/') + 1);
    atlas->texture_->name = atlas->name;
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Create(std::shared_ptr<Texture2D> texture, std::vector<SpriteFrame> sprites) {
    auto a = std::make_shared<SpriteAtlas>();
    a->texture_ = std::move(texture);
    // The name is copied in as the key before the frame is moved; of two entries with the same
    // name the later one wins.
    for (auto& s : sprites) a->sprites_[s.name] = std::move(s);
    return a;
}

// The pointer leads into the atlas's own map, so it is good only while the atlas lives.
const SpriteFrame* SpriteAtlas::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteAtlas::GetListOfSprites() const {
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    return out;
}
