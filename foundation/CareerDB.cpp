/*
 * Builds a list of plain season pointers from the owned catalogue and answers id lookups by
 * searching it from the front. The lookups read only Seasons, so Init must run before them and
 * again whenever the catalogue's seasons change.
 */
#include "foundation/CareerDB.h"

void CareerDB::Init() {
    auto& list = allSeasons.careerSeasons;
    if (list.empty()) return;
    // As long as the catalogue, with null where a season is missing, so an index means the same
    // position in both.
    Seasons.assign(list.size(), nullptr);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i] || !list[i]->season) continue;
        Season& season = *list[i]->season;
        season.completed = false;
        for (CareerEvent& e : season.careerEvents) e.completed = false;
        Seasons[i] = &season;
    }
}

int CareerDB::GetIndex(const std::string& id) const {
    for (size_t i = 0; i < Seasons.size(); ++i)
        if (Seasons[i] && Seasons[i]->id == id) return static_cast<int>(i);
    return -1;
}

int CareerDB::GetEventIndex(int seasonInd, const std::string& eventId) const {
    // Also catches the -1 that GetIndex gives for an unknown id, so its result can be passed
    // straight in.
    if (seasonInd < 0 || static_cast<size_t>(seasonInd) >= Seasons.size()) return -1;
    const Season* season = Seasons[static_cast<size_t>(seasonInd)];
    if (!season) return -1;
    for (size_t i = 0; i < season->careerEvents.size(); ++i)
        if (season->careerEvents[i].id == eventId) return static_cast<int>(i);
    return -1;
}

Season* CareerDB::FindSeason(const std::string& seasonId) const {
    for (Season* s : Seasons)
        if (s && s->id == seasonId) return s;
    return nullptr;
}

void CareerDB::ClearCompleted() {
    for (Season* season : Seasons) {
        if (!season) continue;
        season->completed = false;
        for (CareerEvent& e : season->careerEvents) e.completed = false;
    }
}
