/*
 * Fetches a list of promoted games from the game server, downloads the first one's picture and
 * shows it in a banner. SunucuyaSor is the way in: until a reply has been taken it starts the
 * fetch if enough time has passed, and afterwards it schedules a show if the interval and show
 * count allow one. The list and limits live in GameManager's static fields, while the times and
 * the count are saved in SaveStore. A successful fetch goes straight to the banner, without the
 * limits of a scheduled show.
 */
#include "services/Oyunlarimiz.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Timing.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServerJson.h"
#include "engine/render/Texture2D.h"
#include "engine/save/SaveStore.h"
#include "foundation/Custom.h"
#include "foundation/GameBase.h"
#include "foundation/ServerForm.h"
#include "foundation/ServerResponse.h"
#include "race/GameManager.h"
#include "services/AnalyticsSettings.h"
#include "services/KelOyun.h"
#include "services/OyunlarimizListe.h"

namespace {
using Debug = Custom::DebugType;

// A number of the reply into an int field: whole or not (rounded half to even), saturated.
bool TakeInt(const nlohmann::ordered_json& data, const char* key, int& field) {
    // A missing key is passed over silently and a wrong type is logged; either way the field keeps
    // its value.
    auto it = data.find(key);
    if (it == data.end()) return false;
    if (!it->is_number()) {
        Custom::DebugLog(std::string(key) + " is not a number; kept " + std::to_string(field), Debug::Oyunlarimiz);
        return false;
    }
    field = Custom::ToInt32(it->get<double>());
    return true;
}

template <class T>
bool Load(const char* key, T& value) {
    SaveStore& store = SaveStore::Main();
    return store.Exists(key) && store.Load(key, value).ok();
}
}  // namespace

void Oyunlarimiz::OnEnable() {
    if (OyunlarimizListe* banner = oyunlarimizBannerUI.get()) banner->gameObject()->SetActive(false);
}

void Oyunlarimiz::SunucuyaSor() {
    if (GameManager::OyunlarimizCekildi) {
        OtomatikGoster();
        return;
    }
    if (!TekrarBakalimMi()) {
        Custom::DebugLog("Oyunlarimiza henüz bakmicaz", Debug::None);
        return;
    }
    // OyunlarimizCekildi is still false while a fetch is under way, so this test is what prevents
    // a second request.
    if (fetch_.isRunning()) return;
    fetch_ = Timing::RunCoroutine(OyunlariCek(), this);
}

void Oyunlarimiz::Cancel() {
    if (OyunlarimizListe* banner = oyunlarimizBannerUI.get()) banner->gameObject()->SetActive(false);
}

bool Oyunlarimiz::TekrarBakalimMi() {
    int64_t last = 0;
    if (!Load(kFetchTimeKey, last)) return true;
    return Custom::IsPassTime(last, cekZaman);
}

// With a maximum of 3, saved counts 0 to 2 allow a show and 3 does not; with no saved count it is
// allowed.
bool Oyunlarimiz::GosterimSayisiDolmadi() const {
    int32_t count = 0;
    return !Load(kShowCountKey, count) || count < GameManager::OyunlarimizMaxGosterim;
}

bool Oyunlarimiz::GosterimZamaniGeldi() const {
    int64_t last = 0;
    int32_t count = 0;
    // Without both a saved time and a saved count the banner is due, whatever the limits say.
    if (!Load(kLastShownKey, last) || !Load(kShowCountKey, count)) return true;
    return Custom::IsPassTime(last, GameManager::OyunlarimizInterval) && GosterimSayisiDolmadi();
}

void Oyunlarimiz::OtomatikGoster() {
    // The pending show is dropped first, so repeated calls leave at most one, with its delay
    // started afresh.
    CancelInvoke(kBannerGoster);
    if (GosterimZamaniGeldi()) Invoke(kBannerGoster, kShowDelay, &Oyunlarimiz::BannerGoster);
}

void Oyunlarimiz::TakeReply(const ServerResponse& reply) {
    const nlohmann::ordered_json& data = reply.Data();
    if (auto it = data.find("oyunlar"); it != data.end()) {
        // Collected apart and moved in at the end. A refused entry is left out and the others
        // stay, so three entries with one bad give two; a value that is not a list leaves this
        // empty and clears the old list.
        std::vector<KelOyun> games;
        if (it->is_array()) {
            for (const auto& entry : *it) {
                KelOyun game;
                std::string why;
                if (ServerJson::Decode(entry, game, &why)) games.push_back(std::move(game));
                else Custom::DebugLog("a promoted game was refused: " + why, Debug::Oyunlarimiz);
            }
        } else {
            Custom::DebugLog("oyunlar is not a list", Debug::Oyunlarimiz);
        }
        // This destroys the old records, so a KelOyun pointer held across a wait may no longer be
        // valid.
        GameManager::OyunlarimizListesi = std::move(games);
    }
    TakeInt(data, "interval", GameManager::OyunlarimizInterval);
    TakeInt(data, "max_gosterim", GameManager::OyunlarimizMaxGosterim);
}

