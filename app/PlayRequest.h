#pragma once
#include <string>
#include <vector>

#include "foundation/ModeClass.h"

class GameManager;
class ModeCore;
class License;
class Season;
struct CareerEvent;
struct LicenseCourse;

/// A race asked for on the command line (`--play MODE:WHAT [--vehicle ID]`): checked against the
/// manager's catalogues, then set up as the selection screens set it up (the mode, then the
/// track, the career event or the licence course) and loaded through the manager.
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
    /// track or the licence scene. Call after an empty Check.
    void Start(GameManager& gm) const;

    /// The "training:TRACK" or "arena:TRACK" choices, in the mode's track order.
    static std::vector<std::string> TrackChoices(const GameManager& gm, ModeClass modeClass);
    /// Every "career:SEASON/EVENT", in catalogue order.
    static std::vector<std::string> CareerChoices(const GameManager& gm);
    /// Every "licence:CLASS/COURSE", in catalogue order.
    static std::vector<std::string> LicenceChoices(const GameManager& gm);

    /// The career event of a "SEASON/EVENT" request, or null.
    CareerEvent* FindEvent(const GameManager& gm) const;
    /// The licence and course of a "CLASS/COURSE" request; false when there is none.
    bool FindCourse(const GameManager& gm, License*& license, LicenseCourse*& course) const;
    /// The car a career race drives: --vehicle, else the current vehicle when the season's
    /// garage lists it, else the garage's first car (catalogue order).
    std::string CareerVehicle(const GameManager& gm, const Season& season) const;

private:
    static const ModeCore* Core(const GameManager& gm, ModeClass modeClass);
    std::string CheckTrack(const GameManager& gm, ModeClass modeClass) const;
    std::string CheckCareer(const GameManager& gm) const;
    std::string CheckLicence(const GameManager& gm) const;
    std::string CheckVehicle(const GameManager& gm) const;
};
