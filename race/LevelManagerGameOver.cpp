/*
 * Starts a race in its mode and settles it when it ends. ModeStarted activates the cars and starts
 * recorders or replays; crossing the finish or ending a replay moves the level to GameOver.
 * ModeGameOver then works out the result once, guarded by resultEvaluated, pays the money, submits
 * scores, commits the records and starts GameOverEffect. Licence runs and replays leave these
 * paths early, so they are neither paid nor ranked here. The achievement helpers at the end sort
 * the open achievements by when they are checked.
 */
#include <exception>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "foundation/AudioController.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/LevelValues.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/Operation.h"
#include "foundation/Track.h"
#include "foundation/Vehicle.h"
#include "race/Cup3D.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseManager.h"
#include "services/Analytics.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
GameManager* Game() { return GameManager::Instance; }

// Seconds between two recorded samples of a race.
constexpr float kRecordInterval = 0.12f;

// Sends an analytics event when the analytics object exists; its failures never reach the race.
template <class F>
void Report(F&& send) {
    // The callable runs before Report returns or not at all, so callers may capture locals by
    // reference.
    if (!Analytics::Instance) return;
    try {
        send(*Analytics::Instance);
    } catch (const std::exception& e) {
        Log::Warning(std::string("analytics: ") + e.what());
    }
}

// The leaderboard type the mission scores on, if any.
std::optional<ScoreType> MissionScoreType(MissionType mission) {
    if (mission == MissionType::Drift) return ScoreType::Drift;
    if (mission == MissionType::TimeTrial) return ScoreType::TimeTrial;
    // An empty result equals no board's type, so such a mission sets no new best in ModeGameOver.
    return std::nullopt;
}

std::string TrackScene() { return Game() ? Game()->levelTrackName() : std::string(); }
}  // namespace

// A replay leaves through a demo branch before any recorder is started, so watching a run does not
// begin a new recording. Arena races start no recorder either.
void LevelManager::ModeStarted() {
    if (!Player) return;
    const ModeClass mode = CurrentGameMode();
    if (mode == ModeClass::LicenseMode) {
        if (Player->demo) {
            Player->StartReplay();
            return;
        }
        // The car drives from the course's own start node.
        const LicenseCourseObj* course = licenseManager ? licenseManager->currentCourseObj.get() : nullptr;
        // Without a course the car starts from node 0.
        Player->SetActive(true, course ? course->startWaypointIndex : 0);
        // A course without a demonstration records the player's run (it can become one).
        if (Game() && !Game()->licenseCourseRecorded())
            if (ObjectRecorder* recorder = Player->recorder.get()) {
                recorder->setEnabled(true);
                recorder->StartNewRecording(kRecordInterval);
            }
        if (licenseGhost) licenseGhost->StartPlayback();
        const License* license = Game() ? Game()->currentLicense() : nullptr;
        const LicenseCourse* current = Game() ? Game()->currentLicenseCourse() : nullptr;
        const std::string name = license ? license->licenseName : std::string();
        // Counted from one; 0 means no current course.
        const int number = current ? current->index + 1 : 0;
        Report([&](Analytics& a) { a.LisansBasladi(name, number); });
        return;
    }
    Player->SetActive(true, 0);
    if (Player->demo) {
        resultEvaluated = false;  // a replay closes with its own game over
        Player->StartReplay();
        for (auto& ai : ais)
            if (ai && ai->demo) ai->StartReplay();  // those without a run sit the replay out
        return;
    }
    ObjectRecorder* recorder = Player->recorder.get();
    if (mode == ModeClass::Career) {
        // The handle is kept because ModeGameOver stops the signs with it.
        signsRoutine_ = StartCoroutine(ShowSigns());
        if (recorder) recorder->StartNewRecording(kRecordInterval);
        // Comes before MoveAIs, so the recorders are already running when the opponents are
        // activated.
        StartAIRecording();
        MoveAIs();
    } else if (mode == ModeClass::Training) {
        if (recorder) recorder->StartNewRecording(kRecordInterval);
        signsRoutine_ = StartCoroutine(ShowSigns());
    }
    const std::string vehicleId = VehicleData() ? VehicleData()->vehicleId : std::string();
    Report([&](Analytics& a) { a.OyunBasladi(std::string(ModeClassName(mode)), TrackScene(), vehicleId); });
}

