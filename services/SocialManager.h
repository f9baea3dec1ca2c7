#pragma once
#include <functional>
#include <memory>

#include "foundation/ServiceUserProfile.h"
#include "foundation/SocialMediaName.h"
#include "services/GSObject.h"
#include "services/PlatformGameServices.h"

/// Front of the platform game services, owned by the player-data layer: holds the one
/// game-services object and routes each sign-in medium (only GameServices does anything).
class SocialManager {
public:
    SocialManager() : gameServices(std::make_unique<PlatformGameServices>()) {}
    std::unique_ptr<GSObject> gameServices;
    static inline bool inited = false;

    /// Sets the services up (the sign-in does it too when this was never called).
    void Init() {
        gameServices->Init();
        inited = true;
    }
    /// The signed-in account (whatever the media).
    const ServiceUserProfile& serviceProfile(SocialMediaName media) const {
        (void)media;
        return gameServices->profile;
    }
    bool isLoggedIn(SocialMediaName media) const {
        return media == SocialMediaName::GameServices && gameServices->IsUserLoggedIn();
    }
    bool isGSLoggedIn() const { return gameServices->IsUserLoggedIn(); }
    bool isServiceLoggedIn() const { return gameServices->IsUserLoggedIn(); }
    /// Starts the services sign-in (already signed in: the signed-in steps run again).
    void Login(SocialMediaName media, const std::function<void()>& action = {}) {
        (void)action;
        if (!inited) gameServices->Init();
        if (media != SocialMediaName::GameServices) return;
        if (gameServices->IsUserLoggedIn()) gameServices->OnLoggedIn();
        else gameServices->Login();
    }
    /// The sign-in attempt has ended (other media: always).
    bool isLoginFinished(SocialMediaName media) const {
        return media != SocialMediaName::GameServices || gameServices->isLoginFinished();
    }
    void Logout(SocialMediaName media) {
        if (media == SocialMediaName::GameServices) gameServices->Logout();
    }
};
