// The garage with the shipped catalogue and a real profile: the action button per state,
// stepping through the cars, buying, upgrading, painting, the upgrade glow and leaving.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/MaterialLibrary.h"
#include "engine/save/SaveStore.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/Season.h"
#include "frontend/AspectRatio.h"
#include "frontend/GarageAcceptUpgradeButton.h"
#include "frontend/GaragePaintList.h"
#include "frontend/GaragePaintStyleButton.h"
#include "frontend/GarageUnlockButton.h"
#include "frontend/GarageVehicleSpecs.h"
#include "frontend/LicenseLockedUI.h"
#include "frontend/LicenseUIObj.h"
#include "engine/ui/TextLabel.h"
#include "frontend/SelectAndGoButton.h"
#include "frontend/SelectControlButton.h"
#include "frontend/SpinGarage.h"
#include "tests/foundation/LogCapture.h"
#include "tests/frontend/GarageFixture.h"
#include "vehicles/car/SetVehicleStyle.h"

namespace {

// The helpers go through ui() and garage() without a null check, so they are for use after
// Enter(), which asserts that both exist.
class GarageTest : public GarageFixture {
protected:
    GarageUnlockButton* BuyButton() const { return ui()->unlockButton->GetComponent<GarageUnlockButton>(); }
    GarageAcceptUpgradeButton* UpgradeButton() const {
        return ui()->upgradeButton->GetComponent<GarageAcceptUpgradeButton>();
    }
    /// A career in the first season ("Clubman": VireoLark, KovanRook) whose event needs `level`.
    void Career(int level) {
        // Tests call this before Enter(), so the garage opens with the mode already chosen. The
        // refused-purchase test changes mode with the garage open, and there it also sets
        // gameModeSelected and calls DecideButton itself.
        gm->CreateMode(CoreOf(ModeClass::Career));
        MenuManager::selectedSeason = gm->Seasons().at(0);
        menu->neededVehicleLevel = level;
    }
    int Money() const { return gm->finance.money; }
    void SetMoney(int amount) { gm->UpdateMoney(amount, PriceType::Money, Operation::Equal); }
    /// The inventory as saved.
    VehicleInventory Saved() const {
        // Reads the store, not the manager's memory, so a change that was never saved shows up
        // here. A failed load marks the test failed and still returns the default inventory.
        VehicleInventory inv;
        EXPECT_TRUE(SaveStore::Main().Load(UserBase::kVehiclesKey, inv).ok());
        return inv;
    }
    std::vector<GaragePaintStyleButton*> Tiles() const {
        // These are plain pointers into the list's current tiles. Call it again after a change of
        // car or a refresh instead of keeping the result.
        std::vector<GaragePaintStyleButton*> out;
        for (const auto& t : ui()->paintList->garagePaintStyleButtons) out.push_back(t.get());
        return out;
    }
    MaterialPtr BodyPaint() const {
        // The tests compare this with what MaterialLibrary::Find returns for a style, so it needs
        // a current car with a model.
        return garage()->currentVehicle->vehicleStyleScript->KasaMesh()->sharedMaterial();
    }
};

TEST_F(GarageTest, ActionButtonFollowsLicenceOwnershipAndMode) {
    // The first car is owned, but its class licence is not passed: locked even so.
    Own("VireoLark");
    Enter();
    ASSERT_EQ(garage()->currentVehicle->vehicleId, "VireoLark");
    ASSERT_TRUE(garage()->isOwned());
    EXPECT_EQ(State(), "locked");
    EXPECT_TRUE(On(ui()->licenseLocked)) << "the licence panel tells which licence the car needs";
    // Taken from the catalogue, so the checks on both panels and on the message follow the
    // licence's name if the content changes.
    const std::string licence = gm->licenseDB()->FindLicense(VehicleClass::Rally2WD)->licenseName;
    EXPECT_EQ(ui()->licenseUIObj->licenseName->text(), licence);
    auto* lockedUI = ui()->licenseLocked->GetComponentInChildren<LicenseLockedUI>();
    ASSERT_NE(lockedUI, nullptr);
    EXPECT_EQ(lockedUI->licenseName->text(), licence);
    ui()->LockedButtonClick();
    EXPECT_EQ(top->shownType(), TopMsgType::Error);
    EXPECT_EQ(top->shownText(), "License " + licence + " required.");
    // The garage made by this Enter() has to go before the rows below make their own.
    Leave();

    PassLicence(VehicleClass::Rally2WD);
    // Each setup is kept as a function because it must run after the Reset() in the loop; a mode
    // created while the table was being built would be wiped before its row.
    struct Row {
        const char* what;
        std::function<void()> setUp;
        const char* car;
        const char* state;
    } rows[] = {
        {"no mode, owned", [] {}, "VireoLark", "owned"},
        {"no mode, not owned", [] {}, "KovanRook", "buy"},
        {"training, owned", [this] { gm->CreateMode(CoreOf(ModeClass::Training)); }, "VireoLark", "go"},
        {"training, not owned", [this] { gm->CreateMode(CoreOf(ModeClass::Training)); }, "KovanRook", "buy"},
        {"career at the needed level", [this] { Career(1); }, "VireoLark", "go"},
        {"career below the needed level", [this] { Career(3); }, "VireoLark", "upgrade"},
        {"other licence missing, not owned", [] {}, "ArvenaBastion", "locked"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Drops the mode of the row before. The licence and the owned car have to outlast it,
        // since the later rows still expect "owned" and "go".
        gm->Reset();
        row.setUp();
        // Opened after the row's setup, so the mode and needed level are in place when the button
        // is first decided. VireoLark starts at level 1, which meets a need of 1 ("go") and misses
        // a need of 3 ("upgrade").
        Enter();
        ShowCar(row.car);
        EXPECT_EQ(State(), row.state);
        EXPECT_EQ(On(ui()->licenseLocked), std::string(row.state) == "locked");
        Leave();
    }
}

TEST_F(GarageTest, CareerUpgradesWhileAStepRemainsThenGoesWithThePriceReadAtTheClick) {
    Own("VireoLark");
    PassLicence(VehicleClass::Rally2WD);
    // 99 stays out of reach even with every upgrade bought, so the button can turn to "go" only
    // because no step is left.
    Career(99);
    Enter();
    ShowCar("VireoLark");
    ASSERT_EQ(State(), "upgrade");
    EXPECT_EQ(UpgradeButton()->priceLabel->text(), "2,500");
    EXPECT_TRUE(On(ui()->animatedArrow)) << "the upgrade tutorial has not been done";
    EXPECT_EQ(ui()->specs->carLevel->text(), "2") << "upgrade mode shows the next level";
    EXPECT_EQ(ui()->specs->tire->text(), "Sport");

    // The catalogue's price changes after the button showed: the click pays the new price.
    Vehicle* car = garage()->currentVehicle;
    // This changes the catalogue entry itself while the label still reads 2,500. A click that used
    // the shown price would leave 17,500 instead of 19,300.
    car->upgrades[0].price = 700;
    SetMoney(20000);
    UpgradeButton()->OnClick();
    EXPECT_EQ(Money(), 20000 - 700);
    // The value is the index of the last step bought: 0 after the first purchase, -1 for a car
    // with none.
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("VireoLark"), 0);
    EXPECT_TRUE(SaveStore::Main().Exists(GarageUIManager::kUpgradeTutKey));
    EXPECT_TRUE(garage()->glowRunning());
    window->gameObject()->SetActive(false);
    window->gameObject()->SetActive(true);
    ASSERT_EQ(State(), "upgrade");
    EXPECT_FALSE(On(ui()->animatedArrow)) << "the window reads the tutorial keys when it opens";

    const int steps = static_cast<int>(car->upgrades.size());
    // Starts at 1 because step 0 was bought above. The 19,300 left has to cover the remaining
    // steps, as a refused purchase would leave an upgrade unbought and fail the index check below.
    for (int i = 1; i < steps; ++i) {
        ASSERT_EQ(State(), "upgrade") << "step " << i;
        UpgradeButton()->OnClick();
    }
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("VireoLark"), steps - 1);
    EXPECT_FALSE(garage()->canUpgrade());
    EXPECT_EQ(State(), "go") << "no step left: below the level, but go";
    garage()->DecideButton();
    EXPECT_EQ(State(), "go") << "the upgrade is not offered again";
    const int before = Money();
    // Calling OnClick directly reaches the handler although the bar now shows another button, so
    // the handler itself has to notice that no step is left.
    UpgradeButton()->OnClick();
    EXPECT_EQ(Money(), before) << "a stray click buys nothing";
}

