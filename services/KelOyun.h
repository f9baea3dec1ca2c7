#pragma once
#include <memory>
#include <string>
#include <tuple>

#include "engine/save/FieldTable.h"

class Texture2D;

/// One promoted game of the maker's list, as the game server sends it.
struct KelOyun {
    std::string baslik;      // the title
    std::string market_url;  // the store page
    std::string banner_url;  // the banner picture, URL-encoded as sent; decoded once downloaded
    /// The downloaded banner (none until downloaded; not part of the reply).
    std::shared_ptr<Texture2D> banner_img;

    static constexpr auto Fields() {
        return std::tuple{MakeField("baslik", &KelOyun::baslik), MakeField("market_url", &KelOyun::market_url),
                          MakeField("banner_url", &KelOyun::banner_url)};
    }
};
