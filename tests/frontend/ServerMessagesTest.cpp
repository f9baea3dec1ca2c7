// The menu's message button against a real loopback game server: the signed fetch once per run,
// the badge, the seen ids on the device, the pop-up, the link (http and https only) and the
// reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/TextLabel.h"
#include "frontend/MesajButon.h"
#include "profile/UserFinance.h"
#include "scenes/PromoUIBuilder.h"
#include "tests/services/AnalyticsFixture.h"
#include "tests/services/PromoFixture.h"

namespace {
using ojson = nlohmann::ordered_json;
constexpr const char* kPath = MesajButon::kPath;

// Builds one message as the server sends it. The entries of extra are written last, so they
// replace a default of the same key and otherwise follow the three defaults in the order given.
ojson Msg(const std::string& id, const std::string& title, ojson extra = ojson::object()) {
    ojson m = {{"id", id}, {"title", title}, {"msg", "text of " + title}};
    for (auto it = extra.begin(); it != extra.end(); ++it) m[it.key()] = it.value();
    return m;
}

// Puts the message button in a menu that Enable and Disable switch on and off. Nothing is fetched
// until Enable, so a test first sets the server's messages, the seen ids or the time limits. The
// fetched messages wait in button->mesajlar, each press takes the next one into the pop-up, and
// the static sunucuyaBakalimMi tells whether this run may still ask the server.
class ServerMessagesTest : public PromoFixture {
protected:
    void SetUp() override {
        PromoFixture::SetUp();
        menu = UIKit::PanelNode("MainMenu", root, 10, false)->gameObject();
        button = PromoUIBuilder::BuildMessagesButton(UIKit{}, menu, 0, 0);
    }
    /// Shows the menu (enabling the button) and waits until its fetch has ended.
    void Enable() {
        menu->SetActive(true);
        const size_t asked = server.RequestsTo(kPath).size();
        // When no new request arrives within the limit, the button is taken not to have asked, and
        // Enable returns without a failure. The test for a missing key depends on this and checks
        // the request count itself.
        if (!RunUntil([&] { return server.RequestsTo(kPath).size() > asked; }, 1)) return;  // not asked
        // The reply, or the time limit, ends the request; the routine resumes a frame later.
        EXPECT_TRUE(RunUntil([] { return HttpClient::Main().activeCount() == 0; }, 20));
        Frames(2);
    }
    void Disable() {
        menu->SetActive(false);
        Frames(1);
    }
    bool BadgeShown() const { return button->mesajSayisi->activeSelf(); }
    std::string BadgeText() const { return button->mesajSayiLabel->text(); }
    GameObject* PopUpButton(const char* name) const { return Find(popUp->gameObject(), name); }
    int Money() const { return gm->finance.money; }

    GameObject* menu = nullptr;
    MesajButon* button = nullptr;
};

TEST_F(ServerMessagesTest, TheSignedRequestCarriesTheProfileAndTheBadgeCountsTheUnseen) {
    Device::SetApplicationIdentifier("com.example.rally");
    // "m1" was shown in an earlier run; an empty id is never remembered, so it shows again.
    SaveKey(MesajButon::kSeenKey, std::vector<std::string>{"m1"});
    server.SetMessages(ojson::array({Msg("m1", "Old news"), Msg("m2", "New car"), Msg("", "No id")}));
    Enable();

    const auto requests = server.RequestsTo(kPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].tokenValid);
    // The keys are compared in the order they were sent. The expected list is not alphabetical, so
    // the order is checked as well as the names.
    std::vector<std::string> keys;
    for (auto it = requests[0].data.begin(); it != requests[0].data.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"client_id", "device_id", "v", "bundle"}));
    EXPECT_EQ(requests[0].data["client_id"], 0) << "not logged in";
    EXPECT_EQ(requests[0].data["device_id"], Device::deviceUniqueIdentifier());
    EXPECT_EQ(requests[0].data["v"], "2.4.1");
    EXPECT_EQ(requests[0].data["bundle"], "com.example.rally");

    // Of the three messages sent, "m1" drops out as seen and the other two keep the server's
    // order, which gives the badge its 2. The assertion protects the indexing below.
    ASSERT_EQ(button->mesajlar.size(), 2u);
    EXPECT_EQ(button->mesajlar[0].id, "m2");
    EXPECT_EQ(button->mesajlar[1].title, "No id");
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(BadgeText(), "2");
}