TEST_F(GarageTest, RefusedPurchasesChangeNothingAndAcceptedOnesAreSaved) {
    Own("VireoLark");
    PassLicence(VehicleClass::Rally2WD);
    Enter();
    ShowCar("KovanRook");
    ASSERT_EQ(State(), "buy");
    EXPECT_EQ(BuyButton()->priceLabel->text(), "18,000");

    // Far below the price of 18,000. The refusal must leave the money, the ownership and the
    // button as they were, while the tutorial key is written all the same.
    SetMoney(100);
    BuyButton()->OnClick();
    EXPECT_EQ(top->shownText(), "Insufficient funds");
    EXPECT_EQ(Money(), 100);
    EXPECT_FALSE(gm->HasVehicle("KovanRook"));
    EXPECT_EQ(State(), "buy");
    EXPECT_TRUE(SaveStore::Main().Exists(GarageUIManager::kUnlockTutKey)) << "the tutorial counts the press";

    SetMoney(20000);
    BuyButton()->OnClick();
    // 20,000 - 18,000 = 2,000.
    EXPECT_EQ(Money(), 2000);
    EXPECT_EQ(State(), "owned");
    const VehicleInventory saved = Saved();
    EXPECT_EQ(saved.currentVehicleId, "KovanRook") << "the bought car becomes current";
    ASSERT_EQ(saved.vehicles.size(), 2u);
    // The new car is stored with the paint that was on show when it was bought; it is the last
    // entry, after VireoLark.
    EXPECT_EQ(saved.vehicles.back().currentStyleId, garage()->selectedPaintStyleId);

    // Upgrading is refused the same way.
    gm->CreateMode(CoreOf(ModeClass::Career));
    MenuManager::selectedSeason = gm->Seasons().at(0);
    menu->neededVehicleLevel = 99;
    // The garage was opened with no mode, so the flag is set by hand before the button is decided
    // again.
    garage()->gameModeSelected = true;
    garage()->DecideButton();
    ASSERT_EQ(State(), "upgrade");
    SetMoney(10);
    UpgradeButton()->OnClick();
    EXPECT_EQ(Money(), 10);
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("KovanRook"), -1);
    EXPECT_FALSE(garage()->glowRunning());
}

