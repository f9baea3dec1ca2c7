/*
 * Keeps the season's completed flag in line with its events. Both setters change events and then
 * recompute the flag, and GetCompleted recomputes it before reading, so an event changed directly
 * through FindEvent still counts.
 */
#include "foundation/Season.h"

#include <algorithm>

void Season::SetEventCompleted(const std::string& eventId) {
    if (CareerEvent* e = FindEvent(eventId)) e->completed = true;
    CheckSeasonCompleted();
}

void Season::SetEventsCompleted(const std::vector<std::string>& events) {
    for (CareerEvent& e : careerEvents)
        if (std::find(events.begin(), events.end(), e.id) != events.end()) e.completed = true;
    CheckSeasonCompleted();
}

void Season::CheckSeasonCompleted() {
    completed = std::all_of(careerEvents.begin(), careerEvents.end(),
                            [](const CareerEvent& e) { return e.completed; });
}

bool Season::GetCompleted() {
    CheckSeasonCompleted();
    return completed;
}

// The pointer leads into careerEvents, so adding or removing events can invalidate it.
CareerEvent* Season::FindEvent(const std::string& eventId) {
    for (CareerEvent& e : careerEvents)
        if (e.id == eventId) return &e;
    return nullptr;
}

CareerEvent* Season::GetPrevEvent(const std::string& eventId) {
    // With events a, b and c, the id c gives b.
    for (size_t i = 0; i < careerEvents.size(); ++i)
        if (careerEvents[i].id == eventId) return i == 0 ? nullptr : &careerEvents[i - 1];
    return nullptr;
}

int Season::GetUnCompletedEventInd() const {
    for (size_t i = 0; i < careerEvents.size(); ++i)
        if (!careerEvents[i].completed) return static_cast<int>(i);
    return 0;
}
