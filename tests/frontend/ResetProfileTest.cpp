// The options' reset button asks first, and only the pop-up's positive button resets the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "frontend/PopUpMsg.h"
#include "frontend/ResetGameDataButton.h"
#include "frontend/ResetProfile.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {

// Checks the reset question end to end: a click on the options' button fills the shared pop-up,
// and the press on its positive button runs the reset on the game manager. The button is not
// handed the pop-up or the manager, so SetUp must create both before a test clicks. The outcome is
// read from the money, the save store and the manager's reset flag. One test uses the pop-up
// alone, and one covers an older button that opens no question.
class ResetProfileTest : public EngineFixture {
protected:
    // As a member it exists before SetUp creates the manager and lasts until after TearDown.
    TestDataDirectory data;
    GameManager* gm = nullptr;
    PopUpMsg* popUp = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        popUp = GameObject::Create("PopUp")->AddComponent<PopUpMsg>();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
    }
};

TEST_F(ResetProfileTest, TheButtonAsksAndOnlyResetResets) {
    auto* button = GameObject::Create("ResetButton")->AddComponent<ResetProfile>();
    // Marks the profile with an amount of its own: still 5 means untouched, while a reset brings
    // back the default money.
    gm->UpdateMoney(5, PriceType::Money, Operation::Equal);

    button->OnClick();
    ASSERT_TRUE(popUp->shown());
    EXPECT_EQ(popUp->title(), "RESET PROFILE");
    EXPECT_EQ(popUp->text(),
              "You will lose all your local data.\nThis operation cannot be undone.\n\nWould you like to proceed?");
    EXPECT_EQ(popUp->positiveTitle(), "Reset");
    EXPECT_FALSE(popUp->negativeShown()) << "no negative action";
    EXPECT_TRUE(popUp->cancelShown()) << "without a negative action the cancel button closes it";
    popUp->Close();
    EXPECT_EQ(gm->finance.money, 5) << "closing the pop-up resets nothing";
    // The save must hold no trace of a reset either, since the money alone would not show one left
    // for later.
    EXPECT_FALSE(SaveStore::Main().Exists(UserBase::kResetKey));

    // Asks a second time, which also shows that closing the first question did not block the
    // button.
    button->OnClick();
    popUp->PressPositive();
    EXPECT_FALSE(popUp->shown());
    EXPECT_EQ(gm->finance.money, gm->defaultMoney());
    EXPECT_TRUE(gm->isProfileResetted());
}

TEST_F(ResetProfileTest, PopUpButtonTitlesAndButtons) {
    int negatives = 0;
    // The true after the actions turns localisation on, and with it the replacement: "3" turns the
    // text into "n=3". The empty titles give the defaults.
    popUp->Message("T", "n=%rep_me0%", "3", nullptr, [&] { ++negatives; }, true, "", "", false);
    EXPECT_EQ(popUp->text(), "n=3");
    EXPECT_EQ(popUp->positiveTitle(), "CONFIRM");
    EXPECT_EQ(popUp->negativeTitle(), "CANCEL");
    EXPECT_TRUE(popUp->negativeShown());
    EXPECT_FALSE(popUp->cancelShown());
    popUp->PressPositive();  // no positive action: only closes
    popUp->Message("T", "n=%rep_me0%", "3", nullptr, [&] { ++negatives; }, false, "Yes", "No", true);
    EXPECT_EQ(popUp->text(), "n=%rep_me0%") << "no replacement without localisation";
    EXPECT_TRUE(popUp->cancelShown());
    popUp->PressNegative();
    // Counts over both presses, so it also shows that the positive press above did not run the
    // negative action.
    EXPECT_EQ(negatives, 1);
}

TEST_F(ResetProfileTest, TheOldResetButtonOnlyLogs) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    GameObject::Create("Old")->AddComponent<ResetGameDataButton>()->OnClick();
    // Put back before the checks, because the sink writes into a local vector that is gone when
    // the test ends.
    Log::SetSink(previous);
    // Compares the whole list, so any further log line would fail it as well.
    EXPECT_EQ(lines, std::vector<std::string>{"popup"});
    EXPECT_FALSE(popUp->shown());
}

}  // namespace