TEST_F(GarageTest, GoStoresTheCarAndItsPaintAndHandsOverToTheLaunch) {
    Own("VireoLark");
    PassLicence(VehicleClass::Rally2WD);
    gm->CreateMode(CoreOf(ModeClass::Training));
    Enter();
    // The script may sit on the button's own object or on one above it, so the search goes
    // upwards.
    auto* go = ui()->goButton->GetComponentInParent<SelectAndGoButton>();
    ASSERT_NE(go, nullptr);

    // A car not owned does nothing.
    ShowCar("KovanRook");
    go->OnClick();
    EXPECT_TRUE(window->gameObject()->activeSelf());
    EXPECT_FALSE(SaveStore::Main().Exists(GarageUIManager::kGoTutKey));

    // KovanRook directly follows VireoLark in the list, so one step back shows the owned car.
    garage()->PrevVehicle();
    ASSERT_EQ(State(), "go");
    // The third style, so a save that fell back to the car's first one would be noticed. at()
    // throws if the car has fewer than three.
    const std::string style = garage()->currentVehicle->stickers.at(2).id;
    garage()->SetVehiclePaintStyle(style);
    go->OnClick();
    EXPECT_TRUE(SaveStore::Main().Exists(GarageUIManager::kGoTutKey));
    const VehicleInventory saved = Saved();
    EXPECT_EQ(saved.currentVehicleId, "VireoLark");
    EXPECT_EQ(saved.vehicles.at(0).currentStyleId, style) << "the paint on show goes to the race";
    EXPECT_FALSE(window->gameObject()->activeSelf()) << "the window hides while the race loads";
    EXPECT_TRUE(SpinGarage::Instance->zoomCamera);
    EXPECT_TRUE(SpinGarage::Instance->autoRotate);
}

