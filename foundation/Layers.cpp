/*
 * Resolves layer names to numbers and keeps them in static fields for the whole program. Init has
 * to run before any comparison, because until then each field holds the same -1 that marks an
 * undefined name.
 */
#include "foundation/Layers.h"

#include "engine/core/LayerMask.h"

int Layers::roadLayer = -1, Layers::opponent = -1, Layers::ghost = -1, Layers::playerLayer = -1, Layers::aiLayer = -1,
    Layers::aiRefreshLayer = -1, Layers::playerRefreshLayer = -1, Layers::UI = -1, Layers::waypoint = -1,
    Layers::lapTrigger = -1, Layers::offroad = -1, Layers::defaultLayer = -1, Layers::car = -1,
    Layers::replayCameraTrigger = -1, Layers::wheel = -1, Layers::onlyPlayerInteraction = -1, Layers::plant = -1,
    Layers::duba = -1;

void Layers::Init() {
    // An index, not a bit mask: a mask needs 1 << roadLayer, and shifting by -1 is undefined, so
    // rule out an unknown layer first.
    roadLayer = LayerMask::NameToLayer("Road");
    opponent = LayerMask::NameToLayer("Opponent");
    ghost = LayerMask::NameToLayer("Ghost");
    playerLayer = LayerMask::NameToLayer("Player");
    aiLayer = LayerMask::NameToLayer("AI");
    aiRefreshLayer = LayerMask::NameToLayer("AIRefresh");
    playerRefreshLayer = LayerMask::NameToLayer("PlayerRefresh");
    UI = LayerMask::NameToLayer("UI");
    waypoint = LayerMask::NameToLayer("Waypoint");
    lapTrigger = LayerMask::NameToLayer("LapTrigger");
    offroad = LayerMask::NameToLayer("Offroad");
    defaultLayer = LayerMask::NameToLayer("Default");
    car = LayerMask::NameToLayer("Car");
    replayCameraTrigger = LayerMask::NameToLayer("ReplayCameraTrigger");
    wheel = LayerMask::NameToLayer("Wheel");
    onlyPlayerInteraction = LayerMask::NameToLayer("OnlyPlayerInteraction");
    plant = LayerMask::NameToLayer("Plant");
    duba = LayerMask::NameToLayer("Duba");
}

// Either player layer counts. Before Init both are -1, so no real layer number matches, but an
// argument of -1 would.
bool Layers::isPlayerLayer(int layer) { return layer == playerLayer || layer == playerRefreshLayer; }
