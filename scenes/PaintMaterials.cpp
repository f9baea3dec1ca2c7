/*
 * Makes a CarPaint material for each named paint style of the user vehicles and registers it under
 * that name, skipping null vehicles and styles without a name.
 */
#include "scenes/PaintMaterials.h"

#include "engine/render/MaterialLibrary.h"
#include "scenes/GameContent.h"

namespace {
// A dark paint reads as a clear coat: glossier than the default finish.
constexpr float kDarkGlossiness = 0.9f;
constexpr float kDarkBrightness = 0.2f;
}  // namespace

void PaintMaterials::Register(const GameContent& content) {
    const auto& vehicles = content.settings.assets.vehicleDB->vehicles.userVehicles;
    for (size_t i = 0; i < vehicles.size(); ++i) {
        if (!vehicles[i]) continue;
        const Vehicle& v = vehicles[i]->vehicle();
        // Cars and vehicles are paired by index; a vehicle past the end of cars, or with a null
        // car, falls back to white.
        const Color own = i < content.cars.size() && content.cars[i] ? content.cars[i]->body : Color::white();
        for (size_t k = 0; k < v.stickers.size(); ++k) {
            const VehicleStyle& style = v.stickers[k];
            if (style.mat.empty()) continue;
            const Color paint = k == 0 ? own : style.buttonColor;
            MaterialPtr m = MakeMaterial(Shader::CarPaint, paint, style.mat);
            // {0.1, 0.2, 0.2} averages about 0.17 and gets the gloss; {0.3, 0.2, 0.2} averages
            // about 0.23 and does not.
            if ((paint.r + paint.g + paint.b) / 3 < kDarkBrightness) m->SetFloat("_Glossiness", kDarkGlossiness);
            MaterialLibrary::Register(style.mat, m);
        }
    }
}
