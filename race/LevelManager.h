#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "foundation/Achievement.h"
#include "foundation/GameData.h"
#include "foundation/LevelState.h"
#include "foundation/MissionType.h"
#include "foundation/ModeClass.h"
#include "foundation/PriceGroup.h"
#include "foundation/ReplayState.h"
#include "foundation/UserOptions.h"
#include "profile/UserVehicle.h"
#include "race/LevelUIs.h"
#include "race/SignType.h"
#include "vehicles/race/AIComponent.h"
#include "vehicles/race/PlayerComponent.h"

class Collider;
class Cup3D;
class IRacer;
class LicenseCourseObj;
class LicenseManager;
class ObjectReplayer;
class ReplayCameraPoint;
class SignTrigger;
class Vehicle;
class VehicleCamera;
class VehicleController;
struct LicenseCourse;


/// Runs one race in a track scene: prepares it for the current mode (the player's car, the
/// opponents, the first arena checkpoint, the camera), drives the state machine and its timers,
/// drift chains and ranking, reacts to the track's triggers and closes the race at game over.
/// One instance per scene. Each concern lives in its own source file:
///   LevelManagerPreparation.cpp  creation, spawning, GameReady, read-only properties
///   LevelManagerStates.cpp       state machine, per-frame and per-step work, drift, ranking, pause, signs
///   LevelManagerGameOver.cpp     race start and end, money, leaderboards, statistics, game-over routine
///   LevelManagerArena.cpp        arena checkpoints, time-out and continue
///   LevelManagerLicense.cpp      licence courses
///   LevelManagerButtons.cpp      results and replay buttons, replay camera points, controls, quit analytics
class LevelManager : public LevelUIs {
public:
    static inline LevelManager* Instance = nullptr;

    LevelState levelState = LevelState::Initialize;
    std::unique_ptr<GameData> Data;
    bool recordAIForReplay = false;
    std::unique_ptr<PlayerComponent> Player;
    Ref<ObjectReplayer> licenseGhost;
    std::vector<std::unique_ptr<AIComponent>> ais;
    std::unique_ptr<UserVehicle> userVehicle;  // a copy of the player's owned record (empty in licence mode)
    Ref<VehicleCamera> vehicleCamera;
    std::vector<IRacer*> racers;  // the player's controller and ranked opponents, owned by their cars
    std::vector<Ref<Transform>> arenaCheckpointSpawns;
    Ref<Transform> checkpointFirstPos;
    Ref<Transform> checkpointObj;
    Ref<LicenseManager> licenseManager;
    Ref<GameObject> assist;
    std::vector<Ref<SignTrigger>> signs;
    std::vector<Ref<Transform>> m_spawnpoints;
    Ref<GameObject> cupObj;
    float startDriftDuration = 0.5f;
    float endDriftDuration = 1;
    bool isDrifting = false, driftStarted = false;
    float lastDriftTime = 0, driftStartCounter = 0;
    bool replayExists = false;
    Ref<Cup3D> m_cup;
    bool arenaRewardedCagrildi = false;
    int denendi = 0;
    float adTimer = 0;
    bool rewardedCekildi = false;
    bool rewardedReady = false;
    bool success = false;
    int deneme = 1;
    int licensePlayed = 0;
    int prevCourseIndex = 0;
    bool firstCheckpointSpawn = true;
    int ind = -1;
    float carpan = 1;
    Ref<Transform> lastCheckpont;
    float minMesafe = 14400;
    int currentReplayPointInd = 0;
    std::vector<Ref<ReplayCameraPoint>> replayCamPoints;
    bool replayCamPointsCached = false;
    Ref<GameObject> replayPointsParent;
    std::vector<Achievement*> runtimeAchievements, gameOverAchievements;
    std::vector<Ref<GameObject>> activeSignList;
    Ref<SignTrigger> currentSign;
    bool reported = false;

    // Preparation (LevelManagerPreparation.cpp).
    void PrepareGameForMode();
    void SpawnPlayer();
    void FindPlayer();
    void CacheSpawnpoints();
    void CacheArenaCheckSpawnpoints();
    void SpawnAIs();
    void PrepareCameraWithSettings();
    void SubscribeRacer(IRacer* racer);
    void PrepareGameData();
    void SetAssistState();
    void GameReady();
    AIComponent* FindAIComponent(const VehicleComponent* comp) const;
    AIComponent* FindAIComponent(const GameObject* go) const;
    void RequestGameOverRewarded(bool loaded) { rewardedReady = loaded; }

