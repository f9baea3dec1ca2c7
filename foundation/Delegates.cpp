/*
 * Empties the hub's event lists, which are static and so keep their handlers until something
 * removes them. Each list is named by hand, so an event added to the header needs its own entry
 * here.
 */
#include "foundation/Delegates.h"

void Delegates::ClearAll() {
    OnLevelStateChanged.Clear();
    OnGamePaused.Clear();
    OnSoundtrackStateChanged.Clear();
    OnSfxChanged.Clear();
    OnVolumeChanged.Clear();
    OnCameraChanged.Clear();
    OnSomethingLoading.Clear();
    OnCarRefresh.Clear();
    OnReplayStateChanged.Clear();
    OnFinanceChanged.Clear();
    OnGameServicesReady.Clear();
    OnLoggedIn.Clear();
    OnServiceLoggedIn.Clear();
    onShowing.Clear();
    OnCourseSelected.Clear();
    PingPongBrake.Clear();
    OnAdWillDisplay.Clear();
    OnLapTriggered.Clear();
    GarageStatusChangedEvent.Clear();
    OnRecordingStateChanged.Clear();
    // These events share the type Event<>, which lets one loop take their addresses; an event with
    // parameters has another type and cannot join.
    for (auto* e : {&OnLevelSetted, &OnSyncCompleted, &OnChallengeStarted, &OnServerSyncCompleted, &OnResolutionChanged,
                    &PlayerWillFinishLevel, &OnFreeProductsRefreshed})
        e->Clear();
    OnMenuTitleChanged.Clear();
    OnReplayTimelineValueChanged.Clear();
    OnMenuButtonClicked.Clear();
    OnLeaderboardLoaded.Clear();
    OnPlayerScoreLoaded.Clear();
    OnAchievementCompleted.Clear();
    OyunlarimizButonGoster.Clear();
    OyunlarimizBannerGoster.Clear();
}