void LevelManager::StartAIRecording() {
    // recordAIForReplay also steers WatchReplayButton, which removes the opponents when it is off,
    // so there is no use in recording them then.
    if (!HasAIs() || ais.empty() || !recordAIForReplay) return;
    for (auto& ai : ais)
        if (ai && ai->recorder) ai->recorder->StartNewRecording(kRecordInterval);
}

void LevelManager::StopAIRecording() {
    // The same conditions as in StartAIRecording, so the recorders started there are the ones
    // stopped.
    if (!HasAIs() || ais.empty() || !recordAIForReplay) return;
    for (auto& ai : ais)
        if (ai && ai->recorder) ai->recorder->Stop();
}

void LevelManager::MoveAIs() {
    if (!HasAIs() || ais.empty()) return;
    const bool demo = Player && Player->demo;
    for (auto& ai : ais) {
        if (!ai) continue;
        ai->demo = demo;
        Ghost* driver = ai->aiController.get();
        if (demo) {
            if (driver) {
                // The driver is switched off so that the replayer alone moves the car.
                driver->Active = false;
                driver->setEnabled(false);
            }
            if (ObjectReplayer* replayer = ai->replayer.get()) {
                // The car is put back before playback begins.
                replayer->Reposition();
                replayer->StartPlayback();
            }
        } else {
            if (driver) driver->setEnabled(true);
            ai->SetActive(true, 0);
        }
    }
}

void LevelManager::OnFinishTriggered() {
    const bool demo = Player && Player->demo;
    if (CurrentGameMode() == ModeClass::LicenseMode) {
        if (AudioController::Instance) AudioController::Instance->GameOver();
        // A demonstration crossing the line does not count as the player's finish; its end arrives
        // through OnReplayStateChanged.
        if (!demo) OnLicenseFinished();
        return;
    }
    // Crossing the line before the start or after the end changes nothing.
    if (!demo && !IsPlayingState()) return;
    if (AudioController::Instance) AudioController::Instance->GameOver();
    ChangeLevelState(LevelState::GameOver);
}

void LevelManager::OnReplayStateChanged(ReplayState replayState) {
    // Paused and Playbacking pass by; they do not end anything.
    if (replayState != ReplayState::Aborted && replayState != ReplayState::PlaybackFinished) return;
    if (!Player || !Player->demo) return;
    if (CurrentGameMode() != ModeClass::LicenseMode) {
        ChangeLevelState(LevelState::GameOver);
        return;
    }
    // The end of a licence demonstration: it counts as a gold run; a course already passed
    // moves on, any other returns to its detail window.
    if (levelState != LevelState::Started) return;
    ChangeLevelState(LevelState::GameOver);
    // Set before the course windows are opened.
    if (Data) Data->gameTime = GoldScore();
    const LicenseCourse* course = Game() ? Game()->currentLicenseCourse() : nullptr;
    if (course && course->completed) GoToNextCourse();
    else if (licenseManager) licenseManager->ShowCourseDetail();
}