    ModeClass CurrentGameMode() const;
    bool HasAIs() const { return CurrentGameMode() == ModeClass::Career; }
    std::vector<Ref<Transform>>* Spawnpoints();
    const Vehicle* VehicleData() const;
    VehicleController* Car() const;
    Transform* CarTransform() const;
    bool IsDrifting() const;
    bool driftFailed() const;
    Cup3D* Cup();
    MissionType Mission() const;
    float TargetScore() const;
    float GoldScore() const;
    float SilverScore() const;
    float BronzeScore() const;
    float CountDownTimerStartVal() const;
    bool WonGoldCup() const { return Data && Data->WonGoldCup(); }
    bool WonSilverCup() const { return Data && Data->WonSilverCup(); }
    bool WonBronzeCup() const { return Data && Data->WonBronzeCup(); }
    int RacersNum() const { return static_cast<int>(racers.size()); }
    bool IsPlayingState() const { return levelState == LevelState::Started || levelState == LevelState::Timeout; }
    int CurrentRank() const { return Data ? Data->rank : 1; }
    float TotalTime() const { return Data ? Data->lapTimer : 0; }
    int CountDownTimer() const;
    int TotalCheckpoints() const { return Data ? Data->totalCheckpoints : 0; }
    float TotalDrift() const { return Data ? Data->totalDrift : 0; }
    int LevelMoney() const { return Data ? Data->money : 0; }

    // State machine (LevelManagerStates.cpp).
    void ChangeLevelState(LevelState state);
    void OnLevelStateChanged(LevelState state) { levelState = state; }
    void InitializeLevelAction() { ChangeLevelState(LevelState::Initialize); }
    void OnPaused(bool pause);
    void Ranking();
    void DriftEnded();
    void DriftFailed();
    void Drifting();
    void CacheSigns();
    void OnSignTriggered(SignType sign, int currentInd);
    Routine ShowSigns();
    void OnRewardedLoadFinish(bool ready);
    /// Generation of the pause in force; a deferred freeze acts only while it is unchanged.
    int pauseGeneration = 0;
    /// One physics step of the drift chain at game time `now` (s), `dt` seconds long.
    void DriftChainStep(float now, float dt);

    // Game over (LevelManagerGameOver.cpp).
    void ModeStarted();
    void ModeGameOver();
    void OnFinishTriggered();
    void OnReplayStateChanged(ReplayState replayState);
    Routine GameOverEffect(bool success);
    void StartAIRecording();
    void StopAIRecording();
    void MoveAIs();
    void HideCup();
    void PrepareAchievements();
    /// Compares a player's value with an achievement condition's threshold by `comparer`.
    static bool CompareAchievementCondition(float m_achievementScore, float m_userScore, bool m_achievementBool,
                                            bool m_userBool, CustomOperator comparer);
    /// Set once the race's result has been evaluated; reset by PrepareGameData and the replay start.
    bool resultEvaluated = false;

    // Arena (LevelManagerArena.cpp): checkpoints, time bonus, time-out and continue.
    void SpawnCheckpoint();
    /// A body entered the checkpoint: counts once per placement, for the player's car only.
    void OnCheckpointTriggered(const Collider* other);
    /// The checkpoint in place has not been counted yet.
    bool checkpointArmed = false;
    /// Frame of the last placement: the other colliders of the car that reached the previous
    /// one, reported in that frame, do not count for it.
    int checkpointPlacedFrame = -1;
    void ArenaUpdate();
    /// A rewarded video is ready for the game-over slot, or the player can pay the continue.
    bool CanContinuePlaying() const;
    /// 100 money per checkpoint reached (at least 100) in a time-out; 0 money otherwise.
    PriceGroup CalculateContinuePrice() const;
    /// Seconds a continue adds: the larger of 10 s and a tenth of the distance to the checkpoint.
    float CalculateContinueTime() const;
    /// The time-up window's pay button: pays and continues, or ends the race when unaffordable.
    void PurchaseContinue();
    /// Adds the continue time, closes the time-up window and restarts with the start lights.
    void ContinueGame();
    /// Switches the time-up window to its purchase mode when affordable, else ends the race.
    void SwichContinueToPayable();

    // Licence courses (LevelManagerLicense.cpp).
    void SelectAndStartCourse(LicenseCourseObj* obj);
    void SelectAndWatchDemo(LicenseCourseObj* obj);
    void SpawnLicensePlayer();
    void ResetPlayer();
    void SpawnLicenseGhost();
    void LicenseUpdate();
    void LicenseFixedUpdate();
    /// Fails the course when its time is beyond the bronze time (courses with a demonstration).
    void CheckLicenseState();
    /// A brake course's stop: exactly four wheels in the box passes, any other count fails.
    void CheckBakingState(int wheelCount);
    void OnLicenseFinished();
    void OnLicenseFailed();
    void GoToNextCourse();
    /// The licence manager's course objects (empty outside a licence scene).
    std::vector<Ref<LicenseCourseObj>>* CurrentCourseObjs();

    // Buttons, replay camera points, controls, quit analytics (LevelManagerButtons.cpp).
    void ExitButton();
    void ExitAction();
    void CareerNextButton();
    void GoCareerNextAction();
    void ReloadButton();
    void ReloadLevelAction();
    void WatchReplayButton();
    void PauseReplayButton();
    void UnpauseReplayButton();
    void ExitReplayButton();
    void CacheReplayCamPoints();
    void OnReplayTrigger();
    void ChangeInputControl(Control control);
    void ChangeDrivingAssistState(bool state);
    std::string SonEkran() const;
    std::string EkranDetay() const;
    void FixCamera() {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    /// Steps the cars before their wheels (VehicleController::kSlotExecutionOrder).
    int executionOrder() const override;

private:
    void CareerUpdate();
    void TrainingUpdate();
    Coroutine signsRoutine_;
};
