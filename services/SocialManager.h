#pragma once
#include <memory>

#include "services/GSObject.h"

/// Front of the platform game services, owned by the player-data layer.
class SocialManager {
public:
    SocialManager() : gameServices(std::make_unique<GSObject>()) {}
    std::unique_ptr<GSObject> gameServices;
    static inline bool inited = false;
    void Init() {
        gameServices->Init();
        inited = true;
    }
};
