#pragma once
#include <string>
#include <vector>

class GameManager;
class ModeCore;

/// A race asked for on the command line (`--play MODE:WHAT [--vehicle ID]`): checked against the
/// manager's catalogues, then set up as the selection screens set it up (the mode, then the
/// track) and loaded through the manager.
class PlayRequest {
public:
    std::string mode;       // "training", "arena", "career" or "licence"
    std::string what;       // the track, SEASON/EVENT or CLASS/COURSE
    std::string vehicleId;  // empty: the player's current vehicle

    /// Splits "MODE:WHAT" (the option parser has checked that both parts are there).
    static PlayRequest Parse(const std::string& play, const std::string& vehicle);

    /// Checks the request; the refusal with the valid choices, or empty when it can be played.
    std::string Check(const GameManager& gm) const;
    /// Sets the mode, the target and the run's vehicle on the manager and starts loading the
    /// track. Call after an empty Check.
    void Start(GameManager& gm) const;

    /// The "training:TRACK" choices, in the mode's track order.
    static std::vector<std::string> TrainingChoices(const GameManager& gm);

private:
    static const ModeCore* TrainingCore(const GameManager& gm);
};
