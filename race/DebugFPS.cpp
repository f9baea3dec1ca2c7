/*
 * Shows a smoothed frame time, the quality name, window and screen sizes and the render backend in
 * the label on its own object, rewritten every frame. Text builds the string from its arguments
 * alone; Update gathers the values.
 */
#include "race/DebugFPS.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/TextLabel.h"
#include "race/GameManager.h"

namespace {
const char* ResolutionName(ScreenResolution r) {
    switch (r) {
        case ScreenResolution::MID: return "MID";
        case ScreenResolution::HIGH: return "HIGH";
        case ScreenResolution::ULTRA: return "ULTRA";
    }
    return "";
}
}  // namespace

std::string DebugFPS::Text(float dt, const std::string& quality, int resW, int resH, int screenW, int screenH,
                           const std::string& device) {
    char buf[512];
    // A dt of 0.02 gives 20.0 ms and 50 fps, and a dt of 0 prints 0 fps instead of dividing by it.
    // Longer text is cut to fit the buffer.
    std::snprintf(buf, sizeof buf,
                  "%.1f ms (%.0f fps\nKALiTE: %s\nEKRAN COZUNURLUK: %dx%d\nEKRAN BOYUT: %dx%d)\nGRAFiK KARTI: %s",
                  dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f, quality.c_str(), resW, resH, screenW, screenH,
                  device.c_str());
    return buf;
}

void DebugFPS::Update() {
    if (!m_label) m_label = gameObject()->GetComponent<TextLabel>();
    // Moves a tenth of the way to the newest frame time: from 0.020, a 0.030 frame gives 0.021.
    // Runs before the label check, so the average advances without a label.
    deltaTime += (Time::deltaTime() - deltaTime) * 0.1f;
    if (!m_label) return;
    const GameManager* gm = GameManager::Instance;
    const std::string quality = gm ? ResolutionName(gm->options.resolution) : "";
    const std::string device = RenderSystem::backend() == RenderBackendKind::GL ? "OpenGL" : "Null";
    m_label->setText(Text(deltaTime, quality, Device::windowWidth(), Device::windowHeight(), Device::screenWidth(),
                          Device::screenHeight(), device));
}