TEST_F(GarageTest, GoFromTheControlWindowClosesItFirst) {
    Own("VireoLark");
    PassLicence(VehicleClass::Rally2WD);
    gm->CreateMode(CoreOf(ModeClass::Training));
    Enter();
    GameObject* controls = GameObject::Create("ControlsWindow");
    auto* tree = controls->AddComponent<MenuTree>();
    // Without an animation the window can close at once, so a single frame is enough before
    // isOpen() is checked.
    tree->shouldAnimate = false;
    auto* button = GameObject::Create("ControlGo", controls->transform())->AddComponent<SelectControlButton>();

    ShowCar("KovanRook");
    button->OnClick();
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "a car not owned: the button hides";
    EXPECT_FALSE(SaveStore::Main().Exists(GarageUIManager::kGoTutKey));

    garage()->PrevVehicle();
    // The refused click hid the button, so it is shown again along with its window before the
    // second try.
    controls->SetActive(true);
    button->gameObject()->SetActive(true);
    button->OnClick();
    Frames(1);
    EXPECT_FALSE(tree->isOpen()) << "the control window closed";
    EXPECT_TRUE(SaveStore::Main().Exists(GarageUIManager::kGoTutKey));
    EXPECT_EQ(Saved().currentVehicleId, "VireoLark");
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(SpinGarage::Instance->zoomCamera);
}

TEST_F(GarageTest, SteppingWrapsBothWaysAndResetsTheTurntable) {
    Enter();
    const int n = static_cast<int>(garage()->currentVehicles.size());
    ASSERT_EQ(n, static_cast<int>(gm->vehicleDB()->vehicleList.size())) << "no mode: every car";
    SpinGarage* spin = SpinGarage::Instance;
    // Read before anything turns the table; it is the pose each new car should start from.
    const Quaternion rest = spin->transform()->localRotation();

    Vehicle* first = garage()->currentVehicles.front();
    Vehicle* last = garage()->currentVehicles.back();
    garage()->PrevVehicle();
    EXPECT_EQ(garage()->currentVehicleInd, n - 1) << "previous on the first shows the last";
    EXPECT_EQ(garage()->currentVehicle, last);
    EXPECT_TRUE(last->garageModel->activeSelf());
    EXPECT_FALSE(first->garageModel->activeSelf());

    spin->ManualRotate({30, 0});
    // Makes sure the drag really turned the table; otherwise the check for the rest pose below
    // would pass without any reset.
    ASSERT_NE(spin->transform()->localRotation(), rest);
    garage()->NextVehicle();
    EXPECT_EQ(garage()->currentVehicleInd, 0) << "next on the last shows the first";
    EXPECT_TRUE(first->garageModel->activeSelf());
    EXPECT_FALSE(last->garageModel->activeSelf());
    EXPECT_EQ(spin->transform()->localRotation(), rest) << "each car starts at the table's rest";
}

