/*
 * Holds the current mode object and answers questions about it, giving neutral values such as 0,
 * an empty string or null when a part is absent. Menus first call CreateMode with a definition; a
 * later Create call then builds the full mode for a track, event or course, reusing the definition
 * stored in the mode it replaces. Every replacement destroys the previous mode, so pointers
 * obtained from levelValues() must not be kept across these calls.
 */
#include "foundation/GameBase.h"

#include "engine/ui/SpriteAtlas.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/ModeCore.h"
#include "foundation/Track.h"
#include "frontend/MenuManager.h"
#include "race/Arena.h"
#include "race/Career.h"
#include "race/LicenseMode.h"
#include "race/Training.h"

GameBase::GameBase() { Reset(); }

int GameBase::levelLaps() const { return levelValues() ? levelValues()->laps : 0; }

float GameBase::levelCountDownTimer() const { return levelValues() ? levelValues()->countDownTimer : 0.0f; }

std::string GameBase::levelTrackName() const { return levelValues() ? levelValues()->sceneName : std::string(); }

// 0 stands for unset, so a level cannot ask for a cap of 0: it gets 50000, while 20000 stays
// 20000.
int GameBase::modeMaxMoney() const {
    int v = levelValues() ? levelValues()->modeMaxMoney : 0;
    return v == 0 ? 50000 : v;
}

float GameBase::modDriftParaCarpan() const {
    float v = levelValues() ? levelValues()->modDriftParaCarpan : 0.0f;
    return v == 0.0f ? 1.0f : v;
}

// The track is looked up by scene name on each call, so it follows a change of level values
// without any cached pointer to refresh.
Track* GameBase::currentTrack() const {
    LevelValues* lv = levelValues();
    if (!lv || !trackDB()) return nullptr;
    auto it = TracksByName().find(lv->sceneName);
    return it == TracksByName().end() ? nullptr : it->second;
}

bool GameBase::isLoopTrack() const {
    Track* t = currentTrack();
    return t && levelValues() && t->isLoop;
}

bool GameBase::trackHasTunnel() const {
    Track* t = currentTrack();
    return t && levelValues() && t->hasTunnel;
}

// Without a licence or a licence database the result is 0, so an index of 0 alone does not prove
// that a licence is selected.
int GameBase::CurrentLicenseIndex() const {
    License* l = currentLicense();
    if (!l || !licenseDB()) return 0;
    return licenseDB()->GetIndexOf(l->id);
}

bool GameBase::licenseCourseRecorded() const {
    LicenseCourse* c = currentLicenseCourse();
    return c && c->replayData.exists();
}

bool GameBase::licenseHasAI() const {
    LicenseCourse* c = currentLicenseCourse();
    return c && !c->ais.empty();
}

// Also runs from the constructor, when the menu may not exist yet, hence the check on its
// instance.
void GameBase::Reset() {
    mode = std::make_unique<Mode>();
    mode->modeCore = nullptr;
    mode->levelValues = nullptr;
    m_isGameReady = false;
    if (MenuManager* mm = MenuManager::Instance) {
        mm->neededVehicleLevel = 0;
        MenuManager::selectedSeason = nullptr;
    }
}

// A null definition changes nothing. The ready flag is not touched here, because the track, event
// or course is still to be chosen.
void GameBase::CreateMode(const ModeCore* core) {
    if (!core) return;
    switch (core->modeType) {
        case ModeClass::Career: mode = std::make_unique<Career>(core); break;
        case ModeClass::Arena: mode = std::make_unique<Arena>(core); break;
        case ModeClass::Training: mode = std::make_unique<Training>(core); break;
        case ModeClass::LicenseMode: mode = std::make_unique<LicenseMode>(core); break;
        default: break;  // Rally, Offroad, Asphalt and the rest only pick a loading background
    }
}

void GameBase::CreateNewRegularGame(const Track& track) {
    // The definition must be fetched before the assignments below, since they destroy the mode it
    // is read from.
    const ModeCore* core = currentModeCore();
    ModeClass type = core ? core->modeType : ModeClass::None;
    if (type == ModeClass::Training) mode = std::make_unique<Training>(track, core);
    else if (type == ModeClass::Arena) mode = std::make_unique<Arena>(track, core);
    m_isGameReady = true;
}

void GameBase::CreateCareerGame(CareerEvent& careerEvent) {
    mode = std::make_unique<Career>(careerEvent, currentModeCore());
    mode->levelScore = "";
    m_isGameReady = true;
}

void GameBase::CreateLicenseGame(License* license, LicenseCourse* course) {
    mode = std::make_unique<LicenseMode>(currentModeCore(), license, course);
    mode->levelScore = "";
    m_isGameReady = true;
}

void GameBase::SelectCourse(LicenseCourse* course) {
    if (mode) mode->SelectCourse(course);
}

// Atlases are searched in list order, so the earlier one wins when two hold the same sprite name.
// The list keeps ownership of the result.
SpriteAtlas* GameBase::FindAtlasOfSprite(const std::string& spritename) const {
    for (const auto& atlas : Atlases())
        if (atlas && atlas->GetSprite(spritename)) return atlas.get();
    return nullptr;
}