Routine Oyunlarimiz::OyunlariCek() {
    GameManager::OyunlarimizCekildi = false;
    if (!isActiveAndEnabled()) co_return;
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->serverSignature().empty() || HttpClient::BaseUrl().empty()) {
        // Nothing the server says could be checked, or there is no server: not asked.
        Custom::DebugLog("no game server or signing key; the promoted games are not asked", Debug::Oyunlarimiz);
        co_return;
    }
    const std::string url = HttpClient::Url(kPath);
    if (!AnalyticsSettings::IsAllowedUrl(url)) {
        Log::Warning("promoted games: the game server is neither https nor on this machine; not asked");
        co_return;
    }
    ServerForm form;
    form.AddField("v", gm->appVersion());
    form.AddField("bundle", gm->bundle());
    std::shared_ptr<HttpRequest> request = HttpClient::Main().PostForm(url, form.ToWebForm(gm->serverSignature()));
    co_await request;

    if (!GameBase::CheckWWError(*request, Debug::Oyunlarimiz, false, false)) {
        std::optional<ServerResponse> reply = GameBase::GetServerResponseObj(request->body());
        // The manager may have gone while the reply was on its way.
        gm = GameManager::Instance;
        if (reply && gm && gm->CheckServerHandshake(*reply, Debug::Oyunlarimiz)) {
            TakeReply(*reply);
            GameManager::OyunlarimizCekildi = true;
            BannerGoster();
        }
    }
    // Saved after failed and refused replies as well, so these also wait out cekZaman. The early
    // exits above skip it, and the next SunucuyaSor can try again.
    SaveStore::Main().Save(kFetchTimeKey, Custom::UtcTimestampNow());
}

void Oyunlarimiz::BannerGoster() {
    std::vector<KelOyun>& games = GameManager::OyunlarimizListesi;
    if (games.empty()) return;
    // Only the first game of the list is ever shown.
    KelOyun& game = games.front();
    if (game.banner_img) {
        OyunBannerAc(&game);
        return;
    }
    // The running download opens the banner itself if it succeeds.
    if (download_.isRunning()) return;
    download_ = Timing::RunCoroutine(OyunBannerYukle(&game, true), this);
}

Routine Oyunlarimiz::OyunBannerYukle(KelOyun* oyun, bool hemen_goster) {
    (void)hemen_goster;
    // Written back decoded, because the lookup after the download compares banner_url with the
    // decoded address.
    oyun->banner_url = Custom::UrlDecode(oyun->banner_url);
    const std::string url = oyun->banner_url;
    // Pictures come encrypted, or in the clear only from this machine.
    if (!AnalyticsSettings::IsAllowedUrl(url)) {
        Log::Warning("promoted games: banner refused (https only, or http from this machine): " + url);
        co_return;
    }
    std::shared_ptr<HttpRequest> request = HttpClient::Main().GetTexture(url);
    co_await request;

    // The list may have been replaced while the picture was on its way: find the record again.
    std::vector<KelOyun>& games = GameManager::OyunlarimizListesi;
    // The oyun pointer is not used after the wait; a matching address on the first record gives a
    // valid one in its place.
    KelOyun* game = !games.empty() && games.front().banner_url == url ? &games.front() : nullptr;
    if (!request->ok() || request->texture().empty()) {
        Log::Warning("promoted games: banner download failed: " +
                     (request->error().empty() ? "HTTP " + std::to_string(request->status()) : request->error()));
    } else if (game) {
        const HttpImage& image = request->texture();
        auto picture = std::make_shared<Texture2D>(image.width, image.height, false);
        // Pixels that cannot be loaded leave banner_img empty, so a later BannerGoster downloads
        // the picture again.
        if (picture->LoadRawTextureDataTopDown(image.rgba.data(), image.rgba.size())) game->banner_img = picture;
    }
    if (game && game->banner_img) OyunBannerAc(game);
}

void Oyunlarimiz::OyunBannerAc(KelOyun* oyun) {
    if (!oyun) return;
    // The banner is opening now, so a show still scheduled would repeat it.
    CancelInvoke(kBannerGoster);
    OyunlarimizListe* banner = oyunlarimizBannerUI.get();
    if (banner) {
        banner->Ayarla(*oyun);
        banner->gameObject()->SetActive(true);
    }
    Gosterdim();
}

// Saves the time and count that GosterimZamaniGeldi reads. A count going from 2 to 3 under a
// maximum of 3 ends the scheduled shows.
void Oyunlarimiz::Gosterdim() {
    SaveStore& store = SaveStore::Main();
    store.Save(kLastShownKey, Custom::UtcTimestampNow());
    ++GameManager::OyunlarimizGosterimSayisi;
    store.Save(kShowCountKey, static_cast<int32_t>(GameManager::OyunlarimizGosterimSayisi));
}