// The order matters: inputs and panel first, for all modes; then the exits for licences and
// replays; then the result, the money, the scores and the commit, each using what the step before
// left in Data.
void LevelManager::ModeGameOver() {
    const ModeClass mode = CurrentGameMode();
    if (Player) Player->LockInputs(mode != ModeClass::Arena);
    // Read now, while the recorder still has a second to run.
    replayExists = Player && Player->ReplayDataRecorded();
    StopCoroutine(signsRoutine_);
    IngamePanelActive(false);
    if (mode == ModeClass::LicenseMode) return;
    if (Player && Player->demo) {
        // A replay shows the outcome again from the success its race left behind, and pays
        // nothing.
        StartCoroutine(GameOverEffect(success));
        return;
    }
    // The result is evaluated once per race, whatever calls this again.
    if (resultEvaluated || !Data) return;
    // Set before the work starts, so a repeated call cannot pay twice. ArenaUpdate also reads it
    // and stops the countdown.
    resultEvaluated = true;

    // The recording goes on for one more second, so the replay also covers the moments after the
    // finish.
    Timing::CallDelayed(
        1.0f,
        [this] {
            // Asked again because a second has passed since the call was queued.
            if (!Player) return;
            if (ObjectRecorder* recorder = Player->recorder.get()) recorder->Stop();
            StopAIRecording();
        },
        this);

    GameManager* gm = Game();
    // The race's records (ranks, events, money, statistics) reach the disk together or not at all.
    SaveTransaction saves(SaveStore::Main());
    bool firstCup = false;
    switch (mode) {
    case ModeClass::Career: {
        // wonCup, rank and completed are read only after these three calls.
        Data->GameOver();
        Data->CheckCompleted();
        Data->CheckCup();
        const std::string eventId = gm ? gm->currentEventId() : std::string();
        if (Data->wonCup && gm) {
            // Must be asked before AddEventRank, which would make the rank look already won. Only
            // a rank that is new for this event earns cup money.
            firstCup = !gm->HasEventRank(eventId, Data->rank);
            if (firstCup) gm->AddEventRank(eventId, Data->rank);
        }
        success = Data->completed;
        if (success && gm) gm->CompleteCurrentEvent();
        // Without a career database both stay -1 and are reported as 0, because one is added when
        // sending.
        int season = -1, event = -1;
        if (gm && gm->careerDB()) {
            season = gm->careerDB()->GetIndex(gm->currentSeasonId());
            event = gm->careerDB()->GetEventIndex(season, eventId);
        }
        const std::string rank = Data->Rank();
        Report([&](Analytics& a) { a.KariyerOyunBitti(season + 1, event + 1, rank, success); });
        break;
    }
    case ModeClass::Training: {
        Data->GameOver();
        Data->CheckCup();
        // Training keeps no earlier ranks, so each cup won counts as a first one and is paid.
        success = firstCup = Data->wonCup;
        const std::string result = Data->ToString();
        Report([&](Analytics& a) { a.TrainingBitti(TrackScene(), result); });
        break;
    }
    case ModeClass::Arena: {
        const float perCheckpoint = gm ? gm->moneyPerCheckpoint() : 100.0f;
        // With the fallback of 100 per checkpoint, 7 checkpoints give 700.
        Data->checkpointMoney = Math::RoundToInt(static_cast<float>(Data->totalCheckpoints) * perCheckpoint);
        Data->money += Data->checkpointMoney;
        // An arena run has no win, so GameOverEffect takes its losing branch.
        success = false;
        const std::string result = Data->ToString();
        Report([&](Analytics& a) { a.ArenaBitti(TrackScene(), result); });
        break;
    }
    default:
        break;
    }

    // Race money.
    const float perDrift = gm ? gm->moneyPerDrift() : 0.1f;
    const float driftFactor = gm ? gm->modDriftParaCarpan() : 1.0f;
    // Rounded up: with the fallbacks, a drift total of 1234 gives 1234 * 0.1 * 1 = 123.4, paid as
    // 124.
    Data->driftMoney = Math::CeilToInt(Data->totalDrift * perDrift * driftFactor);
    Data->money += Data->driftMoney;
    if (gm) gm->statics.SetTotalDistance(Data->distance);
    const LevelValues* values = gm ? gm->levelValues() : nullptr;
    // A cup already won in an earlier race falls to the random amount below, as does a lost race.
    if (firstCup && values) {
        Data->cupMoney = values->GetCupMoney(Data->cup);
        Data->money += Data->cupMoney;
    } else {
        // The upper bound is exclusive, so this adds 100 to 799.
        Data->money += Random::Range(100, 800);
    }
    const int cap = gm ? gm->modeMaxMoney() : 50000;
    // The cap applies to the sum only. With a cap of 50000 a total of 50200 pays 50000, while the
    // checkpoint, drift and cup parts keep their full amounts.
    if (Data->money > cap) Data->money = cap;
    if (gm) gm->UpdateMoney(Data->money, PriceType::Money, Operation::Add);

    // Leaderboards: the best known score goes to each board; only the board of the mission's own
    // type can take this race's score as a new best.
    const std::string scene = TrackScene();
    if (const Track* track = gm ? gm->currentTrack() : nullptr) {
        const bool signedIn = gm->IsGsLoggedIn();
        const std::optional<ScoreType> own = MissionScoreType(Data->missionType);
        for (const Leaderboard& board : track->leaderboards) {
            // Other score types have no value in this race to compare or convert.
            if (board.scoreType != ScoreType::Drift && board.scoreType != ScoreType::TimeTrial) continue;
            // Still the best from before this race, because UpdateStatics runs after the loop.
            float best = gm->statics.GetBestScore(board.scoreType, scene);
            if (own == board.scoreType) {
                Data->SetHiScore(board.scoreType, best);
                // isHiScore is the outcome of the SetHiScore call just above. A new best replaces
                // the stored one for the submission.
                if (Data->isHiScore) best = board.scoreType == ScoreType::Drift ? Data->totalDrift : Data->gameTime;
            }
            // Comes after the comparison, so a player who is not signed in still gets the new best
            // marked.
            if (!signedIn || best <= 0) continue;
            // Drift is cut to whole points, 1234.9 becoming 1234, and times are converted by
            // Custom::Time2Long. A drift below 1 becomes 0 and is not sent.
            const int64_t score = board.scoreType == ScoreType::Drift ? static_cast<int64_t>(best) : Custom::Time2Long(best);
            if (score > 0) gm->social.gameServices->SubmitScore(score, board.androidId, false);
        }
    }
    if (gm) gm->UpdateStatics(gm->currentGameMode(), scene, *Data);
    // One commit ends the transaction either way. It comes after the last record is written and
    // before the effect, so the result screen opens on a settled result.
    if (gm) gm->CommitProfileChange(saves);
    else saves.Commit();
    StartCoroutine(GameOverEffect(success));
}

