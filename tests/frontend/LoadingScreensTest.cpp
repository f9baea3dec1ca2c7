// The race-loading screen's picture per mode class and its garage hiding; the menu's opening
// choosing between the main screen and the career lists.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TextureImage.h"
#include "foundation/Mode.h"
#include "foundation/ModeCore.h"
#include "foundation/Season.h"
#include "frontend/AcilisKontrolleri.h"
#include "frontend/LevelLoading.h"
#include "foundation/MenuTree.h"
#include "frontend/MenuManager.h"
#include "race/GameManager.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {
// Both tests run against a real GameManager on the shipped content and work through a table of
// cases in one scene. Components are added to inactive objects, given their fields and then
// switched on, because waking is the moment they act on them. A case sets the manager's mode, and
// for the menu the static selected season, before that moment. Objects are destroyed at the end of
// a case so that the next one meets none of them.
class LoadingScreensTest : public EngineFixture {
protected:
    // As a member it exists before SetUp creates the manager and is destroyed after TearDown has
    // finished.
    TestDataDirectory data;
    GameManager* gm = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        // The manager is given one frame to start before it is asked whether it is ready.
        Frames(1);
        ASSERT_TRUE(gm->Ready());
    }
    void TearDown() override {
        // The pointer is static and may still hold the address of a Season local to the test that
        // has just ended, so it is cleared before anything else can read it.
        GameManager::selectedMenuSeason = nullptr;
        GameContent::ResetState();
        EngineFixture::TearDown();
    }
};
}  // namespace

TEST_F(LoadingScreensTest, BackgroundFollowsTheModeClassAndTheGarageHidesLater) {
    // Four separate textures of the same size: the check compares pointers, so their contents do
    // not matter.
    auto scenePicture = std::make_shared<Texture2D>(2, 2);
    auto asphalt = std::make_shared<Texture2D>(2, 2), rally = std::make_shared<Texture2D>(2, 2),
         offroad = std::make_shared<Texture2D>(2, 2);
    // Asphalt, Rally and Offroad have a picture of their own; the other three classes keep the one
    // the scene already had.
    const struct {
        ModeClass cls;
        std::shared_ptr<Texture2D> shown;
    } cases[] = {
        {ModeClass::Asphalt, asphalt},       {ModeClass::Rally, rally},         {ModeClass::Offroad, offroad},
        {ModeClass::Training, scenePicture}, {ModeClass::Career, scenePicture}, {ModeClass::None, scenePicture},
    };
    for (const auto& c : cases) {
        ModeCore core;
        core.modeType = c.cls;
        gm->mode = std::make_unique<Mode>();
        gm->mode->modeCore = &core;
        GameObject* garage = GameObject::Create("Garage");
        GameObject* screen = GameObject::Create("RaceLoading");
        screen->SetActive(false);
        auto* bg = GameObject::Create("ModeBackground", screen->transform())->AddComponent<TextureImage>();
        bg->setMainTexture(scenePicture);
        auto* loading = screen->AddComponent<LevelLoading>();
        loading->modeBg = bg;
        loading->asphalt = asphalt;
        loading->rally = rally;
        loading->offroad = offroad;
        loading->garageObj = garage;
        // Switching the screen on chooses the picture at once: the check follows with no frame in
        // between.
        screen->SetActive(true);
        EXPECT_EQ(bg->mainTexture(), c.shown) << static_cast<int>(c.cls);
        // With a delay of 2.5 s and frames of 0.02 s this is 125 - 2 = 123 frames, or 2.46 s, just
        // short of the hiding.
        Frames(static_cast<int>(LevelLoading::kHideGarageDelay / 0.02f) - 2);
        EXPECT_TRUE(garage->activeSelf()) << "hidden before 2.5 s";
        // Four more frames make 127, or 2.54 s, so the two checks enclose the delay with two
        // frames to spare on either side.
        Frames(4);
        EXPECT_FALSE(garage->activeSelf()) << "still shown after 2.5 s";
        // The mode points at this case's local core, so it must go before core leaves scope.
        gm->mode.reset();
        GameObject::DestroyImmediate(screen);
        GameObject::DestroyImmediate(garage);
    }
}

// No season, or one whose id is empty, opens the main screen on a reset game state; a real one
// goes back to the career lists (their mode is made again for them).
TEST_F(LoadingScreensTest, MenuOpeningShowsTheMainScreenUnlessBackFromACareerRace) {
    Season empty, clubman;
    clubman.id = "Clubman";
    const struct {
        Season* season;
        bool main;
    } cases[] = {{nullptr, true}, {&empty, true}, {&clubman, false}};
    for (const auto& c : cases) {
        GameObject* menuObj = GameObject::Create("MenuManager");
        // The manager stays inactive until it knows its main window.
        menuObj->SetActive(false);
        auto* menu = menuObj->AddComponent<MenuManager>();
        GameObject* mainObj = GameObject::Create("MainMenu");
        mainObj->SetActive(false);
        auto* main = mainObj->AddComponent<MenuTree>();
        main->window.menuTree = main;
        main->window.self = mainObj;
        menu->mainMenu = main;
        menuObj->SetActive(true);
        // This static is how the season of the last race reaches the opening, so it must be set
        // before the controller is created.
        GameManager::selectedMenuSeason = c.season;
        gm->mode = std::make_unique<Mode>();  // as a race leaves it
        // Given a core from the database so that the null core expected below can only come from a
        // reset, not from a mode that never had one.
        gm->mode->modeCore = gm->modeDB()->modes.front();
        GameObject::Create("AcilisKontrolleri")->AddComponent<AcilisKontrolleri>();
        Frames(2);
        const std::string what = c.season ? "'" + c.season->id + "'" : "none";
        if (c.main) {
            EXPECT_TRUE(mainObj->activeSelf()) << what;
            EXPECT_EQ(gm->currentModeCore(), nullptr) << what << ": the opening resets the game state";
        } else {
            // This menu has no seasons or events panel, so the return to the career is judged by
            // the mode alone.
            EXPECT_EQ(gm->currentGameMode(), ModeClass::Career) << what;
        }
        GameObject::DestroyImmediate(menuObj);
        GameObject::DestroyImmediate(mainObj);
        // No pointer to the controller was kept, so it is found by type; the loop also copes with
        // none being left.
        for (auto* a : GameObject::FindObjectsOfType<AcilisKontrolleri>()) GameObject::DestroyImmediate(a->gameObject());
    }
}
