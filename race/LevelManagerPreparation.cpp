/*
 * Builds the level when its scene loads and resets it for each new run. Awake claims the single
 * Instance and calls PrepareGameForMode, which finds the start points, picks the vehicle, spawns
 * the cars and sets the camera. Career, Training and Arena go straight on to GameReady; licence
 * mode opens the course detail instead, and GameReady follows once a course is started. GameReady
 * returns the state to Initialize, replaces Data and ranks the racers. The short accessors at the
 * end fall back to defaults while the player, its car or the GameManager is missing.
 */
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/MeshLibrary.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "foundation/ArrayUtil.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/HierarchyUtil.h"
#include "foundation/LevelValues.h"
#include "foundation/LicenseCourse.h"
#include "foundation/MissingComponentError.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/Cup3D.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseManager.h"
#include "race/LicenseUIManager.h"
#include "services/GameAds.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/car/CarSetup.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
GameManager* Game() { return GameManager::Instance; }

// The opponents a career race lines up.
constexpr int kOpponents = 3;

// Offers an interstitial, then runs next when it closes (at once when none is shown or the
// offer fails).
void AfterInterstitial(const std::function<void()>& next) {
    try {
        GameAds::ShowInterstitial(false, next);
    } catch (const std::exception& e) {
        Log::Warning(std::string("interstitial: ") + e.what());
        next();
    }
}
}  // namespace

// A second manager destroys its object and returns before it touches the frame rate, the time
// scale or Instance, so the level already running keeps its settings.
void LevelManager::Awake() {
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Custom::ChangeFrameRate(60);
    GameAds::HideBanner();
    // A pause freezes the clock at 0, and a scene entered from there would otherwise stand still.
    Time::setTimeScale(1);
    Instance = this;
    levelState = LevelState::Initialize;
    InitUI();
    // The reference is stored before the object is switched off. PrepareGameForMode switches it on
    // again for licence mode; in the other modes it stays off.
    if (GameObject* lm = GameObject::FindWithTag("LicenseManager")) {
        licenseManager = lm->GetComponent<LicenseManager>();
        lm->SetActive(false);
    }
    PrepareGameForMode();
}

// A duplicate rejected by Awake is not Instance and subscribes to nothing. Every subscription
// added here needs its counterpart in OnDisable.
void LevelManager::OnEnable() {
    if (Instance != this) return;
    Delegates::OnLevelStateChanged.Subscribe(this, &LevelManager::OnLevelStateChanged);
    Delegates::OnGamePaused.Subscribe(this, &LevelManager::OnPaused);
    // Registered under the LevelUIs base pointer, so OnDisable has to pass the same cast to name
    // the same subscriber.
    Delegates::OnCarRefresh.Subscribe(static_cast<LevelUIs*>(this), &LevelUIs::OnCarRefresh);
    Delegates::OnReplayStateChanged.Subscribe(this, &LevelManager::OnReplayStateChanged);
}

void LevelManager::OnDisable() {
    Delegates::OnLevelStateChanged.Unsubscribe(this, &LevelManager::OnLevelStateChanged);
    Delegates::OnGamePaused.Unsubscribe(this, &LevelManager::OnPaused);
    Delegates::OnCarRefresh.Unsubscribe(static_cast<LevelUIs*>(this), &LevelUIs::OnCarRefresh);
    Delegates::OnReplayStateChanged.Unsubscribe(this, &LevelManager::OnReplayStateChanged);
}

// A rejected duplicate is destroyed while the real manager lives on, so Instance is cleared only
// by its owner.
void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Tied to VehicleController's constant: moving that slot moves the level manager along with it.
int LevelManager::executionOrder() const { return VehicleController::kSlotExecutionOrder; }

