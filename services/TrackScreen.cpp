/*
 * Passes the screen name to analytics, or does nothing without it.
 */
#include "services/TrackScreen.h"

#include "services/Analytics.h"

void TrackScreen::Start() {
    if (Analytics::Instance) Analytics::Instance->EkranGoruntuledi(screen);
}
