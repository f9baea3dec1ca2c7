#pragma once
#include <memory>
#include <string>

#include "foundation/Custom.h"
#include "foundation/GameSettings.h"
#include "foundation/Mode.h"
#include "foundation/ServerResponse.h"

class HttpRequest;
class ModeCore;
class Track;
class License;
struct CareerEvent;
struct LicenseCourse;

/// The game-state layer of the manager object: the current mode object, built step by step by
/// the menus (mode, then track, event or licence course) and read by the race.
class GameBase : public GameSettings {
public:
    GameBase();

    std::unique_ptr<Mode> mode;
    bool m_isGameReady = false;

    ModeClass currentGameMode() const { return mode ? mode->modeClass() : ModeClass::None; }
    bool isCareerMode() const { return currentGameMode() == ModeClass::Career; }
    bool isArenaMode() const { return currentGameMode() == ModeClass::Arena; }
    bool isTrainingMode() const { return currentGameMode() == ModeClass::Training; }
    bool isLicenseMode() const { return currentGameMode() == ModeClass::LicenseMode; }
    const ModeCore* currentModeCore() const { return mode ? mode->modeCore : nullptr; }
    /// The level values, or null without a mode or values.
    LevelValues* levelValues() const { return mode ? mode->levelValues.get() : nullptr; }
    int levelLaps() const;
    float levelCountDownTimer() const;
    std::string levelTrackName() const;
    std::string levelScoreText() const { return mode ? mode->levelScore : std::string(); }
    /// The level's money cap; 50000 when unset.
    int modeMaxMoney() const;
    /// The drift money multiplier; 1 when unset.
    float modDriftParaCarpan() const;
    /// The track of the level's scene name, or null.
    Track* currentTrack() const;
    bool isLoopTrack() const;
    bool trackHasTunnel() const;
    std::string currentSeasonId() const { return mode ? mode->careerSeasonId : std::string(); }
    std::string currentEventId() const { return mode ? mode->careerEventId : std::string(); }
    License* currentLicense() const { return mode ? mode->currentLicense : nullptr; }
    LicenseCourse* currentLicenseCourse() const { return mode ? mode->currentCourse : nullptr; }
    void setCurrentLicenseCourse(LicenseCourse* c) {
        if (mode) mode->currentCourse = c;
    }
    int CurrentLicenseIndex() const;
    bool licenseCourseRecorded() const;
    bool licenseHasAI() const;
    ReplayData currentReplayData() const { return mode ? mode->replayData : ReplayData(); }
    void setCurrentReplayData(const ReplayData& d) {
        if (mode) mode->replayData = d;
    }
    bool isGameReady() const { return m_isGameReady; }
    void setIsGameReady(bool v) { m_isGameReady = v; }

    /// A plain mode with no definition; clears the menu's career selection.
    void Reset();
    /// A mode of the class the definition names (core only); other classes keep the mode.
    void CreateMode(const ModeCore* modeCore);
    void CreateNewRegularGame(const Track& track);
    void CreateCareerGame(CareerEvent& careerEvent);
    void CreateLicenseGame(License* license, LicenseCourse* course);
    void SelectCourse(LicenseCourse* course);
    bool HasCountDownTimer() const { return levelCountDownTimer() > 0; }
    /// The first atlas that holds the sprite, or null.
    SpriteAtlas* FindAtlasOfSprite(const std::string& spritename) const;

    // Checks of the game server's replies (each logs under the caller's category).
    /// True when the finished request failed and its reply must be dropped: no answer (with the
    /// connection message when `showMsg`), an empty body, or (when `includeServerError`) an
    /// error code of the server.
    static bool CheckWWError(const HttpRequest& request, Custom::DebugType debugType, bool showMsg,
                             bool includeServerError);
    /// True when the whole body is one of the server's error codes (its message shown when
    /// `showErrMsg` and the code has one).
    static bool CheckServerError(const std::string& body, Custom::DebugType debugType, bool showErrMsg);
    /// The reply parsed; nullopt when it is not a JSON object.
    static std::optional<ServerResponse> GetServerResponseObj(const std::string& body);
    /// True only when the reply's token signs its data with the signing key.
    bool CheckServerHandshake(const ServerResponse& response, Custom::DebugType debugType) const;
};
