/*
 * Resolves a paint style id by linear search over the car's styles.
 */
#include "foundation/Vehicle.h"

const VehicleStyle* Vehicle::FindStyle(const std::string& id) const {
    if (id.empty()) return stickers.empty() ? nullptr : &stickers.front();
    for (const VehicleStyle& style : stickers)
        if (style.id == id) return &style;
    // An unknown id does not fall back to the default style.
    return nullptr;
}