// Runs as a coroutine because the winning side waits between its sounds. Both sides call
// GameOver(), the winning one only after that wait.
Routine LevelManager::GameOverEffect(bool won) {
    if (AudioController* audio = AudioController::Instance) audio->DecreaseLevelSoundtrackVolume(true, 0.1f);
    if (vehicleCamera) vehicleCamera->GameOver();
    if (won) {
        if (AudioController* audio = AudioController::Instance) audio->Finished(true);
        // Real time, so a slowed or stopped time scale cannot hold up the results.
        co_await WaitForSecondsRealtime{0.1f};
        // Fetched again, since the controller may have gone during the wait.
        if (AudioController* audio = AudioController::Instance) audio->CrowdClamping(true);
        GameOver();
        Cup3D* cup = Cup();
        // The cup is set before its object is shown, so the previous one never appears.
        if (cup && Data && Data->wonCup) {
            cup->SetCup(Data->cup);
            cupObj->SetActive(true);
        } else {
            HideCup();
        }
    } else {
        if (AudioController* audio = AudioController::Instance) audio->GameOver(true);
        HideCup();
        Time::setTimeScale(1);
        GameOver();
    }
}

void LevelManager::HideCup() {
    if (cupObj) cupObj->SetActive(false);
}

void LevelManager::PrepareAchievements() {
    // Emptied before the manager is checked, so without one both lists end up empty rather than
    // stale.
    runtimeAchievements.clear();
    gameOverAchievements.clear();
    GameManager* gm = Game();
    if (!gm) return;
    const ModeClass mode = CurrentGameMode();
    for (const Achievement& a : gm->achievements()) {
        // An achievement with mode None belongs to all modes.
        if (a.completed || (a.mode != ModeClass::None && a.mode != mode)) continue;
        for (const AchieveCondition& c : a.conditions) {
            // Conditions checked at other times are passed over; an achievement with only those
            // enters neither list.
            if (c.checkTime != AchievementCheckTime::Runtime && c.checkTime != AchievementCheckTime::GameOver) continue;
            // The catalogue owns the achievements; the lists point into it.
            Achievement* entry = const_cast<Achievement*>(&a);
            (c.checkTime == AchievementCheckTime::Runtime ? runtimeAchievements : gameOverAchievements).push_back(entry);
            // The first matching condition decides, so an achievement is listed once. With
            // conditions GameOver then Runtime it goes to gameOverAchievements alone.
            break;
        }
    }
}

// The user's score stands on the left of each comparison: Kucuk with a user score of 3 against 5
// is true. Boolean looks at the two flags and ignores the scores.
bool LevelManager::CompareAchievementCondition(float m_achievementScore, float m_userScore, bool m_achievementBool,
                                               bool m_userBool, CustomOperator comparer) {
    switch (comparer) {
    // Exact float equality with no tolerance, so it suits whole counts better than measured times.
    case CustomOperator::Esit: return m_userScore == m_achievementScore;
    case CustomOperator::Kucuk: return m_userScore < m_achievementScore;
    case CustomOperator::KucukEsit: return m_userScore <= m_achievementScore;
    case CustomOperator::Buyuk: return m_userScore > m_achievementScore;
    case CustomOperator::BuyukEsit: return m_userScore >= m_achievementScore;
    case CustomOperator::Boolean: return m_userBool == m_achievementBool;
    }
    // Reached only by an operator value outside the cases above, which counts as not met.
    return false;
}
