// The promoted games against a real loopback game server: the fetch gate across runs, the signed
// fetch and its checks, the banner picture's download and size, the show gate within a run, and
// the banner window's taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/HttpForm.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TextureImage.h"
#include "foundation/Custom.h"
#include "scenes/PromoUIBuilder.h"
#include "services/KelOyun.h"
#include "services/Oyunlarimiz.h"
#include "services/OyunlarimizListe.h"
#include "tests/services/AnalyticsFixture.h"
#include "tests/services/PromoFixture.h"

namespace {
using ojson = nlohmann::ordered_json;
// Picture requests go to other paths, so counts taken on kPath are fetches of the list alone.
constexpr const char* kPath = Oyunlarimiz::kPath;

class PromotedGamesTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        banner = PromoUIBuilder::BuildBanner(UIKit{}, root);
        promo = GameObject::Create("Oyunlarimiz")->AddComponent<Oyunlarimiz>();
        promo->oyunlarimizBannerUI = banner;
        server.SetBanner("first", 400, 100, 0x3366ffffu);
        server.SetBanner("second", 200, 50, 0xff0000ffu);
        // The reply's last two values are the interval between showings in seconds and the number
        // of showings allowed; the tests below choose their saved times and counts around 240 and
        // 3.
        server.SetGames(ojson::array({Game("Rally Two", "https://store.example/two", server.BannerUrl("first")),
                                      Game("Rally Three", "https://store.example/three", server.BannerUrl("second"))}),
                        240, 3);
    }
    static ojson Game(const std::string& title, const std::string& market, const std::string& picture) {
        // The server sends the picture's address URL-encoded.
        return {{"baslik", title}, {"market_url", market}, {"banner_url", HttpForm::PercentEncode(picture)}};
    }
    bool Shown() const { return banner->gameObject()->activeSelf(); }
    /// Asks as the menu's opening does and waits for the banner (or until `seconds`).
    bool AskAndWait(double seconds = 3) {
        promo->SunucuyaSor();
        return RunUntil([&] { return Shown(); }, seconds);
    }
    // rfind with position 0 is a prefix test. Requests under /banners/ count, so the
    // "/nothing.png" of the failing downloads is not among them.
    std::vector<LoopbackRequest> Pictures() const {
        std::vector<LoopbackRequest> out;
        for (const auto& r : server.Requests())
            if (r.path.rfind("/banners/", 0) == 0) out.push_back(r);
        return out;
    }
    /// What a new run of the program starts with (the save keys stay).
    static void NewRun() {
        // The list and its counters are static and outlive the component, so they are reset by
        // hand. The interval and the maximum are left as they were until a fetch sets them again.
        GameManager::OyunlarimizCekildi = false;
        GameManager::OyunlarimizListesi.clear();
        GameManager::OyunlarimizGosterimSayisi = 0;
    }
    static int64_t Ago(int64_t seconds) { return Custom::UtcTimestampNow() - seconds; }

    OyunlarimizListe* banner = nullptr;
    Oyunlarimiz* promo = nullptr;
};