TEST_F(ServerMessagesTest, EachPressShowsTheNextMessageAndRemembersItsId) {
    // An id that is already stored shows that presses append to the list: "old", then "old, a",
    // then "old, a, b".
    SaveKey(MesajButon::kSeenKey, std::vector<std::string>{"old"});
    server.SetMessages(ojson::array(
        {Msg("a", "First", {{"positiveButtonTitle", "OPEN"}, {"negativeButtonTitle", "LATER"}}), Msg("b", "Second")}));
    Enable();
    ASSERT_EQ(BadgeText(), "2");

    Tap(button->gameObject());
    EXPECT_TRUE(popUp->shown());
    EXPECT_EQ(popUp->title(), "First");
    EXPECT_EQ(popUp->text(), "text of First");
    EXPECT_EQ(popUp->positiveTitle(), "OPEN");
    EXPECT_EQ(popUp->negativeTitle(), "LATER");
    EXPECT_TRUE(popUp->positiveShown() && popUp->negativeShown());
    EXPECT_FALSE(popUp->cancelShown());
    EXPECT_TRUE(BadgeShown());
    // The count falls when a message is shown, not when it is answered: it goes from 2 to 1 while
    // the pop-up is still open.
    EXPECT_EQ(BadgeText(), "1");
    // The id is stored at that moment too, so a message counts as seen even if the player never
    // answers it.
    EXPECT_EQ(LoadKey<std::vector<std::string>>(MesajButon::kSeenKey), (std::vector<std::string>{"old", "a"}));

    Seconds(0.5f);
    Tap(PopUpButton("PopUpNegative"));  // only closes
    Seconds(0.5f);
    Tap(button->gameObject());
    EXPECT_EQ(popUp->title(), "Second");
    EXPECT_EQ(popUp->positiveTitle(), "CONFIRM") << "an empty title reads CONFIRM";
    EXPECT_EQ(popUp->negativeTitle(), "CANCEL");
    // That was the last unseen message, and at a count of zero the badge is hidden instead of
    // showing 0.
    EXPECT_FALSE(BadgeShown());
    EXPECT_EQ(LoadKey<std::vector<std::string>>(MesajButon::kSeenKey), (std::vector<std::string>{"old", "a", "b"}));

    // Nothing left: the press shows nothing and forgets the last message.
    popUp->Close();
    Seconds(0.5f);
    button->OnClick();
    EXPECT_FALSE(popUp->shown());
    EXPECT_FALSE(button->tiklananMesaj.has_value());
    // Every press was served from the list fetched at the start; none of them asked the server
    // again.
    EXPECT_EQ(server.RequestsTo(kPath).size(), 1u);
}

TEST_F(ServerMessagesTest, TheRewardIsPaidAtOnceAndOnlyOnceAndANoticeWithoutButtonsPaysNothing) {
    server.SetMessages(ojson::array({Msg("gift", "A gift", {{"odul", 500}}),
                                     Msg("notice", "Notice", {{"odul", 300}, {"hasAction", false}})}));
    Enable();
    // Read after the fetch and before the first press, so any difference later comes from the
    // rewards alone.
    const int before = Money();

    Tap(button->gameObject());
    Seconds(0.5f);
    Tap(PopUpButton("PopUpPositive"));
    EXPECT_EQ(Money(), before + 500) << "paid in the frame of the press";
    // Read back from storage and not from the manager, so a reward added only in memory would fail
    // here.
    EXPECT_EQ(LoadKey<UserFinance>(UserBase::kFinanceKey).money, before + 500) << "and saved";
    popUp->PressPositive();  // the action again, as a stale button would run it
    // The wait gives a late second payment time to show up before the money is compared again.
    Seconds(1.5f);
    EXPECT_EQ(Money(), before + 500);
    EXPECT_TRUE(Opened().empty()) << "no link, nothing opened";

    Tap(button->gameObject());
    EXPECT_EQ(popUp->title(), "Notice");
    EXPECT_FALSE(popUp->positiveShown());
    EXPECT_FALSE(popUp->negativeShown());
    EXPECT_TRUE(popUp->cancelShown());
    Seconds(0.5f);
    Tap(PopUpButton("PopUpCancel"));
    Seconds(1.5f);
    // The notice carries a reward of 300, but closing it pays nothing: the sum stays at 500 above
    // the start and does not become 800.
    EXPECT_EQ(Money(), before + 500);
}

