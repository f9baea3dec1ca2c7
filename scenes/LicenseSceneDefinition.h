#pragma once
#include <string>
#include <vector>

#include "foundation/LicenseMissionType.h"
#include "scenes/TrackCurve.h"
#include "scenes/TrackDefinition.h"

/// A licence scene as the designers describe it in content/licenses/<sceneName>.json: a road
/// in the track definition format and, under "courses", the layout of each course of the
/// licence along it, in the licence's order. Distances are metres along the road's route.
struct LicenseSceneDefinition {
    struct Course {
        LicenseMissionType missionType = LicenseMissionType::Drive;
        float start = 0, end = 0;  // the car starts at `start`; the finish (or the stop box's far edge) is at `end`
        int gates = 0;             // cone gates spread over the course
        int slalom = 0;            // cones to weave through, alternately left and right of the centre line
        float boxLength = 10;      // Brake: length of the stop box, m
        float brakeZone = 30;      // Brake: the zone before the box where the brake hint starts, m
        /// Apex: route distances of the bends' apexes (found from the road), with the side of
        /// the inside of each bend (+1 right, -1 left).
        std::vector<float> apexes;
        std::vector<float> apexSides;
    };

    TrackDefinition road;
    std::vector<Course> courses;

    /// Reads and checks a definition; throws a ContentError "file: field: reason".
    static LicenseSceneDefinition Parse(const std::string& text, const std::string& source);
    /// The road's centre line as the builder samples it.
    TrackCurve Curve() const;
};