TEST_F(PromotedGamesTest, TheFirstRunFetchesAndShowsTheFirstGamesBannerAtOnce) {
    Device::SetApplicationIdentifier("com.example.rally");
    EXPECT_FALSE(Shown()) << "the window starts closed";
    const int64_t start = Custom::UtcTimestampNow();
    ASSERT_TRUE(AskAndWait());

    const auto requests = server.RequestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].tokenValid);
    // ordered_json compares its members in sequence, so the same two keys the other way round
    // would fail. The version is the one the fixture put into the settings.
    EXPECT_EQ(requests[0].data, (ojson{{"v", "2.4.1"}, {"bundle", "com.example.rally"}})) << "in this order";

    EXPECT_TRUE(GameManager::OyunlarimizCekildi);
    ASSERT_EQ(GameManager::OyunlarimizListesi.size(), 2u);
    EXPECT_EQ(GameManager::OyunlarimizInterval, 240);
    EXPECT_EQ(GameManager::OyunlarimizMaxGosterim, 3);
    const KelOyun& first = GameManager::OyunlarimizListesi[0];
    EXPECT_EQ(first.banner_url, server.BannerUrl("first")) << "the decoded address replaces the sent one";
    ASSERT_TRUE(first.banner_img);
    EXPECT_EQ(first.banner_img->width(), 400);
    EXPECT_EQ(first.banner_img->height(), 100);
    EXPECT_FALSE(GameManager::OyunlarimizListesi[1].banner_img) << "only the first game is ever shown";

    EXPECT_EQ(banner->oyun.baslik, "Rally Two");
    const TextureImage* picture = banner->bannerTexture.get();
    EXPECT_EQ(picture->mainTexture(), first.banner_img);
    EXPECT_EQ(picture->width(), 480);
    EXPECT_EQ(picture->height(), 120);
    ASSERT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Pictures()[0].path, "/banners/first.png");

    EXPECT_GE(LoadKey<int64_t>(Oyunlarimiz::kFetchTimeKey), start);
    EXPECT_GE(LoadKey<int64_t>(Oyunlarimiz::kLastShownKey), start);
    EXPECT_EQ(LoadKey<int32_t>(Oyunlarimiz::kShowCountKey), 1);
    EXPECT_EQ(GameManager::OyunlarimizGosterimSayisi, 1);
}

TEST_F(PromotedGamesTest, TheListIsFetchedAtMostEveryFiveMinutesAcrossRuns) {
    // The limit itself counts as passed: 299 s still waits and 300 s fetches.
    const struct {
        int64_t sinceAttempt;
        bool fetches;
    } rows[] = {{100, false}, {299, false}, {300, true}, {4000, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sinceAttempt);
        // A run that has its list does not ask again, so without a new run the row after a
        // fetching one would be stopped by that and not by the saved time.
        NewRun();
        SaveKey(Oyunlarimiz::kFetchTimeKey, Ago(row.sinceAttempt));
        const size_t asked = server.RequestsTo(kPath).size();
        LogLines log;
        promo->SunucuyaSor();
        // Where nothing should be fetched there is no event to wait for, so 0.3 s of wall time is
        // given for a wrong request to reach the server.
        if (row.fetches) RunUntil([&] { return Shown(); });
        else RunFor(0.3);
        EXPECT_EQ(server.RequestsTo(kPath).size(), asked + (row.fetches ? 1 : 0));
        EXPECT_EQ(Shown(), row.fetches);
        EXPECT_EQ(log.Count("Oyunlarimiza henüz bakmicaz"), row.fetches ? 0 : 1);
        banner->Kapat();
    }
}

