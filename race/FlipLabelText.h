#pragma once
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

class TextLabel;

/// A label that flips through its texts: the first when enabled, then each further one after
/// 2 s, folded to `toScale` and back in 0.2 s each way; a flip sound after the last.
class FlipLabelText : public Behaviour {
public:
    Ref<TextLabel> label;
    std::array<std::string, 2> texts;
    Vector3 toScale{0.1f, 1, 1};

    /// Runs the flips from the first text on.
    void Flip();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool takesStepCallbacks() const override { return false; }

private:
    Routine Flips();
};