TEST_F(ServerMessagesTest, OnlyHttpAndHttpsLinksAreOpenedAfterDecodingUntilStable) {
    // Decoding repeats until the text stops changing. In the first row "https%253A" becomes
    // "https%3A" and then "https:", and "%2526b" becomes "%26b" and then "&b"; one more pass
    // changes nothing, and that result is judged and opened.
    const struct {
        const char* url;
        // An accepted scheme is not enough. The last row starts with https, but decodes to a text
        // with a line break and a space in it and is refused.
        const char* opens;  // null: refused
    } rows[] = {
        {"https%253A%252F%252Fexample.com%252Fnews%253Fa%253D1%2526b%253D2", "https://example.com/news?a=1&b=2"},
        {"http%3A%2F%2Fexample.com%2F", "http://example.com/"},
        {"javascript%3Aalert(document.cookie)", nullptr},
        {"file%3A%2F%2F%2Fetc%2Fpasswd", nullptr},
        {"ftp://example.com/file", nullptr},
        {"https%3A%2F%2Fexample.com%2F%0Arm%20-rf", nullptr},
    };
    ojson msgs = ojson::array();
    // Each message gets its own id, u0 to u5, and a reward of 10 next to its link, so that payment
    // can be checked apart from opening.
    for (size_t i = 0; i < std::size(rows); ++i) msgs.push_back(Msg("u" + std::to_string(i), "Link", {{"url", rows[i].url}, {"odul", 10}}));
    server.SetMessages(msgs);
    Enable();
    ASSERT_EQ(button->mesajlar.size(), std::size(rows));
    const int before = Money();

    std::vector<std::string> expected;
    LogLines log;
    int refused = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        button->OnClick();
        popUp->PressPositive();
        if (row.opens) {
            // A recorded opening reads as the number of arguments, a bar and the argument. "1|"
            // therefore shows that the whole link, with its "&", was handed over as one piece.
            expected.push_back(std::string("1|") + row.opens);
            EXPECT_EQ(button->tiklananMesaj->url, row.opens) << "the decoded text replaces the link";
        } else {
            ++refused;
        }
        // Compared with a running total in every row: an opened link must add no refusal to the
        // log, and a refused one exactly one.
        EXPECT_EQ(log.Count("OpenURL refused"), refused);
    }
    EXPECT_EQ(Opened(expected.size()), expected) << "one argument each, refused links never reach the opener";
    // Six messages at 10 each make 60, although only two of the links were opened.
    EXPECT_EQ(Money(), before + 10 * static_cast<int>(std::size(rows))) << "a refused link does not cost the reward";
}

