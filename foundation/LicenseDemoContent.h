#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/LicenseDB.h"
#include "foundation/ReplayData.h"

/// Reads and writes licenseDemos.json, the recorded demonstration runs of the licence courses:
/// each entry names a licence by id and a course by index and lists the run's samples, one row
/// of numbers per sample (see kRowFormat). A bad value throws a ContentError
/// "licenseDemos.json: field: reason". The file is optional: without it no course has a run.
class LicenseDemoContent {
public:
    static constexpr const char* kFile = "licenseDemos.json";
    /// What the numbers of a sample row are, in order (written into the file as its legend).
    static constexpr const char* kRowFormat =
        "time s, position x y z m, rotation x y z w, velocity x y z m/s, angular velocity x y z rad/s, "
        "flags (1 refreshed, 2 gas, 4 foot brake, 8 handbrake), steering -1..1";
    static constexpr size_t kRowSize = 16;

    /// Gives each named course of db its run (new lists owned by the course).
    static void Read(const nlohmann::json& doc, LicenseDB& db);

    /// One course's run for the file.
    struct Demo {
        std::string licence;  // the licence's id
        int course = 0;       // the course's index
        ReplayData run;
    };
    /// The file's text: the legend, then one entry per demo with one sample row per line.
    static std::string Write(const std::vector<Demo>& demos);
    /// A sample and its time as a row of the file (rounded to what the file keeps).
    static nlohmann::json Row(const Snapshot& s, float time);
};
