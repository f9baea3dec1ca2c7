// Leaderboard scores and achievements against the game services.
#include <algorithm>
#include <exception>
#include <string>

#include "foundation/AchievementsDB.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/GameData.h"
#include "foundation/Track.h"
#include "profile/UserBase.h"

namespace {

void Debug(const std::string& text) { Custom::DebugLog(text, Custom::DebugType::GameServices); }

// The text is used only in the log; a value outside the four cases gives an empty string.
std::string ScoreTypeName(ScoreType type) {
    switch (type) {
        case ScoreType::Drift: return "Drift";
        case ScoreType::TimeTrial: return "TimeTrial";
        case ScoreType::Distance: return "Distance";
        case ScoreType::Overtake: return "Overtake";
    }
    return "";
}

// std::to_string writes six decimals, and the trailing zeros are cut: 12.5 becomes "12.500000" and
// then "12.5". For 100 the cut stops at the point, leaving "100.", and the next step drops the
// point, so the zeros of the whole part survive.
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The track's statistics entry, made when missing.
StatNode& TrackNode(UserStatics& statics, const std::string& track) {
    for (TrackStat& t : statics.trackStats)
        if (t.track == track) return t.stats;
    return statics.trackStats.emplace_back(track).stats;
}

// A synced score raises the bests of the track and of all time; the drift totals stay the sums
// of what was raced, so a sync never adds to them.
void RaiseBests(UserStatics& statics, const std::string& track, const GameData& record) {
    // Adding a track can move the trackStats entries but not allTimeStats, so both pointers stay
    // good through the loop.
    StatNode* nodes[] = {&statics.allTimeStats, &TrackNode(statics, track)};
    for (StatNode* node : nodes) {
        node->bestDrift = std::max(node->bestDrift, record.totalDrift);
        node->SetBestTime(record.gameTime);
    }
}

}  // namespace

// For each leaderboard the services returned, looks up the tracks that use it and compares the two
// scores. A better services score raises the local bests; otherwise a local score that is not 0 is
// submitted. A larger drift wins, but a smaller time does.
void UserBase::SyncScores() {
    Debug("SKOR SENKRONİZASYONU YAPILACAK");
    Delegates::OnSomethingLoading.Raise(true, "Updating your account...Please wait...", "", 0.9f, true, 4.f);
    // RemoteLogin waits while this is set, so it is cleared after the try block, where both the
    // normal path and the catch arrive.
    scoresSyncing = true;
    GSObject* gs = gameServices();
    try {
        if (gs) gs->isScoresCallFinished = true;
        // The loop runs over a copy, so a change to playerLeaderScores meanwhile cannot disturb
        // it. Without game services the map is empty, and the gs calls in the loop are not
        // reached.
        const std::map<std::string, int64_t> scores = gs ? gs->playerLeaderScores : std::map<std::string, int64_t>{};
        for (const auto& [leaderboardId, servicesScore] : scores) {
            for (const Track* track : Tracks()) {
                GameData record;
                if (!track->HasLeaderboard(leaderboardId)) continue;
                const ScoreType type = track->GetLeaderboardScoreType(leaderboardId);
                const float local = statics.GetBestScore(type, track->sceneName);
                Debug("LEADERBORD BULUNDU TRACK: " + track->sceneName + ", en iyi skor: " + Number(local) +
                      ", skor tipi: " + ScoreTypeName(type));
                if (type == ScoreType::Drift) {
                    // Services 5000 against local 4200 takes 5000 and sends nothing; services 3900
                    // keeps 4200 and submits it. Equal scores are submitted again.
                    if (servicesScore != 0 && static_cast<double>(servicesScore) > local) {
                        record.totalDrift = static_cast<float>(servicesScore);
                    } else if (local != 0) {
                        record.totalDrift = local;
                        gs->SubmitScore(Custom::ToUInt32(local), leaderboardId, false);
                    }
                } else if (type == ScoreType::TimeTrial) {
                    // Times are compared in milliseconds, the unit of the services score. Local
                    // 62.1 s is 62100; a services score of 61500 is smaller, so it wins and is
                    // recorded as 61.5 s.
                    const int64_t localMs = Custom::Time2Long(local);
                    int64_t best = servicesScore;
                    // A local 0 means no time was set, so the services score stands and nothing is
                    // submitted.
                    if (localMs != 0) {
                        if (servicesScore != 0 && servicesScore < localMs) {
                            Debug("GS skor daha iyi: " + std::to_string(servicesScore));
                            best = servicesScore;
                        } else {
                            Debug("Local skor daha iyi: " + std::to_string(localMs));
                            gs->SubmitScore(localMs, leaderboardId, false);
                            best = localMs;
                        }
                    }
                    if (best > 0) {
                        record.gameTime = static_cast<float>(static_cast<double>(best) / 1000.0);
                        Debug("En iyi skor bulundu " + Number(record.gameTime));
                    }
                }
                RaiseBests(statics, track->sceneName, record);
                // Saved after each match, so tracks already handled keep their result if a later
                // one throws.
                SaveLocalStatics();
            }
        }
        // Stored only once the sync went through, so a failed one is tried again next time.
        UpdateLastServicesSync();
    } catch (const std::exception& e) {
        Custom::DebugLog(std::string("ScoreSync() hata olutsu: ") + e.what());
        if (gs) gs->isScoresCallFinished = true;
    }
    scoresSyncing = false;
    Delegates::OnSomethingLoading.Raise(false, "", "", 0.f, false, 0.f);
}

// Works in both directions: achievements completed on the services are added to the local list,
// and those in the local list are completed on the services.
void UserBase::SyncAchievements() {
    Debug("SyncAchievements()");
    GSObject* gs = gameServices();
    AchievementsDB* db = achievementsDB();
    if (gs && !gs->allAchievements.empty()) {
        for (auto& [id, achievement] : gs->allAchievements) {
            // An id that the local database does not know is not added, even when the services
            // report it as completed.
            const bool known = db && db->achievementById.count(id) > 0;
            const bool earned = std::find(userAchievements.begin(), userAchievements.end(), id) != userAchievements.end();
            if (known && achievement.completed && !earned) {
                Debug("ACHIVEMENT KULLANICIYA EKLENECEK:" + id + " " + achievement.title);
                userAchievements.push_back(id);
            } else if (earned) {
                Debug("ACHIVEMENT AÇILACAK:" + id + " " + achievement.title);
                // The entry is a reference, so this marks the services object's own record before
                // the call goes out.
                achievement.completed = true;
                gs->CompleteAchievement(id, false);
            }
        }
    }
    // Runs without game services too, so the list is stored and refreshed in either case.
    SaveLocalAchievements();
    RefreshAchievements();
}
