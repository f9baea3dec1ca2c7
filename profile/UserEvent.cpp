/*
 * Keeps the list of completed ids free of duplicates by a linear search before each append.
 */
#include "profile/UserEvent.h"

#include <algorithm>

void UserEvent::CompleteEvent(const std::string& eventId) {
    if (!IsEventCompleted(eventId)) events.push_back(eventId);
}

bool UserEvent::IsEventCompleted(const std::string& eventId) const {
    return std::find(events.begin(), events.end(), eventId) != events.end();
}
