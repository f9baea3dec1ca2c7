#pragma once
#include <tuple>
#include <vector>

#include "engine/save/FieldTable.h"

/// Control scheme (stored by value).
enum class Control { Manual = 0, SemiAuto = 1, TiltAuto = 2, TiltManual = 3 };
/// Graphics quality (stored by value).
enum class GraphicQuality { MID = 0, HIGH = 1 };
/// Render resolution step (stored by value).
enum class ScreenResolution { MID = 0, HIGH = 1, ULTRA = 2 };

/// The player's settings; the settings record holds one more as the defaults of a new profile.
class UserOptions {
public:
    Control ctrl = Control::SemiAuto;
    float volume = 0.6f;  // master volume, 0..1
    float tiltSens = 1;
    float steeringSens = 1;
    bool music = true;
    bool soundFx = false;
    bool uiSound = true;
    int currentCamInd = 0;  // index of the selected race camera
    GraphicQuality graphicQuality = GraphicQuality::HIGH;
    ScreenResolution resolution = ScreenResolution::HIGH;
    bool colorFx = false;
    bool dof = true;
    bool assist = true;
    std::vector<int> orgScreenSize;  // the device's width and height when the record was first made

    /// Copies every field of the given options into this one except orgScreenSize.
    void Clone(const UserOptions& defaultOptions);

    static constexpr auto Fields() {
        return std::tuple{MakeField("ctrl", &UserOptions::ctrl), MakeField("volume", &UserOptions::volume),
                          MakeField("tiltSens", &UserOptions::tiltSens),
                          MakeField("steeringSens", &UserOptions::steeringSens),
                          MakeField("music", &UserOptions::music), MakeField("soundFx", &UserOptions::soundFx),
                          MakeField("uiSound", &UserOptions::uiSound),
                          MakeField("currentCamInd", &UserOptions::currentCamInd),
                          MakeField("graphicQuality", &UserOptions::graphicQuality),
                          MakeField("resolution", &UserOptions::resolution),
                          MakeField("colorFx", &UserOptions::colorFx), MakeField("dof", &UserOptions::dof),
                          MakeField("assist", &UserOptions::assist),
                          MakeField("orgScreenSize", &UserOptions::orgScreenSize)};
    }
};