// Player is created before the mode is looked at, so a scene without a mode has a Player object
// too, only without a car. FindPlayer writes to Player untested and depends on this.
void LevelManager::PrepareGameForMode() {
    Player = std::make_unique<PlayerComponent>();
    const ModeClass mode = CurrentGameMode();
    // A track scene shown without a race (no mode chosen) stays as it was built.
    if (mode == ModeClass::None) return;
    auto startLights = [this] { ShowCounter(false); };
    bool ready = true;
    switch (mode) {
    // The vehicle comes from the course, not from the user's inventory. GameReady is left to
    // SelectAndStartCourse and SelectAndWatchDemo, so no race data is prepared at this point. A
    // scene without a LicenseManager ends in an exception.
    case ModeClass::LicenseMode: {
        const LicenseCourse* course = Game() ? Game()->currentLicenseCourse() : nullptr;
        Player->vehicleData = course && Game() ? Game()->GetVehicleById(course->vehicleId) : nullptr;
        if (!licenseManager)
            if (GameObject* lm = GameObject::FindWithTag("LicenseManager")) licenseManager = lm->GetComponent<LicenseManager>();
        if (!licenseManager) throw MissingComponentError("License manager sahnede yok");
        licenseManager->gameObject()->SetActive(true);
        licenseManager->Set(licenseUIManager.get());
        Player->spawnpoint = licenseManager->Spawnpoint();
        SpawnPlayer();
        PrepareCameraWithSettings();
        // The callback can run later, when the interstitial closes, so it holds its own Ref to the
        // manager and tests it before use.
        Ref<LicenseManager> lm = licenseManager;
        AfterInterstitial([lm] {
            if (lm) lm->ShowCourseDetail();
        });
        break;
    }
    case ModeClass::Career:
    case ModeClass::Training:
        // The order matters: CacheSpawnpoints sets the player's start before SpawnPlayer places
        // the car and leaves the other points for SpawnAIs. GameReady follows the opponents so
        // that its Ranking includes them.
        CacheSpawnpoints();
        FindPlayer();
        if (!Player->vehicleData) {
            ready = false;
            break;
        }
        SpawnPlayer();
        PrepareCameraWithSettings();
        if (mode == ModeClass::Career) SpawnAIs();
        GameReady();
        AfterInterstitial(startLights);
        break;
    case ModeClass::Arena:
        CacheArenaCheckSpawnpoints();
        CacheSpawnpoints();
        FindPlayer();
        if (!Player->vehicleData) {
            ready = false;
            break;
        }
        SpawnPlayer();
        PrepareCameraWithSettings();
        SpawnCheckpoint();
        GameReady();
        AfterInterstitial(startLights);
        break;
    default:
        break;
    }
    if (!ready) {
        // Neither the current vehicle nor the default one is in the catalogue: no race.
        Log::Error("level: no vehicle to drive, back to the menu");
        if (Game()) Game()->BackToMainMenu(0);
    }
    CacheReplayCamPoints();
    CacheSigns();
}

// The grid is the children of the tagged object's parent. The first becomes the player's start and
// leaves the list: of points P0 to P3 the player gets P0, and P1 to P3 remain for opponents. An
// empty grid leaves the player's spawnpoint as it was.
void LevelManager::CacheSpawnpoints() {
    m_spawnpoints.clear();
    GameObject* tagged = GameObject::FindWithTag("Respawn");
    Transform* parent = tagged ? tagged->transform()->parent() : nullptr;
    for (Transform* t : Custom::GetChildren(parent)) m_spawnpoints.emplace_back(t);
    if (m_spawnpoints.empty()) return;
    if (Player) Player->spawnpoint = m_spawnpoints.front();
    m_spawnpoints.erase(m_spawnpoints.begin());
}

// Without the tagged parent the list keeps its contents; with it the list is rebuilt from empty,
// so a repeated call adds no duplicates.
void LevelManager::CacheArenaCheckSpawnpoints() {
    GameObject* parent = GameObject::FindWithTag("ArenaCheckSpawnpointsParent");
    if (!parent) return;
    arenaCheckpointSpawns.clear();
    for (Transform* t : Custom::GetChildren(parent->transform())) arenaCheckpointSpawns.emplace_back(t);
}

// Builds the car from vehicleData and attaches it to Player. Without a vehicle or a usable
// template it returns before Player is touched. Controller, recorder and replayer are added only
// where the template lacks them, so one that brings its own keeps it.
void LevelManager::SpawnPlayer() {
    const Vehicle* vehicle = Player ? Player->vehicleData : nullptr;
    if (!vehicle) return;
    const Prefab* prefab = Prefab::Find(vehicle->playerPrefab);
    GameObject* car = prefab ? Custom::CreateObject(prefab) : nullptr;
    if (!car) {
        Log::Error("level: no car template '" + vehicle->playerPrefab + "' for " + vehicle->vehicleId);
        return;
    }
    // The templates carry no controller: the spawned body becomes a driven car here.
    if (!car->GetComponent<VehicleController>())
        CarSetup::Apply(car, vehicle->currentSpec.technicSpec, CurrentGameMode() == ModeClass::Arena);
    // The player's car records its run and plays it back in the replay.
    if (!car->GetComponent<ObjectRecorder>()) car->AddComponent<ObjectRecorder>();
    if (!car->GetComponent<ObjectReplayer>()) car->AddComponent<ObjectReplayer>();
    // Player must refer to the new car before the calls below, which initialise, place and style
    // it.
    Player->go = car;
    Player->Self = car->transform();
    // The catalogue record keeps the camera anchors of the car in force.
    const_cast<Vehicle*>(vehicle)->cameraSettings.Init(car->transform());
    Player->Initialize();
    Player->Reset();
    Player->Reposition();
    Player->Reset();
    // userVehicle is filled by FindPlayer, which the licence branch does not call; without it an
    // empty style id is passed.
    Player->SetStyle(userVehicle ? userVehicle->currentStyleId : std::string());
    SubscribeRacer(Player->controller.get());
}