TEST_F(GarageTest, TouchesDragTheTableAndTapTheArrows) {
    // Set before the window is used, so that the positions from WorldToScreen and the touches sent
    // are in the same 1280 by 720 pixels.
    ScreenRoot::SetScreenSize(1280, 720);
    Enter();
    Frames(1);
    auto at = [](const char* name) {
        GameObject* go = GameObject::Find(name);
        EXPECT_NE(go, nullptr) << name;
        // A missing widget fails the test through EXPECT and yields the origin. ASSERT can't be
        // used here, since it needs a function that returns nothing.
        return go ? ScreenRoot::WorldToScreen(go->transform()->position()) : Vector2{};
    };
    // Events only wait in the queue; the router acts on them when the next frame runs, hence the
    // Frames(1) after each step.
    auto touch = [](TouchEvent::Phase phase, Vector2 p) { TouchRouter::QueueEvent({0, phase, p, false}); };

    // A sideways drag over the car turns the table and lets it coast on release.
    SpinGarage* spin = SpinGarage::Instance;
    // Stopped so that the turn measured below comes from the finger alone.
    spin->autoRotate = false;
    const Vector2 car = at("GarageDragArea");
    const float yaw = spin->transform()->eulerAngles().y;
    touch(TouchEvent::Phase::Began, car);
    Frames(1);
    for (float dx : {30.0f, 60.0f, 90.0f}) {
        touch(TouchEvent::Phase::Moved, {car.x + dx, car.y});
        Frames(1);
    }
    EXPECT_TRUE(spin->manual);
    // DeltaAngle takes the short way round: from 350 to 10 degrees counts as 20, not 340. The sign
    // is dropped because only the size of the turn matters.
    EXPECT_GT(std::abs(Math::DeltaAngle(yaw, spin->transform()->eulerAngles().y)), 5.0f);
    touch(TouchEvent::Phase::Ended, {car.x + 90, car.y});
    Frames(1);
    EXPECT_FALSE(spin->manual);
    EXPECT_TRUE(spin->slowDown);
    EXPECT_EQ(garage()->currentVehicleInd, 0) << "a drag taps nothing";

    // Taps on the arrows step through the cars.
    const Vector2 next = at("GarageNext"), prev = at("GaragePrev");
    for (int i = 0; i < 2; ++i) {
        // Both phases are queued for the same frame and still have to count as one tap, so the two
        // rounds go from car 0 to car 2.
        touch(TouchEvent::Phase::Began, next);
        touch(TouchEvent::Phase::Ended, next);
        Frames(1);
    }
    EXPECT_EQ(garage()->currentVehicleInd, 2);
    touch(TouchEvent::Phase::Began, prev);
    touch(TouchEvent::Phase::Ended, prev);
    Frames(1);
    EXPECT_EQ(garage()->currentVehicleInd, 1);
}

TEST_F(GarageTest, AnEmptySeasonShowsNothingAndSteppingDoesNothing) {
    Season empty;
    empty.id = "Nobody";
    // The season is not blank: it names a car the catalogue lacks, so the garage's list ends up
    // empty after the lookup.
    empty.vehicles = {"NoSuchCar"};
    gm->CreateMode(CoreOf(ModeClass::Career));
    MenuManager::selectedSeason = &empty;
    // Created before Enter(), because the message is logged while the garage opens.
    LogCapture log;
    Enter();
    EXPECT_EQ(log.Count("Hiç araba oluşturalamadı, veritabanı boş."), 1);
    EXPECT_EQ(garage()->currentVehicle, nullptr);
    // With no cars there is nothing to wrap around; both steps must leave the index at 0 and not
    // touch a null current car.
    garage()->NextVehicle();
    garage()->PrevVehicle();
    EXPECT_EQ(garage()->currentVehicleInd, 0);
    EXPECT_EQ(State(), "none");
    // The static pointer refers to the local season above, so it is cleared before that goes out
    // of scope.
    MenuManager::selectedSeason = nullptr;
}

