#pragma once
#include <string>

/// The game's analytics object: one operation per game event. Nothing creates it yet, so
/// `Instance` stays null and callers that test it first send nothing; an instance made by hand
/// sends nothing either (no measurement client is wired).
class Analytics {
public:
    static inline Analytics* Instance = nullptr;

    /// A race other than a licence course starts: mode class name, track scene, vehicle id.
    void OyunBasladi(const std::string& mod, const std::string& level, const std::string& araba);
    /// The player leaves the game from a screen (its name and detail).
    void OyundanCikti(const std::string& ekran, const std::string& detay);
    /// A training race ends: track scene and the result's text.
    void TrainingBitti(const std::string& track, const std::string& skor);
    /// An arena race ends: track scene and the drift points as text.
    void ArenaBitti(const std::string& track, const std::string& drift);
    /// A licence course starts (course number from 1).
    void LisansBasladi(const std::string& lisansAdi, int kursIndex);
    /// A licence course ends: passed with a cup, or failed at attempt `deneme`.
    void LisansBitti(const std::string& lisansAdi, int kursIndex, bool success, const std::string& kupa, int deneme);
    /// A career race ends: season and event numbers from 1, the rank text, success.
    void KariyerOyunBitti(int seasonIndex, int eventIndex, const std::string& rank, bool success);
};
