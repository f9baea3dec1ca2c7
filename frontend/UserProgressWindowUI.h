#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// A progress summary of the account screen: each time it shows, fills its labels with the
/// device's progress (Local) or the cached server copy's (Cloud).
class UserProgressWindowUI : public Behaviour {
public:
    enum class SyncType { Local = 0, Cloud = 1 };
    static constexpr const char* kNever = "Never";

    SyncType syncType = SyncType::Local;
    Ref<TextLabel> lastSync;
    Ref<TextLabel> coins;
    Ref<TextLabel> vehicles;
    Ref<TextLabel> events;
    Ref<TextLabel> licenses;

    /// Fills the labels (what showing the summary does).
    void Refresh();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override { Refresh(); }
};