TEST_F(ServerMessagesTest, AFailedFetchLeavesTheBadgeHiddenAndTheNextEnablingAsksAgain) {
    // The short limits let the "no answer" row end by timing out, well within the wait in Enable.
    HttpClient::Main().SetTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(600));
    const struct {
        const char* name;
        LoopbackReply reply;
    } faults[] = {
        {"HTTP 500", LoopbackReply::Status500()},
        {"empty body", LoopbackReply::EmptyBody()},
        {"not JSON", LoopbackReply::Garbage()},
        {"bad token", LoopbackReply::WrongToken()},
        {"uppercase token", LoopbackReply::UppercaseToken()},
        {"server error code", LoopbackReply::ErrorCode("TOKEN_HATALI")},
        {"no answer", LoopbackReply::NoAnswer()},
    };
    server.SetMessages(ojson::array({Msg("x", "Hello")}));
    size_t asked = 0;
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        // The scripted reply is used up by the one request of this row, so the enabling after the
        // loop receives the real message list.
        server.ScriptReply(kPath, fault.reply);
        Enable();
        // Each row must add exactly one request, so the seven faults make seven and the successful
        // fetch after them is the eighth.
        EXPECT_EQ(server.RequestsTo(kPath).size(), ++asked);
        EXPECT_FALSE(BadgeShown());
        // A failed fetch leaves the flag true, and that is what lets the next enabling ask. Only
        // the successful fetch below turns it false.
        EXPECT_TRUE(MesajButon::sunucuyaBakalimMi);
        Disable();
    }
    Enable();
    EXPECT_EQ(server.RequestsTo(kPath).size(), ++asked);
    EXPECT_TRUE(BadgeShown());
    EXPECT_FALSE(MesajButon::sunucuyaBakalimMi);

    // Asked once per run: enabled again, the list starts empty and no request goes out.
    Disable();
    menu->SetActive(true);
    // Leaves time for an unwanted request to reach the server before the count is compared.
    RunFor(0.3);
    EXPECT_EQ(server.RequestsTo(kPath).size(), asked);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(ServerMessagesTest, BadMessagesAreDroppedOneByOneAndNoKeyMeansNoRequest) {
    // Two of the four are unusable: 5000000000 is beyond a 32-bit integer, whose largest value is
    // 2147483647, and "yes" is a text where hasAction needs true or false.
    server.SetMessages(ojson::array({Msg("ok1", "Fine"), Msg("big", "Too rich", {{"odul", 5000000000LL}}),
                                     Msg("kind", "Wrong kind", {{"hasAction", "yes"}}), Msg("ok2", "Fine too")}));
    Enable();
    // A bad entry costs only itself: the good ones before and after it are kept, in order.
    ASSERT_EQ(button->mesajlar.size(), 2u);
    EXPECT_EQ(button->mesajlar[0].id, "ok1");
    EXPECT_EQ(button->mesajlar[1].id, "ok2");
    EXPECT_TRUE(button->mesajlar[1].hasAction) << "defaults hold for missing fields";
    EXPECT_EQ(button->mesajlar[1].odul, 0);

    // Without the deployment's key nothing is signed, so nothing is sent.
    MesajButon::sunucuyaBakalimMi = true;
    gm->allSettings.gameSettings.serverSignature.clear();
    Disable();
    Enable();
    // This is still the request of the first enabling; the second one added none.
    EXPECT_EQ(server.RequestsTo(kPath).size(), 1u);
    EXPECT_FALSE(BadgeShown());
}

TEST_F(ServerMessagesTest, TheRateAnswersStoreTheirTimesAndThankAfterAFifthOfASecond) {
    Enable();
    const int64_t now = Custom::UtcTimestampNow();
    button->RatePositiveAction();
    // Both answers write to the same key, so the second replaces the first. The tolerance of 2
    // covers the clock moving on between the reading above and the store.
    EXPECT_NEAR(LoadKey<int64_t>(MesajButon::kRateKey), now + 31536000, 2);
    button->RateNegativeAction();
    EXPECT_NEAR(LoadKey<int64_t>(MesajButon::kRateKey), now, 2);
    // The readings lie on both sides of the fifth of a second: nothing shows after 0.1 s, and the
    // thanks are up after 0.3 s.
    Seconds(0.1f);
    EXPECT_FALSE(popUp->shown());
    Seconds(0.2f);
    EXPECT_TRUE(popUp->shown());
    EXPECT_EQ(popUp->title(), "THANK YOU!");
    EXPECT_FALSE(button->askRate());
}
}  // namespace