// Null and already listed racers are ignored. A racer listed twice would take two places in
// Ranking and push those behind it one rank down.
void LevelManager::SubscribeRacer(IRacer* racer) {
    if (!racer) return;
    for (IRacer* r : racers)
        if (r == racer) return;
    racers.push_back(racer);
}

// Spawn points are used up as they are dealt, so a later call does not spawn again: it shows,
// repositions and re-enables the opponents already in ais.
void LevelManager::SpawnAIs() {
    if (!HasAIs()) return;
    if (!ais.empty()) {
        for (auto& ai : ais) {
            if (!ai) continue;
            ai->Show();
            ai->Reposition();
            if (ai->aiController) ai->aiController->setEnabled(true);
        }
        return;
    }
    VehicleDB* db = Game() ? Game()->vehicleDB() : nullptr;
    const Prefab* ghost = db ? Prefab::Find(db->ghostPrefab) : nullptr;
    std::vector<Ref<Transform>>* points = Spawnpoints();
    if (!db || !ghost || !points) {
        Log::Error("content: no opponent car template for a career race");
        return;
    }
    // The catalogue's list is shuffled in place and then read from entry 0 upward, which deals
    // random bodies without using one entry twice.
    KelLib::Utils::ArrayUtil::Shuffle(db->ghostMeshes);
    for (int i = 0; i < kOpponents; ++i) {
        Ref<Transform> spawn;
        // Points are taken from the back, and empty references are skipped. With P1 to P3 left,
        // opponent 0 gets P3, opponent 1 gets P2 and opponent 2 gets P1. With two points, the pass
        // for i = 2 finds none and logs room for 2 of 3.
        while (!spawn && !points->empty()) {
            spawn = points->back();
            points->pop_back();
        }
        if (!spawn || i >= static_cast<int>(db->ghostMeshes.size())) {
            // Spawn what fits: the scene or the catalogue is short of opponents.
            Log::Error("content: room for " + std::to_string(i) + " of " + std::to_string(kOpponents) +
                       " opponents (spawn points or opponent meshes missing)");
            break;
        }
        auto slot = std::make_unique<AIComponent>();
        slot->spawnpoint = spawn;
        // The opponent's car with its AI driver (added when the template has none).
        Ghost* driver = KelLib::Utils::HierarchyUtil::Create<Ghost>(ghost, nullptr, true);
        GameObject* car = driver ? driver->gameObject() : nullptr;
        slot->aiController = driver;
        slot->go = car;
        slot->Self = car ? car->transform() : nullptr;
        // The dealt body; a name without a mesh keeps the template's body.
        slot->mesh = MeshLibrary::Find(db->ghostMeshes[i]);
        if (!slot->mesh) {
            Log::Error("content: no opponent mesh '" + db->ghostMeshes[i] + "'");
            if (MeshFilter* filter = car ? car->GetComponentInChildren<MeshFilter>(true) : nullptr)
                slot->mesh = filter->sharedMesh();
        }
        slot->Reset();
        slot->Reposition();
        // Spreads the factor over the field: 0.80, 0.85 and 0.90 for i = 0, 1 and 2.
        slot->speedFactor = 0.8f + 0.05f * static_cast<float>(i);
        slot->ModeSettings();
        // In other missions the opponents stay out of racers, so Ranking does not place the player
        // against them.
        if (Mission() == MissionType::Classic) SubscribeRacer(slot->aiController.get());
        ais.push_back(std::move(slot));
    }
}

// runVehicleId has priority over the user's current vehicle, and the default steps in when the
// choice is not in the catalogue. The result can still be null, which PrepareGameForMode tests
// before spawning. userVehicle receives a copy of the owned record, or a blank one for a car the
// user does not own.
void LevelManager::FindPlayer() {
    if (!Game()) return;
    const Vehicle* vehicle = nullptr;
    if (!Game()->runVehicleId.empty()) {
        // A development run drives another catalogue car without touching the inventory.
        vehicle = Game()->GetVehicleById(Game()->runVehicleId);
        const UserVehicle* owned = Game()->GetUserVehicleById(Game()->runVehicleId);
        userVehicle = std::make_unique<UserVehicle>(owned ? *owned : UserVehicle());
    } else {
        const UserVehicle* current = Game()->GetUserCurrentVehicle();
        userVehicle = std::make_unique<UserVehicle>(current ? *current : UserVehicle());
        vehicle = Game()->GetUserCurrentVehicleDetails();
    }
    if (!vehicle) {
        const std::string& fallback = Game()->defaultVehicle();
        const std::string& wanted = Game()->runVehicleId.empty() ? Game()->vehicleInventory.currentVehicleId : Game()->runVehicleId;
        // A new profile owns no car yet: that is expected, not an error.
        if (wanted.empty()) Log::Info("level: no vehicle selected, driving the default '" + fallback + "'");
        else Log::Error("level: vehicle '" + wanted + "' is not in the catalogue, driving the default '" + fallback + "'");
        vehicle = Game()->GetVehicleById(fallback);
    }
    Player->vehicleData = vehicle;
}

