#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;
class Prefab;

/// The events window's list: its tiles are made again, one per event of the selected season,
/// each time it is shown; shown without a selected season, the window steps back at the next frame.
class EventList : public Behaviour {
public:
    const Prefab* eventPrefab = nullptr;
    Ref<GridLayout> grid;

    void CreateEvents();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Routine StepBack();
};
