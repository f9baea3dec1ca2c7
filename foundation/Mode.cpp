/*
 * Fills the level values of a race from the mode definition combined with a track, a career event
 * or a licence course. Score thresholds come from the track or course, while cup rewards, the
 * money cap and the drift multiplier come from the definition. Without a definition, rewards and
 * cap are 0 and the multiplier is 1. A licence race is built first and can then be switched
 * between courses with SelectCourse, which reuses the stored definition.
 */
#include "foundation/Mode.h"

#include "engine/core/Log.h"
#include "foundation/CareerEvent.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/ModeCore.h"
#include "foundation/Track.h"

namespace {
// The definition's cup money and money limits, or the record defaults without a definition.
int GoldMoney(const ModeCore* core) { return core ? core->goldCupMoney : 0; }
int SilverMoney(const ModeCore* core) { return core ? core->silverCupMoney : 0; }
int BronzeMoney(const ModeCore* core) { return core ? core->bronzeCupMoney : 0; }

void CopyCoreMoney(const ModeCore* core, LevelValues& values) {
    values.modeMaxMoney = core ? core->modeMaxMoney : 0;
    values.modDriftParaCarpan = core ? core->modDriftParaCarpan : 1.0f;
}

// The three cups: the given thresholds with the definition's rewards.
void SetCups(const ModeCore* core, LevelValues& values, float gold, float silver, float bronze) {
    values.goldCup = ScoreMoney(gold, GoldMoney(core));
    values.silverCup = ScoreMoney(silver, SilverMoney(core));
    values.bronzeCup = ScoreMoney(bronze, BronzeMoney(core));
}
}  // namespace

Mode::Mode(const ModeCore* core) : modeCore(core) {}

Mode::Mode(const Track& track, const ModeCore* core) {
    levelValues = std::make_shared<LevelValues>();
    LevelValues& lv = *levelValues;
    // Only an Arena definition gives a Drift race; any other type, or no definition, gives
    // TimeTrial.
    lv.missionType = (core && core->modeType == ModeClass::Arena) ? MissionType::Drift : MissionType::TimeTrial;
    lv.laps = 1;
    // A track the definition does not list leaves the countdown at the record's default.
    if (const ModeTrackInfo* info = core ? core->FindTrackInfo(track) : nullptr) lv.countDownTimer = info->startTime;
    lv.sceneName = track.sceneName;
    SetCups(core, lv, track.goldCupScore, track.silverCupScore, track.bronzeCupScore);
    CopyCoreMoney(core, lv);
    modeCore = core;
}

Mode::Mode(CareerEvent& careerEvent, const ModeCore* core) {
    careerSeasonId = careerEvent.seasonId;
    careerEventId = careerEvent.id;
    if (!careerEvent.levelValues) careerEvent.levelValues = std::make_shared<LevelValues>();
    // The pointer is shared, so the writes below also change the event's record. Its scene, laps
    // and cups stay as the event has them.
    levelValues = careerEvent.levelValues;
    levelValues->countDownTimer = 0;
    levelValues->missionType = MissionType::Classic;
    CopyCoreMoney(core, *levelValues);
    modeCore = core;
}

Mode::Mode(const ModeCore* core, License* license, LicenseCourse* course) {
    if (course) replayData = course->replayData;
    levelValues = std::make_shared<LevelValues>();
    LevelValues& lv = *levelValues;
    lv.sceneName = license ? license->sceneName : std::string();
    lv.laps = 1;
    lv.countDownTimer = 0;
    // Without a course all three thresholds are 0, but the definition's rewards still apply.
    if (course)
        SetCups(core, lv, course->goldCupScore, course->silverCupScore, course->bronzeCupScore);
    else
        SetCups(core, lv, 0, 0, 0);
    modeCore = core;
    CopyCoreMoney(core, lv);
    currentLicense = license;
    currentCourse = course;
}

void Mode::SelectCourse(LicenseCourse* m_course) {
    if (!m_course) {
        Log::Error("SelectCourse: no course");
        return;
    }
    // A null course has returned by now, leaving the previous course, run and values untouched.
    currentCourse = m_course;
    replayData = m_course->replayData;
    // A mode built empty or from a definition alone has no level values yet. Existing ones are
    // updated in place, so the scene name set from the licence survives.
    if (!levelValues) levelValues = std::make_shared<LevelValues>();
    LevelValues& lv = *levelValues;
    lv.missionType = MissionType::TimeTrial;
    lv.laps = 1;
    lv.countDownTimer = 0;
    SetCups(modeCore, lv, m_course->goldCupScore, m_course->silverCupScore, m_course->bronzeCupScore);
    CopyCoreMoney(modeCore, lv);
}
