#pragma once

class GameContent;

/// The cars' paint materials, registered by the names the paint styles give (VehicleStyle::mat):
/// the first style of a car is its own body colour, the others the style's colour.
class PaintMaterials {
public:
    static void Register(const GameContent& content);
};