TEST_F(PromotedGamesTest, LaterOpeningsOfTheRunShowWhenTheIntervalHasPassedAndTheCountAllows) {
    ASSERT_TRUE(AskAndWait());
    banner->Kapat();
    // With both keys present, 240 s must have passed, the 240 itself included, and the saved count
    // must be below 3. A missing key opens the gate whatever the other one says: "never shown" has
    // its count used up, and "no count" is 40 s early.
    const struct {
        const char* name;
        int64_t sinceShown;  // < 0: the key is missing
        int32_t savedCount;  // < 0: the key is missing
        bool shows;
    } rows[] = {
        {"200 s of 240", 200, 1, false},
        {"240 s", 240, 1, true},
        {"an hour", 3600, 2, true},
        {"count used up", 3600, 3, false},
        {"never shown", -1, 3, true},
        {"no count", 200, -1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each showing writes both keys again, so both are removed before the row's own values go
        // in.
        SaveStore::Main().Delete(Oyunlarimiz::kLastShownKey);
        SaveStore::Main().Delete(Oyunlarimiz::kShowCountKey);
        if (row.sinceShown >= 0) SaveKey(Oyunlarimiz::kLastShownKey, Ago(row.sinceShown));
        if (row.savedCount >= 0) SaveKey(Oyunlarimiz::kShowCountKey, row.savedCount);
        const int count = GameManager::OyunlarimizGosterimSayisi;
        promo->SunucuyaSor();
        // Ten frames, then five more: 0.2 s is before the quarter second and 0.3 s is past it, so
        // the showing is pinned between the two.
        Seconds(0.2f);
        EXPECT_FALSE(Shown()) << "not before a quarter of a second";
        Seconds(0.1f);
        EXPECT_EQ(Shown(), row.shows);
        EXPECT_EQ(GameManager::OyunlarimizGosterimSayisi, count + (row.shows ? 1 : 0));
        if (row.shows) {
            // After the first showing and two more in this loop the run's count is 3. The "never
            // shown" row therefore saves 4, and the last row saves 5 although its key had been
            // deleted.
            EXPECT_EQ(LoadKey<int32_t>(Oyunlarimiz::kShowCountKey), count + 1) << "this run's count replaces the saved one";
        }
        banner->Kapat();
    }
    EXPECT_EQ(server.RequestsTo(kPath).size(), 1u) << "fetched once per run";
    EXPECT_EQ(Pictures().size(), 1u) << "the picture is kept";
}

TEST_F(PromotedGamesTest, AnUnusableReplyShowsNothingAndStillRecordsTheAttempt) {
    // Short limits let the row without an answer end within 0.6 s; the fixture's TearDown puts the
    // normal ones back.
    HttpClient::Main().SetTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(600));
    const struct {
        const char* name;
        LoopbackReply reply;
    } faults[] = {
        {"bad token", LoopbackReply::WrongToken()},
        {"uppercase token", LoopbackReply::UppercaseToken()},
        {"HTTP 500", LoopbackReply::Status500()},
        {"empty body", LoopbackReply::EmptyBody()},
        {"not JSON", LoopbackReply::Garbage()},
        {"no answer", LoopbackReply::NoAnswer()},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // Without the key the five-minute gate is open, so each row asks; the key coming back then
        // marks the end of the attempt.
        SaveStore::Main().Delete(Oyunlarimiz::kFetchTimeKey);
        server.ScriptReply(kPath, fault.reply);
        const int64_t start = Custom::UtcTimestampNow();
        promo->SunucuyaSor();
        RunUntil([] { return SaveStore::Main().Exists(Oyunlarimiz::kFetchTimeKey); }, 2);
        EXPECT_GE(LoadKey<int64_t>(Oyunlarimiz::kFetchTimeKey), start) << "the next try waits five minutes";
        RunFor(0.3);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(GameManager::OyunlarimizCekildi);
        EXPECT_TRUE(GameManager::OyunlarimizListesi.empty());
    }
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(PromotedGamesTest, APictureThatCannotBeHadIsLoggedAndTriedAgainAtTheNextShowing) {
    const struct {
        const char* name;
        std::string address;
        bool asked;  // the download is attempted
    } rows[] = {
        {"missing", server.baseUrl() + "/nothing.png", true},
        {"plain http off this machine", "http://promo.example/banner.png", false},
        {"not a web address", "file:///etc/passwd", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        NewRun();
        SaveStore::Main().Delete(Oyunlarimiz::kFetchTimeKey);
        server.SetGames(ojson::array({Game("Broken", "https://store.example/b", row.address)}), 240, 3);
        LogLines log;
        const size_t before = server.Requests().size();
        promo->SunucuyaSor();
        RunUntil([&] { return !GameManager::OyunlarimizListesi.empty() && !promo->downloading(); }, 2);
        RunFor(0.2);
        EXPECT_FALSE(Shown());
        // Two requests are the list and the picture; one is the list alone.
        EXPECT_EQ(server.Requests().size() - before, row.asked ? 2u : 1u);
        EXPECT_EQ(log.Count("promoted games: banner"), 1);
        // The decoded address stays in the list after a failed download, so a later showing can
        // try it again.
        EXPECT_EQ(GameManager::OyunlarimizListesi.at(0).banner_url, row.address);
    }
    // The next showing asks for the picture again.
    const size_t before = server.Requests().size();
    // The last row left an address that is not asked for, so one on the test server is put in to
    // make the retry countable.
    GameManager::OyunlarimizListesi.at(0).banner_url = server.baseUrl() + "/nothing.png";
    promo->BannerGoster();
    RunUntil([&] { return !promo->downloading(); }, 2);
    EXPECT_EQ(server.Requests().size(), before + 1);
}

TEST_F(PromotedGamesTest, TheBannerOpensTheStorePageOnlyForWebAddressesAndTheCloseButtonOnlyCloses) {
    ASSERT_TRUE(AskAndWait());
    GameObject* window = banner->gameObject();
    Seconds(0.1f);
    Tap(Find(window, PromoUIBuilder::kBannerClose));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Opened().empty());

    // `opens` is the line the opener stub writes: the number of arguments, a bar, then the first
    // argument. The "1|" shows that the address arrived as a single argument; rows with null must
    // open nothing.
    const struct {
        const char* market;
        const char* opens;
    } rows[] = {
        {"https://store.example/two", "1|https://store.example/two"},
        {"javascript:alert(1)", nullptr},
        {"", nullptr},
    };
    std::vector<std::string> expected;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.market);
        GameManager::OyunlarimizListesi.at(0).market_url = row.market;
        promo->OyunBannerAc(&GameManager::OyunlarimizListesi.at(0));
        ASSERT_TRUE(Shown());
        Frames(2);
        Tap(Find(window, PromoUIBuilder::kBannerPicture));
        EXPECT_FALSE(Shown()) << "a tap on the banner closes the window";
        if (row.opens) expected.push_back(row.opens);
    }
    EXPECT_EQ(Opened(expected.size()), expected);

    // A null game leaves the window closed, and Cancel closes one that is open.
    promo->OyunBannerAc(nullptr);
    EXPECT_FALSE(Shown());
    promo->OyunBannerAc(&GameManager::OyunlarimizListesi.at(0));
    promo->Cancel();
    EXPECT_FALSE(Shown());
}

