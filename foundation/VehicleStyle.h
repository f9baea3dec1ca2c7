#pragma once
#include <string>

#include "engine/core/Color.h"
#include "foundation/PriceType.h"

/// A paint style of a car (materials and sprites are referred to by name).
struct VehicleStyle {
    std::string id;
    std::string mat;  // paint material
    Color buttonColor = Color::black();
    std::string btnAtlas;
    std::string btnSprite;
    int price = 0;
    PriceType priceType = PriceType::Money;

    /// The paint material for low quality: the same material.
    const std::string& lowMat() const { return mat; }
};