TEST_F(GarageTest, LeavingDestroysEveryModelAndTheCatalogueForgetsThem) {
    gm->CreateMode(CoreOf(ModeClass::Career));
    MenuManager::selectedSeason = gm->Seasons().at(0);
    Enter();
    ASSERT_EQ(garage()->currentVehicles.size(), 2u) << "the season's two cars";
    // Held as Refs because they turn false once their object is destroyed, which a plain pointer
    // could not show.
    std::vector<Ref<GameObject>> models;
    // Walks the whole catalogue, not the two cars of the season: models are made for every car, so
    // every one has to be cleaned up.
    for (Vehicle* v : gm->vehicleDB()->vehicleList) {
        ASSERT_TRUE(v->garageModel) << v->vehicleId << ": every car got a model";
        models.push_back(v->garageModel);
    }
    garageRoot->SetActive(false);
    Frames(1);
    for (const auto& m : models) EXPECT_FALSE(m) << "destroyed, not only the season's";
    for (Vehicle* v : gm->vehicleDB()->vehicleList) {
        // Asks for more than the check on the models: the catalogue's own reference has been
        // cleared, not just left on a destroyed object.
        EXPECT_TRUE(v->garageModel.empty());
        EXPECT_TRUE(v->vehicleStyleScript.empty());
    }
    EXPECT_FALSE(garage()->vehiclesCreated);
    garageRoot->SetActive(true);
    EXPECT_TRUE(garage()->vehiclesCreated) << "made again on the next visit";
    MenuManager::selectedSeason = nullptr;
}

TEST_F(GarageTest, MissingTemplatesAndModelsAreLoggedAndShowNothing) {
    Vehicle* third = gm->vehicleDB()->vehicleList.at(2);
    // Only the third car loses its template, so the two before it get their models before creation
    // stops.
    third->garagePrefab.clear();
    LogCapture log;
    Enter();
    EXPECT_EQ(log.Count(third->brand + " garaj prefabı yok"), 1);
    EXPECT_FALSE(garage()->vehiclesCreated) << "creation stops at the car without a template";
    // The car can still be stepped to. With no model to show, the garage logs a second, different
    // message and keeps it as the current car.
    ShowCar(third->vehicleId);
    EXPECT_EQ(log.Count(third->brand + " garaj objesi yok"), 1);
    EXPECT_FALSE(third->garageModel);
    // Cars whose models were made must be hidden too, so the one stepped away from does not stay
    // on the table in place of the missing one.
    for (Vehicle* v : gm->vehicleDB()->vehicleList)
        if (v != third && v->garageModel) EXPECT_FALSE(v->garageModel->activeSelf()) << v->vehicleId;
}

TEST_F(GarageTest, PaintListKeepsTheOwnedStyleAndStoresNothingForOtherCars) {
    Own("VireoLark");
    PassLicence(VehicleClass::Rally2WD);
    Vehicle* lark = gm->vehicleDB()->vehicleList.at(0);
    ASSERT_EQ(lark->stickers.size(), 3u);
    const std::string second = lark->stickers[1].id;
    // Stored before the garage opens and deliberately not the first style, so a garage that always
    // began with the first would fail.
    gm->SetVehiclePaintStyle(lark->vehicleId, second);
    Enter();
    Frames(20);  // the first refresh lays the tiles out a moment after the window opens
    ASSERT_EQ(Tiles().size(), 3u);
    EXPECT_EQ(garage()->selectedPaintStyleId, second);
    EXPECT_EQ(Saved().vehicles.at(0).currentStyleId, second);
    // The disabled tile marks the current choice; choosing the third below disables that one and
    // enables the second again.
    for (GaragePaintStyleButton* tile : Tiles())
        EXPECT_EQ(tile->button->isEnabled(), tile->id != second) << tile->id << ": only the chosen tile is disabled";
    EXPECT_EQ(BodyPaint(), MaterialLibrary::Find(lark->stickers[1].mat)) << "the model wears it";

    // Choosing the third repaints and stores it.
    Tiles()[2]->OnClick();
    EXPECT_EQ(Saved().vehicles.at(0).currentStyleId, lark->stickers[2].id);
    EXPECT_EQ(BodyPaint(), MaterialLibrary::Find(lark->stickers[2].mat));
    EXPECT_FALSE(Tiles()[2]->button->isEnabled());
    EXPECT_TRUE(Tiles()[1]->button->isEnabled());

    // A car not owned shows its first style; choosing another shows it and stores nothing.
    garage()->NextVehicle();
    ASSERT_FALSE(garage()->isOwned());
    Vehicle* rook = garage()->currentVehicle;
    EXPECT_EQ(garage()->selectedPaintStyleId, rook->stickers[0].id);
    EXPECT_EQ(BodyPaint(), MaterialLibrary::Find(rook->stickers[0].mat));
    Tiles()[1]->OnClick();
    EXPECT_EQ(BodyPaint(), MaterialLibrary::Find(rook->stickers[1].mat));
    // Still only VireoLark: trying a paint on a car that is not owned must not add it to the
    // inventory.
    EXPECT_EQ(Saved().vehicles.size(), 1u);
    EXPECT_EQ(gm->GetUserVehicleById(rook->vehicleId), nullptr);

    // A car without paint styles makes no tiles and selects nothing.
    const MaterialPtr worn = BodyPaint();
    // Emptied while the car is on show, so it takes a step away and back for the garage to choose
    // a style again. VireoLark, shown in between, selects its own style, which must not be left
    // behind.
    rook->stickers.clear();
    garage()->PrevVehicle();
    garage()->NextVehicle();
    ui()->PaintRefresh();
    EXPECT_TRUE(Tiles().empty());
    EXPECT_EQ(garage()->selectedPaintStyleId, "") << "not the previous car's style";
    EXPECT_EQ(BodyPaint(), worn) << "the model keeps the paint it had";
}

