#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// Labels of a server-copy figure panel kept on the account screen; it has no behaviour.
class CloudDataUI : public Behaviour {
public:
    enum class DataType { Download = 0, Upload = 1 };

    DataType dataType = DataType::Download;
    Ref<TextLabel> money;
    Ref<TextLabel> gold;
    Ref<TextLabel> vehicleCount;
    Ref<TextLabel> lastSync;

    bool takesStepCallbacks() const override { return false; }
};