TEST_F(PromotedGamesTest, TheBannerIsOneAndAFifthTheSizeOfItsPicture) {
    // The result is rounded to the nearest pixel: 333 x 1.2 = 399.6 gives 400, and 77 x 1.2 = 92.4
    // gives 92.
    const struct {
        int w, h, shownW, shownH;
    } rows[] = {{400, 100, 480, 120}, {333, 77, 400, 92}, {5, 10, 6, 12}, {1000, 250, 1200, 300}};
    for (const auto& row : rows) {
        KelOyun game;
        game.banner_img = std::make_shared<Texture2D>(row.w, row.h, false);
        banner->Ayarla(game);
        EXPECT_EQ(banner->bannerTexture->width(), row.shownW) << row.w;
        EXPECT_EQ(banner->bannerTexture->height(), row.shownH) << row.h;
    }
}

TEST_F(PromotedGamesTest, ADestroyedPromotionStopsItsFetchWithoutTouchingAnything) {
    // The reply is held back for 300 ms, two frames let the request go out, and the object is
    // destroyed while it is still open. The 0.6 s after that outlast the delay, so a late reply
    // would have had its chance to change something.
    server.ScriptReply(kPath, LoopbackReply::Delay(300));
    promo->SunucuyaSor();
    Frames(2);
    GameObject::Destroy(promo->gameObject());
    RunFor(0.6);
    EXPECT_EQ(server.RequestsTo(kPath).size(), 1u);
    EXPECT_FALSE(GameManager::OyunlarimizCekildi);
    // No fetch time is recorded for an attempt that was cut off, so the five-minute gate does not
    // hold back the next one.
    EXPECT_FALSE(SaveStore::Main().Exists(Oyunlarimiz::kFetchTimeKey));
    EXPECT_EQ(Oyunlarimiz::Instance, nullptr);
}
}  // namespace
