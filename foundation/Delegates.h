/*
 * Declares one static event per kind of change, typed by the arguments it carries. Raisers and
 * handlers include this header and meet at the same object, since a static inline member exists
 * once in the whole program and needs no definition in a source file. The lists live until the
 * program ends, longer than the components that use them, so a handler left behind stays
 * registered until it is removed or ClearAll runs.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"
#include "foundation/LevelState.h"
#include "foundation/PriceType.h"
#include "foundation/RecordingState.h"
#include "foundation/ReplayState.h"
#include "foundation/SocialMediaName.h"

// Forward declarations are enough because the events carry only pointers to these types; a handler
// that looks inside one has to include its full definition.
struct Achievement;
struct KelOyun;
class LicenseCourseObj;

/// The game's global event hub: static multicast events through which parts that do not know
/// each other announce changes. Components subscribe when enabled and unsubscribe when disabled.
class Delegates {
public:
    using LevelStateDelegate = Event<LevelState>;
    using LapTriggerDelegate = Event<int, int>;
    using BoolDelegate = Event<bool>;
    using WithoutParameterDelegate = Event<>;
    using FloatDelegate = Event<float>;
    using StringDelegate = Event<std::string>;
    using ReplayDelegate = Event<ReplayState>;
    using RecordingStateDelegate = Event<RecordingState>;
    using FinanceDelegate = Event<PriceType>;
    using ReplayTimelineValueChanged = Event<ReplayState, int>;
    /// isLoading, localizeKey, replacement, panelAlpha, autoHide, hideTime.
    using LoadingDelegate = Event<bool, std::string, std::string, float, bool, float>;
    using AchievementCompleteDelegate = Event<Achievement*>;
    using ServiceLoginDelegate = Event<SocialMediaName, bool>;
    using OyunlarimizDelegate = Event<KelOyun*>;
    using CourseSelectDelegate = Event<LicenseCourseObj*>;

    // Events in use.
    static inline LevelStateDelegate OnLevelStateChanged;
    static inline BoolDelegate OnGamePaused;
    static inline BoolDelegate OnSoundtrackStateChanged;
    static inline BoolDelegate OnSfxChanged;
    static inline FloatDelegate OnVolumeChanged;
    static inline BoolDelegate OnCameraChanged;
    // The arguments are told apart by position alone, and two strings, two bools and two floats
    // share a type, so a swapped pair still compiles. Keep to the order given at LoadingDelegate.
    static inline LoadingDelegate OnSomethingLoading;
    static inline BoolDelegate OnCarRefresh;
    static inline ReplayDelegate OnReplayStateChanged;
    // Carries the kind of currency but no amount, so a handler has to read the balance elsewhere.
    static inline FinanceDelegate OnFinanceChanged;
    static inline BoolDelegate OnGameServicesReady;
    static inline BoolDelegate OnLoggedIn;
    static inline ServiceLoginDelegate OnServiceLoggedIn;
    static inline WithoutParameterDelegate onShowing;
    // Passes a LicenseCourseObj, not the LicenseCourse that GameBase::SelectCourse takes, so the
    // two cannot be connected directly.
    static inline CourseSelectDelegate OnCourseSelected;
    static inline BoolDelegate PingPongBrake;
    static inline WithoutParameterDelegate OnAdWillDisplay;

    // Declared for designers and later use; nothing raises or handles them yet.
    static inline LapTriggerDelegate OnLapTriggered;
    static inline BoolDelegate GarageStatusChangedEvent;
    static inline RecordingStateDelegate OnRecordingStateChanged;
    // With no arguments, these tell only that something happened; a handler fetches the new state
    // itself.
    static inline WithoutParameterDelegate OnLevelSetted, OnSyncCompleted, OnChallengeStarted, OnServerSyncCompleted,
        OnResolutionChanged;
    static inline StringDelegate OnMenuTitleChanged;
    static inline ReplayTimelineValueChanged OnReplayTimelineValueChanged;
    static inline BoolDelegate OnMenuButtonClicked, OnLeaderboardLoaded, OnPlayerScoreLoaded;
    static inline AchievementCompleteDelegate OnAchievementCompleted;
    static inline WithoutParameterDelegate PlayerWillFinishLevel, OnFreeProductsRefreshed;
    // The event holds no ownership of the object pointed to, so the raiser must keep it alive
    // while handlers run.
    static inline OyunlarimizDelegate OyunlarimizButonGoster, OyunlarimizBannerGoster;

    /// Empties every list (between tests).
    static void ClearAll();
};