// The camera is looked up once and kept, while its settings are applied on each call, since
// GameReady comes through here for every new run.
void LevelManager::PrepareCameraWithSettings() {
    if (!vehicleCamera)
        if (GameObject* cam = GameObject::FindWithTag("MainCamera")) vehicleCamera = cam->GetComponentInParent<VehicleCamera>();
    if (vehicleCamera) vehicleCamera->DoCameraSettings(Player.get());
}

// The whole GameData object is replaced, so no timer, score or cup of the last run carries over. A
// raw pointer kept to the old Data is invalid afterwards.
void LevelManager::PrepareGameData() {
    Data = std::make_unique<GameData>();
    Data->Initialize(Mission(), TargetScore(), CountDownTimerStartVal(), GoldScore(), SilverScore(), BronzeScore());
    resultEvaluated = false;
}

// With the option on, licence mode shows the object even in a demonstration, while the other modes
// hide it there. With the option off it is hidden in every mode.
void LevelManager::SetAssistState() {
    if (!assist) assist = GameObject::FindWithTag("Assist");
    if (!assist) return;
    const bool on = Game() && Game()->options.assist;
    bool active = false;
    if (on) active = CurrentGameMode() == ModeClass::LicenseMode || (Player && !Player->demo);
    assist->SetActive(active);
}

// Common entry to a run in every mode. Ranking stays last because it writes the player's place
// into Data: run before PrepareGameData, the rank would land in the object about to be discarded.
void LevelManager::GameReady() {
    ChangeLevelState(LevelState::Initialize);
    if (Game()) Game()->IncreaseGameCount();
    PrepareCameraWithSettings();
    PrepareGameData();
    SetAssistState();
    Ranking();
}

// Matches on the car's GameObject, so the player's component finds no opponent and yields null, as
// a null comp does.
AIComponent* LevelManager::FindAIComponent(const VehicleComponent* comp) const {
    return comp ? FindAIComponent(comp->go.get()) : nullptr;
}

AIComponent* LevelManager::FindAIComponent(const GameObject* go) const {
    for (const auto& ai : ais)
        if (ai && ai->go.get() == go) return ai.get();
    return nullptr;
}

ModeClass LevelManager::CurrentGameMode() const { return Game() ? Game()->currentGameMode() : ModeClass::None; }

std::vector<Ref<Transform>>* LevelManager::Spawnpoints() {
    // A licence scene has no spawn grid: each course object keeps its own start.
    if (CurrentGameMode() == ModeClass::LicenseMode) return nullptr;
    return &m_spawnpoints;
}

const Vehicle* LevelManager::VehicleData() const { return Player ? Player->vehicleData : nullptr; }
VehicleController* LevelManager::Car() const { return Player ? Player->controller.get() : nullptr; }
Transform* LevelManager::CarTransform() const { return Player ? Player->Self.get() : nullptr; }
bool LevelManager::IsDrifting() const { return Car() && Car()->IsDrifting(); }
bool LevelManager::driftFailed() const { return Car() && Car()->DriftFailed; }

// Null covers both a missing cupObj and one without a Cup3D, so callers need a single test. A
// component once found is kept in m_cup.
Cup3D* LevelManager::Cup() {
    if (!cupObj) return nullptr;
    if (!m_cup) m_cup = cupObj->GetComponent<Cup3D>();
    return m_cup.get();
}

namespace {
// Without level values the getters below fall back to a Classic mission and to 0 for the target
// and the cup scores.
const LevelValues* Values() { return Game() ? Game()->levelValues() : nullptr; }
}  // namespace

MissionType LevelManager::Mission() const { return Values() ? Values()->missionType : MissionType::Classic; }
float LevelManager::TargetScore() const { return Values() ? Values()->GetTargetScore() : 0.0f; }
float LevelManager::GoldScore() const { return Values() ? Values()->goldCup.score : 0.0f; }
float LevelManager::SilverScore() const { return Values() ? Values()->silverCup.score : 0.0f; }
float LevelManager::BronzeScore() const { return Values() ? Values()->bronzeCup.score : 0.0f; }
float LevelManager::CountDownTimerStartVal() const { return Game() ? Game()->levelCountDownTimer() : 0.0f; }

// Reads 0 without Data. The timer can end a little below zero, and -0.01 rounds to 0 as well.
int LevelManager::CountDownTimer() const {
    // Halves go to the even number (2.5 -> 2, 3.5 -> 4).
    return Data ? Math::RoundToInt(Data->countDownTimer) : 0;
}
