#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// Development label: smoothed frame time and rate, the quality option, window and screen
/// sizes and the graphics device.
class DebugFPS : public Behaviour {
public:
    Ref<TextLabel> m_label;
    /// Frame time smoothed by a tenth of each new frame's difference.
    float deltaTime = 0;

    /// The label's text for these values (the format has real line breaks).
    static std::string Text(float deltaTime, const std::string& quality, int resW, int resH, int screenW, int screenH,
                            const std::string& device);

protected:
    void Update() override;
};
