#include "frontend/IntroLoading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"

void IntroLoading::Start() { StartCoroutine(Opening()); }

Routine IntroLoading::Opening() {
    Custom::ChangeFrameRate(60);
    while (!GameManager::Instance || !GameManager::Instance->Ready()) co_await NextFrame{};
    labelText_ = "Loading....  ";
    auto op = SceneManager::LoadSceneAsync(1);
    if (!op) co_return;
    int oran = 0;
    while (!op->isDone()) {
        int current = static_cast<int>(std::ceil(std::clamp(op->progress(), 0.0f, 1.0f) * 100.0f));
        oran = std::max(oran, current);
        labelText_ = op->progress() > 0.85f ? "Please Wait..." : "Loading....  " + Custom::ToPrecent(oran);
        co_await NextFrame{};
    }
}
