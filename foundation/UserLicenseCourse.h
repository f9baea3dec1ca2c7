#pragma once
#include <tuple>
#include <vector>

#include "engine/save/FieldTable.h"
#include "foundation/CupType.h"

/// The player's result on one course of a licence.
struct UserLicenseCourse {
    int index = 0;    // the course's index in its licence
    float score = 0;  // the course time; lower is better
    std::vector<CupType> cups;  // each cup won on this course, at most once each

    UserLicenseCourse() = default;
    /// Holds the cup only when it was won.
    UserLicenseCourse(int courseIndex, float courseScore, CupType cup, bool wonCup);

    /// Gold when held, else silver when held, else bronze (also without any cup).
    CupType FindBestCup() const;
    bool HasCup(CupType cup) const;

    static constexpr auto Fields() {
        return std::tuple{MakeField("index", &UserLicenseCourse::index), MakeField("score", &UserLicenseCourse::score),
                          MakeField("cups", &UserLicenseCourse::cups)};
    }
};