TEST_F(GarageTest, GlowRisesForASecondHoldsAndFadesAndHidingStopsIt) {
    Enter();
    GarageBase* g = garage();
    g->ShowFxUpgrade(true);
    // Each call moves on from the last. With 0.02 s frames the readings fall at 0.5, 1.0, 1.18,
    // 1.78 and 2.28 s, against a rise that ends at 1.0 s, a hold to 1.2 s and a fade to 2.2 s.
    auto at = [&](int frames) {
        Frames(frames);
        return g->glowVisibility();
    };
    EXPECT_LT(at(25), 1.0f) << "half way up at 0.5 s";
    EXPECT_FLOAT_EQ(at(25), 1.0f) << "full at 1 s";
    EXPECT_FLOAT_EQ(at(9), 1.0f) << "held through 0.2 s";
    EXPECT_GT(at(30), 0.0f) << "fading";
    EXPECT_FLOAT_EQ(at(25), 0.0f) << "gone 1 s after the hold";
    // The running flag is allowed one more frame after the glow has reached zero.
    Frames(1);
    EXPECT_FALSE(g->glowRunning());

    // A second glow replaces the first; hiding stops it where it is.
    g->ShowFxUpgrade(true);
    Frames(10);
    g->ShowFxUpgrade(true);
    Frames(10);
    g->ShowFxUpgrade(false);
    EXPECT_FALSE(g->glowRunning());
    // 40 frames are 0.8 s. Had the first glow survived its replacement it would now be 1.2 s old
    // and still near full, so a zero shows that both were stopped.
    EXPECT_EQ(at(40), 0.0f) << "a stopped glow does not come back";
}

TEST(AspectRatioTest, ScreensGiveTheirSmallestRatioAndBadSizesNone) {
    // Both sides are divided by their greatest common divisor: 2048 by 1536 share 512 and give
    // 4:3, and 1280 by 800 share 160 and give 8:5, not 16:10. A zero or negative side gives 0:0,
    // so there is no division by zero.
    struct Row {
        int x, y;
        Vector2 ratio;
    } rows[] = {{2048, 1536, {4, 3}}, {960, 640, {3, 2}},  {1920, 1080, {16, 9}}, {1280, 720, {16, 9}},
                {960, 720, {4, 3}},   {1280, 800, {8, 5}}, {800, 0, {0, 0}},     {0, 600, {0, 0}},
                {-4, 3, {0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + "x" + std::to_string(row.y));
        const Vector2 r = AspectRatio::GetAspectRatio(row.x, row.y);
        EXPECT_EQ(r.x, row.ratio.x);
        EXPECT_EQ(r.y, row.ratio.y);
    }
}

}  // namespace
